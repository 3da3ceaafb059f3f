#pragma once

#include "platform/ftp/FtpErrors.h"
#include "platform/ftp/FtpReplyParser.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QEventLoop;
class QFile;
class QFileDevice;
class QTcpSocket;

namespace vorlick {

// An FTP client (RFC 959, passive data connections through RFC 2428 EPSV with PASV as the fallback) on Qt sockets.
//
// Two ways of calling it, chosen by `Blocking`:
// - asynchronous (Blocking false): a command call starts the command and returns 0, or an error code when it could
//   not start; the outcome arrives as the events Connected, Reply and Error.
// - waiting (Blocking true, the default): each call returns when its command is done, with 0 or the error code,
//   while the event loop goes on running; the events of the command are delivered before the call returns.
//
// Events are posted through the event queue and emitted from there, one at a time and in order, never from inside
// the call that caused them; the exceptions are a Connect that fails before anything is sent (unknown host, bad
// argument, busy), which emits its error inside the call, and waiting calls, which emit their events before they
// return. A refusal that yields a reply and an error posts both, reply first, so that a reply handler that pumps
// gets the error inside its pump; Connected is only emitted once the handler of the 230 before it has returned.
// Abort, RemoteDir, RecvData and CloseFile wait for their answer in either way of calling, since they return it.
//
// Data connections go to the port EPSV names; a refused EPSV, or an EPSV port that refuses the connection or does
// not take it within 10 seconds (Timeout when that is shorter), brings PASV for that transfer and the rest of the
// session. Every other wait for the server, the connect to a PASV port included, is bounded by `Timeout` seconds of
// silence; a time-out closes the connection and is reported as FtpError::TimedOut. An upload is silent only while the
// server takes none of it: the bytes the kernel still holds for a server that reads slowly count as progress while they
// drain, also after the last of them has left the program. (What the server's own kernel has taken and its program has
// yet to read gives no sign at all, so a server that buffers more than it reads in `Timeout` seconds still times out at
// the end of the file; that time-out ends the data connection with the FIN that followed the last byte, not a reset,
// so the server still gets the whole file.) A wait also ends when the client is destroyed or the application quits
// during it: the call returns FtpError::Aborted (Abort: AbortFailed), and after a quit the connection is dropped. At
// most one command is on the wire at a time. Arguments with CR or LF are refused before anything is sent. The password
// never appears in any text the component hands out.
//
// Names are the server's bytes: replies and listings become text, and command arguments bytes, through the lossless
// mapping of FtpNames.h (valid UTF-8 as its text, any other byte as an escape code point that goes back to the same
// byte), so a name read from a listing or from PWD names the same file when it is sent back. The local name such a
// name gets is FtpLocalName's (the escaped bytes read as Latin-1), decided there once.
class FtpClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString HostName READ HostName WRITE setHostName)
    Q_PROPERTY(QString UserName READ UserName WRITE setUserName)
    Q_PROPERTY(QString Password READ Password WRITE setPassword)
    Q_PROPERTY(int RemotePort READ RemotePort WRITE setRemotePort)
    Q_PROPERTY(int FileType READ FileType WRITE setFileType)
    Q_PROPERTY(int Timeout READ Timeout WRITE setTimeout)
    Q_PROPERTY(int SendLen READ SendLen WRITE setSendLen)
    Q_PROPERTY(int RecvLen READ RecvLen WRITE setRecvLen)
    Q_PROPERTY(bool Blocking READ Blocking WRITE setBlocking)
    Q_PROPERTY(bool Connected READ IsConnected)
    Q_PROPERTY(int Status READ Status)

public:
    // The status number. Only NotConnected (1) means that there is nothing to quit.
    enum StatusValue {
        NotConnected = 1, // no connection and no connect attempt
        Connecting = 2,   // resolving, connecting or logging in
        Ready = 3,        // logged in, no command running
        Busy = 4,         // a command, an abort or a listing's control exchange is running
        Transferring = 5, // a data connection is set up or carries a file or a listing
    };
    enum FileTypeValue { Ascii = 0, Ebcdic = 1, Binary = 2 };

    static constexpr int DefaultPort = 21;
    static constexpr int DefaultTimeoutSeconds = 60;
    static constexpr int DefaultBlockBytes = 64 * 1024;

    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    QString HostName() const { return m_hostName; }
    void setHostName(const QString& hostName) { m_hostName = hostName; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString& userName) { m_userName = userName; }
    QString Password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    int RemotePort() const { return m_remotePort; }
    void setRemotePort(int port); // 1 to 65535; anything else keeps the port as it was
    int FileType() const { return m_fileType; }
    // 0 ASCII (TYPE A, line ends turned into CR LF and back), 1 EBCDIC (TYPE E, bytes unchanged), 2 binary (TYPE I);
    // anything else keeps the type as it was. Listings always go as TYPE A.
    void setFileType(int type);
    int Timeout() const { return m_timeoutSeconds; }
    void setTimeout(int seconds); // below 1 means the default of 60 seconds
    int SendLen() const { return m_sendLen; }
    void setSendLen(int bytes); // block size of uploads; below 1 means the default
    int RecvLen() const { return m_recvLen; }
    void setRecvLen(int bytes); // block size of downloads and most bytes one RecvData returns; below 1: default
    bool Blocking() const { return m_blocking; }
    void setBlocking(bool blocking) { m_blocking = blocking; }
    // Whether GetFile hands a file that takes a name nothing held to the disk before it names it (the default).
    // Turned off, such a file is named as soon as it is complete and left to SyncNewFiles; a file that replaces
    // another, or a link, is synced before it replaces it either way, so a power loss leaves the old file or the new
    // one, never a short one.
    bool SyncEachNewFile() const { return m_syncEachNewFile; }
    void setSyncEachNewFile(bool sync) { m_syncEachNewFile = sync; }

    // True from the start of a connect attempt until the connection closes or the attempt fails.
    bool IsConnected() const { return m_status != NotConnected; }
    int Status() const { return m_status; }

    // Resolves the host, connects, logs in with USER/PASS. Connected follows the 230 reply.
    int Connect();
    // Sends QUIT when the session is idle and closes the connection at once; a running command or transfer is
    // dropped. An upload that the kernel holds whole keeps it: its data connection ends with the FIN that followed
    // its last byte, and a server that is still reading gets the whole file. An upload not yet handed over whole is
    // reset. Returns 0, also when no connection is open.
    int Disconnect();
    // Ends the running operation: a transfer's data connection is closed (reset for an upload without its final
    // reply, also when the kernel holds all of it, so that a slow server does not read the rest before ABOR), ABOR
    // sent and the server's replies to the transfer and to ABOR are consumed without events. Returns 0 on success and
    // when nothing runs; on a failure the connection is dropped and FtpError::AbortFailed returned. Replies posted
    // before the call and not yet delivered are dropped, in every case: none of them reaches a handler once Abort has
    // returned.
    int Abort();

    // Read: the server's current directory (PWD); empty when it cannot be had, which is reported like the failure
    // of any other call. Set: CWD to it.
    QString RemoteDir();
    int setRemoteDir(const QString& path) { return ChangeDirectory(path); }
    int ChangeDirectory(const QString& path);
    int MakeDirectory(const QString& path);
    int RemoveDirectory(const QString& path);
    int DeleteFile(const QString& remoteName);
    // RNFR, then RNTO only after the 350 of RNFR.
    int RenameFile(const QString& oldName, const QString& newName);
    // Streams the local file to the server under the remote name, SendLen bytes at a time.
    int PutFile(const QString& localPath, const QString& remoteName);
    // Streams the remote file to the local path; the local file is replaced only when the whole file has come, and
    // keeps its mode. A symbolic link of that name, also one that appears there while the file comes, is replaced by
    // the new file, never written through: what it points to, even a file outside the folder, is left as it was. A
    // folder of that name, or a file its user may not write, is left alone and the call fails with
    // LocalFileNotWritable before anything is asked of the server.
    int GetFile(const QString& remoteName, const QString& localPath);
    // Hands to the disk every file that GetFile named without syncing it (SyncEachNewFile off), with the folder
    // entries that name them: one sync of each file system they lie on. Returns 0, or LocalFileNotWritable when the
    // system reports that something written there could not be stored. The client does the same when it is
    // destroyed.
    int SyncNewFiles();
    // Starts a listing (LIST for the long form, NLST otherwise) of the current directory, or of `mask` when given.
    int FileList(const QString& mask, bool longListing);
    // The next piece of the listing: at most RecvLen bytes, ending at the first line end when one falls within
    // that. Waits for data. Sets RecvLen to the number of bytes returned, 0 once the listing is exhausted.
    QString RecvData();
    // Ends the listing: waits for the server's final reply, or aborts a listing that is still running.
    int CloseFile();

    // How the last operation that ended, ended: 0 or its error code. A listing that RecvData found exhausted has
    // ended, so this tells an exhausted listing from a broken one.
    int LastResult() const { return m_lastResult; }
    // The server's reply code when the last failure was its refusal of the command (a final reply that is no success,
    // other than 421); 0 when the last operation succeeded or failed for another reason (no connection, the connection
    // lost, a time-out, a local file, an argument, busy, aborted).
    int LastRefusalReply() const { return m_lastRefusalReply; }

    // The machine's host name.
    QString LocalHostName() const;
    // The control connection's local address while connected; else the machine's first non-loopback address,
    // 127.0.0.1 when it has none.
    QString LocalAddress() const;

signals:
    void Connected();
    void Reply(int code, const QString& text);
    void Error(int code, const QString& text, const QString& extra);

private:
    enum class Step {
        None,
        Resolve,        // waiting for the host name lookup
        TcpConnect,     // connecting the control connection
        Greeting,       // waiting for 220
        User,           // USER sent
        Pass,           // PASS sent
        Command,        // a one-reply command sent (CWD, MKD, RMD, DELE, PWD)
        RenameFrom,     // RNFR sent
        RenameTo,       // RNTO sent
        Type,           // TYPE sent before a transfer
        Epsv,           // EPSV sent
        Pasv,           // PASV sent
        DataConnect,    // connecting the data connection
        TransferCommand // STOR, RETR, LIST or NLST sent; the data flows once 1xx arrives
    };
    enum class Transfer { None, Store, Retrieve, Listing, NameListing };
    // How the data connection of an upload without its final reply ends: reset, or (when the kernel holds all of
    // the upload) left to deliver it and end with FIN.
    enum class UploadEnd { Reset, KeepSent };
    struct Operation;

    int startCommand(Step step, const QByteArray& verb, const QString& argument);
    int startTransfer(Transfer kind, const QString& localPath, const QString& remoteName);
    int refuse(FtpError error, const QString& extra = QString(), bool deliverNow = false);
    int checkReady(std::initializer_list<QString> arguments, bool report = true);
    int finishCall(int started);

    void lookedUp(const QList<QHostAddress>& addresses, bool found);
    void connectNextAddress();
    void controlConnected();
    void controlReadable();
    void controlFailed();
    void handleReply(const FtpReply& reply);
    void handleAbortReply(const FtpReply& reply);
    void handleTransferReply(const FtpReply& reply);
    void beginAbort(FtpError reason, const QString& extra = QString());
    void loggedIn();
    void sendCommand(const QByteArray& verb, const QString& argument = QString());
    void sendPassiveCommand();
    void openDataConnection(quint16 port);
    void dataConnectFailed(FtpError error, const QString& problem);
    void dataConnected();
    void dataReadable();
    void dataClosed();
    void dataFailed();
    void pumpUpload();
    bool noteUploadProgress();
    bool writeDownloaded(const QByteArray& bytes);
    QString syncUnsyncedFolders();
    void maybeFinishTransfer();
    void finishOperation(FtpError error, const QString& extra = QString());
    void failOperationAndDrop(FtpError error, const QString& extra);
    void dropConnection();
    void closeDataConnection(UploadEnd end = UploadEnd::Reset);
    void timedOut();
    void armTimer();

    void postReply(const FtpReply& reply);
    void postError(FtpError error, const QString& extra);
    void postConnected();
    struct PendingEvent {
        enum Kind { ConnectedEvent, ReplyEvent, ErrorEvent } kind;
        int code;
        QString text;
        QString extra;
    };
    void post(const PendingEvent& event);
    void scheduleEmit();
    void emitNextPosted();
    void emitEvent(const PendingEvent& event);
    void deliverPosted();
    bool waitUntil(const std::function<bool()>& done);
    void wakeWaiters();
    QString scrub(QString text) const;

    QString m_hostName;
    QString m_userName;
    QString m_password;
    int m_remotePort = DefaultPort;
    int m_fileType = Binary;
    int m_timeoutSeconds = DefaultTimeoutSeconds;
    int m_sendLen = DefaultBlockBytes;
    int m_recvLen = DefaultBlockBytes;
    bool m_blocking = true;
    bool m_syncEachNewFile = true;
    QSet<QString> m_unsyncedFolders; // folders of the files GetFile named without a sync, until SyncNewFiles

    int m_status = NotConnected;
    Step m_step = Step::None;
    bool m_loggedIn = false;
    QByteArray m_verb; // verb of the command on the wire
    QString m_renameTo;
    QString m_pwdResult;
    int m_lookupId = -1;
    QList<QHostAddress> m_addresses;
    int m_sessionType = -1;     // TYPE in force on the connection, -1 before the first TYPE
    bool m_epsvRefused = false; // PASV for the rest of the session: EPSV refused, or its port unreachable
    std::unique_ptr<Operation> m_op;
    QByteArray m_listing; // listing bytes not yet taken by RecvData
    bool m_listingActive = false;
    int m_operationReply = 0; // the last reply of the running operation, 0 before its first
    int m_lastResult = 0;
    int m_lastRefusalReply = 0;

    // Abort in progress: final replies still to be consumed before the session takes commands again.
    bool m_aborting = false;
    int m_abortFinalsLeft = 0;
    bool m_abortOk = false;
    FtpError m_abortReason = FtpError::None; // reported once the abort is through, unless it is Aborted
    QString m_abortExtra;

    QTcpSocket* m_control = nullptr;
    QTcpSocket* m_data = nullptr;
    FtpReplyParser m_parser;
    QTimer m_timer;
    QTimer m_uploadWatch; // looks at what the server has taken of a running upload
    QList<QEventLoop*> m_waiters;
    QList<PendingEvent> m_pending; // events posted and not yet emitted, oldest first
    bool m_emitScheduled = false;
    int m_emitDepth = 0; // handlers of our events running, nested ones counted
};

} // namespace vorlick
