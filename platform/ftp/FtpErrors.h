#pragma once

#include <QAbstractSocket>
#include <QByteArrayView>
#include <QString>

namespace vorlick {

// Every failure the FTP component reports, as the code its error event carries. The codes, and the text that goes
// with each, stand in one table in FtpErrors.cpp; the upload cycle reacts to several of them by number.
enum class FtpError : int {
    None = 0,
    BadArgument = 22001,
    NotConnected = 22002,
    NetworkDown = 22004,
    HostNotFound = 22005,
    NoControlSocket = 22006,
    ConnectionRefused = 22007,
    TimedOut = 22008,
    ConnectionLost = 22009,
    AddressFamilyUnsupported = 22010,
    DataConnectionFailed = 22011,
    UserRefused = 22012,
    CommandRefused = 22013,
    NoDataSocket = 22014,
    ProtocolViolation = 22015,
    LocalFileNotWritable = 22016,
    Aborted = 22017,
    AbortFailed = 22018,
    UploadIncomplete = 22019,
    LocalNameRefused = 22020,
    Busy = 22028,
    NoWriteAccess = 22030,
    NoServerAddress = 22034,
    LocalFileUnreadable = 22036,
    PasswordRefused = 22039,
    AccountRequired = 22047,
    FileNameNotAllowed = 22049,
    StorageExceeded = 22050,
};

// The text of the code's table row; a code without a row reads as "Unknown error".
QString ftpErrorText(FtpError error);

// The failure that a refusal (a 4xx or 5xx reply) of the command `verb` stands for.
FtpError ftpRefusalError(QByteArrayView verb, int replyCode);

// The failure behind a socket error, on the control connection or on a data connection.
FtpError ftpSocketError(QAbstractSocket::SocketError error, bool dataConnection);

} // namespace vorlick
