// The FTP control of the client window: which failures return with an Error event and which raise, and the
// server's bytes kept from listing to command.

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpNames.h"
#include "support/CurrentFolder.h"
#include "support/RaisedFailure.h"
#include "support/RealFtpServers.h"
#include "support/ScriptedFtpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorlick;
using namespace vorlick::test;

namespace {

struct Control {
    FtpControl ftp;
    // Holds the codes of the Error events in order. Each new connection attempt empties it, so it
    // speaks only of the latest attempt and what followed.
    QList<int> errors;
    int beforeConnect = 0;

    Control() {
        QObject::connect(&ftp, &FtpControl::Error,
                         [this](int code, const QString&, const QString&) { errors << code; });
        QObject::connect(&ftp, &FtpControl::BeforeConnect, [this] {
            // Counting here lets a test see that the event fires once per attempt, even when the
            // attempt fails.
            ++beforeConnect;
            errors.clear();
        });
        ftp.setTimeout(5);
    }

    void setServer(const QString& host, quint16 port, const QString& user, const QString& password) {
        ftp.setHostName(host);
        ftp.setRemotePort(int(port));
        ftp.setUserName(user);
        ftp.setPassword(password);
    }
};

struct ScriptedSession : Control {
    ScriptedFtpServer server;
    QTemporaryDir dir;

    // Starts the server but does not connect, so a test can still change the password or the
    // replies to the login.
    ScriptedSession() {
        // A QVERIFY would only leave the constructor, and the test would go on without a server.
        if (!server.start())
            qFatal("scripted server did not start");
        setServer(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("tester"), QStringLiteral("pw"));
    }

    // The whole listing as RecvData hands it out with the given limit, each piece as one entry.
    QStringList pieces(int limit) {
        QStringList got;
        ftp.FileList(QString(), true);
        for (;;) {
            // The read overwrites this property with the length received, so the limit is set
            // again before each one.
            ftp.setRecvLen(limit);
            const QString piece = ftp.RecvData();
            if (ftp.RecvLen() == 0)
                break;
            got << piece;
        }
        // Also reached after a refused listing, where the first read already gives length 0. If a
        // read raises, this line is skipped and the pieces are lost.
        ftp.CloseFile();
        return got;
    }
};

// Creates a file or folder under `folder` whose name is the given bytes, as a server's disk may hold it.
bool makeRawEntry(const QString& folder, const QByteArray& name, bool isFolder, const QByteArray& content = {}) {
    // The name is joined as bytes and never passes through QString, which could not carry bytes
    // that are not valid UTF-8 unchanged.
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    if (isFolder)
        return ::mkdir(path.constData(), 0755) == 0;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, not only an error return.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    // close stands first, so the descriptor is released even when the write failed.
    return ::close(fd) == 0 && written;
}

bool rawEntryExists(const QString& folder, const QByteArray& name) {
    struct stat info {};
    // Asks for the exact bytes of the name, and lstat reports a link itself rather than its
    // target.
    return ::lstat((QFile::encodeName(folder) + '/' + name).constData(), &info) == 0;
}

} // namespace

// The tests draw one line: when the server answers with a refusal, the call returns and leaves an
// Error event; when there is no usable answer or the call itself cannot be carried out, it raises.
class TestFtpControl : public QObject {
    Q_OBJECT
private slots:
    void refusalsReturnWithTheirErrorEvent_data();
    void refusalsReturnWithTheirErrorEvent();
    void otherFailuresRaise_data();
    void otherFailuresRaise();
    void loginOutcomes();
    void listingBrokenOffRaisesAtTheRead();
    void listingRefusedEndsWithoutFailure();
    void longLineIsNotCutInsideACharacter();
    void remoteDirKeepsTheServersBytes();
    void propertiesRefuseWhatTheyCannotTake();
    void namesThatAreNotUtf8WorkEverywhere();
};

void TestFtpControl::refusalsReturnWithTheirErrorEvent_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<int>("replyCode");
    QTest::addColumn<int>("error");
    QTest::newRow("CWD") << QByteArray("CWD") << 550 << int(FtpError::CommandRefused);
    QTest::newRow("MKD") << QByteArray("MKD") << 550 << int(FtpError::CommandRefused);
    QTest::newRow("RMD") << QByteArray("RMD") << 550 << int(FtpError::CommandRefused);
    QTest::newRow("DELE") << QByteArray("DELE") << 450 << int(FtpError::CommandRefused);
    QTest::newRow("RETR") << QByteArray("RETR") << 550 << int(FtpError::CommandRefused);
    // Needs a reply of its own: 553 on an upload is reported as a name that is not allowed, not as
    // a general refusal.
    QTest::newRow("STOR") << QByteArray("STOR") << 553 << int(FtpError::FileNameNotAllowed);
    QTest::newRow("LIST") << QByteArray("LIST") << 450 << int(FtpError::CommandRefused);
    QTest::newRow("PWD") << QByteArray("PWD") << 550 << int(FtpError::CommandRefused);
    // The server itself says 425 here, so this counts as a refusal, although the error code is the
    // same as for a connection that cannot be made.
    QTest::newRow("data connection refused by the server")
        << QByteArray("RETR") << 425 << int(FtpError::DataConnectionFailed);
}

void TestFtpControl::refusalsReturnWithTheirErrorEvent() {
    QFETCH(QByteArray, verb);
    QFETCH(int, replyCode);
    QFETCH(int, error);
    ScriptedSession s;
    s.ftp.Connect();
    QVERIFY(s.ftp.Connected());
    // Set only after the login, so that the connection is made with the server's usual replies.
    s.server.setReply(verb, replyCode);
    // The file exists on the server, so the refusal of RETR comes from the reply set above.
    s.server.setFile(QStringLiteral("f.txt"), "content");
    const QString upload = s.dir.filePath(QStringLiteral("up.txt"));
    // Creates an empty local file, so that the upload gets as far as STOR and does not fail
    // earlier as unreadable.
    QFile(upload).open(QIODevice::WriteOnly);
    // The download names its local file without a folder, so it would otherwise land wherever the
    // tests were started.
    CurrentFolder inDir(s.dir.path());
    // FailureOf gives the code of the failure raised inside the lambda, or 0 when none was.
    const int raised = FailureOf([&] {
        if (verb == "CWD")
            s.ftp.ChangeDirectory(QStringLiteral("sub"));
        else if (verb == "MKD")
            s.ftp.MakeDirectory(QStringLiteral("sub"));
        else if (verb == "RMD")
            s.ftp.RemoveDirectory(QStringLiteral("sub"));
        else if (verb == "DELE")
            s.ftp.DeleteFile(QStringLiteral("f.txt"));
        else if (verb == "RETR")
            s.ftp.GetFile(QStringLiteral("f.txt"), QStringLiteral("f.txt"));
        else if (verb == "STOR")
            s.ftp.PutFile(upload, QStringLiteral("up.txt"));
        else if (verb == "LIST")
            s.ftp.FileList(QString(), true);
        else if (verb == "PWD")
            QCOMPARE(s.ftp.RemoteDir(), QString());
    });
    QCOMPARE(raised, 0);
    // Exactly one event: the refusal must not be reported twice on its way through the control.
    QCOMPARE(s.errors, QList<int>{error});
    // A refused command costs only that command, and the session stays open.
    QVERIFY(s.ftp.Connected());
}

void TestFtpControl::otherFailuresRaise_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("error");
    QTest::newRow("not connected") << "not connected" << int(FtpError::NotConnected);
    QTest::newRow("line break in an argument") << "line break" << int(FtpError::BadArgument);
    QTest::newRow("local file missing") << "missing local file" << int(FtpError::LocalFileUnreadable);
    QTest::newRow("name refused as a local name") << "dot dot" << int(FtpError::LocalNameRefused);
    QTest::newRow("connection closed") << "closed" << int(FtpError::ConnectionLost);
    // 421 is a reply, yet it raises: with it the server announces that it is closing the
    // connection, so it is treated as a lost connection.
    QTest::newRow("service closing") << "421" << int(FtpError::ConnectionLost);
    QTest::newRow("silent server") << "silent" << int(FtpError::TimedOut);
    // Unlike the server's 425, a data connection that cannot be made is no answer of the server's.
    QTest::newRow("data connection cannot be made") << "no data" << int(FtpError::DataConnectionFailed);
    QTest::newRow("remote folder without a connection") << "PWD not connected" << int(FtpError::NotConnected);
}

void TestFtpControl::otherFailuresRaise() {
    QFETCH(QString, situation);
    QFETCH(int, error);
    ScriptedSession s;
    // Shortens the limit of 5 that Control sets, so the row with the silent server ends soon.
    s.ftp.setTimeout(1);
    // Matches both "not connected" and "PWD not connected", so these two rows skip the login.
    if (!situation.contains(QLatin1String("not connected"))) {
        s.ftp.Connect();
        QVERIFY(s.ftp.Connected());
    }
    if (situation == QLatin1String("closed"))
        s.server.setCloseOn("DELE");
    if (situation == QLatin1String("421"))
        s.server.setReply("DELE", 421, QStringLiteral("Service closing"));
    if (situation == QLatin1String("silent"))
        s.server.setSilent("DELE");
    if (situation == QLatin1String("no data")) {
        s.server.setNoDataConnection(true);
        s.server.setFile(QStringLiteral("f.txt"), "content");
    }
    // The folder is empty, so missing.txt is sure to be missing there.
    CurrentFolder inDir(s.dir.path());
    // Taken after the login, so that a command sent by the call under test would make the
    // transcript longer.
    const qsizetype commandsBefore = s.server.transcript().size();
    // The rows without a branch of their own, among them "closed", "421" and "silent", end in the
    // plain DELE, the command whose answer was changed above.
    const int raised = FailureOf([&] {
        if (situation == QLatin1String("line break"))
            s.ftp.DeleteFile(QStringLiteral("a\r\nDELE b"));
        else if (situation == QLatin1String("missing local file"))
            s.ftp.PutFile(QStringLiteral("missing.txt"), QStringLiteral("missing.txt"));
        else if (situation == QLatin1String("dot dot"))
            s.ftp.GetFile(QStringLiteral(".."), QStringLiteral(".."));
        else if (situation == QLatin1String("PWD not connected"))
            s.ftp.RemoteDir();
        else if (situation == QLatin1String("no data"))
            s.ftp.GetFile(QStringLiteral("f.txt"), QStringLiteral("f.txt"));
        else
            s.ftp.DeleteFile(QStringLiteral("f.txt"));
    });
    QCOMPARE(raised, error);
    // The failure is announced as an event as well as raised. value(0) gives 0 for an empty list,
    // so a missing event fails the comparison instead of stopping the program.
    QCOMPARE(s.errors.value(0), error);
    // These three are found out on the client's side, before a byte is sent. The line break
    // matters most: "a\r\nDELE b" sent as it stands would reach the server as two commands.
    if (situation == QLatin1String("line break") || situation == QLatin1String("missing local file") ||
        situation == QLatin1String("dot dot"))
        QCOMPARE(s.server.transcript().size(), commandsBefore);
}

void TestFtpControl::loginOutcomes() {
    {
        // A wrong password is the server's refusal: recorded, not raised, and no connection stays.
        ScriptedSession s;
        s.server.setPassword(QStringLiteral("right"));
        s.ftp.setPassword(QStringLiteral("wrong"));
        QCOMPARE(FailureOf([&] { s.ftp.Connect(); }), 0);
        // The event comes before the login and clears the list, so the single error below belongs
        // to this attempt.
        QCOMPARE(s.beforeConnect, 1);
        QCOMPARE(s.errors, QList<int>{int(FtpError::PasswordRefused)});
        QVERIFY(!s.ftp.Connected());
    }
    {
        // 332: the server takes the user but wants an account, which the control does not send.
        ScriptedSession s;
        s.server.setReply("PASS", 332, QStringLiteral("Need account"));
        QCOMPARE(FailureOf([&] { s.ftp.Connect(); }), 0);
        QCOMPARE(s.errors, QList<int>{int(FtpError::AccountRequired)});
    }
    {
        Control c;
        // Names under .invalid are reserved and do not resolve, so no server is needed here. As
        // none has answered, the failure is raised.
        c.setServer(QStringLiteral("no-such-host.invalid"), 21, QStringLiteral("u"), QStringLiteral("p"));
        QCOMPARE(FailureOf([&] { c.ftp.Connect(); }), int(FtpError::HostNotFound));
        QCOMPARE(c.errors, QList<int>{int(FtpError::HostNotFound)});
        QCOMPARE(c.beforeConnect, 1);
    }
}

void TestFtpControl::listingBrokenOffRaisesAtTheRead() {
    ScriptedSession s;
    s.ftp.Connect();
    s.server.setListing("-rw-r--r-- 1 0 0 5 Mar 01 10:00 a\r\n-rw-r--r-- 1 0 0 5 Mar 01 10:00 b\r\n");
    // The listing itself arrives whole, and only the reply that should confirm it says 421.
    s.server.setFinalReply("LIST", 421, QStringLiteral("Going away"));
    // Stands outside FailureOf because it must return normally: the break shows only when the data
    // is read.
    s.ftp.FileList(QString(), true);
    // Declared outside the lambda and filled by its own loop, since the pieces method would lose
    // what it had gathered when the read raises.
    QStringList pieces;
    const int raised = FailureOf([&] {
        for (;;) {
            s.ftp.setRecvLen(512);
            const QString piece = s.ftp.RecvData();
            if (s.ftp.RecvLen() == 0)
                break;
            pieces << piece;
        }
    });
    QCOMPARE(raised, int(FtpError::ConnectionLost));
    // What had come before the break is still handed out.
    QCOMPARE(pieces.size(), 2);
}

void TestFtpControl::listingRefusedEndsWithoutFailure() {
    ScriptedSession s;
    s.ftp.Connect();
    s.server.setReply("LIST", 550, QStringLiteral("No such folder"));
    // The inner comparison leaves only the lambda when it fails, but the test is still marked as
    // failed.
    QCOMPARE(FailureOf([&] { QCOMPARE(s.pieces(512), QStringList()); }), 0);
    // Reading and closing after the refusal must not add further errors.
    QCOMPARE(s.errors, QList<int>{int(FtpError::CommandRefused)});
}

void TestFtpControl::longLineIsNotCutInsideACharacter() {
    ScriptedSession s;
    s.ftp.Connect();
    // The two bytes of "é" stand at offsets 511 and 512, across the end of the first read.
    const QByteArray start = "-rw-r--r-- 1 0 0 5 Mar 01 10:00 ";
    // The start has 32 bytes, so 479 "n" fill offsets 32 to 510, and the two-byte character
    // follows at 511.
    const QByteArray name = QByteArray(511 - start.size(), 'n') + "\xC3\xA9" + QByteArray(100, 'm');
    s.server.setListing(start + name + "\r\n");
    const QStringList pieces = s.pieces(512);
    QCOMPARE(pieces.size(), 2);
    // Joined together, the pieces give back the line with its line end, so nothing is lost or
    // doubled at the cut.
    QCOMPARE(pieces.join(QString()), QString::fromUtf8(start + name + "\r\n"));
    // The first read stops one byte below its limit of 512 and leaves the whole character to the
    // second.
    QCOMPARE(pieces[0].size(), 511);
}

void TestFtpControl::remoteDirKeepsTheServersBytes() {
    ScriptedSession s;
    s.ftp.Connect();
    // Sent raw because the single byte E9 before the quote is not valid UTF-8.
    s.server.setRawReply("PWD", "257 \"/caf\xE9\" is the current directory\r\n");
    QCOMPARE(s.ftp.RemoteDir(), FtpTextFromWire("/caf\xE9"));
    // The text must turn back into the same bytes. An ordinary UTF-8 decoding would put a
    // replacement character there, and the folder could not be named to the server again.
    QCOMPARE(FtpTextToWire(s.ftp.RemoteDir()), QByteArray("/caf\xE9"));
}

void TestFtpControl::propertiesRefuseWhatTheyCannotTake() {
    Control c;
    // The port may be given as text, and blanks around the number are ignored.
    c.ftp.setRemotePort(QStringLiteral(" 2121 "));
    QCOMPARE(c.ftp.RemotePort(), 2121);
    for (const QString& port :
         {QStringLiteral("abc"), QStringLiteral("70000"), QStringLiteral("0"), QString(), QStringLiteral("21x")}) {
        // Refused are text that is no number, 70000 as above the highest port 65535, 0, an empty
        // text and a number with a letter after it. The port set before must survive each of them.
        QCOMPARE(FailureOf([&] { c.ftp.setRemotePort(port); }), Failure::InvalidCall);
        QCOMPARE(c.ftp.RemotePort(), 2121);
    }
    c.ftp.setFileType(0);
    QCOMPARE(FailureOf([&] { c.ftp.setFileType(3); }), Failure::InvalidCall);
    // The refused 3 leaves the accepted 0 in place.
    QCOMPARE(c.ftp.FileType(), 0);
}

void TestFtpControl::namesThatAreNotUtf8WorkEverywhere() {
    // pyftpdlib turns such names into "?" in its listings; vsftpd sends the bytes as they are.
    VsftpdServer server;
    VORLICK_START_REAL_FTP_SERVER(server);
    const QByteArray fileName = "caf\xE9.txt";
    const QByteArray folderName = "d\xE9j\xE0";
    // Puts the entries straight on the server's disk, so the names are known to be right whatever
    // the control does with them.
    QVERIFY(makeRawEntry(server.rootPath(), fileName, false, "latin-1 content"));
    QVERIFY(makeRawEntry(server.rootPath(), folderName, true));

    Control c;
    c.setServer(server.host(), server.port(), server.userName(), server.password());
    c.ftp.setTimeout(20);
    c.ftp.Connect();
    QVERIFY(c.ftp.Connected());
    c.ftp.FileList(QString(), true);
    QStringList names;
    for (;;) {
        c.ftp.setRecvLen(512);
        const QString piece = c.ftp.RecvData();
        if (c.ftp.RecvLen() == 0)
            break;
        // The name is what follows the last blank of the line, which works because neither name
        // contains one.
        names << piece.mid(piece.lastIndexOf(QLatin1Char(' ')) + 1).trimmed();
    }
    c.ftp.CloseFile();
    QVERIFY2(names.contains(FtpTextFromWire(fileName)), qPrintable(names.join(QLatin1Char(','))));
    QVERIFY(names.contains(FtpTextFromWire(folderName)));

    QTemporaryDir local;
    CurrentFolder inLocal(local.path());
    const QString remoteFile = FtpTextFromWire(fileName);
    c.ftp.GetFile(remoteFile, remoteFile);
    // On the local disk the byte E9 has become a proper "é", written as C3 A9 in UTF-8, while
    // commands to the server keep the single byte.
    QFile fetched(local.filePath(QString::fromUtf8("caf\xC3\xA9.txt")));
    QVERIFY(fetched.open(QIODevice::ReadOnly));
    QCOMPARE(fetched.readAll(), QByteArray("latin-1 content"));

    c.ftp.ChangeDirectory(FtpTextFromWire(folderName));
    QCOMPARE(c.ftp.RemoteDir(), FtpTextFromWire("/" + folderName));
    // Leaves the folder, so that the relative names below are looked up in the root again.
    c.ftp.ChangeDirectory(QStringLiteral(".."));
    c.ftp.DeleteFile(remoteFile);
    c.ftp.RemoveDirectory(FtpTextFromWire(folderName));
    // Refusals do not raise, so this is where one from the commands since Connect would show.
    QCOMPARE(c.errors, QList<int>());
    // Checks the disk by the original bytes: a command sent with another spelling of the name
    // would have left the entry there.
    QVERIFY(!rawEntryExists(server.rootPath(), fileName));
    QVERIFY(!rawEntryExists(server.rootPath(), folderName));
}

QTEST_GUILESS_MAIN(TestFtpControl)
#include "TestFtpControl.moc"
