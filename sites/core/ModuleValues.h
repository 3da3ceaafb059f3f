#pragma once

#include <QtGlobal>

namespace vorlick {

// The values of the shared module that the site and batch routines hand to one another. Each is written by the
// routines named beside it; the windows they are written against may read them.

// The pane the user works in: 1 the local pane, 2 the remote pane. Set by the client window, never by a routine.
extern int ActivePane;
inline constexpr int LocalPane = 1;
inline constexpr int RemotePane = 2;

// A pane item's small icon is its kind: the transfers, deletes and batches tell folders from files by it.
inline constexpr int FolderIcon = 1;
inline constexpr int FileIcon = 2;

// Mode flags of the folder walks: set by their callers for one walk and cleared on every road out of it, so that no
// later transfer walk of another routine runs as a batch or a delete walk. Never set together.
extern bool BatchMode;
extern bool DeleteMode;

// Block sizes of the FTP control as the site connection set them; the listing reader gives them back after each
// listing, the downloads use the receiving one.
extern int SendBufferBytes;
extern int ReceiveBufferBytes;
// The FTP control's error code of the last failure it reported, 0 when there was none since the last connect.
extern int SiteFtpError;

// Set by the file panes: the selection count of the last count, the history pick guards, the rename started.
extern int SelectedCount;
extern bool LocalHistoryArmed;
extern bool RemoteHistoryArmed;
extern int RenameState;

// Progress of the file transfers. Sizes are 64-bit: files of several gigabytes move like small ones.
extern qint64 DownloadTotal;
extern qint64 BytesTransferred;

} // namespace vorlick
