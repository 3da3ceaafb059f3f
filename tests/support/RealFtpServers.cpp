#include "support/RealFtpServers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cerrno>

#include <crypt.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlick::test {

namespace {

constexpr int StartAttempts = 20;
constexpr int GreetingTimeoutMs = 15000;
constexpr int ReapTimeoutMs = 5000;
const QString PamServicePrefix = QStringLiteral("vorlick-test-");
const QString PamFolder = QStringLiteral("/etc/pam.d");
const QString RootFolderPrefix = QStringLiteral("/vorlick-ftp-root-");
const QString WorkFolderPrefix = QStringLiteral("/vorlick-ftp-work-");

QString randomText(int length, const char* alphabet) {
    const int size = int(qstrlen(alphabet));
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(size)]);
    return text;
}

bool writePrivateFile(const QString& path, const QByteArray& contents, QFileDevice::Permissions permissions,
                      QString* error) {
    QFile file(path);
    // Created with the final permissions, so a password hash is never readable by others for a moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, permissions) ||
        file.write(contents) != contents.size() || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.setPermissions(permissions);
    return true;
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A port nobody listens on right now. Another process may take it before the server binds it; the caller
// sees the server fail to bind and asks again.
quint16 freeLoopbackPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

constexpr int AddressAttempts = 64;

// An address of 127.0.0.0/8 other than 127.0.0.1 (all of them are this machine's) on which nobody listens on the
// port right now, picked at random so that worktrees running their tests at once keep out of each other's way;
// empty when none of the tries was free.
QString freeLoopbackAddress(quint16 port) {
    for (int attempt = 0; attempt < AddressAttempts; ++attempt) {
        // 127.0.0.2 to 127.255.255.254: neither the network's first address nor its last.
        const quint32 host = 2 + QRandomGenerator::system()->bounded(0xfffffdU);
        const QHostAddress address((127U << 24) | host);
        QTcpServer probe;
        if (probe.listen(address, port))
            return address.toString();
    }
    return {};
}

// The server processes are the test's children. A session process whose parent died is handed to this
// process instead of to PID 1 (which in a container may never reap it), so stop() can wait for it.
void adoptOrphanedServerProcesses() {
    static const bool adopted = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    Q_UNUSED(adopted);
}

struct ProcessInfo {
    pid_t parent = 0;
    QByteArray name; // as the kernel keeps it, at most 15 characters
};

ProcessInfo processInfo(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so split at the last ')'.
    const QByteArray line = stat.readAll();
    const qsizetype nameStart = line.indexOf('(');
    const qsizetype nameEnd = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    if (nameStart < 0 || nameEnd < nameStart || fields.size() < 2 || fields.at(0).isEmpty())
        return {};
    return {pid_t(fields.at(1).toInt()), line.mid(nameStart + 1, nameEnd - nameStart - 1)};
}

QList<pid_t> runningProcesses() {
    QList<pid_t> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const pid_t pid = pid_t(entry.toInt(&isPid));
        if (isPid)
            pids << pid;
    }
    return pids;
}

// The servers of every fixture alive in this process: QProcess reaps those, nobody else may.
QSet<pid_t>& serverProcesses() {
    static QSet<pid_t> servers;
    return servers;
}

// Session processes that outlived their parent were handed to us (see adoptOrphanedServerProcesses); they
// are ours to end and reap. Told apart from other children by the server's program name.
QList<pid_t> adoptedSessions(const QByteArray& serverName) {
    QList<pid_t> adopted;
    if (serverName.isEmpty())
        return adopted;
    for (pid_t pid : runningProcesses()) {
        const ProcessInfo info = processInfo(pid);
        if (info.parent == ::getpid() && info.name == serverName && !serverProcesses().contains(pid))
            adopted << pid;
    }
    return adopted;
}

// Stops the server and everything it forked, so that nothing forks while we look, and returns the
// descendants. Sessions make themselves session leaders, so a process group would not reach them.
QList<pid_t> freezeProcessTree(pid_t root) {
    ::kill(root, SIGSTOP);
    QList<pid_t> tree = {root};
    for (bool grew = true; grew;) {
        grew = false;
        for (pid_t pid : runningProcesses()) {
            if (tree.contains(pid) || !tree.contains(processInfo(pid).parent))
                continue;
            ::kill(pid, SIGSTOP);
            tree << pid;
            grew = true;
        }
    }
    tree.removeFirst();
    return tree;
}

// Waits until each of the killed processes is gone. Those whose parent died first were handed to us (see
// adoptOrphanedServerProcesses) and are reaped here; the others their own parent reaped.
void reapProcesses(QList<pid_t> processes) {
    const QDeadlineTimer deadline(ReapTimeoutMs);
    while (!processes.isEmpty() && !deadline.hasExpired()) {
        for (auto it = processes.begin(); it != processes.end();) {
            int status = 0;
            const bool reaped = ::waitpid(*it, &status, WNOHANG) == *it;
            const bool gone = !reaped && ::kill(*it, 0) != 0 && errno == ESRCH;
            it = reaped || gone ? processes.erase(it) : it + 1;
        }
        if (!processes.isEmpty())
            QThread::msleep(5);
    }
}

} // namespace

RealFtpServer::RealFtpServer(const QString& serverName, const FtpServerOptions& options)
    : m_serverName(serverName), m_options(options),
      m_root(QDir::tempPath() + RootFolderPrefix + QStringLiteral("XXXXXX")),
      m_work(QDir::tempPath() + WorkFolderPrefix + QStringLiteral("XXXXXX")),
      m_userName(options.userName.isEmpty() ? QStringLiteral("vorlick") : options.userName),
      m_password(options.password.isEmpty()
                     ? randomText(16, "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789")
                     : options.password),
      m_bannerToken(randomText(12, "0123456789abcdef")) {}

RealFtpServer::~RealFtpServer() {
    stop();
}

bool RealFtpServer::serversRequired() {
    const QByteArray required = qgetenv("VORLICK_REQUIRE_REAL_FTP");
    const QByteArray ci = qgetenv("CI");
    auto isSet = [](const QByteArray& value) { return !value.isEmpty() && value != "0" && value != "false"; };
    return isSet(required) || isSet(ci);
}

RealFtpServer::StartResult RealFtpServer::start() {
    const QString reason = unavailableReason();
    if (!reason.isEmpty()) {
        m_errorString = reason;
        return StartResult::Unavailable;
    }
    if (isRunning())
        return StartResult::Started;
    if (!m_root.isValid() || !m_work.isValid()) {
        m_errorString = QStringLiteral("cannot create a temporary folder: ") + m_root.errorString();
        return StartResult::Failed;
    }
    if (!m_prepared) {
        if (!prepare())
            return StartResult::Failed;
        m_prepared = true;
    }
    adoptOrphanedServerProcesses();

    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        quint16 port = m_port;
        if (port == 0 && m_options.port != 0) {
            // A first start: the asked-for port on an address where it is free. A restart keeps both.
            port = m_options.port;
            m_address = freeLoopbackAddress(port);
            if (m_address.isEmpty()) {
                m_errorString = QStringLiteral("no loopback address has port %1 free").arg(port);
                return StartResult::Failed;
            }
        } else if (port == 0 && !picksItsOwnPort()) {
            port = freeLoopbackPort();
        }
        switch (attemptStart(port)) {
        case Attempt::Ready:
            return StartResult::Started;
        case Attempt::Broken:
            return StartResult::Failed;
        case Attempt::Exited:
            // A restart must get its old port back (the client under test knows only that one): whoever holds
            // it may let go. A first start simply tries another port.
            if (m_port != 0)
                QThread::msleep(250);
            break;
        }
    }
    m_errorString = QStringLiteral("gave up after %1 attempts; the last: %2").arg(StartAttempts).arg(m_errorString);
    return StartResult::Failed;
}

RealFtpServer::Attempt RealFtpServer::attemptStart(quint16 port) {
    ++m_startCount;
    m_stdoutPath = workPath(QStringLiteral("stdout-%1.txt").arg(m_startCount));
    m_stderrPath = workPath(QStringLiteral("stderr-%1.txt").arg(m_startCount));
    // Only a server that forks sessions can leave orphans; a name alone must not pick out other programs.
    m_processName = forksSessions() ? QFileInfo(program()).fileName().left(15).toUtf8() : QByteArray();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program());
    m_process->setArguments(arguments(port));
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Files rather than pipes: nobody may be reading while a test blocks, and a full pipe would stall the server.
    m_process->setStandardOutputFile(m_stdoutPath);
    m_process->setStandardErrorFile(m_stderrPath);
    m_process->setChildProcessModifier([] {
        // If the test dies without a word, the server dies with it (its sessions end as their client is gone).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        m_errorString = QStringLiteral("cannot run %1: %2").arg(program(), m_process->errorString());
        m_process.reset();
        return Attempt::Broken;
    }

    serverProcesses().insert(pid_t(m_process->processId()));
    if (waitUntilGreeting(port))
        return Attempt::Ready;

    const bool exited = m_process->state() == QProcess::NotRunning;
    const QString output = (standardOutput() + standardError()).trimmed();
    stop();
    if (exited) {
        // Most likely someone else took the port (vsftpd leaves without a word then); a setup it cannot run
        // looks the same, and shows in the output once the attempts are used up.
        m_errorString = QStringLiteral("%1 left before greeting on port %2 (port taken?): %3")
                            .arg(m_serverName)
                            .arg(port)
                            .arg(output.isEmpty() ? QStringLiteral("no output") : output);
        return Attempt::Exited;
    }
    return Attempt::Broken;
}

bool RealFtpServer::waitUntilGreeting(quint16 port) {
    m_errorString.clear();
    const QDeadlineTimer deadline(GreetingTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_process->state() == QProcess::NotRunning)
            return false;
        const quint16 listening = port != 0 ? port : reportedPort();
        if (listening != 0 && probeGreeting(listening)) {
            m_port = listening;
            return true;
        }
        m_process->waitForFinished(50); // a pause that ends early when the server gives up
    }
    m_errorString = QStringLiteral("%1 did not greet on port %2 within %3 ms")
                        .arg(m_serverName)
                        .arg(port != 0 ? port : reportedPort())
                        .arg(GreetingTimeoutMs);
    return false;
}

bool RealFtpServer::probeGreeting(quint16 port) const {
    // Connects and reads the greeting, sending nothing: the server logs no command for it. The token in the
    // banner tells our server from anything else that might answer on that port.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(m_address), port);
    if (!socket.waitForConnected(1000))
        return false;
    const QDeadlineTimer deadline(2000);
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QByteArray greeting = socket.readLine();
    socket.abort();
    return greeting.startsWith("220") && greeting.contains(m_bannerToken.toLatin1());
}

bool RealFtpServer::isRunning() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

void RealFtpServer::stop() {
    const QByteArray name = m_processName;
    if (!m_process) {
        const QList<pid_t> stragglers = adoptedSessions(name);
        for (pid_t straggler : stragglers)
            ::kill(straggler, SIGKILL);
        reapProcesses(stragglers);
        return;
    }
    const pid_t server = pid_t(m_process->processId());
    QList<pid_t> sessions = server > 0 ? freezeProcessTree(server) : QList<pid_t>();
    if (server > 0)
        ::kill(server, SIGKILL);
    sessions += adoptedSessions(name);
    for (pid_t session : sessions)
        ::kill(session, SIGKILL);
    m_process->waitForFinished(ReapTimeoutMs);
    serverProcesses().remove(server);
    reapProcesses(sessions + adoptedSessions(name));
    m_process.reset();
}

QStringList RealFtpServer::commands() const {
    QStringList commands;
    for (const QString& line : loggedCommands()) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString verb = line.left(space).toUpper();
        if (verb == QLatin1String("PASS"))
            commands << QStringLiteral("PASS ****");
        else
            commands << (space < 0 ? verb : verb + line.mid(space));
    }
    return commands;
}

QString RealFtpServer::standardOutput() const {
    return readText(m_stdoutPath);
}

QString RealFtpServer::standardError() const {
    return readText(m_stderrPath);
}

// ---------------------------------------------------------------------------------------------------------
// vsftpd

namespace {

QString findPamModule(const QString& name) {
    QStringList folders = {QStringLiteral("/lib/security"), QStringLiteral("/usr/lib/security")};
    for (const QString& base : {QStringLiteral("/lib"), QStringLiteral("/usr/lib")}) {
        for (const QString& arch : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << base + QLatin1Char('/') + arch + QStringLiteral("/security");
    }
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QByteArray passwordHash(const QString& password, QString* error) {
    const QByteArray salt =
        "$6$" + randomText(16, "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").toLatin1();
    auto data = std::make_unique<crypt_data>();
    const char* hash = ::crypt_r(password.toUtf8().constData(), salt.constData(), data.get());
    if (hash == nullptr || hash[0] == '*') {
        *error = QStringLiteral("crypt() cannot hash with SHA-512 here");
        return {};
    }
    return QByteArray(hash);
}

} // namespace

VsftpdServer::VsftpdServer(const FtpServerOptions& options) : RealFtpServer(QStringLiteral("vsftpd"), options) {}

VsftpdServer::~VsftpdServer() {
    stop();
    if (!m_pamServicePath.isEmpty())
        QFile::remove(m_pamServicePath);
}

QString VsftpdServer::program() const {
    return QStringLiteral("/usr/sbin/vsftpd");
}

QString VsftpdServer::unavailableReason() const {
    if (!QFileInfo(program()).isExecutable())
        return QStringLiteral("vsftpd is not installed (Debian package vsftpd)");
    if (::geteuid() != 0)
        return QStringLiteral("vsftpd needs root for a real login (it switches to the login's user and reads its "
                              "PAM service from /etc/pam.d)");
    if (findPamModule(QStringLiteral("pam_pwdfile.so")).isEmpty())
        return QStringLiteral("pam_pwdfile.so is not installed (Debian package libpam-pwdfile)");
    if (!QFileInfo(PamFolder).isWritable())
        return PamFolder + QStringLiteral(" is not writable");
    return {};
}

void VsftpdServer::removeAbandonedPamServices() const {
    // A test that was killed left its service behind, and its temporary folders. Its service names the test
    // process, which is how it is told from the service of a test that still runs.
    static const QRegularExpression owner(QStringLiteral("^# owner (\\d+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression folder(QStringLiteral("^# folder (\\S+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression passwordFile(QStringLiteral("pwdfile=(\\S+)"));
    const QStringList services =
        QDir(PamFolder).entryList({PamServicePrefix + QLatin1Char('*')}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& service : services) {
        const QString path = PamFolder + QLatin1Char('/') + service;
        const QString text = readText(path);
        const QRegularExpressionMatch ownerMatch = owner.match(text);
        const QRegularExpressionMatch passwordMatch = passwordFile.match(text);
        const bool ownerAlive =
            ownerMatch.hasMatch() && QFileInfo::exists(QStringLiteral("/proc/") + ownerMatch.captured(1));
        if (ownerAlive && passwordMatch.hasMatch() && QFileInfo::exists(passwordMatch.captured(1)))
            continue;
        QFile::remove(path);
        for (auto it = folder.globalMatch(text); it.hasNext();) {
            const QString abandoned = it.next().captured(1);
            if (abandoned.startsWith(QDir::tempPath() + RootFolderPrefix) ||
                abandoned.startsWith(QDir::tempPath() + WorkFolderPrefix))
                QDir(abandoned).removeRecursively();
        }
    }
}

bool VsftpdServer::prepare() {
    if (options().quotaBytes > 0) {
        setErrorString(QStringLiteral("vsftpd cannot enforce a storage quota; PyftpdlibServer can"));
        return false;
    }
    if (!options().noEnter.isEmpty()) {
        // Its user is root, whom no folder's mode keeps out.
        setErrorString(QStringLiteral("vsftpd cannot keep its user out of a folder; PyftpdlibServer can"));
        return false;
    }
    removeAbandonedPamServices();

    QString error;
    const QByteArray hash = passwordHash(password(), &error);
    const QString passwordPath = workPath(QStringLiteral("passwd"));
    if (hash.isEmpty() || !writePrivateFile(passwordPath, userName().toUtf8() + ':' + hash + '\n',
                                            QFileDevice::ReadOwner | QFileDevice::WriteOwner, &error)) {
        setErrorString(error);
        return false;
    }

    const QString service = PamServicePrefix + bannerToken();
    const QByteArray pamService = "# Vorlick test server; removed when the test ends\n"
                                  "# owner " +
                                  QByteArray::number(qint64(::getpid())) + "\n# folder " + rootPath().toUtf8() +
                                  "\n# folder " + workPath(QString()).toUtf8() +
                                  "\n"
                                  "auth required pam_pwdfile.so nodelay pwdfile=" +
                                  passwordPath.toUtf8() +
                                  "\n"
                                  "account required pam_permit.so\n"
                                  "session required pam_permit.so\n";
    const QString servicePath = PamFolder + QLatin1Char('/') + service;
    if (!writePrivateFile(servicePath, pamService,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther,
                          &error)) {
        setErrorString(error);
        return false;
    }
    m_pamServicePath = servicePath;

    // The session processes lock themselves into an empty folder before they drop to the unprivileged user.
    const QString emptyFolder = workPath(QStringLiteral("empty"));
    QDir().mkpath(emptyFolder);
    QFile::setPermissions(emptyFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);

    QStringList settings = {
        QStringLiteral("listen=YES"),
        QStringLiteral("listen_ipv6=NO"),
        QStringLiteral("background=NO"),
        QStringLiteral("anonymous_enable=NO"),
        QStringLiteral("local_enable=YES"),
        // A virtual user checked against our password file, mapped onto root so that it may write the
        // root-owned temporary folder, and locked into that folder (which the client sees as "/").
        QStringLiteral("guest_enable=YES"),
        QStringLiteral("guest_username=root"),
        QStringLiteral("virtual_use_local_privs=YES"),
        QStringLiteral("pam_service_name=") + service,
        QStringLiteral("local_root=") + rootPath(),
        QStringLiteral("chroot_local_user=YES"),
        QStringLiteral("allow_writeable_chroot=YES"),
        QStringLiteral("local_umask=022"),
        QStringLiteral("local_max_rate=%1").arg(options().bytesPerSecond),
        QStringLiteral("anon_max_rate=%1").arg(options().bytesPerSecond),
        QStringLiteral("pasv_enable=YES"),
        QStringLiteral("pasv_addr_resolve=NO"),
        QStringLiteral("port_enable=NO"),
        QStringLiteral("connect_from_port_20=NO"),
        // Containers may forbid the namespaces and system-call filter vsftpd would otherwise set up.
        QStringLiteral("seccomp_sandbox=NO"),
        QStringLiteral("isolate=NO"),
        QStringLiteral("isolate_network=NO"),
        QStringLiteral("secure_chroot_dir=") + emptyFolder,
        QStringLiteral("delay_failed_login=0"),
        QStringLiteral("max_login_fails=10"),
        QStringLiteral("dirmessage_enable=NO"),
        QStringLiteral("use_localtime=NO"),
        QStringLiteral("xferlog_enable=YES"),
        QStringLiteral("xferlog_std_format=NO"),
        QStringLiteral("log_ftp_protocol=YES"),
        QStringLiteral("vsftpd_log_file=") + workPath(QStringLiteral("vsftpd.log")),
        QStringLiteral("ftpd_banner=Vorlick test server ") + bannerToken(),
    };
    if (options().uploadOnly)
        settings << QStringLiteral("cmds_denied=DELE,RNFR,RNTO");
    if (!writePrivateFile(workPath(QStringLiteral("vsftpd.conf")), settings.join(QLatin1Char('\n')).toUtf8() + '\n',
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner, &error)) {
        setErrorString(error);
        return false;
    }
    return true;
}

QStringList VsftpdServer::arguments(quint16 port) const {
    // Later settings override the file's, so what may change between starts comes here.
    return {workPath(QStringLiteral("vsftpd.conf")), QStringLiteral("-olisten_address=") + host(),
            QStringLiteral("-opasv_address=") + host(), QStringLiteral("-olisten_port=%1").arg(port),
            QStringLiteral("-owrite_enable=") + QLatin1String(options().writable ? "YES" : "NO")};
}

bool VsftpdServer::setWritable(bool writable) {
    setWritableOption(writable);
    return false;
}

QStringList VsftpdServer::loggedCommands() const {
    // [pid 1234] [vorlick] FTP command: Client "127.0.0.1", "STOR Vorlick.tmp"
    static const QRegularExpression command(QStringLiteral("FTP command: Client \"[^\"]*\", \"(.*)\"$"));
    QStringList commands;
    for (const QString& line : readText(workPath(QStringLiteral("vsftpd.log"))).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = command.match(line);
        if (match.hasMatch())
            commands << match.captured(1);
    }
    return commands;
}

// ---------------------------------------------------------------------------------------------------------
// pyftpdlib

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

QString pyftpdlibScript() {
    return QStringLiteral(VORLICK_TEST_DIR "/support/pyftpd_server.py");
}

} // namespace

PyftpdlibServer::PyftpdlibServer(const FtpServerOptions& options)
    : RealFtpServer(QStringLiteral("pyftpdlib"), options) {}

PyftpdlibServer::~PyftpdlibServer() {
    stop();
}

QString PyftpdlibServer::program() const {
    return Python;
}

QString PyftpdlibServer::unavailableReason() const {
    static const QString reason = [] {
        if (!QFileInfo(Python).isExecutable())
            return QStringLiteral("%1 is not installed (Debian package python3)").arg(Python);
        if (!QFileInfo::exists(pyftpdlibScript()))
            return QStringLiteral("%1 is missing").arg(pyftpdlibScript());
        QProcess check;
        check.start(Python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        if (!check.waitForFinished(20000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
            return QStringLiteral("%1 cannot import pyftpdlib (Debian package python3-pyftpdlib)").arg(Python);
        return QString();
    }();
    return reason;
}

bool PyftpdlibServer::prepare() {
    QString error;
    if (!writePrivateFile(workPath(QStringLiteral("password")), password().toUtf8(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner, &error)) {
        setErrorString(error);
        return false;
    }
    setWritable(options().writable);
    return true;
}

bool PyftpdlibServer::setWritable(bool writable) {
    setWritableOption(writable);
    QFile lock(workPath(QStringLiteral("write-locked")));
    if (writable)
        lock.remove();
    else
        lock.open(QIODevice::WriteOnly);
    return true;
}

QStringList PyftpdlibServer::arguments(quint16 port) const {
    QStringList arguments = {pyftpdlibScript(),
                             QStringLiteral("--host"),
                             host(),
                             QStringLiteral("--port"),
                             QString::number(port),
                             QStringLiteral("--root"),
                             rootPath(),
                             QStringLiteral("--user"),
                             userName(),
                             QStringLiteral("--password-file"),
                             workPath(QStringLiteral("password")),
                             QStringLiteral("--command-log"),
                             workPath(QStringLiteral("commands.log")),
                             QStringLiteral("--banner"),
                             QStringLiteral("Vorlick test server ") + bannerToken(),
                             QStringLiteral("--write-lock"),
                             workPath(QStringLiteral("write-locked"))};
    if (options().bytesPerSecond > 0)
        arguments << QStringLiteral("--throttle") << QString::number(options().bytesPerSecond);
    if (options().quotaBytes > 0)
        arguments << QStringLiteral("--quota") << QString::number(options().quotaBytes);
    if (options().uploadOnly)
        arguments << QStringLiteral("--upload-only");
    for (const QString& folder : options().noEnter)
        arguments << QStringLiteral("--no-enter") << folder;
    return arguments;
}

quint16 PyftpdlibServer::reportedPort() const {
    static const QRegularExpression listening(QStringLiteral("^LISTENING (\\d+)$"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = listening.match(standardOutput());
    return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

QStringList PyftpdlibServer::loggedCommands() const {
    // "<session> <command line>", one line per command
    QStringList commands;
    for (const QString& line : readText(workPath(QStringLiteral("commands.log"))).split(QLatin1Char('\n'))) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space > 0)
            commands << line.mid(space + 1);
    }
    return commands;
}

std::unique_ptr<RealFtpServer> MakeServer(Server server, const FtpServerOptions& options) {
    if (server == Server::Vsftpd) {
        return std::make_unique<VsftpdServer>(options);
    }
    return std::make_unique<PyftpdlibServer>(options);
}

} // namespace vorlick::test
