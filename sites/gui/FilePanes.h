#pragma once

#include <QString>

namespace vorlick {

// The two file panes of frmClient: ListView1 lists a local folder, ListView2 a remote one, folders first (small
// icon and icon 1), then files (2), each group in the order of its source; cmbDirLocal and cmbDirRemote keep the
// history of the folders shown.

// Lists the local folder through Dir1 and file1 (a file's length in bytes and its date and time of change beside
// it) and selects it in the history. Every step that fails is passed over: a folder that cannot be entered leaves
// Dir1 where it was, which is listed again.
void ShowLocalFolder(const QString& folder);
// Selects the history entry equal to `folder`; when there is none, appends Dir1's path and selects that.
void RememberLocalFolder(const QString& folder);
// Changes the connection to the remote folder and lists it from ReadRemoteListing with the listing's size and
// date texts. A failure passes to the caller, the pane then disabled and empty.
void ShowRemoteFolder(const QString& folder);
// Selects the history entry equal to `folder`; when there is none, appends the connection's current folder.
void RememberRemoteFolder(const QString& folder);
// The number of selected items of a pane, also kept in SelectedCount; 0 ("0") after a failure.
int CountSelectedLocal();
QString CountSelectedRemote();
// Starts editing the name of the one selected item of the active pane, or says "Select one item only.".
void RenameSelection();

} // namespace vorlick
