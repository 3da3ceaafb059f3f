// The error roads end to end: the main window, the real FTP component and real servers (or none at all), each
// failure ending in the one reaction it should have.
#include "app/core/Clock.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/ThreeDButton.h"
#include "support/CycleDriver.h"
#include "support/RealFtpServers.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHostAddress>
#include <QLineEdit>
#include <QSet>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// A loopback port on which nothing listens.
quint16 DeadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString FocusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class TestFtpErrorRoads : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void invalidHostNameStopsAtOnce();
    void refusedConnectionRetriesWithoutGrowingTheStack_data();
    void refusedConnectionRetriesWithoutGrowingTheStack();
    void wrongPassword_data();
    void wrongPassword();
    void refusedUploads_data();
    void refusedUploads();
    void laterUploadLosesItsConnection();

private:
    std::unique_ptr<CycleDriver> driver_;
    std::unique_ptr<RealFtpServer> server_;
    QString local_;
};

void TestFtpErrorRoads::init() {
    driver_ = std::make_unique<CycleDriver>();
    local_ = driver_->writeLocal(QStringLiteral("report.txt"), QByteArray(20000, 'r'));
}

void TestFtpErrorRoads::cleanup() {
    if (QTest::currentTestFailed()) {
        if (server_) {
            qDebug() << "commands" << server_->commands();
        }
        qDebug() << "statuses" << driver_->statusHistory << "messages" << driver_->messages;
    }
    driver_.reset();
    server_.reset();
}

void TestFtpErrorRoads::invalidHostNameStopsAtOnce() {
    // The component knows at once that there is no host to look up, inside Start's own connect call: the cycle is
    // stopped there, and Start leaves the idle window saying "Start".
    CycleSettings settings;
    settings.file = local_;
    settings.host = QString();
    frmVorlick* window = driver_->open(settings, DeadPort());
    driver_->pressStart();
    QCOMPARE(driver_->messages, QStringList{QStringLiteral("Invalid host name")});
    QVERIFY(driver_->isIdle());
    QCOMPARE(window->cmdStart->Value(), 0);
    QVERIFY(window->cmdStart->isEnabled());
    QCOMPARE(FocusName(), QStringLiteral("txtHostName"));
    QTest::qWait(500);
    QCOMPARE(driver_->messages.size(), 1);

    // The next click starts again rather than stopping an idle window once more.
    window->txtHostName->setText(QStringLiteral(" "));
    driver_->pressStart();
    QCOMPARE(driver_->messages.size(), 2);
    QVERIFY(driver_->isIdle());
}

void TestFtpErrorRoads::refusedConnectionRetriesWithoutGrowingTheStack_data() {
    QTest::addColumn<QString>("host");
    // Nobody listens: the refusal comes back from the network, after the connect call has returned.
    QTest::newRow("refused by the network") << QStringLiteral("127.0.0.1");
    // A name the component turns down before anything is sent: the failure comes inside the connect call.
    QTest::newRow("refused inside the connect call") << QStringLiteral("127.0.0.1\nNOOP");
}

void TestFtpErrorRoads::refusedConnectionRetriesWithoutGrowingTheStack() {
    // The clock jumps a second every few milliseconds, so the three-second pauses go by quickly. The jumps happen
    // inside the pauses, so the depth of the stack at each jump is the depth of the reconnect that waits.
    QFETCH(QString, host);
    ManualClock clock;
    SetClock(&clock);
    CycleSettings settings;
    settings.file = local_;
    frmVorlick* window = driver_->open(settings, DeadPort());
    window->txtHostName->setText(host);
    QList<quintptr> depths;
    bool stopped = false;
    QSet<qint64> pauseEnds; // each pause sets its own end
    QTimer jumper;
    jumper.setInterval(10);
    connect(&jumper, &QTimer::timeout, this, [&] {
        const int marker = 0;
        clock.advanceSeconds(1);
        if (window->Recovering) {
            depths << quintptr(&marker);
        }
        if (window->Recovering) {
            pauseEnds.insert(window->NextSendTime.toSecsSinceEpoch());
        }
        if (depths.size() >= 40 && !stopped) {
            // Enough: Stop ends every pause, however deep the reconnects went.
            stopped = true;
            driver_->pressStart();
        }
    });
    jumper.start();
    driver_->pressStart();
    QVERIFY(WaitFor([&] { return depths.size() >= 40; }, 30000));
    jumper.stop();

    QVERIFY(driver_->statusHistory.contains(QStringLiteral("Failed to connect. Will try again.")));
    QVERIFY2(pauseEnds.size() >= 3, qPrintable(QString::number(pauseEnds.size())));
    QVERIFY(driver_->messages.isEmpty());
    const auto [lowest, highest] = std::minmax_element(depths.begin(), depths.end());
    QVERIFY2(*highest - *lowest < 4096, qPrintable(QStringLiteral("stack spread %1").arg(*highest - *lowest)));

    // Stop ended the retries for good.
    QVERIFY(WaitFor([&] { return driver_->isIdle(); }));
    const qsizetype jumps = depths.size();
    jumper.start();
    QTest::qWait(300);
    QCOMPARE(depths.size(), jumps);
    QVERIFY(driver_->isIdle());
}

void TestFtpErrorRoads::wrongPassword_data() {
    QTest::addColumn<bool>("vsftpd");
    QTest::newRow("vsftpd") << true;
    QTest::newRow("pyftpdlib") << false;
}

void TestFtpErrorRoads::wrongPassword() {
    QFETCH(bool, vsftpd);
    if (vsftpd) {
        server_ = std::make_unique<VsftpdServer>();
    } else {
        server_ = std::make_unique<PyftpdlibServer>();
    }
    VORLICK_START_REAL_FTP_SERVER(*server_);
    CycleSettings settings;
    settings.file = local_;
    settings.user = server_->userName();
    settings.password = server_->password() + QStringLiteral("x");
    driver_->open(settings, server_->port());
    driver_->pressStart();
    QVERIFY(WaitFor([&] { return !driver_->messages.isEmpty(); }));
    QTest::qWait(800);
    QCOMPARE(driver_->messages, QStringList{QStringLiteral("Login failed. Check username and password.")});
    QVERIFY(driver_->isIdle());
    QCOMPARE(FocusName(), QStringLiteral("txtUser"));
    QVERIFY(!server_->commands().contains(QStringLiteral("STOR Vorlick.tmp")));
    QVERIFY(!server_->commands().contains(QStringLiteral("STOR report.txt")));
}

void TestFtpErrorRoads::refusedUploads_data() {
    QTest::addColumn<bool>("laterUpload");
    QTest::addColumn<bool>("quota");
    QTest::addColumn<QString>("message");
    QTest::newRow("no write access, first upload")
        << false << false << "This userid does not have write access to that directory. Cannot upload files.";
    QTest::newRow("no write access, later upload")
        << true << false << "Userid does not have write access to the specified directory. Cannot upload files.";
    QTest::newRow("quota, first upload") << false << true << "Upload exceeded storage allocation on server.";
    QTest::newRow("quota, later upload") << true << true << "Upload exceeded storage allocation on server.";
}

void TestFtpErrorRoads::refusedUploads() {
    QFETCH(bool, laterUpload);
    QFETCH(bool, quota);
    QFETCH(QString, message);
    FtpServerOptions options;
    options.writable = laterUpload || quota;
    // The first upload fits a 30 000-byte quota; the later one, beside it, does not.
    options.quotaBytes = quota ? (laterUpload ? 30000 : 10000) : 0;
    server_ = std::make_unique<PyftpdlibServer>(options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    driver_->startOn(*server_, Every(QStringLiteral("300"), QStringLiteral("milliseconds")), local_);
    if (laterUpload) {
        QVERIFY(WaitFor([&] { return driver_->sawStatus(QStringLiteral("Successful first upload")); }));
        if (!quota) {
            QVERIFY(server_->setWritable(false));
        }
    }
    QVERIFY(WaitFor([&] { return !driver_->messages.isEmpty(); }));
    QTest::qWait(800);
    QCOMPARE(driver_->messages, QStringList{message});
    QVERIFY(driver_->isIdle());
    QVERIFY(!server_->commands().contains(QStringLiteral("RNFR Vorlick.tmp")));
    if (laterUpload) {
        QCOMPARE(FileContents(server_->filePath(QStringLiteral("report.txt"))), QByteArray(20000, 'r'));
    }
}

void TestFtpErrorRoads::laterUploadLosesItsConnection() {
    FtpServerOptions options;
    options.bytesPerSecond = 100 * 1024;
    server_ = std::make_unique<PyftpdlibServer>(options);
    VORLICK_START_REAL_FTP_SERVER(*server_);
    driver_->startOn(*server_, Every(QStringLiteral("300"), QStringLiteral("milliseconds")), local_);
    QVERIFY(WaitFor([&] { return driver_->sawStatus(QStringLiteral("Successful first upload")); }));

    const QByteArray update(600 * 1024, 'u');
    driver_->writeLocal(QStringLiteral("report.txt"), update);
    QVERIFY(WaitFor([&] { return driver_->window()->TransferState == 3; }));
    QVERIFY(WaitFor([&] { return QFile(server_->filePath(QStringLiteral("Vorlick.tmp"))).size() > 0; }));
    server_->stop();
    QVERIFY(WaitFor([&] {
        return driver_->statusHistory.contains(QStringLiteral("Error during upload. Trying again next time."));
    }));
    // The half-sent file stays under the temporary name; the final name keeps the last whole upload.
    QCOMPARE(FileContents(server_->filePath(QStringLiteral("report.txt"))), QByteArray(20000, 'r'));
    QVERIFY(WaitFor(
        [&] { return driver_->statusHistory.contains(QStringLiteral("Failed to connect. Will try again.")); }, 15000));

    VORLICK_START_REAL_FTP_SERVER(*server_);
    QVERIFY(WaitFor([&] { return FileContents(server_->filePath(QStringLiteral("report.txt"))) == update; }, 30000));
    QVERIFY(driver_->messages.isEmpty());
    QCOMPARE(driver_->startCaption(), QStringLiteral("Stop"));
}

QTEST_MAIN(TestFtpErrorRoads)
#include "TestFtpErrorRoads.moc"
