// Copies a local folder to the server with the local folder walk in transfer mode, through the client window's FTP
// control, headless, and prints the files per second, for the bench script to set beside lftp's figures.
//
//   bench_walk HOST PORT USER PASSWORD_FILE LOCAL_FOLDER
//
// The copy is made in the server's root.

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FolderWalks.h"
#include "sites/gui/frmClient.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD_FILE LOCAL_FOLDER\n", argv[0]);
        return 2;
    }
    QFile passwordFile(args[4]);
    if (!passwordFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the password file\n");
        return 2;
    }
    qint64 files = 0;
    for (QDirIterator entries(args[5], QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); entries.hasNext();
         entries.next())
        ++files;

    using namespace vorlick;
    FtpControl& ftp = *frmClient::Default()->FtpClient1;
    QObject::connect(&ftp, &FtpControl::Error, [](int code, const QString& text, const QString& extra) {
        std::fprintf(stderr, "error %d: %s (%s)\n", code, qPrintable(text), qPrintable(extra));
    });
    try {
        ftp.setHostName(args[1]);
        ftp.setRemotePort(args[2].toInt());
        ftp.setUserName(args[3]);
        ftp.setPassword(QString::fromUtf8(passwordFile.readAll()).trimmed());
        ftp.setFileType(FtpClient::Binary);
        ftp.Connect();
        BatchMode = false;
        DeleteMode = false;
        QElapsedTimer clock;
        clock.start();
        WalkLocalTree(args[5]);
        const double seconds = clock.nsecsElapsed() / 1e9;
        ftp.Disconnect();
        std::printf("walk files=%lld seconds=%.3f files_per_second=%.1f\n", static_cast<long long>(files), seconds,
                    files / seconds);
    } catch (const RoutineFailure& failure) {
        std::fprintf(stderr, "failure %d: %s\n", failure.number(), qPrintable(failure.text()));
        return 1;
    }
    return 0;
}
