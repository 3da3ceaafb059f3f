// The real-server fixtures must really serve: a login, an upload that lands byte for byte in the root folder,
// a listing, a refused password, a refused write, a quota, and a server that dies and comes back on its port.
// curl plays the client, so these tests do not depend on our own FTP component.

#include "support/RealFtpServers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace vorlick::test;

namespace {

// The defaults stand for a curl that did not start or did not finish in time: exit code -1 and no
// reply.
struct CurlResult {
    int exitCode = -1;
    int replyCode = 0; // the server's last reply
    QByteArray output;
};

// Runs curl once and blocks until it ends. An empty remoteName leaves a URL ending in a slash, for
// which curl lists the root folder, and extra carries options such as -T for an upload.
CurlResult curl(const RealFtpServer& server, const QString& password, const QString& remoteName,
                const QStringList& extra = {}) {
    QProcess process;
    const QString url = QStringLiteral("ftp://%1:%2/%3").arg(server.host()).arg(server.port()).arg(remoteName);
    // Curl's own limit of 60 seconds lies below the 90 seconds waited for the process, so a stuck
    // transfer normally ends with an exit code from curl. -w prints a line break and the reply
    // code after everything else.
    process.start(QStringLiteral("curl"),
                  QStringList{QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("60"),
                              QStringLiteral("--user"), server.userName() + QLatin1Char(':') + password,
                              QStringLiteral("-w"), QStringLiteral("\n%{response_code}")} +
                      extra + QStringList{url});
    CurlResult result;
    if (!process.waitForFinished(90000))
        return result;
    result.exitCode = process.exitCode();
    QByteArray output = process.readAllStandardOutput();
    // A listing has line breaks of its own, but the last one comes from -w. Output ending in
    // "\n226" therefore gives 226 as the reply code and everything before that break as the
    // output.
    const qsizetype lastLine = output.lastIndexOf('\n');
    result.replyCode = output.mid(lastLine + 1).toInt();
    result.output = output.left(lastLine);
    return result;
}

// Random bytes include CR, LF and zero, so a transfer that converted line ends or stopped at a
// zero byte would not compare equal. The loop sets every byte, which is why the array may start
// uninitialized.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// The marker keeps a missing file apart from an empty one when a comparison fails.
QByteArray fileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Our own children that are still alive or left as zombies.
QStringList childProcesses() {
    QStringList children;
    const QString self = QString::number(::getpid());
    // Folders in /proc that are not processes have no stat file to open and are skipped, as is a
    // process that ends between the listing and the open.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing parenthesis.
        const QByteArray line = stat.readAll();
        // The last parenthesis is searched because the name may contain one itself. From "42 (my
        // srv) S 7 ..." the text "S 7 ..." remains, so field 0 is the state and field 1 the
        // parent's id.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self.toLatin1())
            children << pid + QLatin1Char(' ') + QString::fromLatin1(line.left(line.lastIndexOf(')') + 1));
    }
    return children;
}

bool curlInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty();
}

} // namespace

class TestRealFtpServers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void servesLoginUploadAndListing_data();
    void servesLoginUploadAndListing();
    void refusesWrongPassword_data();
    void refusesWrongPassword();
    void refusesWritesWhenReadOnly_data();
    void refusesWritesWhenReadOnly();
    void refusesUploadPastQuota();
    void comesBackOnTheSamePortAfterStop_data();
    void comesBackOnTheSamePortAfterStop();

private:
    void addServerRows();
    // Holds the files to be uploaded, apart from the servers' own root folders.
    QTemporaryDir m_local;
};

void TestRealFtpServers::initTestCase() {
    if (!curlInstalled()) {
        // A skip here skips all the tests of this class. Where the servers are required, a missing
        // curl has to fail, or a run that tested nothing would look like a success.
        if (RealFtpServer::serversRequired())
            QFAIL("curl is required to exercise the servers (Debian package curl)");
        QSKIP("curl is not installed (Debian package curl)");
    }
    QVERIFY(m_local.isValid());
}

// The rows for tests that depend on the kind of server alone; each of them calls this from its own
// _data function.
void TestRealFtpServers::addServerRows() {
    QTest::addColumn<Server>("server");
    QTest::newRow("vsftpd") << Server::Vsftpd;
    QTest::newRow("pyftpdlib") << Server::Pyftpdlib;
}

void TestRealFtpServers::servesLoginUploadAndListing_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<qint64>("bytesPerSecond");
    QTest::newRow("vsftpd") << Server::Vsftpd << qint64(0);
    // At 2 MiB a second the upload of a little over 3 MiB takes about one and a half seconds, long
    // enough for the limit to act during the transfer.
    QTest::newRow("vsftpd throttled") << Server::Vsftpd << qint64(2 * 1024 * 1024);
    QTest::newRow("pyftpdlib") << Server::Pyftpdlib << qint64(0);
    QTest::newRow("pyftpdlib throttled") << Server::Pyftpdlib << qint64(2 * 1024 * 1024);
}

void TestRealFtpServers::servesLoginUploadAndListing() {
    QFETCH(Server, server);
    QFETCH(qint64, bytesPerSecond);
    FtpServerOptions options;
    options.bytesPerSecond = bytesPerSecond;
    const auto ftp = MakeServer(server, options);
    VORLICK_START_REAL_FTP_SERVER(*ftp);
    QCOMPARE(ftp->host(), QStringLiteral("127.0.0.1"));

    // The size, 3145745 bytes, is no multiple of a usual block size, so the transfer ends with a
    // partly filled block.
    const QByteArray contents = randomBytes(3 * 1024 * 1024 + 17);
    const QString localPath = m_local.filePath(QStringLiteral("upload.bin"));
    {
        // The inner block closes the file and so flushes its buffer before curl opens it.
        QFile local(localPath);
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write(contents);
    }
    const CurlResult upload =
        curl(*ftp, ftp->password(), QStringLiteral("report.bin"), {QStringLiteral("-T"), localPath});
    QCOMPARE(upload.exitCode, 0);
    // 226 is the reply that ends a completed transfer, so the file must already be whole in the
    // root folder when it is read next.
    QCOMPARE(upload.replyCode, 226);
    QCOMPARE(fileContents(ftp->filePath(QStringLiteral("report.bin"))), contents);

    const CurlResult listing = curl(*ftp, ftp->password(), QString());
    QCOMPARE(listing.exitCode, 0);
    // The blank in front ties the match to the start of the name, so a longer name ending in
    // report.bin would not do.
    QVERIFY2(listing.output.contains(" report.bin"), listing.output.constData());
    QVERIFY2(listing.output.contains(QByteArray::number(contents.size())), listing.output.constData());

    const QStringList commands = ftp->commands();
    QVERIFY2(commands.contains(QStringLiteral("USER ") + ftp->userName()), qPrintable(commands.join(" | ")));
    // The log shows that a password was sent but masks it; the check on the joined log below makes
    // sure that it appears in no other command either.
    QVERIFY(commands.contains(QStringLiteral("PASS ****")));
    QVERIFY(commands.contains(QStringLiteral("STOR report.bin")));
    QVERIFY(commands.contains(QStringLiteral("LIST")));
    QVERIFY(!commands.join(QLatin1Char('\n')).contains(ftp->password()));
    // Two sessions, each opened by USER: the fixture's own readiness probe sends no command.
    QCOMPARE(commands.filter(QRegularExpression(QStringLiteral("^USER "))).size(), 2);
}

void TestRealFtpServers::refusesWrongPassword_data() {
    addServerRows();
}

void TestRealFtpServers::refusesWrongPassword() {
    QFETCH(Server, server);
    const auto ftp = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftp);

    const CurlResult refused = curl(*ftp, ftp->password() + QStringLiteral("x"), QString());
    // 530 is the server's "not logged in". Checking it together with curl's exit code shows that
    // the login was refused and not the connection.
    QCOMPARE(refused.replyCode, 530);
    QCOMPARE(refused.exitCode, 67); // curl: login denied
    // A refused login must not stop the server from accepting the right password afterwards.
    QCOMPARE(curl(*ftp, ftp->password(), QString()).exitCode, 0);
}

void TestRealFtpServers::refusesWritesWhenReadOnly_data() {
    addServerRows();
}

void TestRealFtpServers::refusesWritesWhenReadOnly() {
    QFETCH(Server, server);
    FtpServerOptions options;
    options.writable = false;
    const auto ftp = MakeServer(server, options);
    VORLICK_START_REAL_FTP_SERVER(*ftp);

    const QString localPath = m_local.filePath(QStringLiteral("small.txt"));
    {
        QFile local(localPath);
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write("hello\n");
    }
    const auto upload = [&] {
        return curl(*ftp, ftp->password(), QStringLiteral("small.txt"), {QStringLiteral("-T"), localPath}).replyCode;
    };
    // Where setWritable reports that it could not switch the running server, the server is stopped
    // and started again. The result is true only if the server is running afterwards, so callers
    // have to check it.
    const auto changeWriteAccess = [&](bool writable) {
        if (!ftp->setWritable(writable)) {
            ftp->stop();
            return ftp->start() == RealFtpServer::StartResult::Started;
        }
        return true;
    };

    const int refused = upload();
    // Both codes refuse the file, and either is accepted because the servers need not choose the
    // same one.
    QVERIFY2(refused == 550 || refused == 553, QByteArray::number(refused).constData());
    QVERIFY(!QFileInfo::exists(ftp->filePath(QStringLiteral("small.txt"))));
    // STOR in the log proves that the server itself turned the upload down, and not curl before
    // asking.
    QVERIFY(ftp->commands().contains(QStringLiteral("STOR small.txt")));
    // Reading still works: the user is read-only, not locked out.
    QCOMPARE(curl(*ftp, ftp->password(), QString()).exitCode, 0);

    // Write access given, then taken away again, as a hosting account's might be between two uploads.
    QVERIFY(changeWriteAccess(true));
    QCOMPARE(upload(), 226);
    QCOMPARE(fileContents(ftp->filePath(QStringLiteral("small.txt"))), QByteArray("hello\n"));
    QVERIFY(changeWriteAccess(false));
    const int refusedAgain = upload();
    QVERIFY2(refusedAgain == 550 || refusedAgain == 553, QByteArray::number(refusedAgain).constData());
    // The second refusal must also leave the stored file alone: a server that emptied it before
    // refusing would fail here.
    QCOMPARE(fileContents(ftp->filePath(QStringLiteral("small.txt"))), QByteArray("hello\n"));
}

// Uses PyftpdlibServer directly, since the other server does not start with a quota, as the end of
// the test checks.
void TestRealFtpServers::refusesUploadPastQuota() {
    FtpServerOptions options;
    options.quotaBytes = 64 * 1024;
    PyftpdlibServer ftp(options);
    VORLICK_START_REAL_FTP_SERVER(ftp);

    const QString smallPath = m_local.filePath(QStringLiteral("fits.bin"));
    const QString bigPath = m_local.filePath(QStringLiteral("too-big.bin"));
    // Two files of 40 KiB make 80 KiB against a quota of 64 KiB, so the first upload leaves room
    // for 24 KiB.
    for (const auto& [path, size] : {std::pair{smallPath, 40 * 1024}, std::pair{bigPath, 40 * 1024}}) {
        QFile local(path);
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write(randomBytes(size));
    }
    QCOMPARE(curl(ftp, ftp.password(), QStringLiteral("first.bin"), {QStringLiteral("-T"), smallPath}).replyCode, 226);
    // The second one alone would fit; together they pass the quota.
    const CurlResult refused = curl(ftp, ftp.password(), QStringLiteral("second.bin"), {QStringLiteral("-T"), bigPath});
    QCOMPARE(refused.replyCode, 552);
    // Part of the refused file may remain, up to the free 24 KiB. A file that is not there has
    // size 0 and passes as well.
    QVERIFY(QFileInfo(ftp.filePath(QStringLiteral("second.bin"))).size() <= 24 * 1024);
    // Replacing the file that is there frees its room first.
    QCOMPARE(curl(ftp, ftp.password(), QStringLiteral("first.bin"), {QStringLiteral("-T"), bigPath}).replyCode, 226);

    VsftpdServer vsftpd(options);
    // A server that cannot keep a quota must refuse to start; otherwise a test would run without
    // the limit it asked for.
    QVERIFY(vsftpd.start() != RealFtpServer::StartResult::Started);
}

void TestRealFtpServers::comesBackOnTheSamePortAfterStop_data() {
    addServerRows();
}

void TestRealFtpServers::comesBackOnTheSamePortAfterStop() {
    QFETCH(Server, server);
    const auto ftp = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftp);
    const quint16 port = ftp->port();

    // A session logged in when the server goes down must go down with it, as a client would see a crash.
    QTcpSocket session;
    // A plain socket is used because curl would log out and end, while this session has to be open
    // when the server stops.
    session.connectToHost(ftp->host(), port);
    QVERIFY(session.waitForConnected(5000));
    // A reply may arrive in pieces, so this waits until a full line is there. If nothing comes for
    // 5 seconds it returns what it has, and the caller's check fails instead of hanging.
    const auto reply = [&session] {
        while (!session.canReadLine() && session.waitForReadyRead(5000)) {
        }
        return session.readLine();
    };
    // Each reply is read before the next command is sent, so the codes match their steps: 220
    // greets, 331 asks for the password, 230 confirms the login.
    QVERIFY(reply().startsWith("220"));
    session.write("USER " + ftp->userName().toUtf8() + "\r\n");
    QVERIFY(reply().startsWith("331"));
    session.write("PASS " + ftp->password().toUtf8() + "\r\n");
    QVERIFY(reply().startsWith("230"));

    ftp->stop();
    QVERIFY(!ftp->isRunning());
    // The check is repeated while events are processed, which lets the socket notice that the
    // other side has closed.
    QTRY_COMPARE_WITH_TIMEOUT(session.state(), QAbstractSocket::UnconnectedState, 10000);
    // stop() has to wait for its processes as well as end them, because one that is not waited for
    // stays behind as a zombie and is listed here.
    QVERIFY2(childProcesses().isEmpty(), qPrintable(childProcesses().join(QLatin1String(", "))));
    QCOMPARE(curl(*ftp, ftp->password(), QString()).exitCode, 7); // curl: could not connect

    // Someone else holds the port for a moment: the restart waits for it rather than moving elsewhere.
    QSemaphore holding;
    // The socket is created inside the thread that uses it and frees the port when the function
    // ends. The semaphore is captured by reference, so the thread must finish before this test
    // returns.
    std::unique_ptr<QThread> holder(QThread::create([port, &holding] {
        QTcpServer squatter;
        const bool listening = squatter.listen(QHostAddress::LocalHost, port);
        // Released whether or not the port was obtained, so the acquire below cannot wait forever.
        holding.release();
        if (listening)
            QThread::msleep(700);
    }));
    holder->start();
    // Waits until the other listener has tried for the port, so that start() finds it taken and
    // not still free.
    holding.acquire();
    QCOMPARE(ftp->start(), RealFtpServer::StartResult::Started);
    holder->wait();
    QCOMPARE(ftp->port(), port);
    // This login and the raw session's are the two the log must show; the curl call made while the
    // server was down never got as far as a password.
    QCOMPARE(curl(*ftp, ftp->password(), QString()).exitCode, 0);
    // The log spans both runs.
    QCOMPARE(ftp->commands().filter(QRegularExpression(QStringLiteral("^PASS "))).size(), 2);
}

QTEST_GUILESS_MAIN(TestRealFtpServers)
#include "TestRealFtpServers.moc"
