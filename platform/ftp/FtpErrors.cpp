#include "platform/ftp/FtpErrors.h"

#include <array>

namespace vorlick {

namespace {

struct FtpErrorRow {
    FtpError error;
    const char* text;
};

// The one table of the component's failures. Texts never carry a password: where a server's words matter they go
// into the event's third value, after the component has blanked the password out of them.
constexpr std::array FtpErrorTable{
    // A command argument (or the user name or password) holds CR or LF; nothing was sent.
    FtpErrorRow{FtpError::BadArgument, "Invalid argument: line breaks are not allowed"},
    // A command was called while no connection is open.
    FtpErrorRow{FtpError::NotConnected, "Not connected to a server"},
    // The network itself is unusable (unreachable, cable out).
    FtpErrorRow{FtpError::NetworkDown, "The network cannot be used"},
    // The host name does not resolve (or is empty).
    FtpErrorRow{FtpError::HostNotFound, "Host name not found"},
    // The operating system gave no socket for the control connection.
    FtpErrorRow{FtpError::NoControlSocket, "No socket can be created"},
    // Nothing listens on the server's port, or the server's greeting turned us away.
    FtpErrorRow{FtpError::ConnectionRefused, "Connection refused by the server"},
    // The server did not answer within the time-out, or a transfer stood still that long.
    FtpErrorRow{FtpError::TimedOut, "The server did not answer in time"},
    // 421, a reset, or the end of the control stream while the session was open.
    FtpErrorRow{FtpError::ConnectionLost, "Connection to the server lost"},
    // The host's address family cannot be used on this machine.
    FtpErrorRow{FtpError::AddressFamilyUnsupported, "No socket can be created for this address"},
    // The passive data connection could not be set up (bad EPSV/PASV reply, refused connect, 425).
    FtpErrorRow{FtpError::DataConnectionFailed, "Data connection failed"},
    // 4xx/5xx to USER (RFC 959 5.4): the user name is refused.
    FtpErrorRow{FtpError::UserRefused, "Login refused: user name not accepted"},
    // Any other refused command; the server's reply is in the third value.
    FtpErrorRow{FtpError::CommandRefused, "The server refused the command"},
    // The operating system gave no socket for a data connection.
    FtpErrorRow{FtpError::NoDataSocket, "No socket can be created for the data connection"},
    // The server sent a line that is no FTP reply, or a reply too long to be one.
    FtpErrorRow{FtpError::ProtocolViolation, "The server's answer is not a valid FTP reply"},
    // The local file of a download cannot be created or written.
    FtpErrorRow{FtpError::LocalFileNotWritable, "Local file cannot be written"},
    // The operation was ended by an abort or a disconnect.
    FtpErrorRow{FtpError::Aborted, "Operation aborted"},
    // ABOR got no complete answer; the connection was dropped.
    FtpErrorRow{FtpError::AbortFailed, "The transfer could not be aborted; connection closed"},
    // The server confirmed an upload before the whole file was sent.
    FtpErrorRow{FtpError::UploadIncomplete, "Upload incomplete: the server ended the transfer early"},
    // A server's name that must not become a local file or folder name ("", ".", "..", or one holding "/" or NUL);
    // nothing was sent or written.
    FtpErrorRow{FtpError::LocalNameRefused, "The name cannot be used as a local file name"},
    // A call came while a command was still running: harmless while connecting or waiting, a failed upload
    // when it was the upload that could not start.
    FtpErrorRow{FtpError::Busy, "A command is still in progress"},
    // 550 to STOR (RFC 959 4.2): no write access to the remote directory.
    FtpErrorRow{FtpError::NoWriteAccess, "No write access to the remote directory"},
    // The host name resolved to no address that can be used.
    FtpErrorRow{FtpError::NoServerAddress, "The server's address cannot be determined"},
    // The local file of an upload is missing or unreadable; nothing was sent.
    FtpErrorRow{FtpError::LocalFileUnreadable, "Local file not found or not readable"},
    // 4xx/5xx to PASS (RFC 959 5.4): the password is refused.
    FtpErrorRow{FtpError::PasswordRefused, "Login refused: check user name and password"},
    // 332 to USER or PASS: the server wants an account, which this component does not send.
    FtpErrorRow{FtpError::AccountRequired, "Logged on, but the user needs an account"},
    // 553 to STOR: the file name is not allowed, which servers use for a directory without write access.
    FtpErrorRow{FtpError::FileNameNotAllowed, "No write access: file name not allowed"},
    // 552 to STOR: storage allocation exceeded.
    FtpErrorRow{FtpError::StorageExceeded, "Storage allocation on the server exceeded"},
};

} // namespace

QString ftpErrorText(FtpError error) {
    for (const FtpErrorRow& row : FtpErrorTable) {
        if (row.error == error)
            return QString::fromLatin1(row.text);
    }
    return QStringLiteral("Unknown error");
}

FtpError ftpRefusalError(QByteArrayView verb, int replyCode) {
    if (replyCode == 421)
        return FtpError::ConnectionLost;
    if (verb == "USER")
        return replyCode == 332 ? FtpError::AccountRequired : FtpError::UserRefused;
    if (verb == "PASS")
        return replyCode == 332 ? FtpError::AccountRequired : FtpError::PasswordRefused;
    if (verb == "STOR") {
        switch (replyCode) {
        case 550:
            return FtpError::NoWriteAccess;
        case 553:
            return FtpError::FileNameNotAllowed;
        case 552:
            return FtpError::StorageExceeded;
        }
    }
    if (replyCode == 425)
        return FtpError::DataConnectionFailed;
    return FtpError::CommandRefused;
}

FtpError ftpSocketError(QAbstractSocket::SocketError error, bool dataConnection) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return dataConnection ? FtpError::DataConnectionFailed : FtpError::ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return dataConnection ? FtpError::DataConnectionFailed : FtpError::HostNotFound;
    case QAbstractSocket::SocketResourceError:
        return dataConnection ? FtpError::NoDataSocket : FtpError::NoControlSocket;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return dataConnection ? FtpError::NoDataSocket : FtpError::AddressFamilyUnsupported;
    case QAbstractSocket::NetworkError:
        return dataConnection ? FtpError::DataConnectionFailed : FtpError::NetworkDown;
    case QAbstractSocket::SocketTimeoutError:
        return FtpError::TimedOut;
    default:
        return dataConnection ? FtpError::DataConnectionFailed : FtpError::ConnectionLost;
    }
}

} // namespace vorlick
