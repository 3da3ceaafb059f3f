#include "platform/ftp/FtpControl.h"

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpNames.h"

namespace vorlick {

FtpControl::FtpControl(QObject* parent) : QObject(parent) {
    // check needs final outcomes; without waiting, 0 would only mean that a command had started.
    m_client.setBlocking(true);
    connect(&m_client, &FtpClient::Error, this, &FtpControl::Error);
}

void FtpControl::setRemotePort(int port) {
    // Tested here because the client ignores a bad port silently and keeps its old one.
    if (port < 1 || port > 65535)
        RaiseFailure(Failure::InvalidCall, QStringLiteral("Invalid port number"));
    m_client.setRemotePort(port);
}

void FtpControl::setRemotePort(const QString& port) {
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    if (!ok)
        RaiseFailure(Failure::InvalidCall, QStringLiteral("Invalid port number"));
    // "70000" parses as a number and is only refused by this overload's range test.
    setRemotePort(number);
}

void FtpControl::setFileType(int type) {
    if (type != FtpClient::Ascii && type != FtpClient::Ebcdic && type != FtpClient::Binary)
        RaiseFailure(Failure::InvalidCall, QStringLiteral("Invalid file type"));
    m_client.setFileType(type);
}

void FtpControl::Connect() {
    emit BeforeConnect();
    check(m_client.Connect());
}

void FtpControl::Disconnect() {
    check(m_client.Disconnect());
}

QString FtpControl::RemoteDir() {
    const QString path = m_client.RemoteDir();
    if (path.isEmpty())
        check(m_client.LastResult());
    return path;
}

void FtpControl::ChangeDirectory(const QString& path) {
    check(m_client.ChangeDirectory(path));
}

void FtpControl::MakeDirectory(const QString& path) {
    check(m_client.MakeDirectory(path));
}

void FtpControl::RemoveDirectory(const QString& path) {
    check(m_client.RemoveDirectory(path));
}

void FtpControl::DeleteFile(const QString& remoteName) {
    check(m_client.DeleteFile(remoteName));
}

void FtpControl::PutFile(const QString& localFile, const QString& remoteName) {
    check(m_client.PutFile(localFile, remoteName));
}

void FtpControl::GetFile(const QString& remoteName, const QString& localName) {
    QString local;
    try {
        local = LocalNameOf(localName);
    } catch (const RoutineFailure& failure) {
        // The window hears of it like of any other failure of the control.
        emit Error(failure.number(), failure.text(), QString());
        throw;
    }
    check(m_client.GetFile(remoteName, local));
}

void FtpControl::SyncNewFiles() {
    check(m_client.SyncNewFiles());
}

void FtpControl::FileList(const QString& mask, bool longListing) {
    check(m_client.FileList(mask, longListing));
}

QString FtpControl::RecvData() {
    const int limit = m_client.RecvLen();
    const QString piece = m_client.RecvData();
    if (m_client.RecvLen() == 0 && fails(m_client.LastResult())) {
        // A read that fails returns no count: RecvLen keeps the limit it was given.
        m_client.setRecvLen(limit);
        check(m_client.LastResult());
    }
    return piece;
}

void FtpControl::CloseFile() {
    check(m_client.CloseFile());
}

bool FtpControl::fails(int result) const {
    return result != 0 && m_client.LastRefusalReply() == 0;
}

void FtpControl::check(int result) {
    if (fails(result))
        RaiseFailure(result, ftpErrorText(FtpError(result)));
}

} // namespace vorlick
