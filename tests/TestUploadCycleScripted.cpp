// The upload cycle against a scripted server, where a test needs one exact reply: refusals at each step, a
// transfer that hangs, the order of login and directory change.
#include "app/core/Clock.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/ImageControl.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/Timer.h"
#include "support/CycleDriver.h"
#include "support/Mouse.h"
#include "support/ScriptedFtpServer.h"
#include "windows/frmAbout.h"
#include "windows/frmEasterEgg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// The commands that change files or directories, in the order the server received them.
QStringList FileCommands(const QStringList& transcript) {
    QStringList kept;
    for (const QString& line : transcript) {
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        if (verb == QLatin1String("CWD") || verb == QLatin1String("STOR") || verb == QLatin1String("DELE") ||
            verb == QLatin1String("RNFR") || verb == QLatin1String("RNTO") || verb == QLatin1String("ABOR")) {
            kept << line;
        }
    }
    return kept;
}

int Count(const QStringList& lines, const QString& line) {
    return int(lines.count(line));
}

// The About box and the hidden window while they are loaded, else null.
frmAbout* LoadedAbout() {
    return frmAbout::HasDefaultInstance() ? frmAbout::DefaultInstance() : nullptr;
}

frmEasterEgg* LoadedHidden() {
    return frmEasterEgg::HasDefaultInstance() ? frmEasterEgg::DefaultInstance() : nullptr;
}

bool AboutOpen() {
    return LoadedAbout() != nullptr && LoadedAbout()->isVisible();
}

bool HiddenOpen() {
    return LoadedHidden() != nullptr && LoadedHidden()->isVisible();
}

// Closes the hidden window and the About box, as the user would, where they are open.
void CloseModalWindows() {
    if (HiddenOpen()) {
        LoadedHidden()->imgMove_Click();
    }
    if (AboutOpen()) {
        QTest::mouseClick(LoadedAbout()->cmdOk, Qt::LeftButton);
    }
}

} // namespace

class TestUploadCycleScripted : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void remoteDirectoryComesBeforeTheFirstUpload();
    void deleteOfMissingFileGoesOnToRename();
    void epsvThatLeadsNowhereFallsBackToPasv_data();
    void epsvThatLeadsNowhereFallsBackToPasv();
    void checkDuringUploadAbortsAndSendsUpdate();
    void onlyIfNewSendsAgainAfterAFailedReplace_data();
    void onlyIfNewSendsAgainAfterAFailedReplace();
    void refusalsStopTheCycleWithOneMessage_data();
    void refusalsStopTheCycleWithOneMessage();
    void replyRowsThatStopWithAMessage_data();
    void replyRowsThatStopWithAMessage();
    void retryingAfterAnErrorInsideStartsConnectCall();
    void stopAndStartBeforeAQueuedRetryKeepTheNewRetry();
    void laterUploadRefusedWithLoginCodeReconnects();
    void failedDeleteAndRenameReset_data();
    void failedDeleteAndRenameReset();
    void runtimeFailureNumbers_data();
    void runtimeFailureNumbers();
    void reconnectPausesThreeSeconds();
    void stopWhileSendingPumpsSendsNothing();
    void checkInsideTheSendPumpLeavesTheSendAlone();
    void connectionLostWhileDeletingOrRenamingReconnects_data();
    void connectionLostWhileDeletingOrRenamingReconnects();
    void openStoppingMessageHoldsTheChecks();
    void modalWindowAskedForDuringACycleStepOpensAfterIt_data();
    void modalWindowAskedForDuringACycleStepOpensAfterIt();
    void modalWindowAskedForWhileTheSourceIsMissing_data();
    void modalWindowAskedForWhileTheSourceIsMissing();
    void longPasswordAndPathSurviveClosing();

private:
    // Starts a cycle on the scripted server and waits for its first upload.
    bool startAndUpload(const QString& remote = QString(), const QString& interval = QStringLiteral("5"),
                        const QString& unit = QStringLiteral("seconds"));
    // Opens the window on a host name that the component refuses inside its connect call, before anything is sent.
    frmVorlick* openWithHostRefusedInsideConnect();

    std::unique_ptr<CycleDriver> driver_;
    std::unique_ptr<ScriptedFtpServer> server_;
    QString local_;
    QByteArray content_;
};

void TestUploadCycleScripted::init() {
    driver_ = std::make_unique<CycleDriver>();
    server_ = std::make_unique<ScriptedFtpServer>();
    QVERIFY(server_->start());
    content_ = QByteArray(20000, 'a') + "end";
    local_ = driver_->writeLocal(QStringLiteral("report.txt"), content_);
}

void TestUploadCycleScripted::cleanup() {
    if (QTest::currentTestFailed()) {
        qDebug() << "transcript" << server_->transcript();
        qDebug() << "statuses" << driver_->statusHistory << "messages" << driver_->messages;
    }
    driver_.reset();
    server_.reset();
}

bool TestUploadCycleScripted::startAndUpload(const QString& remote, const QString& interval, const QString& unit) {
    CycleSettings settings;
    settings.file = local_;
    settings.password = QStringLiteral("secret");
    settings.remote = remote;
    settings.interval = interval;
    settings.unit = unit;
    driver_->open(settings, server_->port());
    driver_->pressStart();
    return WaitFor([this] { return driver_->sawStatus(QStringLiteral("Successful first upload")); });
}

frmVorlick* TestUploadCycleScripted::openWithHostRefusedInsideConnect() {
    CycleSettings settings = Every(QStringLiteral("300"), QStringLiteral("milliseconds"));
    settings.file = local_;
    settings.password = QStringLiteral("secret");
    frmVorlick* window = driver_->open(settings, server_->port());
    window->txtHostName->setText(QStringLiteral("127.0.0.1\nNOOP"));
    return window;
}

void TestUploadCycleScripted::remoteDirectoryComesBeforeTheFirstUpload() {
    // The login's 230 and the connected event arrive together; the 230 must not pass for the answer to the CWD,
    // or the upload would be sent while the CWD is still on the wire and the cycle would never get past it.
    QVERIFY(startAndUpload(QStringLiteral("/pub")));
    QCOMPARE(FileCommands(server_->transcript()), (QStringList{"CWD /pub", "STOR report.txt"}));
    QCOMPARE(server_->commandsBeforeFinalReply(), QStringList());
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
    QCOMPARE(driver_->window()->TransferState, qint16(2));
    QVERIFY(driver_->messages.isEmpty());
    // Through the directory change the caption line stays as Start left it; the countdown is green from Start.
    QCOMPARE(driver_->window()->lblCounter->text(), QString());
    QCOMPARE(driver_->countColor(), QColor(0, 128, 0));
    // The first upload runs without the send animation.
    QVERIFY(!driver_->window()->img2->isVisible());
}

void TestUploadCycleScripted::deleteOfMissingFileGoesOnToRename() {
    QVERIFY(startAndUpload(QString(), QStringLiteral("300"), QStringLiteral("milliseconds")));
    server_->setReply("DELE", 550, QStringLiteral("No such file"));
    QVERIFY(WaitFor([this] { return server_->transcript().contains(QStringLiteral("RNTO report.txt")); }));
    QVERIFY(WaitFor([this] { return driver_->status() == QLatin1String("Connected"); }));
    QCOMPARE(FileCommands(server_->transcript()).mid(1, 4),
             (QStringList{"STOR Vorlick.tmp", "DELE report.txt", "RNFR Vorlick.tmp", "RNTO report.txt"}));
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
    QCOMPARE(driver_->window()->lblCounter->text(), QStringLiteral("Waiting till next send"));
    QCOMPARE(driver_->countColor(), QColor(0, 128, 0));
}

void TestUploadCycleScripted::epsvThatLeadsNowhereFallsBackToPasv_data() {
    QTest::addColumn<ScriptedFtpServer::DataPort>("epsvPort");
    QTest::newRow("connect refused") << ScriptedFtpServer::DataPort::Refused;
    QTest::newRow("connect unanswered") << ScriptedFtpServer::DataPort::Unanswered;
}

void TestUploadCycleScripted::epsvThatLeadsNowhereFallsBackToPasv() {
    // The server takes EPSV but its data port cannot be reached; only PASV gets through. The first upload must
    // not end the cycle, and the checks after it go by PASV straight away.
    QFETCH(ScriptedFtpServer::DataPort, epsvPort);
    server_->setExtendedPassivePort(epsvPort);
    QVERIFY(startAndUpload(QString(), QStringLiteral("300"), QStringLiteral("milliseconds")));
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
    QVERIFY(WaitFor([this] { return server_->transcript().contains(QStringLiteral("RNTO report.txt")); }));
    const QStringList transcript = server_->transcript();
    QCOMPARE(transcript.count(QStringLiteral("EPSV")), 1);
    QCOMPARE(transcript.mid(transcript.indexOf(QStringLiteral("EPSV")), 6),
             (QStringList{"EPSV", "PASV", "STOR report.txt", "PASV", "STOR Vorlick.tmp", "DELE report.txt"}));
    QVERIFY(driver_->messages.isEmpty());
    QCOMPARE(Count(transcript, QStringLiteral("USER vorlick")), 1);
}

void TestUploadCycleScripted::checkDuringUploadAbortsAndSendsUpdate() {
    // Only the countdown of a long interval can find an upload still running (the short timer is off while one
    // runs). A 2 MB file whose upload the server stops reading after 64 KB; the clock is moved on to each check.
    ManualClock clock;
    SetClock(&clock);
    content_ = QByteArray(2 * 1024 * 1024, 'x');
    driver_->writeLocal(QStringLiteral("report.txt"), content_);
    QVERIFY(startAndUpload(QString(), QStringLiteral("65")));
    QVERIFY(driver_->window()->LongIntervalMode);
    server_->setHoldDataAfter(64 * 1024);
    QString statusAtAbort;
    connect(server_.get(), &ScriptedFtpServer::commandReceived, this, [&](const QString& line) {
        if (line == QLatin1String("ABOR") && statusAtAbort.isEmpty()) {
            statusAtAbort = driver_->status();
            // The update goes through once the hung transfer is out of the way.
            server_->setHoldDataAfter(-1);
        }
    });
    clock.advanceSeconds(66);
    QVERIFY(WaitFor([this] {
        return server_->transcript().contains(QStringLiteral("STOR Vorlick.tmp")) &&
               server_->dataBytesReceived() >= 64 * 1024;
    }));
    QCOMPARE(driver_->window()->TransferState, qint16(3));
    // The send animation runs: the moving picture shown, the flash blinking over it at every tick.
    frmVorlick* window = driver_->window();
    QVERIFY(window->img2->isVisible());
    QVERIFY(window->img3->isVisible());
    QVERIFY(window->tmrPicture->Enabled());
    window->tmrPicture_Timer();
    QVERIFY(!window->img3->isVisible());
    QVERIFY(window->img2->isVisible());
    window->tmrPicture_Timer();
    QVERIFY(window->img3->isVisible());

    clock.advanceSeconds(66);
    QVERIFY(WaitFor([this] { return server_->transcript().contains(QStringLiteral("RNTO report.txt")); }));
    QCOMPARE(statusAtAbort, QStringLiteral("Aborting current send and sending update instead."));
    const QStringList commands = FileCommands(server_->transcript());
    // The half-sent temporary file was never renamed: after the abort a fresh upload, then delete and rename.
    QCOMPARE(commands, (QStringList{"STOR report.txt", "STOR Vorlick.tmp", "ABOR", "STOR Vorlick.tmp",
                                    "DELE report.txt", "RNFR Vorlick.tmp", "RNTO report.txt"}));
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
}

void TestUploadCycleScripted::onlyIfNewSendsAgainAfterAFailedReplace_data() {
    QTest::addColumn<bool>("abortedByACheck"); // else the server refuses the rename once
    QTest::newRow("rename refused") << false;
    QTest::newRow("upload aborted by the next check") << true;
}

void TestUploadCycleScripted::onlyIfNewSendsAgainAfterAFailedReplace() {
    // With only changed files sent, an update whose replace did not go through must count as not sent: the server
    // still holds the old copy, so the next check sends the changed file again.
    QFETCH(bool, abortedByACheck);
    ManualClock clock;
    SetClock(&clock);
    const QByteArray old = QByteArray(2 * 1024 * 1024, 'o');
    driver_->writeLocal(QStringLiteral("report.txt"), old);
    CycleSettings settings = Every(QStringLiteral("65"), QStringLiteral("seconds"));
    settings.file = local_;
    settings.password = QStringLiteral("secret");
    settings.onlyIfNew = true;
    driver_->open(settings, server_->port());
    driver_->pressStart();
    QVERIFY(WaitFor([this] { return driver_->status() == QLatin1String("Successful first upload"); }));
    const QString unchanged = QStringLiteral("No change of source. File not uploaded");
    clock.advanceSeconds(66);
    QVERIFY(WaitFor([&] { return driver_->status() == unchanged; }));

    const QByteArray update = QByteArray(2 * 1024 * 1024, 'u');
    driver_->writeLocal(QStringLiteral("report.txt"), update);
    {
        QFile file(local_);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    const auto tempStores = [this] { return Count(server_->transcript(), QStringLiteral("STOR Vorlick.tmp")); };
    if (abortedByACheck) {
        server_->setHoldDataAfter(64 * 1024);
        clock.advanceSeconds(66);
        QVERIFY(WaitFor([&] { return tempStores() == 1 && server_->dataBytesReceived() >= 64 * 1024; }));
        connect(server_.get(), &ScriptedFtpServer::commandReceived, this, [&](const QString& line) {
            if (line == QLatin1String("ABOR")) {
                server_->setHoldDataAfter(-1);
            }
        });
        // The check that finds the upload still running aborts it; the countdown's next tick checks again at once.
        clock.advanceSeconds(66);
        QVERIFY(WaitFor([&] {
            return driver_->statusHistory.contains(QStringLiteral("Aborting current send and sending update instead."));
        }));
    } else {
        server_->setReply("RNTO", 553);
        clock.advanceSeconds(66);
        QVERIFY(WaitFor([&] {
            return driver_->statusHistory.contains(QStringLiteral("Error during delete and rename process. Will try "
                                                                  "again next interval. Check your access "
                                                                  "privileges."));
        }));
        server_->setReply("RNTO", 0);
        clock.advanceSeconds(66);
    }
    QVERIFY(WaitFor([&] { return server_->stored(QStringLiteral("report.txt")) == update; }));
    QCOMPARE(tempStores(), 2);
    QVERIFY(WaitFor([this] { return driver_->status() == QLatin1String("Connected"); }));

    // Replaced now, and unchanged since: the next check sends nothing.
    driver_->statusHistory.clear();
    clock.advanceSeconds(66);
    QVERIFY(WaitFor([&] { return driver_->status() == unchanged; }));
    QCOMPARE(tempStores(), 2);
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycleScripted::refusalsStopTheCycleWithOneMessage_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("laterUpload"); // refused only after the first upload went through
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("wrong password") << QByteArray("PASS") << 530 << false << QString()
                                    << "Login failed. Check username and password."
                                    << "txtUser";
    QTest::newRow("user refused") << QByteArray("USER") << 530 << false << QString()
                                  << "Login failed. Check username and password."
                                  << "txtUser";
    QTest::newRow("remote directory refused") << QByteArray("CWD") << 550 << false << "/nowhere"
                                              << "Could not change to specified server directory."
                                              << "";
    QTest::newRow("first upload, no write access")
        << QByteArray("STOR") << 550 << false << QString()
        << "This userid does not have write access to that directory. Cannot upload files."
        << "";
    QTest::newRow("first upload, name not allowed")
        << QByteArray("STOR") << 553 << false << QString()
        << "This userid does not have write access to that directory. Cannot upload files."
        << "";
    QTest::newRow("first upload, quota") << QByteArray("STOR") << 552 << false << QString()
                                         << "Upload exceeded storage allocation on server."
                                         << "";
    QTest::newRow("first upload, other refusal")
        << QByteArray("STOR") << 451 << false << QString()
        << "Error during first upload. Have you specified correct directory? Have you got write access to that "
           "directory?"
        << "";
    QTest::newRow("later upload, no write access")
        << QByteArray("STOR") << 550 << true << QString()
        << "Userid does not have write access to the specified directory. Cannot upload files."
        << "";
    QTest::newRow("later upload, quota") << QByteArray("STOR") << 552 << true << QString()
                                         << "Upload exceeded storage allocation on server."
                                         << "";
}

void TestUploadCycleScripted::refusalsStopTheCycleWithOneMessage() {
    QFETCH(QByteArray, verb);
    QFETCH(int, code);
    QFETCH(bool, laterUpload);
    QFETCH(QString, remote);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    CycleSettings settings;
    settings.file = local_;
    settings.password = QStringLiteral("secret");
    settings.remote = remote;
    settings.interval = QStringLiteral("300");
    settings.unit = QStringLiteral("milliseconds");
    int renamesBefore = 0;
    if (laterUpload) {
        QVERIFY(startAndUpload(remote, settings.interval, settings.unit));
        renamesBefore = Count(server_->transcript(), QStringLiteral("RNTO report.txt"));
        server_->setReply(verb, code);
    } else {
        server_->setReply(verb, code);
        driver_->open(settings, server_->port());
        driver_->pressStart();
    }
    QVERIFY(WaitFor([this] { return !driver_->messages.isEmpty(); }));
    // Long enough for a second reaction (a retry, a further box) to show up if there were one.
    QTest::qWait(800);
    QCOMPARE(driver_->messages, QStringList{message});
    QVERIFY(driver_->isIdle());
    if (!focus.isEmpty()) {
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }
    // Nothing was renamed over the final name after the refusal.
    QCOMPARE(Count(server_->transcript(), QStringLiteral("RNTO report.txt")), renamesBefore);
    if (!laterUpload) {
        QVERIFY(!server_->hasFile(QStringLiteral("report.txt")));
    }
}

void TestUploadCycleScripted::replyRowsThatStopWithAMessage_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("login refused") << QByteArray("PASS") << 530 << QString()
                                   << "Login failed. Check username and password."
                                   << "txtUser";
    QTest::newRow("remote directory refused") << QByteArray("CWD") << 550 << "/Pub"
                                              << "Remote directory unrecognised (upper/lower case is important)."
                                              << "txtRemoteDir";
}

void TestUploadCycleScripted::replyRowsThatStopWithAMessage() {
    // A refusal comes as a reply and as an error event, and the error's reaction usually decides first. With the
    // window's error handler out of the way, the reply's own row speaks: its message, the stop, the focus on the
    // field to correct.
    QFETCH(QByteArray, verb);
    QFETCH(int, code);
    QFETCH(QString, remote);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    server_->setReply(verb, code);
    CycleSettings settings = Every(QStringLiteral("300"), QStringLiteral("milliseconds"));
    settings.file = local_;
    settings.password = QStringLiteral("secret");
    settings.remote = remote;
    frmVorlick* window = driver_->open(settings, server_->port());
    QVERIFY(disconnect(window->FtpClient1, &FtpClient::Error, window, &frmVorlick::FtpClient1_Error));
    driver_->pressStart();
    QVERIFY(WaitFor([this] { return !driver_->messages.isEmpty(); }));
    QTest::qWait(800);
    QCOMPARE(driver_->messages, QStringList{message});
    QVERIFY(driver_->isIdle());
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(!server_->transcript().contains(QStringLiteral("STOR report.txt")));
}

void TestUploadCycleScripted::retryingAfterAnErrorInsideStartsConnectCall() {
    // A host name that the component refuses before sending anything fails inside Start's connect call, and the
    // cycle retries. Start then turns into Stop but leaves the settings open, so that the name can be put right
    // during a pause, and leaves the short timer to the connected event.
    ManualClock clock;
    SetClock(&clock);
    frmVorlick* window = openWithHostRefusedInsideConnect();
    QString statusAfterStart;
    QString captionAfterStart;
    bool openAfterStart = false;
    bool openDuringPause = false;
    // The click comes from the event loop, so that the steps below can also run inside it.
    QTimer::singleShot(0, this, [&] {
        window->cmdStart->setValue(1);
        statusAfterStart = driver_->status();
        captionAfterStart = driver_->startCaption();
        openAfterStart =
            window->Frame1->isEnabled() && !window->tmrShortIntervals->Enabled() && window->tmrCount->Enabled();
    });
    StepRunner steps;
    steps.when([&] { return window->Recovering; },
               [&] {
                   openDuringPause = window->Frame1->isEnabled() && !window->tmrShortIntervals->Enabled();
                   window->txtHostName->setText(QStringLiteral("127.0.0.1"));
                   clock.advanceSeconds(3);
               });
    steps.when([this] { return driver_->status() == QLatin1String("Successful first upload"); });
    QVERIFY(steps.run());
    QCOMPARE(statusAfterStart, QStringLiteral("Failed to connect. Will try again."));
    QCOMPARE(captionAfterStart, QStringLiteral("Stop"));
    QVERIFY(openAfterStart);
    QVERIFY(openDuringPause);
    // Connected: the short timer paces the checks, and the fields stay as Start left them.
    QVERIFY(window->tmrShortIntervals->Enabled());
    QVERIFY(window->Frame1->isEnabled());
    QCOMPARE(driver_->startCaption(), QStringLiteral("Stop"));
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycleScripted::stopAndStartBeforeAQueuedRetryKeepTheNewRetry() {
    // A connect that fails inside Start's call queues its retry for after the call. A Stop and a new Start that
    // both come before that retry runs: the old retry must not run for the new cycle, and the new cycle's own
    // failure must still bring a retry, or it would say "Stop" and never connect.
    ManualClock clock;
    SetClock(&clock);
    frmVorlick* window = openWithHostRefusedInsideConnect();
    QString captionAfterRestart;
    // All three clicks in one event, so that the first retry is still queued when the second Start runs.
    QTimer::singleShot(0, this, [&] {
        window->cmdStart->setValue(1);
        driver_->pressStart();
        driver_->pressStart();
        captionAfterRestart = driver_->startCaption();
    });
    int pauses = 0;
    StepRunner steps;
    steps.when([&] { return window->Recovering; },
               [&] {
                   ++pauses;
                   window->txtHostName->setText(QStringLiteral("127.0.0.1"));
                   clock.advanceSeconds(3);
               });
    steps.when([this] { return driver_->status() == QLatin1String("Successful first upload"); });
    QVERIFY(steps.run(10000));
    QCOMPARE(captionAfterRestart, QStringLiteral("Stop"));
    QCOMPARE(pauses, 1);
    QCOMPARE(Count(server_->transcript(), QStringLiteral("USER vorlick")), 1);
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycleScripted::laterUploadRefusedWithLoginCodeReconnects() {
    // A 530 to a later STOR ("not logged in", as servers say after a session time-out) is a failed upload: it
    // reconnects. Judged again after the reconnect, the stale 530 would pass for a refused login and stop the cycle.
    QVERIFY(startAndUpload(QString(), QStringLiteral("300"), QStringLiteral("milliseconds")));
    server_->setReply("STOR", 530, QStringLiteral("Not logged in"));
    QVERIFY(WaitFor([this] {
        return driver_->statusHistory.contains(QStringLiteral("Error during upload. Trying again next time."));
    }));
    driver_->statusHistory.clear();
    server_->setReply("STOR", 0);
    QVERIFY(WaitFor([this] { return Count(server_->transcript(), QStringLiteral("USER vorlick")) == 2; }, 8000));
    QVERIFY(WaitFor([this] { return driver_->statusHistory.contains(QStringLiteral("Successful first upload")); }));
    QCOMPARE(driver_->messages, QStringList());
    QCOMPARE(driver_->startCaption(), QStringLiteral("Stop"));
}

void TestUploadCycleScripted::failedDeleteAndRenameReset_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");
    QTest::newRow("delete refused") << QByteArray("DELE") << 450
                                    << "Error during delete of old file. Will try again next interval. Check your "
                                       "access privileges.";
    QTest::newRow("rename from refused") << QByteArray("RNFR") << 550
                                         << "Error during delete and rename process. Will try again next interval. "
                                            "Check your access privileges.";
    QTest::newRow("rename to refused") << QByteArray("RNTO") << 553
                                       << "Error during delete and rename process. Will try again next interval. "
                                          "Check your access privileges.";
    QTest::newRow("upload refused at the end")
        << QByteArray("STOR") << 451 << "Error during upload. Trying again next time.";
}

void TestUploadCycleScripted::failedDeleteAndRenameReset() {
    QFETCH(QByteArray, verb);
    QFETCH(int, code);
    QFETCH(QString, status);
    QVERIFY(startAndUpload(QString(), QStringLiteral("300"), QStringLiteral("milliseconds")));
    server_->setReply(verb, code);
    QVERIFY(WaitFor([&] { return driver_->statusHistory.contains(status); }));
    // The cycle goes on: once the server takes the command again, a whole check goes through.
    server_->setReply(verb, 0);
    const int renamesBefore = Count(server_->transcript(), QStringLiteral("RNTO report.txt"));
    QVERIFY(WaitFor([&] { return Count(server_->transcript(), QStringLiteral("RNTO report.txt")) > renamesBefore; },
                    10000));
    QVERIFY(driver_->messages.isEmpty());
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
}

void TestUploadCycleScripted::runtimeFailureNumbers_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("stateAfter"); // 3: the upload goes on, 2: it was reset, 1: the cycle reconnects
    QTest::newRow("53 file not found") << 53 << 3;
    QTest::newRow("13 type mismatch") << 13 << 3;
    QTest::newRow("57 input/output error") << 57 << 2;
    QTest::newRow("70 permission denied") << 70 << 1;
    QTest::newRow("73") << 73 << 1;
}

void TestUploadCycleScripted::runtimeFailureNumbers() {
    // Each number while a later upload runs, so that what it does to that upload shows: nothing, a reset that aborts
    // it and keeps the connection, or a reconnect.
    QFETCH(int, number);
    QFETCH(int, stateAfter);
    ManualClock clock;
    SetClock(&clock);
    QTimer jumper;
    connect(&jumper, &QTimer::timeout, this, [&] { clock.advanceSeconds(1); });
    QVERIFY(startAndUpload());
    frmVorlick* window = driver_->window();
    server_->setHoldDataAfter(1024);
    window->CheckAndSend();
    QCOMPARE(window->TransferState, qint16(3));
    QVERIFY(WaitFor([this] {
        return server_->transcript().contains(QStringLiteral("STOR Vorlick.tmp")) &&
               server_->dataBytesReceived() >= 1024;
    }));
    jumper.start(20);
    window->HandleRuntimeError(qint16(number));
    jumper.stop();
    server_->setHoldDataAfter(-1); // for the uploads of a new connection
    QCOMPARE(window->TransferState, qint16(stateAfter));
    const QStringList transcript = server_->transcript();
    QCOMPARE(transcript.contains(QStringLiteral("ABOR")), stateAfter != 3);
    QCOMPARE(transcript.contains(QStringLiteral("QUIT")), stateAfter == 1);
    // The send animation runs as long as the upload does.
    QCOMPARE(window->img2->isVisible(), stateAfter == 3);
    if (stateAfter == 1) {
        QVERIFY(WaitFor([&] { return window->TransferState == 2; }));
    }
    QCOMPARE(Count(server_->transcript(), QStringLiteral("USER vorlick")), stateAfter == 1 ? 2 : 1);
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycleScripted::reconnectPausesThreeSeconds() {
    // The pause before a reconnect lasts three seconds of the clock: two go by and it still waits, the third ends it.
    ManualClock clock;
    SetClock(&clock);
    QVERIFY(startAndUpload());
    frmVorlick* window = driver_->window();
    const auto logins = [this] { return Count(server_->transcript(), QStringLiteral("USER vorlick")); };
    qint64 pauseSeconds = -1;
    bool waitingAfterTwo = false;
    StepRunner steps;
    steps.when([&] { return window->Recovering; },
               [&] {
                   pauseSeconds = NowWholeSeconds().secsTo(window->NextSendTime);
                   clock.advanceSeconds(2);
               });
    steps.after(500, [&] {
        waitingAfterTwo = window->Recovering && logins() == 1;
        clock.advanceSeconds(1);
    });
    steps.when([&] { return logins() == 2; });
    // Should the pause not end at three seconds, this ends it all the same, so that the test fails instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, [&] { clock.advanceSeconds(60); });
    giveUp.start(5000);
    driver_->statusHistory.clear();
    QTimer::singleShot(0, this, [window] { window->HandleRuntimeError(70); });
    QVERIFY(steps.run(10000));
    QCOMPARE(pauseSeconds, qint64(3));
    QVERIFY(waitingAfterTwo);
    QVERIFY(WaitFor([this] { return driver_->statusHistory.contains(QStringLiteral("Successful first upload")); }));
}

void TestUploadCycleScripted::stopWhileSendingPumpsSendsNothing() {
    // A Stop that the check's own pump lets through, right before the upload would start: the window stays idle
    // and nothing goes to the server, not even an upload into a closed connection that would bring a reconnect.
    QVERIFY(startAndUpload());
    frmVorlick* window = driver_->window();
    QTimer::singleShot(0, this, [this] { driver_->pressStart(); });
    window->CheckAndSend();
    QVERIFY(driver_->isIdle());
    QTest::qWait(1000);
    QVERIFY(driver_->isIdle());
    QVERIFY(!server_->transcript().contains(QStringLiteral("STOR Vorlick.tmp")));
    QCOMPARE(int(server_->transcript().count(QStringLiteral("USER vorlick"))), 1);
}

void TestUploadCycleScripted::checkInsideTheSendPumpLeavesTheSendAlone() {
    // A tick that comes while a check pumps right before its upload runs a second check inside the first. That
    // one must return at once: had it sent, the outer check would find the cycle moved on and, back from its pump,
    // end the send animation of the upload that now runs.
    QVERIFY(startAndUpload());
    server_->setHoldDataAfter(1024); // the upload stays under way
    frmVorlick* window = driver_->window();
    int nested = 0;
    QTimer::singleShot(0, this, [&] {
        ++nested;
        window->CheckAndSend();
    });
    window->CheckAndSend();
    QCOMPARE(nested, 1);
    QCOMPARE(window->TransferState, qint16(3));
    QVERIFY(window->img2->isVisible());
    QVERIFY(window->tmrPicture->Enabled());
    QCOMPARE(window->lblCounter->text(), QStringLiteral("Sending Now"));
    QVERIFY(WaitFor([this] { return server_->transcript().contains(QStringLiteral("STOR Vorlick.tmp")); }));
    QTest::qWait(300);
    QCOMPARE(Count(server_->transcript(), QStringLiteral("STOR Vorlick.tmp")), 1);
}

void TestUploadCycleScripted::connectionLostWhileDeletingOrRenamingReconnects_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::newRow("delete") << QByteArray("DELE");
    QTest::newRow("rename") << QByteArray("RNFR");
}

void TestUploadCycleScripted::connectionLostWhileDeletingOrRenamingReconnects() {
    // The short timer is off from the send until the rename is confirmed, so a connection lost in between must
    // bring its own reconnect, or the cycle would sit there for good with the final name perhaps deleted.
    QFETCH(QByteArray, verb);
    QVERIFY(startAndUpload(QString(), QStringLiteral("300"), QStringLiteral("milliseconds")));
    const auto logins = [this] { return Count(server_->transcript(), QStringLiteral("USER vorlick")); };
    QCOMPARE(logins(), 1);
    driver_->statusHistory.clear();
    server_->setCloseOn(verb);
    // The reconnect waits out its pause inside the error event, so the steps are taken from inside it.
    StepRunner steps;
    steps.when([&] { return logins() == 2; }, [&] { server_->clearScript(verb); });
    // Back on the first-upload road, and a whole check goes through after it.
    steps.when([&] { return server_->transcript().contains(QStringLiteral("RNTO report.txt")); });
    QVERIFY(steps.run(15000));
    QCOMPARE(Count(server_->transcript(), QStringLiteral("STOR report.txt")), 2);
    const qsizetype lost = driver_->statusHistory.indexOf(QStringLiteral("Error:Connection to the server lost"));
    QVERIFY(lost >= 0);
    QVERIFY(driver_->statusHistory.lastIndexOf(QStringLiteral("Successful first upload")) > lost);
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), content_);
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycleScripted::openStoppingMessageHoldsTheChecks() {
    // A user reads "Login failed" at leisure while the short timer ticks on. No tick may log in again meanwhile:
    // each would fail once more (an account lock-out waiting to happen) and open one more box inside this one.
    server_->setPassword(QStringLiteral("right"));
    int open = 0;
    int deepest = 0;
    MsgBoxAnswerForTests = [&](const QString& text) {
        driver_->messages << text;
        ++open;
        deepest = std::max(deepest, open);
        QTest::qWait(1500); // the box is modal, but timers and the component's events go on
        --open;
    };
    CycleSettings settings = Every(QStringLiteral("200"), QStringLiteral("milliseconds"));
    settings.file = local_;
    settings.password = QStringLiteral("wrong");
    driver_->open(settings, server_->port());
    driver_->pressStart();
    QVERIFY(WaitFor([&] { return !driver_->messages.isEmpty() && open == 0; }));
    QTest::qWait(500);
    QCOMPARE(deepest, 1);
    QCOMPARE(driver_->messages, QStringList{QStringLiteral("Login failed. Check username and password.")});
    QCOMPARE(Count(server_->transcript(), QStringLiteral("USER vorlick")), 1);
    QVERIFY(driver_->isIdle());
}

void TestUploadCycleScripted::modalWindowAskedForDuringACycleStepOpensAfterIt_data() {
    QTest::addColumn<bool>("hiddenWindow"); // else the About box
    QTest::addColumn<bool>("duringPause");  // else during a check's wait for its source file
    QTest::newRow("About box, from the menu, during a check") << false << false;
    QTest::newRow("hidden window, from the About box, during a check") << true << false;
    QTest::newRow("About box, from the menu, during the pause before a reconnect") << false << true;
}

void TestUploadCycleScripted::modalWindowAskedForDuringACycleStepOpensAfterIt() {
    // A modal window asked for while the cycle pumps inside one of its steps: a check waiting for its source file,
    // the pause before a reconnect. Opened inside that step, the window would hold it until it closed, and with it
    // every later check; it opens once the step has returned instead, and the cycle goes on beneath it. The hidden
    // window is asked for from the About box, which is open already.
    QFETCH(bool, hiddenWindow);
    QFETCH(bool, duringPause);
    ManualClock clock;
    if (duringPause) {
        SetClock(&clock);
    }
    QVERIFY(startAndUpload(QString(), QStringLiteral("300"), QStringLiteral("milliseconds")));
    frmVorlick* window = driver_->window();
    const auto askedForOpen = [&] { return hiddenWindow ? HiddenOpen() : AboutOpen(); };
    // Should a window hold the cycle after all, this closes it, so that the test fails instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, CloseModalWindows);
    giveUp.start(15000);

    bool openDuringTheStep = true;
    const QByteArray whileOpen = QByteArray(20000, 'o') + "while the window is open";
    const auto askForTheWindow = [&] {
        if (hiddenWindow) {
            QVERIFY(LoadedAbout()->hiddenWindowArmed());
            testing::DoubleClick(LoadedAbout()->Image1);
        } else {
            window->mnAbout->trigger();
        }
        openDuringTheStep = askedForOpen();
    };
    StepRunner steps;
    if (hiddenWindow) {
        // Picked from the event loop, so that the steps below run inside the box's own.
        steps.when([] { return true; }, [&] { QTimer::singleShot(0, window->mnAbout, &QAction::trigger); });
        steps.when(AboutOpen, [&] { testing::DoubleClick(LoadedAbout(), QPoint(320, 120)); });
    }
    if (duringPause) {
        steps.when([] { return true; },
                   [&] { QTimer::singleShot(0, this, [window] { window->HandleRuntimeError(70); }); });
        steps.when([&] { return window->Recovering; },
                   [&] {
                       askForTheWindow();
                       clock.advanceSeconds(3);
                   });
    } else {
        steps.when([] { return true; }, [&] { QFile::remove(local_); });
        steps.when([&] { return driver_->status() == QLatin1String("Waiting for source."); }, askForTheWindow);
        steps.after(300, [&] { driver_->writeLocal(QStringLiteral("report.txt"), content_); });
    }
    steps.when(askedForOpen, [&] { driver_->writeLocal(QStringLiteral("report.txt"), whileOpen); });
    steps.when([&] { return server_->stored(QStringLiteral("report.txt")) == whileOpen && askedForOpen(); },
               CloseModalWindows);
    QVERIFY(steps.run(20000));
    QVERIFY(!openDuringTheStep);
    QVERIFY(!AboutOpen() && !HiddenOpen());
    QCOMPARE(Count(server_->transcript(), QStringLiteral("USER vorlick")), duringPause ? 2 : 1);
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycleScripted::modalWindowAskedForWhileTheSourceIsMissing_data() {
    QTest::addColumn<bool>("longInterval");     // paced by the countdown, else by the short timer
    QTest::addColumn<bool>("hiddenThenClosed"); // else the About box, from the menu
    QTest::newRow("About box, short interval") << false << false;
    QTest::newRow("About box, long interval") << true << false;
    QTest::newRow("hidden window, then Cool, short interval") << false << true;
    QTest::newRow("hidden window, then Cool, long interval") << true << true;
}

void TestUploadCycleScripted::modalWindowAskedForWhileTheSourceIsMissing() {
    // A check waits for a source file that may stay away for hours. The About box asked for meanwhile must not wait
    // with it: it opens while the file is still missing, and the next check waits beneath it and sends the file
    // once it is back. In long-interval mode that next check comes from the countdown, so the check that let go
    // must have left the next-send time alone. The hidden window asked for from the About box, whose "Cool" is
    // pressed before the waiting check returns, never opens: there is no box left to show it over.
    QFETCH(bool, longInterval);
    QFETCH(bool, hiddenThenClosed);
    ManualClock clock;
    if (longInterval) {
        SetClock(&clock);
    }
    QVERIFY(longInterval ? startAndUpload(QString(), QStringLiteral("65"), QStringLiteral("seconds"))
                         : startAndUpload(QString(), QStringLiteral("300"), QStringLiteral("milliseconds")));
    frmVorlick* window = driver_->window();
    QCOMPARE(window->LongIntervalMode, longInterval);
    const auto waiting = [&] { return driver_->status() == QLatin1String("Waiting for source."); };
    bool hiddenEverOpen = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] { hiddenEverOpen = hiddenEverOpen || HiddenOpen(); });
    watch.start(5);
    // Should a window or the wait hold the cycle after all, this lets go of everything, so that the test fails
    // instead of hanging: the file back, the windows closed, the countdown run out.
    bool gaveUp = false;
    QTimer giveUp;
    connect(&giveUp, &QTimer::timeout, this, [&] {
        gaveUp = true;
        giveUp.setInterval(1000);
        if (!QFile::exists(local_)) {
            driver_->writeLocal(QStringLiteral("report.txt"), content_);
        }
        CloseModalWindows();
        clock.advanceSeconds(66);
    });
    giveUp.start(15000);

    const QByteArray update = QByteArray(20000, 'u') + "written after the window was asked for";
    qsizetype commandsBefore = 0;
    bool openInsideTheWait = true;
    bool openedWhileMissing = false;
    bool sentBeneathTheBox = false;
    StepRunner steps;
    if (hiddenThenClosed) {
        // Picked from the event loop, so that the check below waits inside the box's own.
        steps.when([] { return true; }, [&] { QTimer::singleShot(0, window->mnAbout, &QAction::trigger); });
        steps.when(AboutOpen, [&] { testing::DoubleClick(LoadedAbout(), QPoint(320, 120)); });
    }
    steps.when([] { return true; },
               [&] {
                   QFile::remove(local_);
                   if (longInterval) {
                       clock.advanceSeconds(66);
                   }
               });
    if (hiddenThenClosed) {
        steps.when([&] { return gaveUp || (waiting() && AboutOpen()); },
                   [&] {
                       commandsBefore = server_->transcript().size();
                       QVERIFY(LoadedAbout()->hiddenWindowArmed());
                       testing::DoubleClick(LoadedAbout()->Image1);
                       QTest::mouseClick(LoadedAbout()->cmdOk, Qt::LeftButton);
                   });
        steps.after(300, [&] { driver_->writeLocal(QStringLiteral("report.txt"), update); });
        steps.when([&] { return gaveUp || server_->stored(QStringLiteral("report.txt")) == update; });
        steps.after(500); // time for a window still on its way to open
    } else {
        steps.when([&] { return gaveUp || waiting(); },
                   [&] {
                       commandsBefore = server_->transcript().size();
                       window->mnAbout->trigger();
                       openInsideTheWait = AboutOpen();
                   });
        steps.when([&] { return gaveUp || AboutOpen(); },
                   [&] {
                       openedWhileMissing = !QFile::exists(local_);
                       driver_->writeLocal(QStringLiteral("report.txt"), update);
                   });
        steps.when([&] { return gaveUp || server_->stored(QStringLiteral("report.txt")) == update; },
                   [&] {
                       sentBeneathTheBox = AboutOpen();
                       CloseModalWindows();
                   });
    }
    QVERIFY(steps.run(60000));
    giveUp.stop();
    QVERIFY(!hiddenEverOpen);
    if (!hiddenThenClosed) {
        QVERIFY(!openInsideTheWait);
        QVERIFY(openedWhileMissing);
        QVERIFY(sentBeneathTheBox);
    }
    QVERIFY(!gaveUp);
    QVERIFY(!AboutOpen());
    QCOMPARE(server_->stored(QStringLiteral("report.txt")), update);
    // Every upload since the wait began replaced the final name before the next one started, and nothing was
    // aborted. With the countdown's clock standing still, exactly one did.
    const QStringList replace{"STOR Vorlick.tmp", "DELE report.txt", "RNFR Vorlick.tmp", "RNTO report.txt"};
    const QStringList since = FileCommands(server_->transcript().mid(commandsBefore));
    if (longInterval) {
        QCOMPARE(since, replace);
    } else {
        QVERIFY2(since.size() >= replace.size(), qPrintable(since.join(QLatin1String(", "))));
        for (qsizetype i = 0; i < since.size(); ++i) {
            QCOMPARE(since.at(i), replace.at(i % replace.size()));
        }
    }
    QCOMPARE(Count(server_->transcript(), QStringLiteral("USER vorlick")), 1);
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycleScripted::longPasswordAndPathSurviveClosing() {
    // A long password stores as several times its length in scrambled form, and a file deep in folders has a long
    // path. Both are written at Start and at closing; the next start must read them back whole, or it would log in
    // with a wrong password, miss the file, and store the damaged values over the good ones at its next save.
    QString password;
    for (int i = 0; i < 100; ++i) {
        password += QChar(i % 10 == 0 ? u'\u00e9' : QChar(u'a' + i % 26));
    }
    QString folder = driver_->folder();
    while (folder.size() < 290) {
        folder += QStringLiteral("/a-folder-deep-down");
    }
    QVERIFY(QDir().mkpath(folder));
    const QString deepFile = folder + QStringLiteral("/report.txt");
    QVERIFY(QFile::copy(local_, deepFile));
    QVERIFY(deepFile.size() >= 300);
    server_->setPassword(password);

    CycleSettings settings = Every(QStringLiteral("5"), QStringLiteral("seconds"));
    settings.file = deepFile;
    settings.password = password;
    for (int start = 1; start <= 2; ++start) {
        frmVorlick* window = start == 1 ? driver_->open(settings, server_->port()) : driver_->reopen(server_->port());
        QCOMPARE(window->txtPassword->text(), password);
        QCOMPARE(window->txtFileName->text(), deepFile);
        driver_->pressStart();
        QVERIFY(WaitFor([this] { return driver_->status() == QLatin1String("Successful first upload"); }));
        window->close();
        QCOMPARE(driver_->programEnds, start);
    }
    QCOMPARE(Count(server_->transcript(), QStringLiteral("STOR report.txt")), 2);
    QVERIFY(driver_->messages.isEmpty());
}

QTEST_MAIN(TestUploadCycleScripted)
#include "TestUploadCycleScripted.moc"
