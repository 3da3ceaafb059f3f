#pragma once

#include <QString>

#include <exception>

namespace vorlick {

class ListItem;
class ListView;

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
// date texts; a folder item carries the listing's kind letter as its Tag (IsLinkKind tells a link). A failure
// passes to the caller, the pane then disabled and empty.
void ShowRemoteFolder(const QString& folder);
// Selects the history entry equal to `folder`; when there is none, appends the connection's current folder.
void RememberRemoteFolder(const QString& folder);
// The number of selected items of a pane, also kept in SelectedCount; 0 ("0") after a failure.
int CountSelectedLocal();
QString CountSelectedRemote();
// Starts editing the name of the one selected item of the active pane, or says "Select one item only.".
void RenameSelection();

// The checks of the routines that act on the items of a pane: a name in a pane names an entry of the folder the
// pane was last listed from, so a routine first makes sure that Dir1, or the server, is there, and fails with 76
// (path not found) before it touches anything otherwise. Each returns the folder as Dir1 or the server names it.
QString CheckLocalPaneFolder();
QString CheckRemotePaneFolder();
// The same for a folder the routine entered itself, such as a drop target (on the server: ConfirmRemoteFolder,
// RemoteListing.h).
QString ConfirmLocalFolder(const QString& expected);

// The text of a pane item as the name of one entry of the pane's folder, or the failure 75: an empty text, "." or
// "..", or one holding "/" would name the folder itself, its parent or an entry of another folder.
QString EntryNameOf(const QString& text);

// EntryNameOf of every selected item of the pane, so that a routine stops at a text that names no entry before it
// acts on any item. `nameOf` gives the name an item stands for; without it, the item's text. Pane texts are not
// to be trusted: a rename in the pane changes an item's text and nothing on the disk.
void CheckSelectedNames(ListView& pane, QString (*nameOf)(const ListItem&) = nullptr);

// Where a routine that moves Dir1 or the server must leave them: a failure that leaves the routine while this
// lives sets Dir1 back to `local` and the server to `remote` (an empty text leaves that side alone), so that the
// panes and the sides agree again. Each step of the return is passed over: the caller hears of the failure that
// ended the routine.
class SidesPutBack {
public:
    SidesPutBack(const QString& local, const QString& remote) : local_(local), remote_(remote) {}
    ~SidesPutBack();
    SidesPutBack(const SidesPutBack&) = delete;
    SidesPutBack& operator=(const SidesPutBack&) = delete;

    void setLocal(const QString& local) { local_ = local; }
    void setRemote(const QString& remote) { remote_ = remote; }

private:
    QString local_;
    QString remote_;
    int failuresBefore_ = std::uncaught_exceptions();
};

} // namespace vorlick
