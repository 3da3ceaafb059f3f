#pragma once

#include <QString>

namespace vorlick {

// The two recursive walks of a folder and everything below it, on the client window. The mode is chosen by the
// module values when the walk is called and holds for the whole walk: both clear, transfer; DeleteMode, delete;
// BatchMode, batch (see ModuleValues.h). Neither walk catches a failure: one ends the walk, and every walk above
// it, at that step and passes to the caller, with what was done until then left done.
//
// Below the walked folder the walks never follow a symbolic link, to a folder or to a file: delete mode removes the
// link itself, and transfer and batch modes pass it over. The walked folder itself, when it is a link, is walked
// through it only in transfer mode (an upload of a link the user chose); otherwise it is walked no further. On the
// server a link is what the listing marked as one (kind "l"), whatever its name holds. A name from a server's
// listing is used only when it names one entry of its folder (platform/ftp/FtpNames.h); the entries "." and ".."
// are passed over. Each folder the walks enter on the server, the way back to the parent included, counts as
// entered only when the server says it is there now, so that a refused change of folder ends the walk instead of
// sending, fetching or deleting in the folder before it.

// Transfer: makes the folder's last name in the current remote directory, enters it and copies the folder's
// subfolders and files into it (files without a log line or the progress display); leaves the folder list at the
// folder and the remote directory at its copy. Delete: deletes every file and removes every folder below it,
// bottom-up, having made each folder enterable and writable by its owner before it is entered; the folder itself
// stays for the caller to remove. Batch: adds a node for each subfolder and file below the node keyed by the
// folder's path, the files with their size and date. In delete and batch mode the folder list is left at the
// folder, the remote directory where it was.
void WalkLocalTree(const QString& folder);

// Transfer: makes the folder's last name in the current local folder, moves the folder list into it and copies the
// folder's subfolders and files into it; leaves the folder list at that copy. The files it fetched are on the disk
// when it returns or fails, handed to it together at the end (a file that replaces another, before it does). Delete:
// deletes every file and removes every folder below it on the server. Batch: adds the nodes of the folder's subfolders
// and files below the node keyed by the folder's path. The remote directory is left at the folder, in delete and batch
// mode the folder list where it was.
void WalkRemoteTree(const QString& folder);

} // namespace vorlick
