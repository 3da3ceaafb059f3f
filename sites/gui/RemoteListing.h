#pragma once

#include <QString>

namespace vorlick {

// Makes `folder` the connection's current remote folder (absolute, or relative to the current one; a refusal of
// the change lists the folder the connection is in) and fills the six hidden lists of frmClient with its long
// listing: folders (kinds d and l) in RemoteDirList, RemoteDirListSize and remoteDirListDate, files (kinds -, b, c
// and p) in the three RemoteFileList lists, entry for entry in listing order; RemoteDirListKind holds each folder
// entry's kind letter beside them. The block sizes of FtpClient1 are SendBufferBytes and ReceiveBufferBytes again
// afterwards. A failure ends it and passes to the caller with the entries so far in the lists.
void ReadRemoteListing(const QString& folder);

// The server's current folder, which must be `expected` as SameRemoteFolder compares them, or the failure 76. A
// server that refuses a change of folder raises nothing, so a routine confirms where it is with this before it
// sends, fetches or deletes anything there. Returns the folder as the server names it.
QString ConfirmRemoteFolder(const QString& expected);

// ReadRemoteListing, and then the server must be in the folder (ConfirmRemoteFolder), so that the lists are that
// folder's.
QString ReadConfirmedListing(const QString& folder);

} // namespace vorlick
