/*
 * Runs FtpClient against a scripted FTP server on the loopback address and checks three things:
 * the order of the events the client emits, the commands the server received, and the bytes that
 * ended up on either side. Nearly every test builds its own Session, scripts the server's
 * behaviour before the command it concerns, makes the call, and then reads the event recorder and
 * the server's transcript. A client in waiting mode is judged by its return values; in
 * asynchronous mode a return of 0 means only that the work has begun, and the test pumps the event
 * loop until the outcome is recorded. Events pile up in the recorder, so a test that has logged in
 * clears them before it compares whole lists.
 */
#include "platform/ftp/FtpClient.h"
#include "support/DiskSyncs.h"
#include "support/FtpEventRecorder.h"
#include "support/LinkPlanting.h"
#include "support/ScriptedFtpServer.h"
#include "support/Unprivileged.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace vorlick;

namespace {

// Shared by the login, the transcript check and the blanking test, so that all of them look for
// the same text.
const QString UserPassword = QStringLiteral("s3cret-pw");

// Bytes that differ from one offset to the next, so that a lost, doubled or shifted block shows.
QByteArray patternBytes(qint64 size) {
    // Leaving the bytes uninitialised is fine because the loop writes each one; a size of 0 skips
    // the loop and gives an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    // The seed must not be zero: shifts and XORs of zero stay zero, and every byte would be the
    // same. Because it is fixed, equal sizes give equal bytes on every run, and a shorter pattern
    // is the beginning of a longer one.
    quint32 state = 2463534242u;
    for (qint64 i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low eight bits go into the array; the full 32-bit state carries over to the
        // next round, so equal neighbouring bytes do not make the sequence repeat.
        bytes[i] = char(state);
    }
    return bytes;
}

// One scripted server and one client that is set up to log in to it.
struct Session {
    // The order of these members matters. The recorder takes the client's address and so comes
    // after it, and destruction runs backwards: folder, recorder, client, and the server last, so
    // the client goes while its server still exists.
    ScriptedFtpServer server;
    FtpClient client;
    FtpEventRecorder events{&client};
    QTemporaryDir dir;

    // The port is only known once the server has started, hence the order here. Failures use
    // qFatal because QVERIFY merely returns from the function it stands in, and the test would go
    // on with a half-built session.
    explicit Session(bool blocking = false) {
        if (!server.start())
            qFatal("scripted server did not start");
        client.setHostName(QStringLiteral("127.0.0.1"));
        client.setRemotePort(server.port());
        client.setUserName(QStringLiteral("tester"));
        client.setPassword(UserPassword);
        // In seconds. It stays below the 10 and 15 second waits of login() and waitForError(), so
        // a client that hangs reports its own time-out before the test gives up waiting.
        client.setTimeout(5);
        client.setBlocking(blocking);
    }

    // Ends on the first error as well as on "connected", so a refused login fails at once instead
    // of after ten seconds. Events left from before count too: an old "connected" or an old error
    // ends the wait immediately, so clear the recorder before logging in a second time.
    bool login() {
        client.Connect();
        return QTest::qWaitFor([this] { return events.has("connected") || !events.errorCodes().isEmpty(); }, 10000) &&
               events.has("connected") && client.Status() == FtpClient::Ready;
    }

    // Creates the file or replaces its content, and returns its full path. A name with a folder in
    // it needs that folder to exist already. The file disappears with the session's temporary
    // folder.
    QString localFile(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write test file");
        return path;
    }

    // Returns true at once if an error is already recorded, so earlier errors must be cleared or
    // ruled out before the call under test.
    bool waitForError() const {
        return QTest::qWaitFor([this] { return !events.errorCodes().isEmpty(); }, 15000);
    }
};

// Port 0 lets the system pick a free port. The probe closes when the function returns, which
// leaves a number that was just proven free and has no listener any more, so a connection to it is
// refused.
quint16 portNobodyListensOn() {
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. There is no init() or
// cleanup(), so no state passes from one test to the next through this class.
class TestFtpClient : public QObject {
    Q_OBJECT
private slots:
    void loginGivesRepliesThenConnected_data();
    void loginGivesRepliesThenConnected();
    void connectedWaitsUntilTheLoginReplyIsHandled();
    void refusalPostsReplyThenErrorBeforeEither_data();
    void refusalPostsReplyThenErrorBeforeEither();
    void waitingCallsReturnWhenTheCommandIsDone();
    void uploadIsByteIdentical_data();
    void uploadIsByteIdentical();
    void asciiTypeConvertsLineEnds();
    void abortDuringUploadConsumesItsReplies_data();
    void abortDuringUploadConsumesItsReplies();
    void abortWithoutCompleteAnswerDropsTheConnection();
    void abortWhenNothingRunsSendsNothing();
    void abortDropsAConfirmationNotYetDelivered_data();
    void abortDropsAConfirmationNotYetDelivered();
    void destroyingTheClientDuringAWaitingCall_data();
    void destroyingTheClientDuringAWaitingCall();
    void quittingEndsAWaitingCall();
    void serverClosingMidUploadIsALostConnection();
    void earlyConfirmationOfAnUploadIsNotPassedOn();
    void localReadErrorDuringUploadIsNoSuccess();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void uploadStillBeingReadIsNotTimedOut_data();
    void uploadStillBeingReadIsNotTimedOut();
    void timeOutAfterTheLastByteKeepsWhatTheKernelsHold();
    void lineBreaksAreRefusedBeforeAnythingIsSent_data();
    void lineBreaksAreRefusedBeforeAnythingIsSent();
    void oneCommandAtATime();
    void epsvRefusalFallsBackToPasvAtThePeerAddress();
    void unreachableEpsvPortFallsBackToPasv_data();
    void unreachableEpsvPortFallsBackToPasv();
    void reconnectAfterAnEpsvFallbackTriesEpsvAgain_data();
    void reconnectAfterAnEpsvFallbackTriesEpsvAgain();
    void unansweredPasvPortTimesOut_data();
    void unansweredPasvPortTimesOut();
    void missingDataConnectionIsAnError();
    void missingLocalFileSendsNothing();
    void serverGoingAwayWhileIdleClearsConnected();
    void renameSendsRntoOnlyAfterRnfrIsAccepted_data();
    void renameSendsRntoOnlyAfterRnfrIsAccepted();
    void listingIsReadOneLineAtATime();
    void listingClosedEarlyLeavesTheSessionInStep();
    void remoteDirReadsThePwdReply();
    void passwordIsBlankedInEveryText();
    void emptyHostFailsInsideConnect();
    void connectionRefusedIsReported();
    void malformedReplyDropsTheConnection();
    void multiLineGreetingIsOneReply();
    void serviceClosingEndsTheSession_data();
    void serviceClosingEndsTheSession();
    void failedDownloadKeepsTheLocalFile();
    void downloadTakesItsNameOnlyWhole_data();
    void downloadTakesItsNameOnlyWhole();
    void downloadNeverWritesThroughALinkPlantedMeanwhile_data();
    void downloadNeverWritesThroughALinkPlantedMeanwhile();
    void downloadOverAFileKeepsItsMode_data();
    void downloadOverAFileKeepsItsMode();
    void downloadLeavesWhatItMayNotReplace_data();
    void downloadLeavesWhatItMayNotReplace();
    void downloadsOfTheLongestNames_data();
    void downloadsOfTheLongestNames();
    void disconnectIsHarmlessAndAllowsReconnecting();
    void localHostNameAndAddress();
};

void TestFtpClient::loginGivesRepliesThenConnected_data() {
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<QString>("host");
    QTest::newRow("asynchronous") << false << "127.0.0.1";
    QTest::newRow("waiting") << true << "127.0.0.1";
    // Goes through name resolution first, which the literal address in the other rows does not
    // need.
    QTest::newRow("host by name") << false << "localhost";
}

void TestFtpClient::loginGivesRepliesThenConnected() {
    QFETCH(bool, blocking);
    QFETCH(QString, host);
    Session s(blocking);
    s.client.setHostName(host);
    QCOMPARE(s.client.Status(), int(FtpClient::NotConnected));
    QCOMPARE(s.client.Connect(), 0);
    // Asynchronous: nothing is emitted from inside the call. Waiting: everything has been, by its return.
    QCOMPARE(s.events.has("connected"), blocking);
    // Already true in the asynchronous row, where not even the greeting has been handled.
    // IsConnected() therefore does not mean that the login is complete; the "connected" event and
    // the Ready status do.
    QVERIFY(s.client.IsConnected());
    QTRY_VERIFY(s.events.has("connected"));
    // Comparing the whole list catches an extra, missing or reordered event, which a check for
    // single entries would let through.
    QCOMPARE(s.events.events, (QStringList{"reply 220", "reply 331", "reply 230", "connected"}));
    // Nothing but the login is sent at this point: the transfer type waits for the first transfer,
    // as the upload tests show with their TYPE after these two commands.
    QCOMPARE(s.server.transcript(), (QStringList{"USER tester", "PASS " + UserPassword}));
    QCOMPARE(s.client.Status(), int(FtpClient::Ready));
}

void TestFtpClient::connectedWaitsUntilTheLoginReplyIsHandled() {
    // A reply handler that pumps must not have the connected handler run inside it: the connected handler sends
    // the next command, and the reply handler would then judge the 230 as that command's reply.
    Session s;
    // With this set, the recorder runs the event loop inside its reply handler and notes "end
    // reply" when it is done. A "connected" delivered too early would show up between "reply 230"
    // and "end reply 230".
    s.events.pumpInReplies = true;
    QCOMPARE(s.client.Connect(), 0);
    QTRY_VERIFY(s.events.has("connected"));
    QCOMPARE(s.events.events, (QStringList{"reply 220", "end reply 220", "reply 331", "end reply 331", "reply 230",
                                           "end reply 230", "connected"}));
}

void TestFtpClient::refusalPostsReplyThenErrorBeforeEither_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<int>("code");
    // Tells whether the code answers the command itself, or takes the place of the closing reply
    // once the data has been sent.
    QTest::addColumn<bool>("afterData");
    QTest::addColumn<int>("error");

    QTest::newRow("530 to PASS") << QByteArray("PASS") << 530 << false << int(FtpError::PasswordRefused);
    QTest::newRow("530 to USER") << QByteArray("USER") << 530 << false << int(FtpError::UserRefused);
    // The error depends on the command as well as on the code: the same 550 in answer to a delete
    // is expected as CommandRefused elsewhere in these tests.
    QTest::newRow("550 to STOR") << QByteArray("STOR") << 550 << false << int(FtpError::NoWriteAccess);
    QTest::newRow("553 to STOR") << QByteArray("STOR") << 553 << false << int(FtpError::FileNameNotAllowed);
    QTest::newRow("552 after the data") << QByteArray("STOR") << 552 << true << int(FtpError::StorageExceeded);
    QTest::newRow("451 after the data") << QByteArray("STOR") << 451 << true << int(FtpError::CommandRefused);
}

void TestFtpClient::refusalPostsReplyThenErrorBeforeEither() {
    QFETCH(QByteArray, verb);
    QFETCH(int, code);
    QFETCH(bool, afterData);
    QFETCH(int, error);

    Session s;
    if (afterData)
        s.server.setFinalReply(verb, code);
    else
        s.server.setReply(verb, code);
    // A refusal of USER or PASS has to be met by Connect() itself, so those rows must not log in
    // beforehand. The others need a finished login and an empty event list.
    const bool duringLogin = verb == "USER" || verb == "PASS";
    if (!duringLogin) {
        QVERIFY(s.login());
        s.events.clear();
    }
    // Each reply handler pumps first, as the main window's does: the error must already be queued by then.
    s.events.pumpInReplies = true;
    // Both calls return 0 even though they are going to be refused: the session is asynchronous,
    // and the refusal arrives only after the call has begun the work.
    if (duringLogin)
        QCOMPARE(s.client.Connect(), 0);
    else
        QCOMPARE(s.client.PutFile(s.localFile("up.txt", patternBytes(50000)), QStringLiteral("up.txt")), 0);
    QVERIFY(s.waitForError());

    // Looks for three neighbouring entries. For a 550 they are "reply 550", the error, and "end
    // reply 550": the error was delivered while the handler was still pumping, so it had been
    // queued before the handler began.
    const qsizetype at = s.events.events.indexOf(QStringLiteral("reply %1").arg(code));
    QVERIFY2(at >= 0, qPrintable(s.events.events.join(", ")));
    QCOMPARE(s.events.events.mid(at, 3),
             (QStringList{QStringLiteral("reply %1").arg(code), QStringLiteral("error %1").arg(error),
                          QStringLiteral("end reply %1").arg(code)}));
    QCOMPARE(s.events.errorCodes(), QList<int>{error});
    QVERIFY(!s.events.has("reply 226"));
    QVERIFY(!s.events.has("connected"));
    // A refused login ends the connection, while a refused upload leaves the session usable.
    QCOMPARE(s.client.IsConnected(), !duringLogin);
}

void TestFtpClient::waitingCallsReturnWhenTheCommandIsDone() {
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    QVERIFY(s.events.has("connected"));

    const QByteArray content = patternBytes(200000);
    QCOMPARE(s.client.PutFile(s.localFile("a.bin", content), QStringLiteral("a.bin")), 0);
    // No event loop runs between the return of the call and this line, so the 226 must have been
    // delivered before the waiting call returned.
    QCOMPARE(s.events.events.last(), QStringLiteral("reply 226"));
    QCOMPARE(s.server.stored("a.bin"), content);

    // A refused command is reported twice over: by the return value, and by the reply event
    // followed by the error event. The number 22013 in the next line is the value of
    // CommandRefused as the recorder prints it.
    QCOMPARE(s.client.DeleteFile(QStringLiteral("missing")), int(FtpError::CommandRefused));
    QCOMPARE(s.events.events.mid(s.events.events.size() - 2), (QStringList{"reply 550", "error 22013"}));

    const QString downloaded = s.dir.filePath("back.bin");
    QCOMPARE(s.client.GetFile(QStringLiteral("a.bin"), downloaded), 0);
    QFile back(downloaded);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), content);

    QCOMPARE(s.client.MakeDirectory(QStringLiteral("sub")), 0);
    QCOMPARE(s.client.ChangeDirectory(QStringLiteral("sub")), 0);
    // Asking for the directory after each change shows that the server really moved, not just that
    // it accepted the command.
    QCOMPARE(s.client.RemoteDir(), QStringLiteral("/sub"));
    QCOMPARE(s.client.setRemoteDir(QStringLiteral("/")), 0);
    QCOMPARE(s.client.RemoteDir(), QStringLiteral("/"));
    QCOMPARE(s.client.RemoveDirectory(QStringLiteral("sub")), 0);
    QCOMPARE(s.client.RenameFile(QStringLiteral("a.bin"), QStringLiteral("b.bin")), 0);
    QCOMPARE(s.server.stored("b.bin"), content);
    // Checks across the whole sequence that no command was sent while an earlier one still waited
    // for its final reply.
    QVERIFY(s.server.commandsBeforeFinalReply().isEmpty());
}

void TestFtpClient::uploadIsByteIdentical_data() {
    QTest::addColumn<qint64>("size");
    // The 0 in this column stands for the client's default block size.
    QTest::addColumn<int>("sendLen");
    QTest::newRow("empty file") << qint64(0) << 0;
    QTest::newRow("one byte") << qint64(1) << 0;
    // 3145735 bytes in blocks of 1000 make 3145 full blocks and a last one of 735, so a short
    // final block is covered, as well as a block size that does not fit the usual powers of two.
    QTest::newRow("odd block size") << qint64(3 * 1024 * 1024 + 7) << 1000;
    QTest::newRow("default block size") << qint64(5 * 1024 * 1024 + 3) << 0;
}

void TestFtpClient::uploadIsByteIdentical() {
    QFETCH(qint64, size);
    QFETCH(int, sendLen);
    Session s(true);
    s.client.setSendLen(sendLen);
    QCOMPARE(s.client.Connect(), 0);
    const QByteArray content = patternBytes(size);
    QCOMPARE(s.client.PutFile(s.localFile("f.bin", content), QStringLiteral("f.bin")), 0);
    QVERIFY(s.server.hasFile("f.bin"));
    // The sizes are compared first because a difference there reads far better than the dump of
    // two large arrays.
    QCOMPARE(s.server.stored("f.bin").size(), content.size());
    QCOMPARE(s.server.stored("f.bin"), content);
    // The first two entries are USER and PASS. What follows pins the order for a transfer: type,
    // then passive mode, then the command that starts the data.
    QCOMPARE(s.server.transcript().mid(2), (QStringList{"TYPE I", "EPSV", "STOR f.bin"}));
}

void TestFtpClient::asciiTypeConvertsLineEnds() {
    Session s(true);
    s.client.setFileType(FtpClient::Ascii);
    QCOMPARE(s.client.Connect(), 0);
    // The line feeds after "a" and "c" get a carriage return in front; the one after "b" has one
    // already and must not get a second.
    QCOMPARE(s.client.PutFile(s.localFile("t.txt", "a\nb\r\nc\n"), QStringLiteral("t.txt")), 0);
    QCOMPARE(s.server.stored("t.txt"), QByteArray("a\r\nb\r\nc\r\n"));
    QVERIFY(s.server.transcript().contains("TYPE A"));

    // On the way back each CR LF becomes a single LF. The last CR has no LF after it, so it is no
    // line end and has to reach the file, even though the converter can only know that once the
    // data is over.
    s.server.setFile(QStringLiteral("r.txt"), "x\r\ny\r\n\r");
    const QString local = s.dir.filePath("r.txt");
    QCOMPARE(s.client.GetFile(QStringLiteral("r.txt"), local), 0);
    QFile file(local);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("x\ny\n\r"));
}

void TestFtpClient::abortDuringUploadConsumesItsReplies_data() {
    QTest::addColumn<QList<int>>("abortReplies");
    QTest::addColumn<bool>("blocking");
    // Two replies are owed after an abort, one for the transfer and one for ABOR. The server may
    // call the transfer broken (426, then 226 for ABOR) or already finished (226, then 225), and
    // the client has to consume both replies either way.
    QTest::newRow("426 then 226") << QList<int>{426, 226} << false;
    QTest::newRow("226 then 225") << QList<int>{226, 225} << false;
    QTest::newRow("426 then 226, waiting call") << QList<int>{426, 226} << true;
}

void TestFtpClient::abortDuringUploadConsumesItsReplies() {
    QFETCH(QList<int>, abortReplies);
    QFETCH(bool, blocking);
    Session s(blocking);
    s.server.setAbortReplies(abortReplies);
    // The server stops reading at 64 KiB, so an upload of 16 MiB cannot finish before the abort
    // reaches it.
    s.server.setHoldDataAfter(64 * 1024);
    s.server.setReply("DELE", 250, QStringLiteral("DELE done"));
    QCOMPARE(s.client.Connect(), 0);
    QTRY_VERIFY(s.events.has("connected"));
    s.events.clear();

    // Stays at -1 until Abort() has returned, which keeps "not called yet" apart from its success
    // value 0.
    int abortResult = -1;
    bool abortCalled = false;
    connect(&s.server, &ScriptedFtpServer::dataReceived, &s.client, [&](qint64 total) {
        if (total >= 64 * 1024 && !abortCalled) {
            abortCalled = true;
            // Abort() waits for replies, so it is started from a timer rather than from inside the
            // server's own signal. In the waiting row the timer fires while PutFile() is still
            // waiting, which makes this an abort from within a waiting call.
            QTimer::singleShot(0, &s.client, [&] { abortResult = s.client.Abort(); });
        }
    });
    const int putResult = s.client.PutFile(s.localFile("big.bin", patternBytes(16 * 1024 * 1024)), "big.bin");
    // The interrupted waiting call must tell its caller that the upload did not happen. The
    // asynchronous call returned 0 long before the abort.
    QCOMPARE(putResult, blocking ? int(FtpError::Aborted) : 0);
    QTRY_COMPARE(abortResult, 0);
    QVERIFY(s.client.IsConnected());
    QCOMPARE(s.client.Status(), int(FtpClient::Ready));
    QVERIFY(s.server.transcript().contains("ABOR"));

    // Whatever the server said about the aborted transfer and about ABOR stays inside the component.
    QTest::qWait(200);
    // Only the replies that come before the abort may show: 200 to TYPE, 229 to EPSV and 150 to
    // STOR. A 226 or 426 in the list would be one of the replies the client should have kept to
    // itself.
    for (const int code : s.events.replyCodes())
        QVERIFY2(code == 150 || code == 200 || code == 229, qPrintable(s.events.events.join(", ")));
    QVERIFY(s.events.errorCodes().isEmpty());

    // The next command gets its own reply, not a late one of the transfer.
    s.events.clear();
    s.client.DeleteFile(QStringLiteral("big.bin"));
    QTRY_VERIFY(!s.events.events.isEmpty());
    QCOMPARE(s.events.events, QStringList{"reply 250"});
    // The scripted text identifies the reply: a late one with the same code but another text would
    // fail here.
    QCOMPARE(s.events.texts, QStringList{"DELE done"});
    QVERIFY(s.server.commandsBeforeFinalReply().isEmpty());
}

void TestFtpClient::abortWithoutCompleteAnswerDropsTheConnection() {
    Session s;
    // Abort() will wait in vain for a second reply, and one second keeps that wait short.
    s.client.setTimeout(1);
    s.server.setAbortReplies({226}); // the transfer's own final reply never comes
    s.server.setHoldDataAfter(32 * 1024);
    QVERIFY(s.login());
    bool started = false;
    connect(&s.server, &ScriptedFtpServer::dataReceived, &s.client, [&] { started = true; });
    QCOMPARE(s.client.PutFile(s.localFile("big.bin", patternBytes(16 * 1024 * 1024)), "big.bin"), 0);
    QTRY_VERIFY(started);
    // Abort() waits for the answers and returns the result itself, even though this session is
    // asynchronous. With one reply still owed the connection is given up: if that reply came
    // later, it would be taken for the answer to the next command.
    QCOMPARE(s.client.Abort(), int(FtpError::AbortFailed));
    QVERIFY(!s.client.IsConnected());
    QCOMPARE(s.client.Status(), int(FtpClient::NotConnected));
    QTest::qWait(100);
    QVERIFY(!s.events.has("reply 226"));
}

void TestFtpClient::abortWhenNothingRunsSendsNothing() {
    Session s;
    // Covers both idle cases: first without a connection, then logged in with nothing running.
    // Each is a success and leaves things as they were.
    QCOMPARE(s.client.Abort(), 0);
    QVERIFY(s.login());
    QCOMPARE(s.client.Abort(), 0);
    QVERIFY(s.client.IsConnected());
    QTest::qWait(50);
    QVERIFY(!s.server.transcript().contains("ABOR"));
}

void TestFtpClient::abortDropsAConfirmationNotYetDelivered_data() {
    QTest::addColumn<bool>("read");
    // In this row the client has already judged the upload finished, and only the delivery of the
    // event is outstanding. In the other row the bytes still sit unread in the socket.
    QTest::newRow("226 read, its event not yet delivered") << true;
    QTest::newRow("226 arrived, not yet read") << false;
}

void TestFtpClient::abortDropsAConfirmationNotYetDelivered() {
    // The upload's 226 is already here when the caller aborts: a reset that aborts and then moves on must not get
    // that 226 afterwards and act on it, and the session must stay in step for the next command.
    QFETCH(bool, read);
    Session s;
    s.server.setReply("DELE", 250, QStringLiteral("DELE done"));
    QVERIFY(s.login());
    s.events.clear();
    QTcpSocket* control = nullptr;
    // Picks the control connection out of the client's child sockets by the port it is connected
    // to; a data connection would have a different one.
    for (QTcpSocket* socket : s.client.findChildren<QTcpSocket*>()) {
        if (socket->peerPort() == s.server.port())
            control = socket;
    }
    QVERIFY(control);
    int abortResult = -1;
    if (read) {
        // Qt calls slots in the order they were connected, so this one runs after the client's
        // earlier handler for the same signal. Replies to TYPE and EPSV and the 150 find the
        // client still busy and are passed over; Ready means the 226 has been read, while its
        // queued event has not yet been delivered.
        connect(control, &QIODevice::readyRead, &s.client, [&] {
            if (abortResult == -1 && s.client.Status() == FtpClient::Ready)
                abortResult = s.client.Abort();
        });
    } else {
        // The client hears nothing of its control connection from the moment the server has the data.
        connect(&s.server, &ScriptedFtpServer::dataReceived, control, [control] { control->blockSignals(true); });
    }
    QCOMPARE(s.client.PutFile(s.localFile("up.bin", patternBytes(1000)), QStringLiteral("Vorlick.tmp")), 0);
    if (!read) {
        QTRY_VERIFY(s.server.hasFile("Vorlick.tmp"));
        // Blocking a socket's signals stops readyRead but not the reading from the network, so the
        // reply gathers in the buffer without the client noticing.
        QTRY_VERIFY(control->bytesAvailable() > 0);
        QVERIFY(s.events.replyCodes().contains(150));
        QCOMPARE(s.client.Status(), int(FtpClient::Transferring)); // the 226 is still unread
        // The signals must be back before Abort(), which has to hear the server's answers on this
        // socket.
        control->blockSignals(false);
        abortResult = s.client.Abort();
    }
    QTRY_VERIFY(abortResult != -1);
    QCOMPARE(abortResult, 0);
    QTest::qWait(200);
    QVERIFY2(!s.events.has("reply 226"), qPrintable(s.events.events.join(", ")));
    QVERIFY(s.client.IsConnected());

    s.events.clear();
    // A leftover 226, or an unread reply to ABOR, would be taken for the answer to this delete;
    // the scripted text proves that the right one arrived.
    QCOMPARE(s.client.DeleteFile(QStringLiteral("Vorlick.tmp")), 0);
    QTRY_VERIFY(!s.events.events.isEmpty());
    QCOMPARE(s.events.texts, QStringList{"DELE done"});
}

void TestFtpClient::destroyingTheClientDuringAWaitingCall_data() {
    QTest::addColumn<QString>("call");
    QTest::newRow("connect") << "connect";
    QTest::newRow("command") << "command";
    QTest::newRow("directory read") << "directory read";
    QTest::newRow("upload") << "upload";
    QTest::newRow("abort") << "abort";
}

// The client is built by hand in a raw block of memory, destroyed by a timer while one of its
// calls waits, and the block is then filled with a fixed byte. Session cannot be used here,
// because it would destroy its client member a second time.
void TestFtpClient::destroyingTheClientDuringAWaitingCall() {
    // The client lives in memory of the test's own, which is overwritten once it is destroyed: a call that goes on
    // using the object after its wait then reads rubbish (and crashes) or leaves its mark in that memory.
    QFETCH(QString, call);
    ScriptedFtpServer server;
    QVERIFY(server.start());
    struct Arena {
        alignas(FtpClient) unsigned char bytes[sizeof(FtpClient)];
    };
    // Frees the bytes only and knows nothing of the object in them, so the explicit destructor
    // call in the timer is the one place where the client is destroyed.
    const auto arena = std::make_unique<Arena>();
    FtpClient* client = new (arena->bytes) FtpClient;
    client->setHostName(QStringLiteral("127.0.0.1"));
    client->setRemotePort(server.port());
    client->setUserName(QStringLiteral("tester"));
    client->setPassword(UserPassword);
    client->setTimeout(5);
    client->setBlocking(true);
    if (call == "connect") {
        // The greeting has to be silenced before Connect() is called. The other rows need a
        // working login first, so their commands are silenced after it.
        server.setSilent("GREETING");
    } else {
        QCOMPARE(client->Connect(), 0);
        server.setSilent("CWD");
        server.setSilent("PWD");
        server.setSilent("ABOR");
        server.setHoldDataAfter(32 * 1024);
    }
    // The port in the name keeps two runs at the same time apart, since each has a server port of
    // its own.
    const QString local = QDir(QDir::tempPath()).filePath(QStringLiteral("vorlick-destroy-%1.bin").arg(server.port()));
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(patternBytes(4 * 1024 * 1024));
    }
    // Abort() needs a running transfer to wait for, so this row first starts an asynchronous
    // upload and lets some data arrive. The abort itself waits in this mode too.
    if (call == "abort") {
        client->setBlocking(false);
        bool started = false;
        connect(&server, &ScriptedFtpServer::dataReceived, &server, [&] { started = true; });
        QCOMPARE(client->PutFile(local, QStringLiteral("big.bin")), 0);
        QTRY_VERIFY(started);
    }

    bool destroyed = false;
    // The server is the timer's context object because the client will not outlive the callback.
    // 300 ms is long enough for the call to be deep in its wait, and far below the 5 second
    // time-out that would end it.
    QTimer::singleShot(300, &server, [&] {
        client->~FtpClient();
        std::memset(arena->bytes, 0xA5, sizeof arena->bytes);
        destroyed = true;
    });
    int result = 0;
    if (call == "connect")
        result = client->Connect();
    else if (call == "command")
        result = client->ChangeDirectory(QStringLiteral("x"));
    else if (call == "directory read")
        result = client->RemoteDir().isEmpty() ? -1 : 0;
    else if (call == "upload")
        result = client->PutFile(local, QStringLiteral("big.bin"));
    else if (call == "abort")
        result = client->Abort();
    QFile::remove(local);
    // True only if the timer fired while the call was waiting, since no other event loop runs
    // after it was set. Without this check, a call that returned at once would prove nothing.
    QVERIFY(destroyed);
    QVERIFY(result != 0);
    // Any write through the dead object after the fill would leave at least one byte different
    // from 0xA5, unless it happened to store that very value.
    QVERIFY(std::all_of(std::begin(arena->bytes), std::end(arena->bytes), [](unsigned char b) { return b == 0xA5; }));
}

void TestFtpClient::quittingEndsAWaitingCall() {
    // An application told to quit ends every event loop and lets no new one run: a waiting call must give up then
    // rather than spin on loops that return at once. The watchdog turns such a spin into a failure.
    Session s(true);
    // Longer than the watchdog's 30 seconds, so the client's own time-out cannot end a stuck call
    // and make the test pass.
    s.client.setTimeout(60);
    QCOMPARE(s.client.Connect(), 0);
    s.server.setSilent("CWD");
    // Atomic because this thread writes it while the watchdog thread reads it.
    std::atomic<bool> finished{false};
    // Checks ten times a second for up to 30 seconds, so join() returns soon after the flag is
    // set. It ends the whole process on failure, as a main thread caught in a spin could never
    // report anything itself.
    std::thread watchdog([&finished] {
        for (int i = 0; i < 300 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!finished)
            qFatal("a waiting call kept running after the application was told to quit");
    });
    // No QVERIFY or QCOMPARE may stand between the start of the watchdog and join(): an early
    // return would destroy a thread that has not been joined, and that terminates the program.
    int result = -1;
    // The call has to begin inside exec(), so that quit() has a running loop to end. The wait
    // inside ChangeDirectory() then delivers the second timer, which quits underneath it.
    QTimer::singleShot(0, &s.client, [&] { result = s.client.ChangeDirectory(QStringLiteral("x")); });
    QTimer::singleShot(300, &s.client, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    finished = true;
    watchdog.join();
    // Giving up leaves the reply to CWD unread, so the connection is expected to be dropped along
    // with the wait.
    QCOMPARE(result, int(FtpError::Aborted));
    QVERIFY(!s.client.IsConnected());
}

void TestFtpClient::serverClosingMidUploadIsALostConnection() {
    Session s;
    s.server.setCloseAfterBytes(128 * 1024);
    QVERIFY(s.login());
    QCOMPARE(s.client.PutFile(s.localFile("big.bin", patternBytes(8 * 1024 * 1024)), "big.bin"), 0);
    QVERIFY(s.waitForError());
    // Exactly one error is expected for the loss, whatever else breaks off along with the
    // connection.
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::ConnectionLost)});
    QVERIFY(!s.events.has("reply 226"));
    QVERIFY(!s.client.IsConnected());
}

void TestFtpClient::earlyConfirmationOfAnUploadIsNotPassedOn() {
    Session s;
    // Both replies come together, right after STOR, when most of the 16 MiB cannot have been sent.
    // The 226 therefore confirms nothing, and a caller that deletes or renames files on seeing one
    // must not get it.
    s.server.setRawReply("STOR", "150 Go ahead\r\n226 Transfer complete\r\n");
    QVERIFY(s.login());
    QCOMPARE(s.client.PutFile(s.localFile("big.bin", patternBytes(16 * 1024 * 1024)), "big.bin"), 0);
    QVERIFY(s.waitForError());
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::UploadIncomplete)});
    QVERIFY(!s.events.has("reply 226"));
}

void TestFtpClient::localReadErrorDuringUploadIsNoSuccess() {
    // The process's own memory file opens as a regular file, and reading it from the start fails: a read error
    // that only shows once the transfer runs.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    QFile probe(unreadable);
    char byte = 0;
    // A read that returns 0 or more means the file gives no error here, and the test has nothing
    // to work with. Only a result of -1 lets it go on.
    if (!QFileInfo(unreadable).isFile() || !probe.open(QIODevice::ReadOnly) || probe.read(&byte, 1) >= 0)
        QSKIP("no file here whose reads fail after it opened");
    probe.close();
    Session s;
    QVERIFY(s.login());
    s.events.clear();
    QCOMPARE(s.client.PutFile(unreadable, QStringLiteral("Vorlick.tmp")), 0);
    QVERIFY(s.waitForError());
    // Leaves time for a false confirmation: the server may answer 226 when the data merely ends,
    // and that must not follow the error.
    QTest::qWait(200);
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::LocalFileUnreadable)});
    QVERIFY2(!s.events.has("reply 226"), qPrintable(s.events.events.join(", ")));
    // The client breaks the transfer off properly instead of just closing the data connection,
    // which would look to the server like the normal end of a shorter file. The session stays
    // usable afterwards.
    QVERIFY(s.server.transcript().contains("ABOR"));
    QCOMPARE(s.client.Status(), int(FtpClient::Ready));
    QVERIFY(s.server.commandsBeforeFinalReply().isEmpty());
}

void TestFtpClient::silentServerTimesOut_data() {
    QTest::addColumn<QByteArray>("silentVerb");
    QTest::addColumn<bool>("blocking");
    // GREETING and DATA are not FTP commands. The first is passed to the server as the name for
    // its opening reply; the second is handled in the test, by letting the server read no upload
    // data at all.
    QTest::newRow("no greeting") << QByteArray("GREETING") << false;
    QTest::newRow("no answer to PASS, waiting call") << QByteArray("PASS") << true;
    QTest::newRow("no answer to CWD") << QByteArray("CWD") << false;
    QTest::newRow("no answer to CWD, waiting call") << QByteArray("CWD") << true;
    QTest::newRow("upload data never read") << QByteArray("DATA") << false;
}

void TestFtpClient::silentServerTimesOut() {
    QFETCH(QByteArray, silentVerb);
    QFETCH(bool, blocking);
    Session s(blocking);
    s.client.setTimeout(1);
    if (silentVerb == "DATA")
        s.server.setHoldDataAfter(0);
    else
        s.server.setSilent(silentVerb);

    const bool duringLogin = silentVerb == "GREETING" || silentVerb == "PASS";
    int result = 0;
    if (duringLogin) {
        result = s.client.Connect();
    } else {
        // The login is asynchronous in each of these rows, and the row's own mode is set only for
        // the command under test. The mode may thus be changed between two commands of one
        // session.
        s.client.setBlocking(false);
        QVERIFY(s.login());
        s.client.setBlocking(blocking);
        if (silentVerb == "CWD")
            result = s.client.ChangeDirectory(QStringLiteral("x"));
        else
            result = s.client.PutFile(s.localFile("big.bin", patternBytes(64 * 1024 * 1024)), "big.bin");
    }
    // A waiting call returns the time-out and emits it as well, so the event check below holds for
    // both modes.
    if (blocking)
        QCOMPARE(result, int(FtpError::TimedOut));
    QVERIFY(s.waitForError());
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::TimedOut)});
    QVERIFY(!s.client.IsConnected());
}

void TestFtpClient::uploadStillBeingReadIsNotTimedOut_data() {
    QTest::addColumn<qint64>("readRate"); // bytes a second the server reads, 0 for as fast as it can
    QTest::addColumn<int>("finalDelayMs");
    QTest::addColumn<int>("timeoutSeconds");
    // The kernel takes the whole file at once: everything after the first moment is the server reading it.
    QTest::newRow("read for twice the time-out") << qint64(128 * 1024) << 0 << 2;
    // Four seconds of reading, then two more until the reply, with a time-out of three. The six
    // seconds together exceed it, but the silence after the end of the data does not.
    QTest::newRow("read slowly, the 226 long after the data connection closed") << qint64(128 * 1024) << 2000 << 3;
}

void TestFtpClient::uploadStillBeingReadIsNotTimedOut() {
    // Once the program has handed over its last byte, the transfer is quiet on the control connection until the
    // server has read the rest and says so. As long as the server takes the data, or the final reply comes within
    // the time-out of the data's end, the upload ends as a success, and the data connection is not reset: the
    // server has the whole file.
    QFETCH(qint64, readRate);
    QFETCH(int, finalDelayMs);
    QFETCH(int, timeoutSeconds);
    Session s(true);
    s.client.setTimeout(timeoutSeconds);
    // Both delays must be set before the upload starts; the login is not affected by them.
    s.server.setReadRate(readRate);
    s.server.setFinalDelay("STOR", finalDelayMs);
    QCOMPARE(s.client.Connect(), 0);
    const QByteArray content = patternBytes(512 * 1024);
    QCOMPARE(s.client.PutFile(s.localFile("slow.bin", content), QStringLiteral("slow.bin")), 0);
    QVERIFY2(s.events.errorCodes().isEmpty(), qPrintable(s.events.events.join(", ")));
    QVERIFY(s.events.has("reply 226"));
    QCOMPARE(s.server.stored("slow.bin"), content);
    QVERIFY(s.client.IsConnected());
    QCOMPARE(s.client.Status(), int(FtpClient::Ready));
}

void TestFtpClient::timeOutAfterTheLastByteKeepsWhatTheKernelsHold() {
    // The server stops reading for longer than the time-out while the kernels hold the rest of the file: nothing
    // moves, and the time-out is real. The last byte has left the program by then, so the data connection ends with
    // the FIN after it, not a reset that would throw away what the kernels hold: once the server reads on, it has
    // the whole file.
    Session s(true);
    s.client.setTimeout(2);
    // Stops after 64 KiB for four seconds, twice the client's time-out, so that the time-out falls
    // in the middle of the pause.
    s.server.setReadPause(64 * 1024, 4000);
    QCOMPARE(s.client.Connect(), 0);
    const QByteArray content = patternBytes(512 * 1024);
    // The call fails although the server ends up with the whole file: this result says that the
    // upload was not confirmed, not that nothing was stored.
    QCOMPARE(s.client.PutFile(s.localFile("slow.bin", content), QStringLiteral("slow.bin")), int(FtpError::TimedOut));
    QVERIFY(!s.client.IsConnected());
    // The server reads on only about two seconds after the client has given up, so its copy has to
    // be waited for.
    QTRY_VERIFY_WITH_TIMEOUT(s.server.hasFile(QStringLiteral("slow.bin")), 10000);
    QCOMPARE(s.server.stored(QStringLiteral("slow.bin")).size(), content.size());
    QCOMPARE(s.server.stored(QStringLiteral("slow.bin")), content);
}

void TestFtpClient::lineBreaksAreRefusedBeforeAnythingIsSent_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");
    // Sent as it stands, "CWD x" with this tail would reach the server as two commands, the second
    // one deleting a file. Each call that puts text into a command gets the same argument.
    const QString injected = QStringLiteral("x\r\nDELE victim");
    for (const char* call : {"CWD", "MKD", "RMD", "DELE", "RNFR", "RNTO", "STOR", "RETR", "LIST", "USER", "PASS"})
        QTest::newRow(call) << QString::fromLatin1(call) << injected;
    // Servers differ in what they take for the end of a line, so either character alone must be
    // refused as well.
    QTest::newRow("lone LF") << QStringLiteral("DELE") << QStringLiteral("x\nDELE victim");
    QTest::newRow("lone CR") << QStringLiteral("CWD") << QStringLiteral("x\rDELE victim");
}

void TestFtpClient::lineBreaksAreRefusedBeforeAnythingIsSent() {
    QFETCH(QString, call);
    QFETCH(QString, argument);
    Session s(true);
    s.server.setFile(QStringLiteral("victim"), "precious");
    // User name and password are only stored by their setters and are refused by Connect(). These
    // rows therefore stay unconnected, and their transcript has to remain empty.
    const bool atConnect = call == "USER" || call == "PASS";
    if (!atConnect) {
        QCOMPARE(s.client.Connect(), 0);
        s.events.clear();
    }
    const QStringList before = s.server.transcript();
    const QString local = s.localFile("l.txt", "local");
    int result = 0;
    // RNFR and RNTO both go through RenameFile(), with the bad text once as the old name and once
    // as the new one. A bad new name must stop the command before the harmless RNFR goes out.
    if (call == "CWD")
        result = s.client.ChangeDirectory(argument);
    else if (call == "MKD")
        result = s.client.MakeDirectory(argument);
    else if (call == "RMD")
        result = s.client.RemoveDirectory(argument);
    else if (call == "DELE")
        result = s.client.DeleteFile(argument);
    else if (call == "RNFR")
        result = s.client.RenameFile(argument, QStringLiteral("new"));
    else if (call == "RNTO")
        result = s.client.RenameFile(QStringLiteral("old"), argument);
    else if (call == "STOR")
        result = s.client.PutFile(local, argument);
    else if (call == "RETR")
        result = s.client.GetFile(argument, s.dir.filePath("got"));
    else if (call == "LIST")
        result = s.client.FileList(argument, true);
    else if (call == "USER")
        s.client.setUserName(argument), result = s.client.Connect();
    else if (call == "PASS")
        s.client.setPassword(argument), result = s.client.Connect();
    QCOMPARE(result, int(FtpError::BadArgument));
    // The refusal is one error event and no reply event, since the server was not asked anything.
    // 22001 is the value of BadArgument.
    QCOMPARE(s.events.events, QStringList{"error 22001"});
    QTest::qWait(100);
    QCOMPARE(s.server.transcript(), before);
    QVERIFY(s.server.hasFile("victim"));
}

void TestFtpClient::oneCommandAtATime() {
    Session s;
    // Holds back the answer to CWD, so that the next two calls certainly find a command still
    // running.
    s.server.setDelay("CWD", 300);
    QVERIFY(s.login());
    s.events.clear();
    QCOMPARE(s.client.ChangeDirectory(QStringLiteral("slow")), 0);
    QCOMPARE(s.client.DeleteFile(QStringLiteral("x")), int(FtpError::Busy));
    QCOMPARE(s.client.PutFile(s.localFile("a", "a"), QStringLiteral("a")), int(FtpError::Busy));
    QTRY_VERIFY(s.events.has("reply 250"));
    // The two refusals, with Busy as 22028, are recorded before the reply because they come from
    // inside the refused calls. The running command is not disturbed and still gets its own reply.
    QCOMPARE(s.events.events, (QStringList{"error 22028", "error 22028", "reply 250"}));

    // A whole upload round driven from the reply handler, as the upload cycle drives it.
    s.events.clear();
    // The round goes: upload under a temporary name, 226; delete the old file, which does not
    // exist here, 550; rename the temporary file, 350 and then 250. Each next command is sent from
    // inside the handler of the previous reply, so the client must already be free by the time it
    // emits one.
    const QString local = s.localFile("data.txt", patternBytes(300000));
    connect(&s.client, &FtpClient::Reply, &s.client, [&](int code) {
        if (code == 226)
            s.client.DeleteFile(QStringLiteral("data.txt"));
        else if (code == 550)
            s.client.RenameFile(QStringLiteral("Vorlick.tmp"), QStringLiteral("data.txt"));
    });
    QCOMPARE(s.client.PutFile(local, QStringLiteral("Vorlick.tmp")), 0);
    QTRY_VERIFY(s.server.hasFile("data.txt"));
    QTRY_VERIFY(s.events.has("reply 250"));
    QVERIFY(s.events.errorCodes().contains(int(FtpError::CommandRefused))); // the 550 of the delete
    QVERIFY(s.server.commandsBeforeFinalReply().isEmpty());
}

void TestFtpClient::epsvRefusalFallsBackToPasvAtThePeerAddress() {
    Session s(true);
    s.server.setReply("EPSV", 502);
    // The address in the PASV reply leads nowhere, so the uploads work only if the client takes
    // just the port from it and connects to the host of its control connection.
    s.server.setPasvAddress(QStringLiteral("127.0.0.2")); // nothing of ours listens there
    QCOMPARE(s.client.Connect(), 0);
    const QByteArray first = patternBytes(70000);
    QCOMPARE(s.client.PutFile(s.localFile("1", first), QStringLiteral("1")), 0);
    QCOMPARE(s.client.PutFile(s.localFile("2", "second"), QStringLiteral("2")), 0);
    QCOMPARE(s.server.stored("1"), first);
    QCOMPARE(s.server.stored("2"), QByteArray("second"));
    // The refused EPSV belongs to the client's own search for a data connection. The caller sees
    // neither its reply nor an error.
    QVERIFY(!s.events.replyCodes().contains(502));
    QVERIFY(s.events.errorCodes().isEmpty());
    // One EPSV for two uploads: the refusal is remembered, and the second transfer begins with
    // PASV directly.
    QCOMPARE(s.server.transcript().count("EPSV"), 1);
    QCOMPARE(s.server.transcript().count("PASV"), 2);
}

void TestFtpClient::unreachableEpsvPortFallsBackToPasv_data() {
    QTest::addColumn<ScriptedFtpServer::DataPort>("epsvPort");
    QTest::newRow("connect refused") << ScriptedFtpServer::DataPort::Refused;
    QTest::newRow("connect unanswered") << ScriptedFtpServer::DataPort::Unanswered;
}

void TestFtpClient::unreachableEpsvPortFallsBackToPasv() {
    // The server takes EPSV, but something in between lets only PASV data connections through. The transfer
    // tries again once with PASV, well before the session's own time-out would drop the connection, and the
    // session keeps to PASV.
    QFETCH(ScriptedFtpServer::DataPort, epsvPort);
    Session s(true);
    // A minute for the session, while the first upload must be done within 15 seconds. An EPSV
    // port that does not answer therefore has to be given up after a shorter limit of its own.
    s.client.setTimeout(60);
    s.server.setExtendedPassivePort(epsvPort);
    QCOMPARE(s.client.Connect(), 0);
    QElapsedTimer took;
    took.start();
    const QByteArray first = patternBytes(70000);
    QCOMPARE(s.client.PutFile(s.localFile("1", first), QStringLiteral("1")), 0);
    QVERIFY2(took.elapsed() < 15000, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(s.client.PutFile(s.localFile("2", "second"), QStringLiteral("2")), 0);
    QCOMPARE(s.server.stored("1"), first);
    QCOMPARE(s.server.stored("2"), QByteArray("second"));
    QVERIFY(s.events.errorCodes().isEmpty());
    // No STOR stands between EPSV and PASV: the command waits until a data connection exists, so
    // the retry cannot store a file twice. TYPE is sent once, because the second upload needs the
    // same type.
    QCOMPARE(s.server.transcript().mid(2), (QStringList{"TYPE I", "EPSV", "PASV", "STOR 1", "PASV", "STOR 2"}));
    QCOMPARE(s.client.Status(), int(FtpClient::Ready));
}

void TestFtpClient::reconnectAfterAnEpsvFallbackTriesEpsvAgain_data() {
    QTest::addColumn<QString>("fallback");
    QTest::newRow("EPSV refused") << "refused";
    QTest::newRow("EPSV port refuses the connection") << "port refused";
}

void TestFtpClient::reconnectAfterAnEpsvFallbackTriesEpsvAgain() {
    // PASV for the rest of a session is a decision about that session: the next one, perhaps through another way
    // to the server, begins with EPSV again, and takes it when it works.
    QFETCH(QString, fallback);
    Session s(true);
    if (fallback == QLatin1String("refused"))
        s.server.setReply("EPSV", 502);
    else
        s.server.setExtendedPassivePort(ScriptedFtpServer::DataPort::Refused);
    QCOMPARE(s.client.Connect(), 0);
    QCOMPARE(s.client.PutFile(s.localFile("1", "first"), QStringLiteral("1")), 0);
    QCOMPARE(s.client.PutFile(s.localFile("2", "second"), QStringLiteral("2")), 0);
    QCOMPARE(s.client.Disconnect(), 0);

    // Undoes both ways of failing regardless of the row; the one that was not used is simply set
    // to what it was.
    s.server.clearScript("EPSV");
    s.server.setExtendedPassivePort(ScriptedFtpServer::DataPort::Working);
    // The transcript runs on across connections, so this marks where the entries of the second
    // session begin.
    const qsizetype before = s.server.transcript().size();
    QCOMPARE(s.server.transcript().count("PASV"), 2); // the first session did fall back
    QCOMPARE(s.client.Connect(), 0);
    QCOMPARE(s.client.PutFile(s.localFile("3", "third"), QStringLiteral("3")), 0);
    QCOMPARE(s.server.stored("3"), QByteArray("third"));
    const QStringList again = s.server.transcript().mid(before);
    // Starting at TYPE skips the new login, and the QUIT of the old session if it was noted late.
    // That TYPE appears again shows that the remembered type also ends with the session.
    QCOMPARE(again.mid(again.indexOf(QStringLiteral("TYPE I"))), (QStringList{"TYPE I", "EPSV", "STOR 3"}));
    QVERIFY(s.events.errorCodes().isEmpty());
}

void TestFtpClient::unansweredPasvPortTimesOut_data() {
    QTest::addColumn<bool>("epsvRefused"); // else EPSV is taken and its port does not answer either
    QTest::newRow("EPSV refused") << true;
    QTest::newRow("EPSV port unanswered") << false;
}

void TestFtpClient::unansweredPasvPortTimesOut() {
    // PASV is the last way to a data connection: a port that never takes it is waited for as long as any other
    // answer of the server, and is then a time-out like any other.
    QFETCH(bool, epsvRefused);
    Session s(true);
    s.client.setTimeout(1);
    if (epsvRefused)
        s.server.setReply("EPSV", 502);
    else
        s.server.setExtendedPassivePort(ScriptedFtpServer::DataPort::Unanswered);
    // Set in both rows: whichever way EPSV fails, the fallback ends at a port that does not
    // answer.
    s.server.setPassivePort(ScriptedFtpServer::DataPort::Unanswered);
    QCOMPARE(s.client.Connect(), 0);
    QCOMPARE(s.client.PutFile(s.localFile("a", "abc"), QStringLiteral("a")), int(FtpError::TimedOut));
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::TimedOut)});
    QVERIFY(!s.client.IsConnected());
    QVERIFY(s.server.transcript().contains("PASV"));
    // Without a data connection STOR must not go out, as it could leave an empty file on the
    // server.
    QVERIFY(!s.server.transcript().contains("STOR a"));
}

void TestFtpClient::missingDataConnectionIsAnError() {
    Session s(true);
    // Unlike a port that never answers, this is expected to fail as DataConnectionFailed and to
    // leave the control connection in use.
    s.server.setNoDataConnection(true);
    QCOMPARE(s.client.Connect(), 0);
    QCOMPARE(s.client.PutFile(s.localFile("a", "abc"), QStringLiteral("a")), int(FtpError::DataConnectionFailed));
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::DataConnectionFailed)});
    QVERIFY(!s.server.transcript().contains("STOR a"));
    // Nothing was left owing on the control connection, so the session goes on.
    QCOMPARE(s.client.MakeDirectory(QStringLiteral("d")), 0);
}

void TestFtpClient::missingLocalFileSendsNothing() {
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    const QStringList before = s.server.transcript();
    // Three local obstacles in a row: a file that does not exist, a folder in place of a file, and
    // a target whose parent folder is missing.
    QCOMPARE(s.client.PutFile(s.dir.filePath("none"), QStringLiteral("none")), int(FtpError::LocalFileUnreadable));
    QCOMPARE(s.client.PutFile(s.dir.path(), QStringLiteral("folder")), int(FtpError::LocalFileUnreadable));
    QCOMPARE(s.client.GetFile(QStringLiteral("r"), s.dir.filePath("no-such-folder/r")),
             int(FtpError::LocalFileNotWritable));
    // The plain numbers pin the values of the error codes as well: 22036 for an unreadable local
    // file, 22016 for one that cannot be written.
    QCOMPARE(s.events.errorCodes(), (QList<int>{22036, 22036, 22016}));
    // Not even TYPE or EPSV was sent, so the local file is checked before the transfer is
    // prepared.
    QCOMPARE(s.server.transcript(), before);
    QCOMPARE(s.client.Status(), int(FtpClient::Ready));
}

void TestFtpClient::serverGoingAwayWhileIdleClearsConnected() {
    Session s;
    QVERIFY(s.login());
    s.events.clear();
    s.server.dropClient();
    QVERIFY(s.waitForError());
    QCOMPARE(s.events.events, QStringList{"error 22009"});
    QVERIFY(!s.client.IsConnected());
    // The client does not reconnect by itself; after a loss a command is refused until Connect()
    // is called again.
    QCOMPARE(s.client.DeleteFile(QStringLiteral("x")), int(FtpError::NotConnected));
}

void TestFtpClient::renameSendsRntoOnlyAfterRnfrIsAccepted_data() {
    QTest::addColumn<int>("rnfrReply");
    QTest::addColumn<QStringList>("events");
    // A 0 leaves RNFR to the server's normal answer. The 350 in between is passed on as a reply of
    // its own, so a caller sees two replies for one rename.
    QTest::newRow("accepted") << 0 << QStringList{"reply 350", "reply 250"};
    QTest::newRow("refused") << 550 << QStringList{"reply 550", "error 22013"};
}

void TestFtpClient::renameSendsRntoOnlyAfterRnfrIsAccepted() {
    QFETCH(int, rnfrReply);
    QFETCH(QStringList, events);
    Session s(true);
    if (rnfrReply != 0)
        s.server.setReply("RNFR", rnfrReply);
    s.server.setFile(QStringLiteral("old"), "content");
    QCOMPARE(s.client.Connect(), 0);
    s.events.clear();
    QCOMPARE(s.client.RenameFile(QStringLiteral("old"), QStringLiteral("new")), rnfrReply == 0 ? 0 : 22013);
    QCOMPARE(s.events.events, events);
    // After a refused RNFR the server has no file chosen for renaming, so RNTO must be held back.
    QCOMPARE(s.server.transcript().contains("RNTO new"), rnfrReply == 0);
}

void TestFtpClient::listingIsReadOneLineAtATime() {
    Session s(true);
    // 32 bytes of details, 600 of name and 2 of line end make 634, more than the 512 asked for at
    // a time. The line is expected in two pieces, 512 and 122 bytes long.
    const QByteArray longLine = "-rw-r--r-- 1 u g 1 Jan  1  2020 " + QByteArray(600, 'n') + "\r\n";
    // Mixes line ends on purpose: CR LF, a bare LF, and a last line with none. Each piece keeps
    // the ending it was sent with.
    s.server.setListing("total 2\r\ndrwxr-xr-x 2 u g 4096 Jan 1 10:00 dir\r\n-rw-r--r-- 1 u g 12 Feb 2 2020 f.txt\n" +
                        longLine + "last line without end");
    QCOMPARE(s.client.Connect(), 0);
    QCOMPARE(s.client.FileList(QString(), true), 0);
    QStringList pieces;
    // Six pieces and one empty read are expected; the limit only stops a client that never reports
    // the end.
    for (int guard = 0; guard < 20; ++guard) {
        // The length works both ways: before the call it is the most to deliver, afterwards it is
        // the number of bytes delivered. It must therefore be set again before each read.
        s.client.setRecvLen(512);
        const QString piece = s.client.RecvData();
        // A length of 0 marks the end of the listing. An empty line in a listing would still bring
        // its line end and so count as more than 0.
        if (s.client.RecvLen() == 0)
            break;
        QCOMPARE(s.client.RecvLen(), piece.toUtf8().size());
        pieces.append(piece);
    }
    QCOMPARE(pieces, (QStringList{"total 2\r\n", "drwxr-xr-x 2 u g 4096 Jan 1 10:00 dir\r\n",
                                  "-rw-r--r-- 1 u g 12 Feb 2 2020 f.txt\n", QString::fromLatin1(longLine.left(512)),
                                  QString::fromLatin1(longLine.mid(512)), "last line without end"}));
    QCOMPARE(s.client.CloseFile(), 0);
    QCOMPARE(s.client.Status(), int(FtpClient::Ready));
    QVERIFY(s.server.transcript().contains("TYPE A"));
    QVERIFY(s.server.transcript().contains("LIST"));

    // The second argument chooses between LIST with details and NLST with names only. The server
    // sends the same scripted text for both, so the first line is again the total.
    QCOMPARE(s.client.FileList(QStringLiteral("*.txt"), false), 0);
    s.client.setRecvLen(512);
    QCOMPARE(s.client.RecvData(), QStringLiteral("total 2\r\n"));
    QCOMPARE(s.client.CloseFile(), 0);
    QVERIFY(s.server.transcript().contains("NLST *.txt"));
    QCOMPARE(s.client.MakeDirectory(QStringLiteral("after")), 0);
}

void TestFtpClient::listingClosedEarlyLeavesTheSessionInStep() {
    Session s(true);
    QByteArray listing;
    // About 4.5 MB of listing, so most of it is still on its way when it is closed after a single
    // line.
    for (int i = 0; i < 100000; ++i)
        listing += "-rw-r--r-- 1 u g 12 Feb 2 2020 file" + QByteArray::number(i) + ".txt\r\n";
    s.server.setListing(listing);
    s.server.setReply("MKD", 257, QStringLiteral("\"made\" created"));
    QCOMPARE(s.client.Connect(), 0);
    QCOMPARE(s.client.FileList(QString(), true), 0);
    s.client.setRecvLen(512);
    QVERIFY(s.client.RecvData().startsWith(QLatin1String("-rw-r--r--")));
    QCOMPARE(s.client.CloseFile(), 0);
    // After CloseFile() the rest of the listing is gone: a read that asks for 512 bytes must
    // report 0, not hand out lines left in a buffer.
    s.client.setRecvLen(512);
    s.client.RecvData();
    QCOMPARE(s.client.RecvLen(), 0);
    s.events.clear();
    QCOMPARE(s.client.MakeDirectory(QStringLiteral("made")), 0);
    // The text shows that the reply belongs to MKD and is not a late one from the listing that was
    // cut short.
    QCOMPARE(s.events.texts, QStringList{"\"made\" created"});
}

void TestFtpClient::remoteDirReadsThePwdReply() {
    Session s;
    QVERIFY(s.login());
    // The quotes matter because a PWD reply encloses the path in quotes and doubles those inside
    // it: "/a ""b""" has to be read back as /a "b".
    QCOMPARE(s.client.ChangeDirectory(QStringLiteral("/a \"b\"")), 0);
    QTRY_VERIFY(s.events.has("reply 250"));
    // RemoteDir waits for its answer in either way of calling.
    QCOMPARE(s.client.RemoteDir(), QStringLiteral("/a \"b\""));
    QVERIFY(s.server.transcript().contains("PWD"));
}

void TestFtpClient::passwordIsBlankedInEveryText() {
    Session s;
    // The server repeats the password in its refusal, so it comes in from outside and not just
    // from the client's own command.
    s.server.setReply("PASS", 530, QStringLiteral("Login incorrect for tester/") + UserPassword);
    s.client.Connect();
    QVERIFY(s.waitForError());
    // Makes sure the refusal was passed on at all; otherwise the loop below could succeed without
    // having looked at the text in question.
    QVERIFY(s.events.has("reply 530"));
    for (const QString& text : std::as_const(s.events.texts))
        QVERIFY2(!text.contains(UserPassword), qPrintable(text));
}

void TestFtpClient::emptyHostFailsInsideConnect() {
    Session s;
    s.client.setHostName(QString());
    // Fails without any network work, so the error is both returned and emitted inside the call,
    // even in asynchronous mode. Compare the refused connection in the next test, where Connect()
    // returns 0 and the error follows.
    QCOMPARE(s.client.Connect(), int(FtpError::HostNotFound));
    QCOMPARE(s.events.events, QStringList{"error 22005"});
    QCOMPARE(s.client.Status(), int(FtpClient::NotConnected));
}

void TestFtpClient::connectionRefusedIsReported() {
    Session s;
    s.client.setRemotePort(portNobodyListensOn());
    QCOMPARE(s.client.Connect(), 0);
    QVERIFY(s.waitForError());
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::ConnectionRefused)});
    QCOMPARE(s.client.Status(), int(FtpClient::NotConnected));
}

void TestFtpClient::malformedReplyDropsTheConnection() {
    Session s;
    // The line has no reply code at its start. The client can no longer tell which answer belongs
    // to which command, so it is expected to end the connection and not to skip the line.
    s.server.setRawReply("CWD", "hello, this is no reply\r\n");
    QVERIFY(s.login());
    s.client.ChangeDirectory(QStringLiteral("x"));
    QVERIFY(s.waitForError());
    QCOMPARE(s.events.errorCodes(), QList<int>{int(FtpError::ProtocolViolation)});
    QVERIFY(!s.client.IsConnected());
}

void TestFtpClient::multiLineGreetingIsOneReply() {
    Session s;
    // A dash after the code opens a reply of several lines, and the same code followed by a space
    // closes it. The second line also starts with 220 and a dash, but it is only text inside the
    // reply.
    s.server.setRawReply("GREETING", "220-Welcome\r\n220-to the test\r\n220 Ready\r\n");
    QVERIFY(s.login());
    QCOMPARE(s.events.events.first(), QStringLiteral("reply 220"));
    QCOMPARE(s.events.replyCodes().count(220), 1);
    // The code is removed from the first and the last line only; the line between keeps it, and
    // the lines are joined with LF.
    QCOMPARE(s.events.texts.first(), QStringLiteral("Welcome\n220-to the test\nReady"));
}

void TestFtpClient::serviceClosingEndsTheSession_data() {
    QTest::addColumn<bool>("sayGoodbye");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("421 reply") << true << QStringList{"reply 421", "error 22009"};
    QTest::newRow("connection closed without a word") << false << QStringList{"error 22009"};
}

void TestFtpClient::serviceClosingEndsTheSession() {
    QFETCH(bool, sayGoodbye);
    QFETCH(QStringList, events);
    Session s;
    if (sayGoodbye)
        s.server.setReply("CWD", 421, QStringLiteral("Service closing"));
    else
        s.server.setCloseOn("CWD");
    QVERIFY(s.login());
    s.events.clear();
    s.client.ChangeDirectory(QStringLiteral("x"));
    QVERIFY(s.waitForError());
    // One error in either row. After a 421 the server's closing of the connection must not be
    // reported as a second loss.
    QCOMPARE(s.events.events, events);
    QVERIFY(!s.client.IsConnected());
    QCOMPARE(s.client.Status(), int(FtpClient::NotConnected));
}

void TestFtpClient::downloadNeverWritesThroughALinkPlantedMeanwhile_data() {
    QTest::addColumn<bool>("syncEachNewFile");
    QTest::newRow("each synced") << true;
    QTest::newRow("new files left to SyncNewFiles") << false;
}

void TestFtpClient::downloadNeverWritesThroughALinkPlantedMeanwhile() {
    QFETCH(bool, syncEachNewFile);
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    s.server.setFile(QStringLiteral("r.txt"), "the server's bytes");
    // This is where the planted link leads. If the download followed the link, the server's bytes
    // would end up in this file.
    const QString outside = s.localFile("outside.txt", "not to be touched");
    const QString local = s.dir.filePath("r.txt");
    s.client.setSyncEachNewFile(syncEachNewFile);
    // Nothing has the name when the download looks at it; a link has it from then on.
    const test::LinkPlantedAtFirstLook planting(local, outside);

    QCOMPARE(s.client.GetFile(QStringLiteral("r.txt"), local), 0);

    // Without this check the test would also pass if the link had never been put there.
    QVERIFY(planting.planted());
    QFile target(outside);
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("not to be touched"));
    // The link itself was replaced by a regular file, so the new content is under the name that
    // was asked for and not behind it.
    QVERIFY(!QFileInfo(local).isSymLink());
    QFile name(local);
    QVERIFY(name.open(QIODevice::ReadOnly));
    QCOMPARE(name.readAll(), QByteArray("the server's bytes"));
}

void TestFtpClient::downloadOverAFileKeepsItsMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0640") << 0640;
    QTest::newRow("0600") << 0600;
    QTest::newRow("0755") << 0755;
    QTest::newRow("0444") << 0444; // root may write it
}

void TestFtpClient::downloadOverAFileKeepsItsMode() {
    QFETCH(int, mode);
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    s.server.setFile(QStringLiteral("r.txt"), "new");
    const QString local = s.localFile("r.txt", "old");
    // The mode is set after the content is written, since localFile() opens the file for writing
    // and some of these modes forbid that.
    QVERIFY(::chmod(QFile::encodeName(local).constData(), mode_t(mode)) == 0);

    QCOMPARE(s.client.GetFile(QStringLiteral("r.txt"), local), 0);

    struct stat info {};
    QVERIFY(::lstat(QFile::encodeName(local).constData(), &info) == 0);
    // The mask removes the bits for the kind of file and keeps the permissions with the set-user,
    // set-group and sticky bits, so a bit added by the download shows too.
    QCOMPARE(int(info.st_mode & 07777), mode);
    QFile name(local);
    QVERIFY(name.open(QIODevice::ReadOnly));
    QCOMPARE(name.readAll(), QByteArray("new"));
}

void TestFtpClient::downloadLeavesWhatItMayNotReplace_data() {
    QTest::addColumn<bool>("folder"); // else a file its user may not write
    QTest::newRow("a read-only file") << false;
    QTest::newRow("a folder") << true;
}

void TestFtpClient::downloadLeavesWhatItMayNotReplace() {
    // Root may write a file whatever its mode says, so the refusal of a read-only file can only be
    // seen without root's rights.
    VORLICK_RUN_AS_UNPRIVILEGED_USER();
    QFETCH(bool, folder);
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    s.server.setFile(QStringLiteral("r.txt"), "new");
    const QString local = s.dir.filePath("r.txt");
    if (folder) {
        QVERIFY(QDir(s.dir.path()).mkdir("r.txt"));
        // A file inside gives the test something to read back, to prove that the folder was not
        // emptied or replaced.
        s.localFile("r.txt/inside.txt", "inside");
    } else {
        s.localFile("r.txt", "kept read-only");
        QVERIFY(::chmod(QFile::encodeName(local).constData(), 0444) == 0);
    }
    // Hidden entries are included so that a temporary file left by the download would be found as
    // well.
    const auto entries = [&s] {
        return QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    QCOMPARE(s.client.GetFile(QStringLiteral("r.txt"), local), int(FtpError::LocalFileNotWritable));

    // Refused before the server is asked for anything.
    QVERIFY(s.server.transcript().filter(QStringLiteral("RETR")).isEmpty());
    QCOMPARE(entries(), QStringList{"r.txt"});
    QFile kept(folder ? local + "/inside.txt" : local);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray(folder ? "inside" : "kept read-only"));
}

void TestFtpClient::downloadsOfTheLongestNames_data() {
    QTest::addColumn<int>("length");     // bytes; 255 is the most a name may have here
    QTest::addColumn<QString>("before"); // what has the name: "link" or "nothing"
    for (const int length : {240, 250, 255}) {
        for (const char* before : {"link", "nothing"})
            QTest::addRow("%d bytes, over %s", length, before) << length << QString::fromLatin1(before);
    }
}

void TestFtpClient::downloadsOfTheLongestNames() {
    QFETCH(int, length);
    QFETCH(QString, before);
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    // The four characters of ".txt" count towards the length: for 255 bytes there are 251 letters
    // in front. A working file named by adding something to such a name would exceed the limit,
    // and the download must succeed all the same.
    const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".txt");
    s.server.setFile(name, "long");
    const QString local = s.dir.filePath(name);
    const QString outside = s.localFile("outside.txt", "not to be touched");
    if (before == QLatin1String("link"))
        QVERIFY(QFile::link(outside, local));

    QCOMPARE(s.client.GetFile(name, local), 0);

    QVERIFY(!QFileInfo(local).isSymLink());
    QFile got(local);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), QByteArray("long"));
    QFile target(outside);
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("not to be touched"));
    // The list holds exactly the two expected files, so no working file was left. entryList()
    // sorts by name, which puts the name made of "n" before "outside.txt".
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{name, "outside.txt"}));
}

void TestFtpClient::failedDownloadKeepsTheLocalFile() {
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    const QString local = s.localFile("keep.txt", "keep me");
    // The server has no such file, so RETR is refused. The local file must not have been opened
    // for writing or emptied by then.
    QCOMPARE(s.client.GetFile(QStringLiteral("missing"), local), int(FtpError::CommandRefused));
    QFile kept(local);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    // An open QFile cannot be opened again. Closing it also makes the later open() go by name, so
    // it finds the new file and not the old one.
    kept.close();

    s.server.setFile(QStringLiteral("there"), "new content");
    QCOMPARE(s.client.GetFile(QStringLiteral("there"), local), 0);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("new content"));
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

void TestFtpClient::downloadTakesItsNameOnlyWhole_data() {
    QTest::addColumn<bool>("syncEachNewFile");
    QTest::addColumn<QString>("before"); // what has the name: "file", "link" or "nothing"
    QTest::addColumn<int>("finalReply");
    // Two ways of syncing, three states of the name and two outcomes make twelve rows.
    for (const bool syncEach : {true, false}) {
        const char* how = syncEach ? "each synced" : "new files left to SyncNewFiles";
        for (const char* before : {"file", "link", "nothing"}) {
            QTest::addRow("over %s, %s", before, how) << syncEach << QString::fromLatin1(before) << 226;
            // Every byte has come when the server calls the transfer failed.
            QTest::addRow("failing over %s, %s", before, how) << syncEach << QString::fromLatin1(before) << 426;
        }
    }
}

void TestFtpClient::downloadTakesItsNameOnlyWhole() {
    QFETCH(bool, syncEachNewFile);
    QFETCH(QString, before);
    QFETCH(int, finalReply);
    Session s(true);
    QCOMPARE(s.client.Connect(), 0);
    const QByteArray content = patternBytes(300000);
    s.server.setFile(QStringLiteral("r.bin"), content);
    // The 426 takes the place of the closing reply only, so the content arrives in full and the
    // failure is known just at the end.
    if (finalReply != 226)
        s.server.setFinalReply("RETR", finalReply);
    const QString local = s.dir.filePath("r.bin");
    // A second name for what `local` names before the download, to show that its bytes are never written over.
    const QString other = s.dir.filePath("other");
    if (before == QLatin1String("file")) {
        s.localFile("r.bin", "old bytes");
        // A hard link: both names lead to the same file on disk. Writing into it in place would
        // change "other" too, while putting a new file under the name leaves "other" with the old
        // bytes.
        QVERIFY(::link(QFile::encodeName(local).constData(), QFile::encodeName(other).constData()) == 0);
    } else if (before == QLatin1String("link")) {
        s.localFile("other", "old bytes");
        // The target is relative and is looked up in the link's own folder, so it means the
        // "other" written just above.
        QVERIFY(QFile::link(QStringLiteral("other"), local));
    }
    const auto entries = [&s] {
        return QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList entriesBefore = entries();
    // Has to exist before the download, since it judges the order in which the file was synced and
    // given its name. It is created after the old files, so their making is not part of what it
    // sees.
    test::DiskSyncs syncs({local});
    s.client.setSyncEachNewFile(syncEachNewFile);

    const int result = s.client.GetFile(QStringLiteral("r.bin"), local);

    QFile name(local);
    if (finalReply == 226) {
        QCOMPARE(result, 0);
        QVERIFY(!QFileInfo(local).isSymLink());
        QVERIFY(name.open(QIODevice::ReadOnly));
        QCOMPARE(name.readAll(), content);
        // What had the name is not replaced by a file that a power loss could leave short.
        if (before != QLatin1String("nothing"))
            QVERIFY(syncs.syncedBeforeNamed(local));
        // Called in both modes and expected to succeed in both. When new files are left to it, a
        // download to a free name need not be durable before this call, which is why the check
        // comes after it.
        QCOMPARE(s.client.SyncNewFiles(), 0);
        QVERIFY(syncs.durableUnderItsName(local));
    } else {
        QCOMPARE(result, int(FtpError::CommandRefused));
        // A failed download leaves the name exactly as it was: a link is still a link, a file
        // still has its old bytes, and a free name is still free.
        QCOMPARE(QFileInfo(local).isSymLink(), before == QLatin1String("link"));
        QCOMPARE(name.exists(), before != QLatin1String("nothing"));
        if (name.exists()) {
            QVERIFY(name.open(QIODevice::ReadOnly));
            QCOMPARE(name.readAll(), QByteArray("old bytes"));
        }
    }
    if (before != QLatin1String("nothing")) {
        QFile old(other);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old bytes"));
    }
    // No file of the download is left beside.
    QCOMPARE(entries(), finalReply == 226 && before == QLatin1String("nothing") ? QStringList{"r.bin"} : entriesBefore);
}

void TestFtpClient::disconnectIsHarmlessAndAllowsReconnecting() {
    Session s;
    // Without a connection there is nothing to end, and that counts as success.
    QCOMPARE(s.client.Disconnect(), 0);
    QVERIFY(s.login());
    QCOMPARE(s.client.Disconnect(), 0);
    QVERIFY(!s.client.IsConnected());
    QCOMPARE(s.client.Status(), int(FtpClient::NotConnected));
    // Disconnect() returns without waiting for the server to note the QUIT, so the transcript has
    // to be polled.
    QTRY_VERIFY(s.server.transcript().contains("QUIT"));
    // The old "connected" must go, or login() would stop waiting before the second login is done.
    s.events.clear();
    QVERIFY(s.login());
    // The server's goodbye to QUIT belongs to the session that ended and must not turn up in the
    // new one.
    QVERIFY(!s.events.has("reply 221"));
}

void TestFtpClient::localHostNameAndAddress() {
    Session s;
    QCOMPARE(s.client.LocalHostName(), QHostInfo::localHostName());
    // Before a connection the address depends on the machine, so only its form is checked. Once
    // connected it is the client's own end of the connection, which is the loopback address
    // because the server is there.
    const QHostAddress idle(s.client.LocalAddress());
    QVERIFY(!idle.isNull());
    QVERIFY(s.login());
    QCOMPARE(s.client.LocalAddress(), QStringLiteral("127.0.0.1"));
}

// Supplies a main() with a QCoreApplication but no GUI. The sockets, the timers and the test that
// quits the application all need that object.
QTEST_GUILESS_MAIN(TestFtpClient)
#include "TestFtpClient.moc"
