#pragma once

#include "platform/ftp/FtpClient.h"

#include <QObject>
#include <QString>

namespace vorlick {

// The FTP control of the client window as the site routines call it: the FTP component in waiting mode, every call
// returning when its command is done.
//
// The routines examine no result, so a call tells of its outcome in two ways only:
// - a server's refusal of the command (a 4xx or 5xx reply) raises the Error event, and the call returns normally;
// - any other failure (not connected, the connection lost, a time-out, an abort, busy, a local file that cannot be
//   read or written, an argument holding CR or LF, a name refused as a local name) raises the Error event and then
//   a RoutineFailure whose number is the component's error code (FtpError).
// A property set to a value the control cannot take raises a RoutineFailure numbered Failure::InvalidCall.
class FtpControl : public QObject {
    Q_OBJECT
public:
    explicit FtpControl(QObject* parent = nullptr);

    QString HostName() const { return m_client.HostName(); }
    void setHostName(const QString& hostName) { m_client.setHostName(hostName); }
    QString UserName() const { return m_client.UserName(); }
    void setUserName(const QString& userName) { m_client.setUserName(userName); }
    QString Password() const { return m_client.Password(); }
    void setPassword(const QString& password) { m_client.setPassword(password); }
    int RemotePort() const { return m_client.RemotePort(); }
    void setRemotePort(int port); // 1 to 65535
    // A port given as text: its whole text, blanks around it allowed, must be a number from 1 to 65535.
    void setRemotePort(const QString& port);
    int FileType() const { return m_client.FileType(); }
    void setFileType(int type); // 0 ASCII, 1 EBCDIC, 2 binary
    // Seconds of silence after which a wait for the server fails; below 1 means the component's default.
    int Timeout() const { return m_client.Timeout(); }
    void setTimeout(int seconds) { m_client.setTimeout(seconds); }
    // Block sizes in bytes; below 1 means the component's default. RecvLen also bounds one RecvData and, read after
    // it, gives the bytes it returned.
    int SendLen() const { return m_client.SendLen(); }
    void setSendLen(int bytes) { m_client.setSendLen(bytes); }
    int RecvLen() const { return m_client.RecvLen(); }
    void setRecvLen(int bytes) { m_client.setRecvLen(bytes); }

    // Connects and logs in with the values set before it; BeforeConnect is raised first.
    void Connect();
    void Disconnect();
    bool Connected() const { return m_client.IsConnected(); }

    // Read: the server's current folder (PWD); empty when the server refuses to say. Set: changes to the path.
    QString RemoteDir();
    void setRemoteDir(const QString& path) { ChangeDirectory(path); }
    void ChangeDirectory(const QString& path);
    void MakeDirectory(const QString& path);
    void RemoveDirectory(const QString& path);
    void DeleteFile(const QString& remoteName);
    // Stores the local file (a path, or a bare name in the current folder) under the remote name.
    void PutFile(const QString& localFile, const QString& remoteName);
    // Fetches the remote file into the local file of the given bare name in the current folder. The local name is
    // the server's name through LocalNameOf (FtpNames.h), so a name no local file may carry is refused
    // before anything is sent.
    void GetFile(const QString& remoteName, const QString& localName);
    // Whether a download to a name that nothing held is synced on its own before it takes the name (the default);
    // turned off, such files wait for SyncNewFiles, which syncs them all at once and raises LocalFileNotWritable when
    // the system could not store them. A download that replaces a file is synced first either way (FtpClient.h).
    bool SyncEachNewFile() const { return m_client.SyncEachNewFile(); }
    void setSyncEachNewFile(bool sync) { m_client.setSyncEachNewFile(sync); }
    void SyncNewFiles();
    // Starts the listing of the current folder (long form when `longListing`), or of `mask` when given; it is then
    // read with RecvData until RecvLen reads 0, and ended with CloseFile.
    void FileList(const QString& mask, bool longListing);
    // The next piece of the listing: at most RecvLen bytes, ending at the first line end within that; sets RecvLen
    // to the bytes returned, 0 once the listing is exhausted. A listing broken off (not refused) raises, and RecvLen
    // then keeps the limit it had before the read.
    QString RecvData();
    void CloseFile();

signals:
    void BeforeConnect();
    // Every failure, with the component's error code, its text and a further text (the server's words, the file).
    void Error(int code, const QString& text, const QString& extra);

private:
    // Whether the result is a failure that raises: a server's refusal only raises the Error signal.
    bool fails(int result) const;
    void check(int result);

    FtpClient m_client;
};

} // namespace vorlick
