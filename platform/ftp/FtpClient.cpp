#include "platform/ftp/FtpClient.h"

#include "platform/ftp/FtpNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace vorlick {

namespace {

// Upload blocks are read from disk only while the socket holds less than this, so an upload of any size keeps a
// few blocks in memory at most.
constexpr qint64 MinUploadQueueBytes = 256 * 1024;
constexpr int MaxTimeoutSeconds = 24 * 60 * 60;
constexpr int QuitGraceMs = 2000;
// How long a data connection to the port EPSV named may take to be accepted before that port counts as
// unreachable. Far shorter than the session's time-out: a port that a firewall swallows must cost a PASV retry, not
// the connection.
constexpr int EpsvConnectLimitMs = 10 * 1000;
// How often a running upload looks at how much of it the server has taken. The kernel holds megabytes of an upload
// that a slow server reads at its own pace, long after the last byte has left the program; what the server takes
// meanwhile is the only sign of life the transfer gives.
constexpr int UploadLookMs = 500;
// A download is made durable before it replaces an old file. Left to that sync, the disk writes a large download
// only after the last byte has come, which doubles its time; handing each stretch to the disk as it is written lets
// the disk work while the network delivers, and the sync waits for the last one only.
constexpr qint64 WritebackStretchBytes = 8 * 1024 * 1024;

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The port of a 229 reply, "(|||port|)" with any delimiter (RFC 2428 3); 0 when there is none.
quint16 epsvPort(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(\((.)\1\1(\d{1,5})\1\))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    const uint port = match.captured(2).toUInt();
    return port <= 65535 ? quint16(port) : 0;
}

// The port of a 227 reply, "h1,h2,h3,h4,p1,p2" (RFC 959 4.1.2); 0 when there is none. The address part is not used:
// data connections always go to the control connection's peer, as for a server behind NAT.
quint16 pasvPort(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"((\d{1,3}),(\d{1,3}),(\d{1,3}),(\d{1,3}),(\d{1,3}),(\d{1,3}))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    const uint high = match.captured(5).toUInt();
    const uint low = match.captured(6).toUInt();
    if (high > 255 || low > 255)
        return 0;
    return quint16(high * 256 + low);
}

// The directory of a 257 reply: the text between the first quote and its closing quote, doubled quotes standing
// for one (RFC 959 appendix II); the first word when the server sends no quotes.
QString quotedPath(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('"'));
    if (open < 0)
        return text.section(QLatin1Char(' '), 0, 0);
    QString path;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                path += QLatin1Char('"');
                ++i;
                continue;
            }
            return path;
        }
        path += text[i];
    }
    return path;
}

char typeLetter(int fileType) {
    switch (fileType) {
    case FtpClient::Ascii:
        return 'A';
    case FtpClient::Ebcdic:
        return 'E';
    default:
        return 'I';
    }
}

// A closed data connection normally ends in FIN, which a server cannot tell from the end of the file. An aborted
// upload ends in a reset instead, so that the server sees a failed transfer rather than a short file, and the
// kernel drops what it still holds of the upload instead of feeding it to a slow server before ABOR is read.
void resetOnClose(QTcpSocket* socket) {
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0)
        return;
    linger option{1, 0};
    ::setsockopt(int(descriptor), SOL_SOCKET, SO_LINGER, &option, sizeof option);
}

// The end of an upload's data: the server reads FIN after the last byte. Only the sending side is shut, so the
// socket stays ours until the server's final reply, and an abort before then can still reset it, however much of
// the file the kernel holds at that moment.
void endSending(QTcpSocket* socket) {
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor >= 0)
        ::shutdown(int(descriptor), SHUT_WR);
}

// A name beside `path` that nothing has, for a file that is then renamed to `path`; empty when none is found. It
// tells whose file it is, unless the name is too long for that: then it is made of the random part alone.
QString freshNameBeside(const QString& path) {
    const QFileInfo info(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString random =
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        QString name = QStringLiteral(".%1.%2.part").arg(info.fileName(), random);
        if (QFile::encodeName(name).size() > NAME_MAX)
            name = QStringLiteral(".%1.part").arg(random);
        const QString fresh = info.dir().filePath(name);
        if (!QFileInfo(fresh).exists() && !QFileInfo(fresh).isSymLink())
            return fresh;
    }
    return QString();
}

// A download written under a fresh name beside the name it is for and renamed to that name once complete. Nothing
// opens the name itself, so a link that has it, or that appears at it while the file comes, is replaced and never
// written through; and a name that nothing held can get its file without a sync of its own. The fresh file goes
// again when it is never placed.
class FileBeside : public QFile {
public:
    enum class Placed { Failed, Synced, Unsynced };

    using QFile::QFile;
    ~FileBeside() override {
        if (m_created && !m_placed) {
            close();
            QFile::remove(fileName());
        }
    }

    // Only a file of its own: an entry of that name that appeared since the name was chosen is left alone. With
    // `mode`, the mode of a file it is to replace, only its owner may open it until it has that mode.
    bool create(std::optional<mode_t> mode) {
        if (!mode) {
            m_created = open(QIODevice::WriteOnly | QIODevice::NewOnly);
            return m_created;
        }
        m_created = open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A file system without modes keeps the owner's alone.
        if (m_created)
            ::fchmod(handle(), *mode);
        return m_created;
    }

    // Renames the complete file to `path`. With `syncUnlessNameFree`, a name that nothing holds takes the file at
    // once; whatever the name holds is replaced only after the file has been handed to the disk, so that a power
    // loss leaves the old entry or the whole new file there. rename(2) replaces an entry of the new name itself, a
    // link included, and never follows it.
    Placed placeAt(const QString& path, bool syncUnlessNameFree) {
        if (!flush())
            return Placed::Failed;
        const QByteArray from = QFile::encodeName(fileName());
        const QByteArray to = QFile::encodeName(path);
        if (syncUnlessNameFree) {
            if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
                return placed(Placed::Unsynced);
            // The name was taken meanwhile, or the file system cannot rename without replacing: as a replace.
            if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
                return Placed::Failed;
        }
        if (::fdatasync(handle()) != 0 || ::rename(from.constData(), to.constData()) != 0)
            return Placed::Failed;
        return placed(Placed::Synced);
    }

private:
    Placed placed(Placed how) {
        m_placed = true;
        close();
        return how;
    }

    bool m_created = false;
    bool m_placed = false;
};

// What the kernel holds of the bytes written to the socket that the peer has not acknowledged yet, sent or not;
// -1 when it cannot tell.
qint64 unacknowledgedBytes(QTcpSocket* socket) {
    const qintptr descriptor = socket->socketDescriptor();
    int queued = 0;
    if (descriptor < 0 || ::ioctl(int(descriptor), SIOCOUTQ, &queued) != 0)
        return -1;
    return queued;
}

void startWriteback(QFileDevice& file, qint64& handedToDisk) {
    const qint64 written = file.pos();
    if (written - handedToDisk < WritebackStretchBytes || !file.flush())
        return;
    // Only starts the writing; a failure here changes nothing, since the commit's own sync still decides.
    ::sync_file_range(file.handle(), handedToDisk, written - handedToDisk, SYNC_FILE_RANGE_WRITE);
    handedToDisk = written;
}

} // namespace

struct FtpClient::Operation {
    struct Outcome {
        bool done = false;
        bool started = false; // a listing's data has begun to flow
        int result = 0;
    };

    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    Transfer transfer = Transfer::None;
    QByteArray transferVerb;
    QString transferArgument;
    int wantedType = Binary;

    std::unique_ptr<QFile> source;
    bool sourceEnd = false;
    bool allSent = false;
    qint64 bytesWritten = 0;   // handed to the data socket so far
    qint64 bytesDelivered = 0; // of those, acknowledged by the server at the last look
    bool lastSentWasCr = false;
    std::unique_ptr<FileBeside> target; // the download's file while it comes
    QString localPath;
    bool syncBeforeNaming = true; // SyncEachNewFile when the download began
    qint64 targetHandedToDisk = 0;
    bool heldCr = false;

    bool dataViaEpsv = false; // the data connection being made goes to the port EPSV named
    bool preliminary = false;
    bool dataDone = false;
    bool dataBroken = false;
    QString dataProblem;
    bool finalReceived = false;
    FtpReply finalReply;
};

FtpClient::FtpClient(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FtpClient::timedOut);
    m_uploadWatch.setInterval(UploadLookMs);
    connect(&m_uploadWatch, &QTimer::timeout, this, &FtpClient::noteUploadProgress);
}

FtpClient::~FtpClient() {
    syncUnsyncedFolders();
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    closeDataConnection();
    if (m_control) {
        m_control->disconnect(this);
        m_control->abort();
    }
    wakeWaiters();
}

void FtpClient::setRemotePort(int port) {
    if (port >= 1 && port <= 65535)
        m_remotePort = port;
}

void FtpClient::setFileType(int type) {
    if (type == Ascii || type == Ebcdic || type == Binary)
        m_fileType = type;
}

void FtpClient::setTimeout(int seconds) {
    m_timeoutSeconds = seconds < 1 ? DefaultTimeoutSeconds : std::min(seconds, MaxTimeoutSeconds);
}

void FtpClient::setSendLen(int bytes) {
    m_sendLen = bytes < 1 ? DefaultBlockBytes : bytes;
}

void FtpClient::setRecvLen(int bytes) {
    m_recvLen = bytes < 1 ? DefaultBlockBytes : bytes;
}

// ---- calls ----------------------------------------------------------------------------------------------------

int FtpClient::Connect() {
    if (m_status != NotConnected)
        return refuse(FtpError::Busy, QString(), true);
    const QString host = m_hostName.trimmed();
    if (holdsLineBreak(m_userName) || holdsLineBreak(m_password) || holdsLineBreak(host))
        return refuse(FtpError::BadArgument, QString(), true);
    if (host.isEmpty())
        return refuse(FtpError::HostNotFound, QString(), true);

    m_op = std::make_unique<Operation>();
    const std::shared_ptr<Operation::Outcome> outcome = m_op->outcome;
    m_status = Connecting;
    m_loggedIn = false;
    m_parser.reset();

    QHostAddress literal;
    if (literal.setAddress(host)) {
        m_addresses = {literal};
        connectNextAddress();
    } else {
        m_step = Step::Resolve;
        armTimer();
        m_lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
            m_lookupId = -1;
            lookedUp(info.addresses(), info.error() == QHostInfo::NoError);
        });
        // The caller learns of an unknown host when Connect returns, so the lookup is waited for here.
        if (!waitUntil([this, outcome] { return outcome->done || m_step != Step::Resolve; }))
            return int(FtpError::Aborted);
    }
    if (outcome->done) {
        deliverPosted();
        return outcome->result;
    }
    if (!m_blocking)
        return 0;
    if (!waitUntil([outcome] { return outcome->done; }))
        return int(FtpError::Aborted);
    deliverPosted();
    return outcome->result;
}

int FtpClient::Disconnect() {
    if (m_status == NotConnected)
        return 0;
    if (m_loggedIn && !m_op && !m_aborting && m_control && m_control->state() == QAbstractSocket::ConnectedState) {
        // The session is idle: say goodbye, and let the socket close by itself without holding anybody up.
        QTcpSocket* control = m_control;
        m_control = nullptr;
        control->disconnect(this);
        control->write("QUIT\r\n");
        control->disconnectFromHost();
        connect(control, &QAbstractSocket::disconnected, control, &QObject::deleteLater);
        QTimer::singleShot(QuitGraceMs, control, [control] {
            control->abort();
            control->deleteLater();
        });
    }
    m_aborting = false;
    m_abortOk = false;
    closeDataConnection(UploadEnd::KeepSent);
    dropConnection();
    finishOperation(FtpError::Aborted);
    return 0;
}

int FtpClient::Abort() {
    // Replies posted and not yet delivered belong to the operation being ended, or to one the caller leaves behind
    // by aborting: a 226 among them must not reach a handler once the caller has moved on.
    m_pending.removeIf([](const PendingEvent& event) { return event.kind == PendingEvent::ReplyEvent; });
    if (m_status == NotConnected || (!m_op && !m_aborting))
        return 0;
    if (m_aborting)
        return int(FtpError::Busy);
    if (m_status == Connecting) {
        dropConnection();
        finishOperation(FtpError::Aborted);
        return 0;
    }
    beginAbort(FtpError::Aborted);
    if (!waitUntil([this] { return !m_aborting; }))
        return int(FtpError::AbortFailed);
    return m_abortOk ? 0 : int(FtpError::AbortFailed);
}

QString FtpClient::RemoteDir() {
    m_pwdResult.clear();
    const bool blocking = m_blocking;
    m_blocking = true;
    QPointer<FtpClient> alive(this);
    const int result = startCommand(Step::Command, "PWD", QString());
    if (!alive)
        return QString();
    m_blocking = blocking;
    return result == 0 ? m_pwdResult : QString();
}

int FtpClient::ChangeDirectory(const QString& path) {
    return startCommand(Step::Command, "CWD", path);
}

int FtpClient::MakeDirectory(const QString& path) {
    return startCommand(Step::Command, "MKD", path);
}

int FtpClient::RemoveDirectory(const QString& path) {
    return startCommand(Step::Command, "RMD", path);
}

int FtpClient::DeleteFile(const QString& remoteName) {
    return startCommand(Step::Command, "DELE", remoteName);
}

int FtpClient::RenameFile(const QString& oldName, const QString& newName) {
    if (const int refused = checkReady({oldName, newName}))
        return finishCall(refused);
    m_renameTo = newName;
    return startCommand(Step::RenameFrom, "RNFR", oldName);
}

int FtpClient::PutFile(const QString& localPath, const QString& remoteName) {
    return startTransfer(Transfer::Store, localPath, remoteName);
}

int FtpClient::GetFile(const QString& remoteName, const QString& localPath) {
    return startTransfer(Transfer::Retrieve, localPath, remoteName);
}

int FtpClient::SyncNewFiles() {
    const QString failed = syncUnsyncedFolders();
    if (failed.isEmpty())
        return 0;
    return finishCall(refuse(FtpError::LocalFileNotWritable, failed));
}

// The folder whose file system could not be synced; empty when all went well.
QString FtpClient::syncUnsyncedFolders() {
    QString failed;
    QSet<dev_t> synced;
    bool syncedAll = false;
    for (const QString& folder : std::as_const(m_unsyncedFolders)) {
        const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) {
            // Gone or moved since: its files, wherever they are now, lie on one of the file systems.
            if (!syncedAll)
                ::sync();
            syncedAll = true;
            continue;
        }
        struct stat info;
        const bool known = ::fstat(descriptor, &info) == 0;
        if (!known || !synced.contains(info.st_dev)) {
            // syncfs reports an error of a write that the disk did not take since the file system was last synced.
            if (::syncfs(descriptor) != 0)
                failed = folder;
            else if (known)
                synced.insert(info.st_dev);
        }
        ::close(descriptor);
    }
    m_unsyncedFolders.clear();
    return failed;
}

int FtpClient::FileList(const QString& mask, bool longListing) {
    return startTransfer(longListing ? Transfer::Listing : Transfer::NameListing, QString(), mask);
}

QString FtpClient::RecvData() {
    const qsizetype limit = m_recvLen > 0 ? m_recvLen : DefaultBlockBytes;
    if (!waitUntil([this, limit] { return !m_listingActive || m_listing.contains('\n') || m_listing.size() >= limit; }))
        return QString();
    qsizetype take = std::min(limit, m_listing.size());
    const qsizetype lineEnd = m_listing.indexOf('\n');
    if (lineEnd >= 0 && lineEnd < take) {
        take = lineEnd + 1;
    } else if (take < m_listing.size()) {
        // A piece cut inside a character would turn its bytes into escapes; the cut moves to the character's start
        // so that a long line read in pieces gives the same text as read whole.
        qsizetype start = take;
        while (start > take - 3 && start > 0 && (uchar(m_listing[start]) & 0xC0) == 0x80)
            --start;
        if (start > 0 && start < take && (uchar(m_listing[start]) & 0xC0) == 0xC0)
            take = start;
    }
    QString piece = FtpTextFromWire(QByteArrayView(m_listing).first(take));
    m_listing.remove(0, take);
    m_recvLen = int(take);
    return piece;
}

int FtpClient::CloseFile() {
    int result = 0;
    if (m_listingActive && m_op) {
        const std::shared_ptr<Operation::Outcome> outcome = m_op->outcome;
        QPointer<FtpClient> alive(this);
        if (m_op->dataDone) {
            waitUntil([outcome] { return outcome->done; });
            result = outcome->done ? outcome->result : int(FtpError::Aborted);
        } else {
            result = Abort();
        }
        if (!alive)
            return result;
    }
    m_listing.clear();
    m_listingActive = false;
    return result;
}

QString FtpClient::LocalHostName() const {
    return QHostInfo::localHostName();
}

QString FtpClient::LocalAddress() const {
    if (m_control && m_control->state() == QAbstractSocket::ConnectedState) {
        QHostAddress local = m_control->localAddress();
        bool mapped = false;
        const quint32 v4 = local.toIPv4Address(&mapped);
        if (mapped)
            local = QHostAddress(v4);
        return local.toString();
    }
    QHostAddress fallback;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
        if (fallback.isNull())
            fallback = address;
    }
    return fallback.isNull() ? QStringLiteral("127.0.0.1") : fallback.toString();
}

// ---- starting operations --------------------------------------------------------------------------------------

int FtpClient::checkReady(std::initializer_list<QString> arguments, bool report) {
    FtpError error = FtpError::None;
    for (const QString& argument : arguments) {
        if (holdsLineBreak(argument))
            error = FtpError::BadArgument;
    }
    if (error == FtpError::None && m_status == NotConnected)
        error = FtpError::NotConnected;
    else if (error == FtpError::None && (m_status != Ready || m_op || m_aborting))
        error = FtpError::Busy;
    if (error == FtpError::None)
        return 0;
    return report ? refuse(error) : int(error);
}

int FtpClient::refuse(FtpError error, const QString& extra, bool deliverNow) {
    m_lastResult = int(error);
    m_lastRefusalReply = 0;
    postError(error, extra);
    if (deliverNow)
        deliverPosted();
    return int(error);
}

int FtpClient::finishCall(int started) {
    if (started != 0) {
        if (m_blocking)
            deliverPosted();
        return started;
    }
    if (!m_blocking || !m_op)
        return 0;
    const std::shared_ptr<Operation::Outcome> outcome = m_op->outcome;
    const bool listing = m_op->transfer == Transfer::Listing || m_op->transfer == Transfer::NameListing;
    if (!waitUntil([outcome, listing] { return outcome->done || (listing && outcome->started); }))
        return int(FtpError::Aborted);
    deliverPosted();
    return outcome->done ? outcome->result : 0;
}

int FtpClient::startCommand(Step step, const QByteArray& verb, const QString& argument) {
    if (const int refused = checkReady({argument}))
        return finishCall(refused);
    m_op = std::make_unique<Operation>();
    m_status = Busy;
    m_step = step;
    sendCommand(verb, argument);
    return finishCall(0);
}

int FtpClient::startTransfer(Transfer kind, const QString& localPath, const QString& remoteName) {
    if (const int refused = checkReady({remoteName}))
        return finishCall(refused);

    auto op = std::make_unique<Operation>();
    op->transfer = kind;
    op->transferArgument = remoteName;
    op->wantedType = m_fileType;
    switch (kind) {
    case Transfer::Store: {
        op->transferVerb = "STOR";
        op->source = std::make_unique<QFile>(localPath);
        if (!QFileInfo(localPath).isFile() || !op->source->open(QIODevice::ReadOnly))
            return finishCall(refuse(FtpError::LocalFileUnreadable, localPath));
        break;
    }
    case Transfer::Retrieve: {
        op->transferVerb = "RETR";
        op->localPath = localPath;
        op->syncBeforeNaming = m_syncEachNewFile;
        const QByteArray native = QFile::encodeName(localPath);
        struct stat existing {};
        const bool exists = !localPath.isEmpty() && ::lstat(native.constData(), &existing) == 0;
        const bool replacesFile = exists && S_ISREG(existing.st_mode);
        // A folder keeps its name, and so does a file its user may not write; a file that is replaced keeps its
        // mode. A link is replaced whatever it points to.
        const bool refused = localPath.isEmpty() || (exists && S_ISDIR(existing.st_mode)) ||
                             (replacesFile && ::access(native.constData(), W_OK) != 0);
        const QString fresh = refused ? QString() : freshNameBeside(localPath);
        op->target = std::make_unique<FileBeside>(fresh);
        if (fresh.isEmpty() ||
            !op->target->create(replacesFile ? std::optional<mode_t>(existing.st_mode & 07777) : std::nullopt))
            return finishCall(refuse(FtpError::LocalFileNotWritable, localPath));
        break;
    }
    case Transfer::Listing:
    case Transfer::NameListing:
        op->transferVerb = kind == Transfer::Listing ? "LIST" : "NLST";
        op->wantedType = Ascii;
        m_listing.clear();
        m_listingActive = true;
        break;
    case Transfer::None:
        break;
    }

    m_op = std::move(op);
    m_status = Busy;
    if (m_sessionType != m_op->wantedType) {
        m_step = Step::Type;
        sendCommand("TYPE", QString(QLatin1Char(typeLetter(m_op->wantedType))));
    } else {
        sendPassiveCommand();
    }
    return finishCall(0);
}

// ---- connection set-up and login ------------------------------------------------------------------------------

void FtpClient::lookedUp(const QList<QHostAddress>& addresses, bool found) {
    if (m_step != Step::Resolve)
        return;
    wakeWaiters();
    if (!found) {
        failOperationAndDrop(FtpError::HostNotFound, m_hostName.trimmed());
        return;
    }
    if (addresses.isEmpty()) {
        failOperationAndDrop(FtpError::NoServerAddress, m_hostName.trimmed());
        return;
    }
    m_addresses = addresses;
    connectNextAddress();
}

void FtpClient::connectNextAddress() {
    if (m_control) {
        m_control->disconnect(this);
        m_control->abort();
        m_control->deleteLater();
    }
    const QHostAddress address = m_addresses.takeFirst();
    m_control = new QTcpSocket(this);
    connect(m_control, &QAbstractSocket::connected, this, &FtpClient::controlConnected);
    connect(m_control, &QIODevice::readyRead, this, &FtpClient::controlReadable);
    connect(m_control, &QAbstractSocket::errorOccurred, this, &FtpClient::controlFailed);
    connect(m_control, &QAbstractSocket::disconnected, this, &FtpClient::controlFailed);
    m_step = Step::TcpConnect;
    armTimer();
    m_control->connectToHost(address, quint16(m_remotePort));
}

void FtpClient::controlConnected() {
    m_step = Step::Greeting;
    armTimer();
}

void FtpClient::controlReadable() {
    QPointer<QTcpSocket> control = m_control;
    while (control && control == m_control && control->bytesAvailable() > 0) {
        m_parser.feed(control->readAll());
        while (control && control == m_control && m_parser.hasReply())
            handleReply(m_parser.takeReply());
    }
}

void FtpClient::controlFailed() {
    QTcpSocket* control = qobject_cast<QTcpSocket*>(sender());
    if (!control || control != m_control)
        return;
    // Whatever the server said before it went away is still read: a 421 or a refusal explains the close.
    controlReadable();
    if (control != m_control || m_status == NotConnected)
        return;
    const QAbstractSocket::SocketError socketError = control->error();
    const QString problem = control->errorString();
    if (m_step == Step::TcpConnect && !m_addresses.isEmpty()) {
        connectNextAddress();
        return;
    }
    if (m_aborting) {
        failOperationAndDrop(FtpError::AbortFailed, problem);
        return;
    }
    const bool session = m_step != Step::TcpConnect;
    failOperationAndDrop(session ? FtpError::ConnectionLost : ftpSocketError(socketError, false), problem);
}

void FtpClient::loggedIn() {
    m_loggedIn = true;
    m_sessionType = -1;
    m_epsvRefused = false;
    finishOperation(FtpError::None);
    postConnected();
}

// ---- replies --------------------------------------------------------------------------------------------------

void FtpClient::handleReply(const FtpReply& reply) {
    if (reply.malformed) {
        failOperationAndDrop(m_aborting ? FtpError::AbortFailed : FtpError::ProtocolViolation, scrub(reply.text));
        return;
    }
    if (m_aborting) {
        handleAbortReply(reply);
        return;
    }
    armTimer();
    const bool preliminary = reply.code < 200;
    if (m_op)
        m_operationReply = reply.code;
    if (reply.code == 421 || !m_op) {
        // Unasked replies are passed on; 421 (RFC 959 4.2) ends the session whatever was running.
        postReply(reply);
        if (reply.code == 421)
            failOperationAndDrop(FtpError::ConnectionLost, scrub(reply.text));
        else if (!m_op)
            m_timer.stop();
        return;
    }

    switch (m_step) {
    case Step::Greeting:
        postReply(reply);
        if (preliminary)
            return;
        if (reply.code == 220) {
            m_step = Step::User;
            sendCommand("USER", m_userName);
        } else {
            failOperationAndDrop(FtpError::ConnectionRefused, scrub(reply.text));
        }
        return;
    case Step::User:
    case Step::Pass:
        postReply(reply);
        if (preliminary)
            return;
        if (reply.code == 230 || (m_step == Step::Pass && reply.code == 202)) {
            loggedIn();
        } else if (m_step == Step::User && reply.code == 331) {
            m_step = Step::Pass;
            sendCommand("PASS", m_password);
        } else {
            failOperationAndDrop(ftpRefusalError(m_step == Step::User ? "USER" : "PASS", reply.code),
                                 scrub(reply.text));
        }
        return;
    case Step::Command:
        postReply(reply);
        if (preliminary)
            return;
        if (reply.code / 100 == 2) {
            if (m_verb == "PWD")
                m_pwdResult = quotedPath(reply.text);
            finishOperation(FtpError::None);
        } else {
            finishOperation(ftpRefusalError(m_verb, reply.code), scrub(reply.text));
        }
        return;
    case Step::RenameFrom:
        postReply(reply);
        if (preliminary)
            return;
        if (reply.code == 350) {
            m_step = Step::RenameTo;
            sendCommand("RNTO", m_renameTo);
        } else {
            // RFC 959 4.1.3: RNTO only follows an accepted RNFR.
            finishOperation(ftpRefusalError(m_verb, reply.code), scrub(reply.text));
        }
        return;
    case Step::RenameTo:
        postReply(reply);
        if (preliminary)
            return;
        if (reply.code / 100 == 2)
            finishOperation(FtpError::None);
        else
            finishOperation(ftpRefusalError(m_verb, reply.code), scrub(reply.text));
        return;
    case Step::Type:
        postReply(reply);
        if (preliminary)
            return;
        if (reply.code / 100 == 2) {
            m_sessionType = m_op->wantedType;
            sendPassiveCommand();
        } else {
            finishOperation(ftpRefusalError(m_verb, reply.code), scrub(reply.text));
        }
        return;
    case Step::Epsv: {
        if (preliminary)
            return;
        const quint16 port = reply.code == 229 ? epsvPort(reply.text) : 0;
        if (port != 0) {
            postReply(reply);
            openDataConnection(port);
            return;
        }
        // A server without EPSV (or with a reply we cannot read) gets PASV, for the rest of the session; the
        // refusal is ours to handle and no caller hears of it.
        m_epsvRefused = true;
        m_step = Step::Pasv;
        sendCommand("PASV");
        return;
    }
    case Step::Pasv: {
        postReply(reply);
        if (preliminary)
            return;
        const quint16 port = reply.code == 227 ? pasvPort(reply.text) : 0;
        if (port != 0)
            openDataConnection(port);
        else
            finishOperation(reply.code / 100 == 2 ? FtpError::DataConnectionFailed
                                                  : ftpRefusalError(m_verb, reply.code),
                            scrub(reply.text));
        return;
    }
    case Step::TransferCommand:
        handleTransferReply(reply);
        return;
    case Step::DataConnect:
    case Step::None:
    case Step::Resolve:
    case Step::TcpConnect:
        postReply(reply);
        return;
    }
}

void FtpClient::handleTransferReply(const FtpReply& reply) {
    Operation& op = *m_op;
    if (reply.code < 200) {
        postReply(reply);
        op.preliminary = true;
        if (op.transfer == Transfer::Store) {
            m_uploadWatch.start();
            pumpUpload();
        } else if (op.transfer != Transfer::Retrieve) {
            op.outcome->started = true;
        }
        wakeWaiters();
        return;
    }
    op.finalReceived = true;
    op.finalReply = reply;
    if (reply.code / 100 != 2) {
        closeDataConnection();
        postReply(reply);
        finishOperation(ftpRefusalError(op.transferVerb, reply.code), scrub(reply.text));
        return;
    }
    if (op.transfer == Transfer::Store) {
        if (!op.allSent) {
            // The server claims the file while part of it is still here: whoever acts on a 226 would take a short
            // file for the whole one, so the reply is not passed on.
            closeDataConnection();
            finishOperation(FtpError::UploadIncomplete, scrub(reply.text));
            return;
        }
        postReply(reply);
        finishOperation(FtpError::None);
        return;
    }
    maybeFinishTransfer();
}

void FtpClient::handleAbortReply(const FtpReply& reply) {
    armTimer();
    if (reply.code < 200)
        return;
    if (--m_abortFinalsLeft > 0)
        return;
    m_aborting = false;
    m_abortOk = true;
    finishOperation(m_abortReason, m_abortExtra);
}

// ---- aborting -------------------------------------------------------------------------------------------------

void FtpClient::beginAbort(FtpError reason, const QString& extra) {
    // What is still owed by the server decides what has to be read before the next command may go out: the reply
    // of a command on the wire, or for a running transfer its final reply and the reply to ABOR (RFC 959 4.1.3).
    int finalsOwed = 0;
    bool sendAbor = false;
    switch (m_step) {
    case Step::Command:
    case Step::RenameFrom:
    case Step::RenameTo:
    case Step::Type:
    case Step::Epsv:
    case Step::Pasv:
        finalsOwed = 1;
        break;
    case Step::TransferCommand:
        if (!m_op->finalReceived) {
            finalsOwed = 2;
            sendAbor = true;
        }
        break;
    default:
        break;
    }
    closeDataConnection();
    if (m_op) {
        m_op->source.reset();
        m_op->target.reset();
    }
    m_abortReason = reason;
    m_abortExtra = extra;
    if (finalsOwed == 0) {
        m_abortOk = true;
        finishOperation(reason, extra);
        return;
    }
    m_aborting = true;
    m_abortFinalsLeft = finalsOwed;
    m_status = Busy;
    if (sendAbor)
        sendCommand("ABOR");
    else
        armTimer();
}

// ---- data connections -----------------------------------------------------------------------------------------

void FtpClient::sendPassiveCommand() {
    m_step = m_epsvRefused ? Step::Pasv : Step::Epsv;
    sendCommand(m_epsvRefused ? "PASV" : "EPSV");
}

void FtpClient::openDataConnection(quint16 port) {
    m_op->dataViaEpsv = m_step == Step::Epsv;
    m_step = Step::DataConnect;
    m_status = Transferring;
    m_data = new QTcpSocket(this);
    connect(m_data, &QAbstractSocket::connected, this, &FtpClient::dataConnected);
    connect(m_data, &QIODevice::readyRead, this, &FtpClient::dataReadable);
    connect(m_data, &QIODevice::bytesWritten, this, &FtpClient::pumpUpload);
    connect(m_data, &QAbstractSocket::disconnected, this, &FtpClient::dataClosed);
    connect(m_data, &QAbstractSocket::errorOccurred, this, &FtpClient::dataFailed);
    // A PASV port is the last road there is: it gets the session's time-out, as every other wait does.
    const int limitMs = m_timeoutSeconds * 1000;
    m_timer.start(m_op->dataViaEpsv ? std::min(EpsvConnectLimitMs, limitMs) : limitMs);
    m_data->connectToHost(m_control->peerAddress(), port);
}

void FtpClient::dataConnectFailed(FtpError error, const QString& problem) {
    closeDataConnection();
    if (m_op->dataViaEpsv) {
        // The server took EPSV, but its port cannot be reached: a NAT or firewall helper in between that knows
        // only PASV. This transfer tries once more by PASV, and so does the rest of the session. No transfer
        // command went out yet, so the control connection is in step.
        m_epsvRefused = true;
        m_status = Busy;
        m_step = Step::Pasv;
        sendCommand("PASV");
        return;
    }
    finishOperation(error, problem);
}

void FtpClient::dataConnected() {
    if (!m_op || m_step != Step::DataConnect)
        return;
    m_step = Step::TransferCommand;
    sendCommand(m_op->transferVerb, m_op->transferArgument);
}

void FtpClient::dataReadable() {
    if (!m_data || !m_op)
        return;
    armTimer();
    const QByteArray bytes = m_data->readAll();
    if (m_op->transfer == Transfer::Retrieve) {
        if (!writeDownloaded(bytes))
            beginAbort(FtpError::LocalFileNotWritable, m_op->localPath);
    } else if (m_op->transfer != Transfer::Store) {
        m_listing.append(bytes);
        wakeWaiters();
    }
}

void FtpClient::dataClosed() {
    if (!m_data || !m_op)
        return;
    if (m_op->transfer != Transfer::Store && m_data->bytesAvailable() > 0)
        dataReadable();
    if (!m_op || !m_data)
        return;
    m_op->dataDone = true;
    closeDataConnection();
    wakeWaiters();
    if (m_op->transfer == Transfer::Store) {
        // The server hung up on the upload (or confirmed our close); its reply on the control connection tells.
        armTimer();
        return;
    }
    maybeFinishTransfer();
}

void FtpClient::dataFailed() {
    if (!m_data || !m_op)
        return;
    const QAbstractSocket::SocketError error = m_data->error();
    if (error == QAbstractSocket::RemoteHostClosedError)
        return; // the disconnected signal follows and ends the data normally
    const QString problem = m_data->errorString();
    if (m_step == Step::DataConnect) {
        dataConnectFailed(ftpSocketError(error, true), problem);
        return;
    }
    m_op->dataBroken = true;
    m_op->dataProblem = problem;
    m_op->dataDone = true;
    closeDataConnection();
    wakeWaiters();
    maybeFinishTransfer();
}

void FtpClient::pumpUpload() {
    if (!m_op || m_op->transfer != Transfer::Store || !m_op->preliminary || !m_data || m_op->allSent)
        return;
    armTimer();
    Operation& op = *m_op;
    const qint64 queueLimit = std::max<qint64>(4 * qint64(m_sendLen), MinUploadQueueBytes);
    QByteArray block;
    while (!op.sourceEnd && m_data->bytesToWrite() < queueLimit) {
        block.resize(m_sendLen);
        const qint64 got = op.source->read(block.data(), m_sendLen);
        if (got < 0) {
            beginAbort(FtpError::LocalFileUnreadable, op.source->fileName());
            return;
        }
        if (got == 0) {
            op.sourceEnd = true;
            break;
        }
        block.resize(got);
        if (op.wantedType == Ascii) {
            // RFC 959 3.1.1.1: ASCII lines end in CR LF on the wire.
            QByteArray wire;
            wire.reserve(got + got / 8);
            for (const char c : std::as_const(block)) {
                if (c == '\n' && !op.lastSentWasCr)
                    wire.append('\r');
                wire.append(c);
                op.lastSentWasCr = c == '\r';
            }
            block = wire;
        }
        m_data->write(block);
        op.bytesWritten += block.size();
    }
    if (op.sourceEnd && m_data->bytesToWrite() == 0) {
        op.allSent = true;
        op.source.reset();
        endSending(m_data);
    }
}

bool FtpClient::writeDownloaded(const QByteArray& bytes) {
    Operation& op = *m_op;
    if (!op.target)
        return true;
    if (op.wantedType != Ascii) {
        if (op.target->write(bytes) != bytes.size())
            return false;
        startWriteback(*op.target, op.targetHandedToDisk);
        return true;
    }
    QByteArray local;
    local.reserve(bytes.size() + 1);
    for (const char c : bytes) {
        if (op.heldCr && c != '\n')
            local.append('\r');
        op.heldCr = c == '\r';
        if (!op.heldCr)
            local.append(c);
    }
    return op.target->write(local) == local.size();
}

void FtpClient::maybeFinishTransfer() {
    if (!m_op || !m_op->finalReceived || !m_op->dataDone || m_op->transfer == Transfer::Store)
        return;
    Operation& op = *m_op;
    postReply(op.finalReply);
    if (op.dataBroken) {
        finishOperation(FtpError::DataConnectionFailed, op.dataProblem);
        return;
    }
    if (op.target) {
        if (op.heldCr)
            op.target->write("\r", 1);
        const FileBeside::Placed placed = op.target->placeAt(op.localPath, !op.syncBeforeNaming);
        if (placed == FileBeside::Placed::Failed) {
            finishOperation(FtpError::LocalFileNotWritable, op.localPath);
            return;
        }
        if (placed == FileBeside::Placed::Unsynced)
            m_unsyncedFolders.insert(QFileInfo(op.localPath).absolutePath());
    }
    op.outcome->started = true;
    finishOperation(FtpError::None);
}

bool FtpClient::noteUploadProgress() {
    if (!m_op || m_op->transfer != Transfer::Store || !m_data || m_aborting) {
        m_uploadWatch.stop();
        return false;
    }
    const qint64 unacknowledged = unacknowledgedBytes(m_data);
    if (unacknowledged < 0)
        return false;
    // Counted from what has been written, so that the kernel taking new blocks from our buffer while the server
    // reads older ones shows as the progress it is.
    const qint64 delivered = m_op->bytesWritten - m_data->bytesToWrite() - unacknowledged;
    if (delivered <= m_op->bytesDelivered)
        return false;
    m_op->bytesDelivered = delivered;
    armTimer();
    return true;
}

void FtpClient::closeDataConnection(UploadEnd end) {
    m_uploadWatch.stop();
    if (!m_data)
        return;
    QTcpSocket* data = m_data;
    m_data = nullptr;
    data->disconnect(this);
    // An upload the server has not confirmed is reset, so that the server sees a failed transfer. One that the
    // kernel holds whole ends in the FIN that went out after its last byte when the caller keeps what was sent.
    const bool unconfirmedUpload = m_op && m_op->transfer == Transfer::Store && !m_op->finalReceived;
    if (unconfirmedUpload && (!m_op->allSent || end == UploadEnd::Reset))
        resetOnClose(data);
    data->abort();
    data->deleteLater();
}

// ---- endings --------------------------------------------------------------------------------------------------

void FtpClient::finishOperation(FtpError error, const QString& extra) {
    const bool report = error != FtpError::None && error != FtpError::Aborted;
    if (!m_op) {
        if (report)
            postError(error, extra);
        return;
    }
    const std::unique_ptr<Operation> op = std::move(m_op);
    m_lastResult = int(error);
    // A failure is the server's refusal when it is what the operation's last reply, a final one that is no success,
    // stands for; a 421 is the server going away, like a lost connection (RFC 959 4.2).
    const bool refused = error != FtpError::None && m_operationReply >= 300 && m_operationReply != 421 &&
                         error == ftpRefusalError(m_verb, m_operationReply);
    m_lastRefusalReply = refused ? m_operationReply : 0;
    m_operationReply = 0;
    closeDataConnection();
    m_step = Step::None;
    m_timer.stop();
    m_status = m_loggedIn ? Ready : NotConnected;
    if (op->transfer == Transfer::Listing || op->transfer == Transfer::NameListing)
        m_listingActive = false;
    op->outcome->done = true;
    op->outcome->result = int(error);
    if (report)
        postError(error, extra);
    wakeWaiters();
}

void FtpClient::failOperationAndDrop(FtpError error, const QString& extra) {
    if (m_aborting) {
        m_aborting = false;
        m_abortOk = false;
    }
    dropConnection();
    finishOperation(error, extra);
}

void FtpClient::dropConnection() {
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    closeDataConnection();
    if (m_control) {
        QTcpSocket* control = m_control;
        m_control = nullptr;
        control->disconnect(this);
        control->abort();
        control->deleteLater();
    }
    m_addresses.clear();
    m_parser.reset();
    m_loggedIn = false;
    m_step = Step::None;
    m_status = NotConnected;
    m_timer.stop();
    wakeWaiters();
}

void FtpClient::timedOut() {
    if (m_aborting) {
        failOperationAndDrop(FtpError::AbortFailed, ftpErrorText(FtpError::TimedOut));
        return;
    }
    if (m_op && m_step == Step::DataConnect && m_op->dataViaEpsv) {
        dataConnectFailed(FtpError::DataConnectionFailed, QStringLiteral("The data port did not answer"));
        return;
    }
    // A last look at the upload: the server may have taken more since the watch looked.
    if (noteUploadProgress())
        return;
    // What the server's kernel has taken of an upload gives no sign while its program reads it, and a reset would
    // throw that away: once the last byte is in the kernel, the data connection ends in the FIN that followed it,
    // and a server that is only slow still gets the whole file.
    if (m_op) {
        closeDataConnection(UploadEnd::KeepSent);
        failOperationAndDrop(FtpError::TimedOut, QString());
    }
}

void FtpClient::armTimer() {
    m_timer.start(m_timeoutSeconds * 1000);
}

void FtpClient::sendCommand(const QByteArray& verb, const QString& argument) {
    m_verb = verb;
    QByteArray line = verb;
    // USER and PASS take their argument even when it is empty (RFC 959 4.1.1).
    if (!argument.isEmpty() || verb == "USER" || verb == "PASS")
        line += ' ' + FtpTextToWire(argument);
    line += "\r\n";
    m_control->write(line);
    armTimer();
}

// ---- events ---------------------------------------------------------------------------------------------------

void FtpClient::postReply(const FtpReply& reply) {
    post({PendingEvent::ReplyEvent, reply.code, scrub(reply.text), QString()});
}

void FtpClient::postError(FtpError error, const QString& extra) {
    post({PendingEvent::ErrorEvent, int(error), ftpErrorText(error), scrub(extra)});
}

void FtpClient::postConnected() {
    post({PendingEvent::ConnectedEvent, 0, QString(), QString()});
}

// Events go out one at a time, through one queued call at a time, so that the order of delivery is the order of
// posting on every event dispatcher. The event right behind the one being emitted is made deliverable at once, so a
// handler that pumps gets the error that belongs to its reply inside that pump; Connected is the exception and waits
// until the handler before it has returned, so that the handler of the login reply never sees the session move on
// under it (and never takes the 230 for the reply to a command the connected handler sent).
void FtpClient::post(const PendingEvent& event) {
    m_pending.append(event);
    if (m_emitDepth > 0 && m_pending.first().kind == PendingEvent::ConnectedEvent)
        return;
    scheduleEmit();
}

void FtpClient::scheduleEmit() {
    if (m_emitScheduled)
        return;
    m_emitScheduled = true;
    QMetaObject::invokeMethod(this, &FtpClient::emitNextPosted, Qt::QueuedConnection);
}

void FtpClient::emitNextPosted() {
    m_emitScheduled = false;
    if (m_pending.isEmpty())
        return;
    const PendingEvent event = m_pending.takeFirst();
    if (!m_pending.isEmpty() && m_pending.first().kind != PendingEvent::ConnectedEvent)
        scheduleEmit();
    QPointer<FtpClient> alive(this);
    emitEvent(event);
    if (alive && !m_pending.isEmpty())
        scheduleEmit();
}

void FtpClient::emitEvent(const PendingEvent& event) {
    QPointer<FtpClient> alive(this);
    ++m_emitDepth;
    switch (event.kind) {
    case PendingEvent::ConnectedEvent:
        emit Connected();
        break;
    case PendingEvent::ReplyEvent:
        emit Reply(event.code, event.text);
        break;
    case PendingEvent::ErrorEvent:
        emit Error(event.code, event.text, event.extra);
        break;
    }
    if (alive)
        --m_emitDepth;
}

void FtpClient::deliverPosted() {
    QPointer<FtpClient> alive(this);
    while (alive && !m_pending.isEmpty())
        emitEvent(m_pending.takeFirst());
}

// False when the client was destroyed during the wait: the caller must not touch it then.
bool FtpClient::waitUntil(const std::function<bool()>& done) {
    QPointer<FtpClient> alive(this);
    while (alive && !done()) {
        QEventLoop loop;
        m_waiters.append(&loop);
        const int exitCode = loop.exec();
        if (!alive)
            break;
        m_waiters.removeOne(&loop);
        if (exitCode == -1 && !done()) {
            // The application is quitting: no event loop runs any more, so nothing the wait is for can happen.
            failOperationAndDrop(FtpError::Aborted, QString());
            break;
        }
    }
    return !alive.isNull();
}

void FtpClient::wakeWaiters() {
    for (QEventLoop* loop : std::as_const(m_waiters))
        loop->quit();
}

QString FtpClient::scrub(QString text) const {
    // Servers are free to echo what they were sent; a password of a few letters is blanked wherever it shows.
    if (m_password.size() >= 3)
        text.replace(m_password, QStringLiteral("********"));
    return text;
}

} // namespace vorlick
