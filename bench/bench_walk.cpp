// Copies a folder tree between the disk and the server with a folder walk in transfer mode, through the client
// window's FTP control, headless, and prints the files per second, for the bench script to set beside lftp's
// figures.
//
//   bench_walk upload HOST PORT USER PASSWORD_FILE LOCAL_FOLDER
//       the local walk: the copy is made in the server's root
//   bench_walk download HOST PORT USER PASSWORD_FILE REMOTE_FOLDER LOCAL_PARENT
//       the remote walk: the copy is made inside LOCAL_PARENT, which must not hold a folder of that name yet
//
// The time runs from the walk's call until it returns, the connection made before and closed after it.

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/DirListBox.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FolderWalks.h"
#include "sites/gui/frmClient.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

qint64 filesBelow(const QString& folder) {
    qint64 files = 0;
    for (QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); entries.hasNext();
         entries.next())
        ++files;
    return files;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool upload = args.size() == 7 && args[1] == QLatin1String("upload");
    const bool download = args.size() == 8 && args[1] == QLatin1String("download");
    if (!upload && !download) {
        std::fprintf(stderr,
                     "usage: %s upload HOST PORT USER PASSWORD_FILE LOCAL_FOLDER\n"
                     "       %s download HOST PORT USER PASSWORD_FILE REMOTE_FOLDER LOCAL_PARENT\n",
                     argv[0], argv[0]);
        return 2;
    }
    QFile passwordFile(args[5]);
    if (!passwordFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the password file\n");
        return 2;
    }

    using namespace vorlick;
    frmClient& client = *frmClient::Default();
    FtpControl& ftp = *client.FtpClient1;
    QObject::connect(&ftp, &FtpControl::Error, [](int code, const QString& text, const QString& extra) {
        std::fprintf(stderr, "error %d: %s (%s)\n", code, qPrintable(text), qPrintable(extra));
    });
    try {
        ftp.setHostName(args[2]);
        ftp.setRemotePort(args[3].toInt());
        ftp.setUserName(args[4]);
        ftp.setPassword(QString::fromUtf8(passwordFile.readAll()).trimmed());
        ftp.setFileType(FtpClient::Binary);
        ftp.Connect();
        BatchMode = false;
        DeleteMode = false;
        if (download)
            client.Dir1->setPath(args[7]);
        QElapsedTimer clock;
        clock.start();
        if (upload)
            WalkLocalTree(args[6]);
        else
            WalkRemoteTree(args[6]);
        const double seconds = clock.nsecsElapsed() / 1e9;
        ftp.Disconnect();
        const qint64 files = filesBelow(upload ? args[6] : client.Dir1->Path());
        std::printf("walk files=%lld seconds=%.3f files_per_second=%.1f\n", static_cast<long long>(files), seconds,
                    files / seconds);
    } catch (const RoutineFailure& failure) {
        std::fprintf(stderr, "failure %d: %s\n", failure.number(), qPrintable(failure.text()));
        return 1;
    }
    return 0;
}
