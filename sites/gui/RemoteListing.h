#pragma once

#include <QString>

namespace vorlick {

// Makes `folder` the connection's current remote folder (absolute, or relative to the current one; a refusal of
// the change lists the folder the connection is in) and fills the six hidden lists of frmClient with its long
// listing: folders (kinds d and l) in RemoteDirList, RemoteDirListSize and remoteDirListDate, files (kinds -, b, c
// and p) in the three RemoteFileList lists, entry for entry in listing order. The block sizes of FtpClient1 are
// SendBufferBytes and ReceiveBufferBytes again afterwards. A failure ends it and passes to the caller with the
// entries so far in the lists.
void ReadRemoteListing(const QString& folder);

} // namespace vorlick
