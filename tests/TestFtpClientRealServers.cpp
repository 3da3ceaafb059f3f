// The FTP component against real servers (vsftpd and pyftpdlib) that the tests start on loopback: what the
// scripted server cannot show, that the component speaks the protocol as real servers expect it.

#include "platform/ftp/FtpClient.h"
#include "support/FtpEventRecorder.h"
#include "support/RealFtpServers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// Writes a file of random bytes, a block at a time, and returns its SHA-256.
QByteArray writeRandomFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    // Writes only what is still due on each pass: 100,000,000 bytes take 95 full blocks of
    // 1,048,576 and a last piece of 385,280. For size 0 the loop does not run, so the file is
    // created empty and the result is the SHA-256 of no input.
    for (qint64 left = size; left > 0;) {
        const qint64 n = std::min<qint64>(left, block.size());
        // fillRange counts in 32-bit words: 262,144 of them cover the whole block, so no
        // uninitialized byte reaches the file, even when the last piece is shorter.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        file.write(block.constData(), n);
        hash.addData(QByteArrayView(block.constData(), n));
        left -= n;
    }
    // The file is flushed and closed by its destructor as the function returns, so a caller finds
    // the full length on disk.
    return hash.result();
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    // The marker has 9 bytes and a SHA-256 digest has 32, so a file that cannot be opened never
    // compares equal to a real hash.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QByteArray fileContents(const QString& path) {
    QFile file(path);
    // An unreadable file gives the marker rather than an empty array, so it cannot pass for an
    // empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A client set up for the server, waiting mode unless told otherwise.
struct Client {
    FtpClient ftp;
    // Declared after the client it points to, so it is constructed later and destroyed earlier
    // than that client.
    FtpEventRecorder events{&ftp};

    explicit Client(const RealFtpServer& server, bool blocking = true) {
        // Host and port are read once, here, which is why the tests start the server before they
        // build a Client.
        ftp.setHostName(server.host());
        ftp.setRemotePort(server.port());
        ftp.setUserName(server.userName());
        ftp.setPassword(server.password());
        // In binary type FTP carries the bytes unchanged, while the ASCII type may convert line
        // ends and would spoil the hash comparisons.
        ftp.setFileType(FtpClient::Binary);
        ftp.setTimeout(20);
        // In waiting mode the return value is the outcome of a command. Otherwise 0 only means
        // that the work has begun, and the outcome comes later as an event.
        ftp.setBlocking(blocking);
    }
};

} // namespace

class TestFtpClientRealServers : public QObject {
    Q_OBJECT
private slots:
    void loginAndDirectories_data() { addServerRows(); }
    void loginAndDirectories();
    void uploadsArriveByteIdentical_data();
    void uploadsArriveByteIdentical();
    void downloadsArriveByteIdentical_data();
    void downloadsArriveByteIdentical();
    void deleteRenameListAndDownload_data() { addServerRows(); }
    void deleteRenameListAndDownload();
    void wrongPasswordIsRefused_data() { addServerRows(); }
    void wrongPasswordIsRefused();
    void uploadWithoutWriteAccessIsRefused_data() { addServerRows(); }
    void uploadWithoutWriteAccessIsRefused();
    void uploadPastTheQuotaIsRefused();
    void abortInTheMiddleOfAnUpload_data() { addServerRows(); }
    void abortInTheMiddleOfAnUpload();
    void uploadDrainingPastTheTimeoutArrivesWhole();

private:
    // Stands outside the private slots, because Qt Test would otherwise run it as a test. The
    // column name must match the variable that QFETCH declares.
    void addServerRows() {
        QTest::addColumn<Server>("server");
        QTest::newRow("vsftpd") << Server::Vsftpd;
        QTest::newRow("pyftpdlib") << Server::Pyftpdlib;
    }
};

void TestFtpClientRealServers::loginAndDirectories() {
    QFETCH(Server, server);
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    Client c(*ftpd);

    QCOMPARE(c.ftp.Connect(), 0);
    // The waiting Connect has already returned, so its events can be checked directly, without
    // running the event loop.
    QVERIFY(c.events.has("connected"));
    QVERIFY(c.events.has("reply 230"));
    QCOMPARE(c.ftp.RemoteDir(), QStringLiteral("/"));

    QCOMPARE(c.ftp.MakeDirectory(QStringLiteral("made")), 0);
    // Looks at the server's disk, so the test does not rest on the reply alone.
    QVERIFY(QFileInfo(ftpd->filePath("made")).isDir());
    QCOMPARE(c.ftp.ChangeDirectory(QStringLiteral("made")), 0);
    QCOMPARE(c.ftp.RemoteDir(), QStringLiteral("/made"));
    // Goes back to the root first: the relative name below is resolved there, and the folder to be
    // removed is no longer the current one.
    QCOMPARE(c.ftp.setRemoteDir(QStringLiteral("/")), 0);
    QCOMPARE(c.ftp.RemoteDir(), QStringLiteral("/"));
    QCOMPARE(c.ftp.RemoveDirectory(QStringLiteral("made")), 0);
    QVERIFY(!QFileInfo::exists(ftpd->filePath("made")));

    // Drops the earlier replies, so that the list below holds just the answer to the refused
    // change of folder.
    c.events.clear();
    QCOMPARE(c.ftp.ChangeDirectory(QStringLiteral("nowhere")), int(FtpError::CommandRefused));
    QCOMPARE(c.events.replyCodes(), QList<int>{550});
    QCOMPARE(c.ftp.Disconnect(), 0);
    // The server's record of commands may lag behind the return of Disconnect, so the check is
    // repeated for a while.
    QTRY_VERIFY(ftpd->commands().contains(QStringLiteral("QUIT")));
}

void TestFtpClientRealServers::uploadsArriveByteIdentical_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<qint64>("size");
    // An empty file still needs a data connection, which is opened and closed without carrying a
    // byte.
    QTest::newRow("vsftpd, empty file") << Server::Vsftpd << qint64(0);
    QTest::newRow("vsftpd, 100 MB") << Server::Vsftpd << qint64(100 * 1000 * 1000);
    QTest::newRow("pyftpdlib, empty file") << Server::Pyftpdlib << qint64(0);
    QTest::newRow("pyftpdlib, 100 MB") << Server::Pyftpdlib << qint64(100 * 1000 * 1000);
}

void TestFtpClientRealServers::uploadsArriveByteIdentical() {
    QFETCH(Server, server);
    QFETCH(qint64, size);
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    QTemporaryDir local;
    const QString path = local.filePath("upload.bin");
    const QByteArray hash = writeRandomFile(path, size);

    // Asynchronous, as the main window calls it: the outcome is the 226 reply.
    Client c(*ftpd, false);
    QCOMPARE(c.ftp.Connect(), 0);
    // The login goes on in the event loop, which this macro keeps running while it waits. PutFile
    // must not start before it is done.
    QTRY_VERIFY(c.events.has("connected"));
    QCOMPARE(c.ftp.PutFile(path, QStringLiteral("upload.bin")), 0);
    // An error ends the wait too, so a failed upload is reported at once with its event texts and
    // not after two minutes.
    QTRY_VERIFY_WITH_TIMEOUT(c.events.has("reply 226") || !c.events.errorCodes().isEmpty(), 120000);
    QVERIFY2(c.events.errorCodes().isEmpty(), qPrintable(c.events.texts.join(", ")));
    QCOMPARE(QFileInfo(ftpd->filePath("upload.bin")).size(), size);
    QCOMPARE(fileHash(ftpd->filePath("upload.bin")), hash);
}

void TestFtpClientRealServers::downloadsArriveByteIdentical_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<qint64>("size");
    // The large size spans several of the stretches that are handed to the disk during the download, and ends in
    // part of one.
    QTest::newRow("vsftpd, empty file") << Server::Vsftpd << qint64(0);
    QTest::newRow("vsftpd, 30 MB") << Server::Vsftpd << qint64(30 * 1000 * 1000 + 7);
    QTest::newRow("pyftpdlib, empty file") << Server::Pyftpdlib << qint64(0);
    QTest::newRow("pyftpdlib, 30 MB") << Server::Pyftpdlib << qint64(30 * 1000 * 1000 + 7);
}

void TestFtpClientRealServers::downloadsArriveByteIdentical() {
    QFETCH(Server, server);
    QFETCH(qint64, size);
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    const QByteArray hash = writeRandomFile(ftpd->filePath("download.bin"), size);
    QTemporaryDir local;
    const QString path = local.filePath("download.bin");
    // In the empty-file rows the old copy is the longer one, so bytes left over from it would show
    // in the size.
    writeRandomFile(path, 12345); // an older copy, which the download replaces whole

    Client c(*ftpd);
    QCOMPARE(c.ftp.Connect(), 0);
    QCOMPARE(c.ftp.GetFile(QStringLiteral("download.bin"), path), 0);
    QVERIFY2(c.events.errorCodes().isEmpty(), qPrintable(c.events.texts.join(", ")));
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(fileHash(path), hash);
    // A working file left beside the target would add a second entry here. Hidden names are not
    // listed.
    QCOMPARE(QDir(local.path()).entryList(QDir::Files), QStringList{"download.bin"});
}

void TestFtpClientRealServers::deleteRenameListAndDownload() {
    QFETCH(Server, server);
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    QTemporaryDir local;
    const QString path = local.filePath("a.txt");
    const QByteArray content = QByteArray("line one\nline two\n").repeated(5000);
    {
        // The inner scope closes the file, and so flushes its 90,000 bytes, before PutFile reads
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Client c(*ftpd);
    QCOMPARE(c.ftp.Connect(), 0);
    QCOMPARE(c.ftp.PutFile(path, QStringLiteral("a.txt")), 0);

    c.events.clear();
    QCOMPARE(c.ftp.DeleteFile(QStringLiteral("missing.txt")), int(FtpError::CommandRefused));
    QCOMPARE(c.events.replyCodes(), QList<int>{550});

    c.events.clear();
    QCOMPARE(c.ftp.RenameFile(QStringLiteral("a.txt"), QStringLiteral("b.txt")), 0);
    // A rename is two commands in one call: RNFR is answered with 350 and RNTO with 250. The
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(c.events.replyCodes(), (QList<int>{350, 250}));
    QVERIFY(!QFileInfo::exists(ftpd->filePath("a.txt")));
    QCOMPARE(fileContents(ftpd->filePath("b.txt")), content);

    QCOMPARE(c.ftp.MakeDirectory(QStringLiteral("folder")), 0);
    QCOMPARE(c.ftp.FileList(QString(), true), 0);
    QStringList lines;
    // The bound keeps a listing that never ends from hanging the test: after 100 pieces the count
    // of 2 below fails.
    for (int guard = 0; guard < 100; ++guard) {
        // This property is the limit before a read and the length received after it, so it must be
        // set again each time round. A length of 0 marks the end.
        c.ftp.setRecvLen(512);
        const QString piece = c.ftp.RecvData();
        if (c.ftp.RecvLen() == 0)
            break;
        lines.append(piece.trimmed());
    }
    QCOMPARE(c.ftp.CloseFile(), 0);
    QCOMPARE(lines.size(), 2);
    // In the long listing form a leading "-" marks a plain file and a leading "d" a folder. The
    // patterns can end at the name because the line end was trimmed off.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^-.* b\\.txt$"))).size(), 1);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^d.* folder$"))).size(), 1);

    // Downloads under another name, so the comparison cannot read the file that was uploaded.
    const QString back = local.filePath("back.txt");
    QCOMPARE(c.ftp.GetFile(QStringLiteral("b.txt"), back), 0);
    QCOMPARE(fileContents(back), content);

    QCOMPARE(c.ftp.DeleteFile(QStringLiteral("b.txt")), 0);
    QVERIFY(!QFileInfo::exists(ftpd->filePath("b.txt")));
    QVERIFY(c.ftp.IsConnected());
}

void TestFtpClientRealServers::wrongPasswordIsRefused() {
    QFETCH(Server, server);
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    Client c(*ftpd);
    const QString wrong = ftpd->password() + QStringLiteral("-wrong");
    // Replaces the password the constructor set, which must happen before Connect sends it.
    c.ftp.setPassword(wrong);
    QCOMPARE(c.ftp.Connect(), int(FtpError::PasswordRefused));
    QVERIFY(c.events.has("reply 530"));
    QCOMPARE(c.events.errorCodes(), QList<int>{int(FtpError::PasswordRefused)});
    QVERIFY(!c.events.has("connected"));
    QVERIFY(!c.ftp.IsConnected());
    // The password that was sent must not turn up in an event text, such as a logged PASS command.
    // as_const keeps the loop from detaching the list.
    for (const QString& text : std::as_const(c.events.texts))
        QVERIFY2(!text.contains(wrong), qPrintable(text));
}

void TestFtpClientRealServers::uploadWithoutWriteAccessIsRefused() {
    QFETCH(Server, server);
    FtpServerOptions options;
    options.writable = false;
    const auto ftpd = MakeServer(server, options);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    QTemporaryDir local;
    const QString path = local.filePath("x.bin");
    writeRandomFile(path, 4096);
    Client c(*ftpd);
    QCOMPARE(c.ftp.Connect(), 0);
    c.events.clear();
    QCOMPARE(c.ftp.PutFile(path, QStringLiteral("x.bin")), int(FtpError::NoWriteAccess));
    // The server's reply must come before the error made from it. For an upload 550 becomes
    // NoWriteAccess, whereas the change to a missing folder above gives CommandRefused.
    QCOMPARE(c.events.events.mid(c.events.events.size() - 2), (QStringList{"reply 550", "error 22030"}));
    QVERIFY(!QFileInfo::exists(ftpd->filePath("x.bin")));
}

void TestFtpClientRealServers::uploadPastTheQuotaIsRefused() {
    FtpServerOptions options;
    // The upload is 16 times the quota of 65,536 bytes, so the limit is hit while data is flowing,
    // and 552 comes in place of 226.
    options.quotaBytes = 64 * 1024;
    PyftpdlibServer ftpd(options);
    VORLICK_START_REAL_FTP_SERVER(ftpd);
    QTemporaryDir local;
    const QString path = local.filePath("big.bin");
    writeRandomFile(path, 1024 * 1024);
    Client c(ftpd);
    QCOMPARE(c.ftp.Connect(), 0);
    c.events.clear();
    QCOMPARE(c.ftp.PutFile(path, QStringLiteral("big.bin")), int(FtpError::StorageExceeded));
    QVERIFY(c.events.has("reply 552"));
    QVERIFY(!c.events.has("reply 226"));
    QCOMPARE(c.events.errorCodes(), QList<int>{int(FtpError::StorageExceeded)});
}

void TestFtpClientRealServers::abortInTheMiddleOfAnUpload() {
    QFETCH(Server, server);
    FtpServerOptions options;
    // At this rate the 64 MiB would take about 16 seconds, which leaves time to abort in the
    // middle.
    options.bytesPerSecond = 4 * 1024 * 1024;
    const auto ftpd = MakeServer(server, options);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    QTemporaryDir local;
    const QString path = local.filePath("big.bin");
    writeRandomFile(path, 64 * 1024 * 1024);

    Client c(*ftpd, false);
    QCOMPARE(c.ftp.Connect(), 0);
    QTRY_VERIFY(c.events.has("connected"));
    c.events.clear();
    QCOMPARE(c.ftp.PutFile(path, QStringLiteral("big.bin")), 0);
    // Waits until more than 512 KiB are on the server's disk, so the abort meets a transfer that
    // is under way and not one still being set up.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(ftpd->filePath("big.bin")).size() > 512 * 1024, 20000);
    // Marks the end of the list, so that only events after the abort are compared below.
    const qsizetype before = c.events.events.size();

    QCOMPARE(c.ftp.Abort(), 0);
    QVERIFY(c.ftp.IsConnected());
    QCOMPARE(c.ftp.Status(), int(FtpClient::Ready));
    QTRY_VERIFY(ftpd->commands().contains(QStringLiteral("ABOR")));

    // Nothing the server said about the aborted transfer or about ABOR comes out as an event.
    QTest::qWait(500);
    QCOMPARE(c.events.events.mid(before), QStringList{});
    QVERIFY(!c.events.has("reply 226"));
    QVERIFY(QFileInfo(ftpd->filePath("big.bin")).size() < 64 * 1024 * 1024);

    // The session is in step: the next command gets its own reply.
    c.ftp.setBlocking(true);
    QCOMPARE(c.ftp.MakeDirectory(QStringLiteral("after-abort")), 0);
    // 257 is the answer to MKD. A late reply to the transfer or to ABOR, taken in its place, would
    // carry another code.
    QCOMPARE(c.events.replyCodes().last(), 257);
    QVERIFY(QFileInfo(ftpd->filePath("after-abort")).isDir());
}

void TestFtpClientRealServers::uploadDrainingPastTheTimeoutArrivesWhole() {
    // A server with a rate cap reads a file that the kernel's socket buffers took almost at once: the program hands
    // over its last byte seconds into an upload of fifteen, and the server says nothing until it has read the rest.
    // What the server takes meanwhile is the sign that the transfer is alive, so the time-out must not cut it.
    FtpServerOptions options;
    options.bytesPerSecond = 200 * 1024;
    const auto ftpd = MakeServer(Server::Vsftpd, options);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    QTemporaryDir local;
    const QString path = local.filePath("slow.bin");
    const QByteArray hash = writeRandomFile(path, 3 * 1000 * 1000);

    Client c(*ftpd);
    c.ftp.setTimeout(10);
    QCOMPARE(c.ftp.Connect(), 0);
    QCOMPARE(c.ftp.PutFile(path, QStringLiteral("slow.bin")), 0);
    QVERIFY2(c.events.errorCodes().isEmpty(), qPrintable(c.events.texts.join(", ")));
    QVERIFY(c.events.has("reply 226"));
    QCOMPARE(fileHash(ftpd->filePath("slow.bin")), hash);
    QVERIFY(c.ftp.IsConnected());
}

// Starts a core application without a GUI, which gives the event loop the waits need and runs
// without a display.
QTEST_GUILESS_MAIN(TestFtpClientRealServers)
#include "TestFtpClientRealServers.moc"
