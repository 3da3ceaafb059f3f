// The upload cycle against a server with a rate cap, with the program's own time-out. The kernel's socket buffers
// take an upload at once that the server reads for over a minute, so the program has handed over every byte long
// before the server says anything. A program of its own, as it runs for more than a minute.
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "support/CycleDriver.h"
#include "support/RealFtpServers.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace vorlick;
using namespace vorlick::test;

class TestUploadCycleSlowServer : public QObject {
    Q_OBJECT
private slots:
    void uploadsTheServerReadsPastTheTimeoutArriveWhole();
};

void TestUploadCycleSlowServer::uploadsTheServerReadsPastTheTimeoutArriveWhole() {
    FtpServerOptions options;
    options.bytesPerSecond = 40 * 1024;
    VsftpdServer server(options);
    VORLICK_START_REAL_FTP_SERVER(server);
    CycleDriver driver;
    // Some seventy seconds at the server's pace, all of it in the kernel's buffers from the start.
    const QByteArray first = QByteArray(2700 * 1024, 'f') + "\nfirst\n";
    const QString local = driver.writeLocal(QStringLiteral("report.txt"), first);
    const QString finalPath = server.filePath(QStringLiteral("report.txt"));

    CycleSettings settings = Every(QStringLiteral("1"), QStringLiteral("seconds"));
    settings.file = local;
    settings.user = server.userName();
    settings.password = server.password();
    // Only a changed file goes out, so that the checks after the first upload wait for the update below.
    settings.onlyIfNew = true;
    frmVorlick* window = driver.open(settings, server.port());
    window->FtpClient1->setTimeout(FtpClient::DefaultTimeoutSeconds); // the driver's shorter one undone
    QElapsedTimer firstUpload;
    firstUpload.start();
    driver.pressStart();
    QVERIFY(WaitFor(
        [&] { return driver.sawStatus(QStringLiteral("Successful first upload")) || !driver.messages.isEmpty(); },
        150000));
    QCOMPARE(driver.messages, QStringList());
    QCOMPARE(FileContents(finalPath), first);
    // The server did read for longer than the time-out, or this test would show nothing.
    QVERIFY2(firstUpload.elapsed() > FtpClient::DefaultTimeoutSeconds * 1000,
             qPrintable(QString::number(firstUpload.elapsed())));

    // A later upload, through the temporary name and renamed once the server has all of it.
    const QByteArray update = QByteArray(200 * 1024, 'u') + "\nupdate\n";
    driver.writeLocal(QStringLiteral("report.txt"), update);
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    QVERIFY(WaitFor([&] { return server.commands().contains(QStringLiteral("RNTO report.txt")); }, 30000));
    QVERIFY(WaitFor([&] { return driver.status() == QLatin1String("Connected"); }));
    QCOMPARE(FileContents(finalPath), update);
    QVERIFY(!QFile::exists(server.filePath(QStringLiteral("Vorlick.tmp"))));
    QStringList fileCommands;
    for (const QString& command : server.commands()) {
        if (command.startsWith(QLatin1String("STOR")) || command.startsWith(QLatin1String("RN")) ||
            command.startsWith(QLatin1String("DELE")) || command == QLatin1String("ABOR")) {
            fileCommands << command;
        }
    }
    QCOMPARE(fileCommands, (QStringList{"STOR report.txt", "STOR Vorlick.tmp", "DELE report.txt", "RNFR Vorlick.tmp",
                                        "RNTO report.txt"}));
    QCOMPARE(driver.messages, QStringList());
    for (const QString& status : std::as_const(driver.statusHistory)) {
        QVERIFY2(!status.startsWith(QLatin1String("Error")), qPrintable(status));
    }
}

QTEST_MAIN(TestUploadCycleSlowServer)
#include "TestUploadCycleSlowServer.moc"
