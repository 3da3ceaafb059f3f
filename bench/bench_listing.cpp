// Connects and lists one remote folder into the client window's remote pane with ShowRemoteFolder, headless, and
// prints how many entries the pane shows, how long the connection and the listing took together and how long the
// listing alone, for the bench script to set beside curl's LIST.
//
//   bench_listing HOST PORT USER PASSWORD_FILE FOLDER

#include "platform/ftp/FtpControl.h"
#include "platform/gui/ListView.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/frmClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD_FILE FOLDER\n", argv[0]);
        return 2;
    }
    QFile passwordFile(args[4]);
    if (!passwordFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the password file\n");
        return 1;
    }
    vorlick::frmClient* client = vorlick::frmClient::Default();
    vorlick::FtpControl& ftp = *client->FtpClient1;
    QObject::connect(&ftp, &vorlick::FtpControl::Error, [](int code, const QString& text, const QString& extra) {
        std::fprintf(stderr, "error %d: %s (%s)\n", code, qPrintable(text), qPrintable(extra));
    });
    try {
        ftp.setHostName(args[1]);
        ftp.setRemotePort(args[2]);
        ftp.setUserName(args[3]);
        ftp.setPassword(QString::fromUtf8(passwordFile.readAll()).trimmed());
        QElapsedTimer session;
        session.start();
        ftp.Connect();
        QElapsedTimer listing;
        listing.start();
        vorlick::ShowRemoteFolder(args[5]);
        const double listingSeconds = listing.nsecsElapsed() / 1e9;
        ftp.Disconnect();
        const double sessionSeconds = session.nsecsElapsed() / 1e9;
        std::printf("entries=%d session=%.6f listing=%.6f\n", client->ListView2->ListItems().Count(), sessionSeconds,
                    listingSeconds);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "failed: %s\n", failure.what());
        return 1;
    }
    return 0;
}
