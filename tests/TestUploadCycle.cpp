// The upload cycle end to end: the main window driven as a user would, against real vsftpd and pyftpdlib on
// loopback, judged by what the server holds and the commands it received.
#include "app/core/Clock.h"
#include "app/core/Settings.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/Timer.h"
#include "support/CycleDriver.h"
#include "support/RealFtpServers.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// The commands that change files or directories, in order.
QStringList FileCommands(const QStringList& commands) {
    static const QSet<QString> verbs{"CWD", "STOR", "DELE", "RNFR", "RNTO", "ABOR"};
    QStringList kept;
    for (const QString& line : commands) {
        if (verbs.contains(line.section(QLatin1Char(' '), 0, 0))) {
            kept << line;
        }
    }
    return kept;
}

int Count(const QStringList& lines, const QString& line) {
    return int(lines.count(line));
}

// A version of the local file that differs from every other one in content and in its time of last change.
QByteArray Version(int number, int size = 30000) {
    QByteArray content(size, char('a' + number % 26));
    content += "\nversion " + QByteArray::number(number) + "\n";
    return content;
}

// One row for each kind of real server.
void AddServerRows() {
    QTest::addColumn<Server>("server");
    QTest::newRow("vsftpd") << Server::Vsftpd;
    QTest::newRow("pyftpdlib") << Server::Pyftpdlib;
}

} // namespace

class TestUploadCycle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstUploadThenChecksThroughTemporaryName_data();
    void firstUploadThenChecksThroughTemporaryName();
    void finalNameNeverHoldsPartOfAFile();
    void cutOffFirstUploadIsReplacedByTheNextConnect_data();
    void cutOffFirstUploadIsReplacedByTheNextConnect();
    void uploadOnlyFolderGetsTheFirstCopy_data();
    void uploadOnlyFolderGetsTheFirstCopy();
    void onlyIfNewSendsChangesOnly();
    void missingOrEmptySourceIsWaitedFor();
    void stopDuringWaitSendsNothing();
    void serverStoppedReconnectsUntilBack();
    void stopReturnsToIdle();
    void abortOfAnUploadTheKernelHoldsIsPrompt();
    void stopKeepsAFirstUploadTheKernelHolds_data();
    void stopKeepsAFirstUploadTheKernelHolds();
    void closingDuringUploadAbortsSavesAndEnds_data();
    void closingDuringUploadAbortsSavesAndEnds();

private:
    // Starts the cycle with these settings on the server and waits for the first upload.
    bool startAndUpload(const CycleSettings& settings);

    std::unique_ptr<CycleDriver> driver_;
    std::unique_ptr<RealFtpServer> server_;
    QString local_;
};

void TestUploadCycle::init() {
    driver_ = std::make_unique<CycleDriver>();
    local_ = driver_->writeLocal(QStringLiteral("report.txt"), Version(0));
}

void TestUploadCycle::cleanup() {
    if (QTest::currentTestFailed() && server_) {
        qDebug() << "commands" << server_->commands();
        qDebug() << "statuses" << driver_->statusHistory << "messages" << driver_->messages;
    }
    driver_.reset();
    server_.reset();
}

bool TestUploadCycle::startAndUpload(const CycleSettings& settings) {
    driver_->startOn(*server_, settings, local_);
    return WaitFor([this] { return driver_->sawStatus(QStringLiteral("Successful first upload")); });
}

void TestUploadCycle::firstUploadThenChecksThroughTemporaryName_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<QString>("remote");
    QTest::newRow("vsftpd") << Server::Vsftpd << QString();
    QTest::newRow("vsftpd, remote directory") << Server::Vsftpd << QStringLiteral("pub");
    QTest::newRow("pyftpdlib") << Server::Pyftpdlib << QString();
    QTest::newRow("pyftpdlib, remote directory") << Server::Pyftpdlib << QStringLiteral("/pub");
}

void TestUploadCycle::firstUploadThenChecksThroughTemporaryName() {
    QFETCH(Server, server);
    QFETCH(QString, remote);
    server_ = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    QVERIFY(QDir(server_->rootPath()).mkdir(QStringLiteral("pub")));
    const QString remotePath =
        server_->filePath(remote.isEmpty() ? QStringLiteral("report.txt") : QStringLiteral("pub/report.txt"));

    CycleSettings settings;
    settings.remote = remote;
    settings.interval = QStringLiteral("1");
    QVERIFY(startAndUpload(settings));
    QCOMPARE(FileContents(remotePath), Version(0));
    QStringList expected;
    if (!remote.isEmpty()) {
        expected << QStringLiteral("CWD ") + remote;
    }
    // The first upload goes straight to the final name; every check's upload goes through the temporary one.
    expected << QStringLiteral("STOR report.txt");
    const QStringList throughTemporaryName{QStringLiteral("STOR Vorlick.tmp"), QStringLiteral("DELE report.txt"),
                                           QStringLiteral("RNFR Vorlick.tmp"), QStringLiteral("RNTO report.txt")};
    QCOMPARE(FileCommands(server_->commands()), expected);
    QCOMPARE(Count(server_->commands(), QStringLiteral("USER ") + server_->userName()), 1);

    // Each check replaces the remote file with the local one as it is now.
    for (int version = 1; version <= 2; ++version) {
        driver_->writeLocal(QStringLiteral("report.txt"), Version(version));
        QVERIFY(WaitFor([&] { return FileContents(remotePath) == Version(version); }, 8000));
        QVERIFY(WaitFor([&] { return driver_->status() == QLatin1String("Connected"); }));
        expected << throughTemporaryName;
        QVERIFY(WaitFor([&] { return FileCommands(server_->commands()).mid(0, expected.size()) == expected; }));
    }
    QVERIFY(!QFileInfo::exists(
        server_->filePath(remote.isEmpty() ? QStringLiteral("Vorlick.tmp") : QStringLiteral("pub/Vorlick.tmp"))));
    QCOMPARE(driver_->window()->lblCounter->text(), QStringLiteral("Waiting till next send"));
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycle::finalNameNeverHoldsPartOfAFile() {
    // A slow server, so that every upload takes a while; the final name is looked at every few milliseconds.
    FtpServerOptions options;
    options.bytesPerSecond = 400 * 1024;
    server_ = MakeServer(Server::Pyftpdlib, options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    constexpr int Size = 300 * 1024;
    driver_->writeLocal(QStringLiteral("report.txt"), Version(0, Size));

    QSet<QByteArray> whole{Version(0, Size)};
    QStringList partial;
    bool tempSeenPartial = false;
    QTimer watch;
    watch.setInterval(2);
    connect(&watch, &QTimer::timeout, this, [&] {
        const QString finalPath = server_->filePath(QStringLiteral("report.txt"));
        if (QFileInfo::exists(finalPath)) {
            const QByteArray now = FileContents(finalPath);
            if (now != "<missing>" && !whole.contains(now)) {
                partial << QString::number(now.size());
            }
        }
        const QByteArray temp = FileContents(server_->filePath(QStringLiteral("Vorlick.tmp")));
        tempSeenPartial = tempSeenPartial || (temp != "<missing>" && !whole.contains(temp));
    });

    const CycleSettings settings = Every(QStringLiteral("500"), QStringLiteral("milliseconds"));
    QVERIFY(startAndUpload(settings));
    watch.start();
    for (int version = 1; version <= 3; ++version) {
        const int renames = Count(server_->commands(), QStringLiteral("RNTO report.txt"));
        whole.insert(Version(version, Size));
        driver_->writeLocal(QStringLiteral("report.txt"), Version(version, Size));
        QVERIFY(WaitFor([&] { return Count(server_->commands(), QStringLiteral("RNTO report.txt")) > renames; }));
        QVERIFY(WaitFor([&] { return driver_->status() == QLatin1String("Connected"); }));
    }
    watch.stop();
    QCOMPARE(partial, QStringList());
    // The watch did see uploads in flight, so it was looking at the right moments.
    QVERIFY(tempSeenPartial);
    QCOMPARE(FileContents(server_->filePath(QStringLiteral("report.txt"))), Version(3, Size));
}

void TestUploadCycle::cutOffFirstUploadIsReplacedByTheNextConnect_data() {
    AddServerRows();
}

void TestUploadCycle::cutOffFirstUploadIsReplacedByTheNextConnect() {
    // The first upload writes the final name directly. A server killed in the middle of it leaves a short file
    // there; the first upload of the next connect writes the whole file over it.
    QFETCH(Server, server);
    FtpServerOptions options;
    options.bytesPerSecond = 100 * 1024;
    server_ = MakeServer(server, options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    const QString finalPath = server_->filePath(QStringLiteral("report.txt"));
    // Ten seconds' worth at this server's pace.
    const QByteArray cutOff = Version(1, 1024 * 1024);
    driver_->writeLocal(QStringLiteral("report.txt"), cutOff);
    driver_->startOn(*server_, Every(QStringLiteral("300"), QStringLiteral("milliseconds")), local_);
    QVERIFY(WaitFor([&] { return driver_->window()->TransferState == 8; }));
    QVERIFY(WaitFor([&] { return QFileInfo(finalPath).size() > 0; }));
    server_->stop();
    QVERIFY(WaitFor([&] { return driver_->isIdle(); }));
    QCOMPARE(driver_->messages, QStringList{QStringLiteral("Error during first upload. Have you specified correct "
                                                           "directory? Have you got write access to that "
                                                           "directory?")});
    const qint64 shortSize = QFileInfo(finalPath).size();
    QVERIFY2(shortSize > 0 && shortSize < cutOff.size(), qPrintable(QString::number(shortSize)));
    QCOMPARE(FileCommands(server_->commands()), QStringList{QStringLiteral("STOR report.txt")});

    VORLICK_START_REAL_FTP_SERVER(*server_);
    const QByteArray complete = Version(2, 150 * 1024);
    driver_->writeLocal(QStringLiteral("report.txt"), complete);
    driver_->pressStart();
    QVERIFY(WaitFor([&] { return driver_->sawStatus(QStringLiteral("Successful first upload")); }, 15000));
    QCOMPARE(FileContents(finalPath), complete);
    QCOMPARE(FileCommands(server_->commands()), (QStringList{"STOR report.txt", "STOR report.txt"}));
    QVERIFY(!QFileInfo::exists(server_->filePath(QStringLiteral("Vorlick.tmp"))));
}

void TestUploadCycle::uploadOnlyFolderGetsTheFirstCopy_data() {
    AddServerRows();
}

void TestUploadCycle::uploadOnlyFolderGetsTheFirstCopy() {
    // A drop box: uploads are taken, deletes and renames refused. The first upload still lands under the file's
    // own name; the checks' replacements fail at the rename, say so, and leave that copy in place.
    QFETCH(Server, server);
    FtpServerOptions options;
    options.uploadOnly = true;
    server_ = MakeServer(server, options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    QVERIFY(startAndUpload(Every(QStringLiteral("300"), QStringLiteral("milliseconds"))));
    const QString finalPath = server_->filePath(QStringLiteral("report.txt"));
    QCOMPARE(FileContents(finalPath), Version(0));

    driver_->writeLocal(QStringLiteral("report.txt"), Version(1));
    const QString renameFailed = QStringLiteral(
        "Error during delete and rename process. Will try again next interval. Check your access privileges.");
    QVERIFY(WaitFor([&] { return driver_->statusHistory.contains(renameFailed); }));
    QVERIFY(WaitFor([&] { return Count(server_->commands(), QStringLiteral("RNFR Vorlick.tmp")) >= 2; }));
    QCOMPARE(FileContents(finalPath), Version(0));
    QCOMPARE(FileCommands(server_->commands()).mid(0, 4),
             (QStringList{"STOR report.txt", "STOR Vorlick.tmp", "DELE report.txt", "RNFR Vorlick.tmp"}));
    QVERIFY(driver_->messages.isEmpty());
    QCOMPARE(driver_->startCaption(), QStringLiteral("Stop"));
}

void TestUploadCycle::onlyIfNewSendsChangesOnly() {
    server_ = MakeServer(Server::Pyftpdlib);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    CycleSettings settings = Every(QStringLiteral("300"), QStringLiteral("milliseconds"));
    settings.onlyIfNew = true;
    QVERIFY(startAndUpload(settings));
    // The checks' uploads go through the temporary name, the first upload of each connect to the final one.
    const auto stores = [&] { return Count(server_->commands(), QStringLiteral("STOR Vorlick.tmp")); };
    const auto firstUploads = [&] { return Count(server_->commands(), QStringLiteral("STOR report.txt")); };

    // The first check takes the baseline; the unchanged file goes nowhere.
    QVERIFY(WaitFor([&] { return driver_->status() == QLatin1String("No change of source. File not uploaded"); }));
    QTest::qWait(1000);
    QCOMPARE(stores(), 0);
    // The row of asterisks only flashes; the words stay.
    QCOMPARE(driver_->status(), QStringLiteral("No change of source. File not uploaded"));

    // One change, one upload.
    const auto change = [&](int version, int secondsAhead) {
        driver_->writeLocal(QStringLiteral("report.txt"), Version(version));
        QFile file(local_);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead), QFileDevice::FileModificationTime));
    };
    change(1, 10);
    QVERIFY(WaitFor([&] { return Count(server_->commands(), QStringLiteral("RNTO report.txt")) == 1; }));
    QTest::qWait(1000);
    QCOMPARE(stores(), 1);
    QCOMPARE(FileContents(server_->filePath(QStringLiteral("report.txt"))), Version(1));

    // Stop and Start keep the baseline: the first upload goes out, an unchanged file not again.
    driver_->pressStart();
    QVERIFY(driver_->isIdle());
    driver_->pressStart();
    QVERIFY(WaitFor([&] { return firstUploads() == 2; }));
    QTest::qWait(1000);
    QCOMPARE(stores(), 1);

    // A file changed while stopped goes out with the first upload and again with the first check.
    driver_->pressStart();
    change(2, 20);
    driver_->pressStart();
    QVERIFY(WaitFor([&] { return stores() == 2; }));
    QCOMPARE(firstUploads(), 3);
    QVERIFY(WaitFor([&] { return FileContents(server_->filePath(QStringLiteral("report.txt"))) == Version(2); }));
}

void TestUploadCycle::missingOrEmptySourceIsWaitedFor() {
    server_ = MakeServer(Server::Vsftpd);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    const CycleSettings settings = Every(QStringLiteral("300"), QStringLiteral("milliseconds"));
    QVERIFY(startAndUpload(settings));
    QVERIFY(WaitFor([&] { return driver_->status() == QLatin1String("Connected"); }));
    const auto tempStores = [&] { return Count(server_->commands(), QStringLiteral("STOR Vorlick.tmp")); };
    const int storesBefore = tempStores();

    int storesWhileMissing = -1;
    int storesWhileEmpty = -1;
    QString statusWhileEmpty;
    // The short timer goes on ticking through the wait; a tick must not start a second wait inside the first, so
    // the stack this probe runs on stays as deep as it was.
    QList<quintptr> depths;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        const int marker = 0;
        if (driver_->status() == QLatin1String("Waiting for source.")) {
            depths << quintptr(&marker);
        }
    });
    probe.start(20);
    StepRunner steps;
    steps.when([] { return true; }, [&] { QFile::remove(local_); });
    // A check that starts during the wait returns at once instead of waiting inside it.
    bool secondCheckReturnedAtOnce = false;
    steps.when([&] { return driver_->status() == QLatin1String("Waiting for source."); },
               [&] {
                   QTimer::singleShot(0, this, [&] {
                       driver_->window()->CheckAndSend();
                       secondCheckReturnedAtOnce = !QFileInfo::exists(local_);
                   });
               });
    steps.after(1000, [&] {
        storesWhileMissing = tempStores();
        driver_->writeLocal(QStringLiteral("report.txt"), QByteArray());
    });
    steps.after(1000, [&] {
        storesWhileEmpty = tempStores();
        statusWhileEmpty = driver_->status();
        driver_->writeLocal(QStringLiteral("report.txt"), Version(5));
    });
    QVERIFY(steps.run());
    probe.stop();
    QVERIFY(secondCheckReturnedAtOnce);
    QVERIFY(depths.size() > 20);
    const auto [lowest, highest] = std::minmax_element(depths.begin(), depths.end());
    QVERIFY2(*highest - *lowest < 1024, qPrintable(QStringLiteral("stack spread %1").arg(*highest - *lowest)));
    QCOMPARE(storesWhileMissing, storesBefore);
    QCOMPARE(storesWhileEmpty, storesBefore);
    QCOMPARE(statusWhileEmpty, QStringLiteral("Waiting for source."));
    QVERIFY(WaitFor([&] { return FileContents(server_->filePath(QStringLiteral("report.txt"))) == Version(5); }));
    QVERIFY(WaitFor([&] { return driver_->status() == QLatin1String("Connected"); }));
    // One upload of the file that came back, not one for every tick that waited.
    QCOMPARE(FileCommands(server_->commands()).mid(1 + 4 * storesBefore),
             (QStringList{"STOR Vorlick.tmp", "DELE report.txt", "RNFR Vorlick.tmp", "RNTO report.txt"}));
}

void TestUploadCycle::stopDuringWaitSendsNothing() {
    server_ = MakeServer(Server::Pyftpdlib);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    const CycleSettings settings = Every(QStringLiteral("300"), QStringLiteral("milliseconds"));
    QVERIFY(startAndUpload(settings));
    QVERIFY(WaitFor([&] { return driver_->status() == QLatin1String("Connected"); }));
    QStringList before;
    StepRunner steps;
    steps.when([] { return true; }, [&] { QFile::remove(local_); });
    steps.when([&] { return driver_->status() == QLatin1String("Waiting for source."); },
               [&] {
                   before = server_->commands();
                   driver_->pressStart();
               });
    // The file comes back while the window is idle.
    steps.after(100, [&] { driver_->writeLocal(QStringLiteral("report.txt"), Version(7)); });
    steps.after(1500);
    QVERIFY(steps.run());
    QVERIFY(driver_->isIdle());
    QCOMPARE(FileCommands(server_->commands()), FileCommands(before));
    QCOMPARE(FileContents(server_->filePath(QStringLiteral("report.txt"))), Version(0));
}

void TestUploadCycle::serverStoppedReconnectsUntilBack() {
    server_ = MakeServer(Server::Vsftpd);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    const CycleSettings settings = Every(QStringLiteral("500"), QStringLiteral("milliseconds"));
    QVERIFY(startAndUpload(settings));
    QVERIFY(WaitFor([&] { return driver_->status() == QLatin1String("Connected"); }));

    server_->stop();
    // Retries while it is down: the pause, a connect, a refusal, the pause again.
    const auto attempts = [&] {
        return int(driver_->statusHistory.count(QStringLiteral("Failed to connect. Will try again.")));
    };
    QVERIFY(WaitFor([&] { return attempts() >= 2; }, 15000));
    QCOMPARE(driver_->startCaption(), QStringLiteral("Stop"));
    QVERIFY(driver_->messages.isEmpty());

    driver_->writeLocal(QStringLiteral("report.txt"), Version(3));
    VORLICK_START_REAL_FTP_SERVER(*server_);
    // Back: the first-upload road again, straight to the final name.
    QVERIFY(WaitFor([&] { return Count(server_->commands(), QStringLiteral("STOR report.txt")) == 2; }, 15000));
    QVERIFY(WaitFor([&] {
        return driver_->status() == QLatin1String("Successful first upload") ||
               driver_->status() == QLatin1String("Connected");
    }));
    QVERIFY(WaitFor([&] { return FileContents(server_->filePath(QStringLiteral("report.txt"))) == Version(3); }));
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycle::stopReturnsToIdle() {
    server_ = MakeServer(Server::Vsftpd);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    CycleSettings settings;
    settings.interval = QStringLiteral("5");
    QVERIFY(startAndUpload(settings));
    frmVorlick* window = driver_->window();
    QVERIFY(!window->Frame1->isEnabled());
    QCOMPARE(driver_->startCaption(), QStringLiteral("Stop"));
    QVERIFY(window->tmrCount->Enabled());
    QCOMPARE(window->lblCounter->text(), QStringLiteral("Getting ready to send"));
    QCOMPARE(driver_->countColor(), QColor(0, 128, 0));

    driver_->pressStart();
    QVERIFY(driver_->isIdle());
    QCOMPARE(window->cmdStart->Value(), 0);
    QVERIFY(window->cmdStart->isEnabled());
    QVERIFY(WaitFor([&] { return server_->commands().contains(QStringLiteral("QUIT")); }));
    const QStringList afterStop = server_->commands();
    QTest::qWait(1000);
    QCOMPARE(server_->commands(), afterStop);
    QVERIFY(driver_->isIdle());
}

void TestUploadCycle::abortOfAnUploadTheKernelHoldsIsPrompt() {
    // A slow server, and an upload that the kernel's socket buffers take whole at once: what the server has still
    // to read is no longer in the program. The check that overtakes the upload must end it at once all the same,
    // so that the update goes out now and not once the server has drained the old data.
    ManualClock clock;
    SetClock(&clock);
    FtpServerOptions options;
    options.bytesPerSecond = 40 * 1024;
    server_ = MakeServer(Server::Vsftpd, options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    driver_->writeLocal(QStringLiteral("report.txt"), Version(0, 1000));
    QVERIFY(startAndUpload(Every(QStringLiteral("65"), QStringLiteral("seconds"))));
    const auto tempStores = [&] { return Count(server_->commands(), QStringLiteral("STOR Vorlick.tmp")); };
    QElapsedTimer clockOn;
    clockOn.start();
    qint64 abortedAt = -1;
    qint64 nextStoreAt = -1;
    QTimer probe; // runs inside the waits of the abort too
    connect(&probe, &QTimer::timeout, this, [&] {
        if (abortedAt < 0 && driver_->status() == QLatin1String("Aborting current send and sending update instead.")) {
            abortedAt = clockOn.elapsed();
        }
        if (abortedAt >= 0 && nextStoreAt < 0 && tempStores() == 2) {
            nextStoreAt = clockOn.elapsed();
        }
        if (driver_->window()->Recovering) {
            clock.advanceSeconds(1); // a reconnect's pause would otherwise never end
        }
    });
    probe.start(5);

    const QByteArray big = Version(1, 1024 * 1024);
    driver_->writeLocal(QStringLiteral("report.txt"), big);
    clock.advanceSeconds(66);
    QVERIFY(WaitFor([&] { return tempStores() == 1; }));
    QTest::qWait(1500);
    QVERIFY(QFileInfo(server_->filePath(QStringLiteral("Vorlick.tmp"))).size() < big.size() / 4);
    const QByteArray update = Version(2, 1000);
    driver_->writeLocal(QStringLiteral("report.txt"), update);
    clock.advanceSeconds(66);
    QVERIFY(WaitFor([&] { return nextStoreAt >= 0; }, 20000));
    qInfo("next upload %lld ms after the abort began", nextStoreAt - abortedAt);
    QVERIFY2(nextStoreAt - abortedAt < 10000, qPrintable(QString::number(nextStoreAt - abortedAt)));
    QVERIFY(WaitFor([&] { return FileContents(server_->filePath(QStringLiteral("report.txt"))) == update; }));
    // The aborted upload was never renamed: the one rename is the update's.
    QCOMPARE(FileCommands(server_->commands()),
             (QStringList{"STOR report.txt", "STOR Vorlick.tmp", "ABOR", "STOR Vorlick.tmp", "DELE report.txt",
                          "RNFR Vorlick.tmp", "RNTO report.txt"}));
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycle::stopKeepsAFirstUploadTheKernelHolds_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("whole"); // else the upload is aborted and the server keeps part of it
    QTest::newRow("Stop") << "Stop" << true;
    QTest::newRow("Exit, which quits first") << "Exit" << true;
    QTest::newRow("window closed, which aborts") << "close" << false;
}

void TestUploadCycle::stopKeepsAFirstUploadTheKernelHolds() {
    // A slow server and a first upload that the kernel's socket buffers took whole at once: the program has handed
    // over every byte, and the server reads on for seconds. A quit must leave that to finish, since the final name
    // would otherwise keep a short file; only the window's closing, which aborts the running upload, cuts it.
    QFETCH(QString, how);
    QFETCH(bool, whole);
    FtpServerOptions options;
    options.bytesPerSecond = 400 * 1024;
    server_ = MakeServer(Server::Vsftpd, options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    const QByteArray content = Version(1, 2 * 1024 * 1024);
    driver_->writeLocal(QStringLiteral("report.txt"), content);
    const QString finalPath = server_->filePath(QStringLiteral("report.txt"));
    driver_->startOn(*server_, Every(QStringLiteral("5"), QStringLiteral("seconds")), local_);
    QVERIFY(WaitFor([&] { return driver_->window()->TransferState == 8 && QFileInfo(finalPath).size() > 0; }));
    QTest::qWait(300);
    QVERIFY(QFileInfo(finalPath).size() < content.size() / 2);

    if (how == QLatin1String("Stop")) {
        driver_->pressStart();
        QVERIFY(driver_->isIdle());
    } else if (how == QLatin1String("Exit")) {
        driver_->window()->mnuExit->trigger();
        QCOMPARE(driver_->programEnds, 1);
    } else {
        driver_->window()->close();
        QCOMPARE(driver_->programEnds, 1);
    }
    // The server reads on until the data ends, with the file or with the reset.
    qint64 size = -1;
    QVERIFY(WaitFor(
        [&] {
            const qint64 before = QFileInfo(finalPath).size();
            QTest::qWait(1000);
            size = QFileInfo(finalPath).size();
            return size == before;
        },
        20000));
    if (whole) {
        QCOMPARE(FileContents(finalPath), content);
    } else {
        QVERIFY2(size < content.size(), qPrintable(QString::number(size)));
    }
    QVERIFY(driver_->messages.isEmpty());
}

void TestUploadCycle::closingDuringUploadAbortsSavesAndEnds_data() {
    QTest::addColumn<bool>("throughExit");
    QTest::newRow("window closed") << false;
    QTest::newRow("Exit") << true;
}

void TestUploadCycle::closingDuringUploadAbortsSavesAndEnds() {
    QFETCH(bool, throughExit);
    FtpServerOptions options;
    options.bytesPerSecond = 100 * 1024;
    server_ = MakeServer(Server::Pyftpdlib, options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    driver_->writeLocal(QStringLiteral("report.txt"), Version(0, 50 * 1024));
    const CycleSettings settings = Every(QStringLiteral("300"), QStringLiteral("milliseconds"));
    QVERIFY(startAndUpload(settings));
    // A later upload that takes ten seconds at this server's pace.
    driver_->writeLocal(QStringLiteral("report.txt"), Version(1, 1024 * 1024));
    QVERIFY(WaitFor([&] { return driver_->window()->TransferState == 3; }));
    QVERIFY(WaitFor([&] { return QFileInfo(server_->filePath(QStringLiteral("Vorlick.tmp"))).size() > 0; }));

    // The settings file goes, so that what is there afterwards was written on the way out.
    QVERIFY(QFile::remove(driver_->settingsPath()));
    if (throughExit) {
        driver_->window()->mnuExit->trigger();
    } else {
        driver_->window()->close();
    }
    QCOMPARE(driver_->programEnds, 1);
    QVERIFY(!driver_->window()->FtpClient1->IsConnected());
    if (!throughExit) {
        // The window's closing aborts the running upload, and quits the session the abort left idle.
        QVERIFY(WaitFor([&] { return server_->commands().contains(QStringLiteral("QUIT")); }));
        const QStringList commands = server_->commands();
        QVERIFY(commands.contains(QStringLiteral("ABOR")));
        QVERIFY(commands.lastIndexOf(QStringLiteral("ABOR")) < commands.lastIndexOf(QStringLiteral("QUIT")));
    }
    // Exit quits at once, which drops the upload with the connection.
    QTest::qWait(300);
    const QStringList commands = server_->commands();
    QCOMPARE(Count(commands, QStringLiteral("RNFR Vorlick.tmp")), 0);
    QCOMPARE(FileContents(server_->filePath(QStringLiteral("report.txt"))), Version(0, 50 * 1024));

    const QString saved = QString::fromUtf8(FileContents(driver_->settingsPath()));
    for (const char* key :
         {"Cycle", "File", "Host", "User", "Password", "Remote", "Autostart", "Check_if_new", "Show_splash", "Units"}) {
        QVERIFY2(saved.contains(QLatin1String(key) + QLatin1Char('=')), key);
    }
    QCOMPARE(ReadSetting(QStringLiteral("Options"), QStringLiteral("File")), local_);
    QCOMPARE(ReadSetting(QStringLiteral("Options"), QStringLiteral("Units")), QStringLiteral("milliseconds"));
}

QTEST_MAIN(TestUploadCycle)
#include "TestUploadCycle.moc"
