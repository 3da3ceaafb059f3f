#pragma once

#include <QString>

namespace vorlick {

// A name from a server's listing is outside input: the remote lists may hold any name, but a name only becomes a
// local file or folder name through here. Names that would leave the folder they are meant for, or name no file
// at all (empty, ".", "..", any name holding "/" or NUL), are refused with the RoutineFailure numbered
// FtpError::LocalNameRefused; any other name is returned as the local name it gets (FtpLocalName: bytes that are not
// UTF-8 read as Latin-1). Every routine that makes a local path from a server's name calls this, and so does the
// FTP control of the client window for the local name of a download.
QString LocalNameOf(const QString& remoteName);

} // namespace vorlick
