#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vorlick {

// Names on an FTP server are bytes, and a server may hold names that are not UTF-8 (a Latin-1 "café" is the bytes
// 63 61 66 E9). The component turns every byte that comes from the server (replies, listings) into text without
// loss and turns text back into exactly those bytes for its commands, so that a name taken from a listing names the
// same file in CWD, RETR, DELE or RMD:
// - a valid UTF-8 sequence (RFC 3629: shortest form, no surrogates, at most U+10FFFF) becomes its character;
// - any other byte b (always 0x80 or above) becomes the escape code point U+DC00 + b, a lone low surrogate, which
//   valid UTF-8 can never produce, and which turns back into the byte b;
// - a lone surrogate outside U+DC80..U+DCFF, which no decoding here produces, is sent as U+FFFD.
QString FtpTextFromWire(QByteArrayView bytes);
QByteArray FtpTextToWire(QStringView text);

// The local name that a server's name gets: the name itself, with each escaped byte b taken as the character U+00b
// (the byte read as Latin-1, the likeliest meaning of a name that is not UTF-8), so that the local file has a valid
// name that shows as the user expects ("café" above). A name without escapes keeps its text, and the mapping of a
// mapped name changes nothing. Whether a name may become a local name at all is decided by LocalNameOf.
QString FtpLocalName(const QString& remoteName);

// Whether a name names one entry of a folder: not empty, not "." or "..", and holding neither "/" nor NUL, so that
// joined to a folder it can neither name the folder itself nor leave it.
bool NamesOneEntry(const QString& name);

// A name from a server's listing is outside input: the remote lists may hold any name, but a name only becomes a
// local file or folder name through here. A name that does not name one entry (NamesOneEntry) is refused with the
// RoutineFailure numbered FtpError::LocalNameRefused; any other is returned as the local name it gets
// (FtpLocalName). Every routine that makes a local path from a server's name calls this, and so does the FTP
// control for the local name of a download.
QString LocalNameOf(const QString& remoteName);

} // namespace vorlick
