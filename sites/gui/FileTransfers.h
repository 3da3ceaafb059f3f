#pragma once

#include <QString>
#include <QtGlobal>

namespace vorlick {

// The transfers between the client window's two panes, through its FTP control. Sizes are 64-bit. A bare name
// stands for the file of that name in the current local folder (the folder list's path) and in the current remote
// directory.

// Fetches one file. The name comes from a server, so one that could not be a local file's name is refused before
// anything is logged or sent. Logs "Downloading NAME (SIZE)", keeps the size in DownloadTotal, and runs the
// progress timer exactly while the transfer runs; the progress display is cleared afterwards, also when the
// transfer fails, and the failure then passes to the caller.
void DownloadFile(const QString& name, qint64 size);

// Sends one file: logs "Uploading NAME(SIZE)" and runs the progress timer as DownloadFile does. A name that is no
// regular file (a FIFO, a socket, a device, a folder, nothing) is refused before anything is logged or sent.
void UploadFile(const QString& name, qint64 size);

// The selection routines act on the folders the panes show: each fails with 76 before anything is sent or fetched
// when Dir1 or the server is not in the folder its pane was last listed from, or when the dropped-on folder could
// not be entered. A failure that ends them puts Dir1 and the server back where the routine leaves them.

// Sends the selected items of the local pane, last to first, into the remote folder dropped on (the remote pane's
// drop highlight) or the one in view; folders by the local walk, a selected link to a folder through the link.
// Stops at the first failure, which passes to the caller.
void UploadSelection();

// Fetches the selected items of the remote pane, last to first, into the local folder dropped on or the one in
// view; folders by the remote walk. A step that fails is passed over and the next one runs; a selected link, or an
// item whose text names no entry of the folder, is passed over. Should Dir1 or the server not be back in its
// folder after a folder's walk, the routine ends there with 76, since the next names would be taken elsewhere.
void DownloadSelection();

} // namespace vorlick
