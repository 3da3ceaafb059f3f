// Uploads one file through the FTP component, headless, and prints its throughput and the process's peak
// resident memory, for the bench script to set beside curl's figures from the same run.
//
//   bench_upload HOST PORT USER PASSWORD_FILE LOCAL_FILE REMOTE_NAME
//
// The password is read from a file so that it never shows in a process list.

#include "platform/ftp/FtpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// Peak resident set size of this process in KiB (VmHWM), 0 when it cannot be read.
qint64 peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD_FILE LOCAL_FILE REMOTE_NAME\n", argv[0]);
        return 2;
    }
    QFile passwordFile(args[4]);
    if (!passwordFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the password file\n");
        return 2;
    }
    const QString password = QString::fromUtf8(passwordFile.readAll()).trimmed();

    vorlick::FtpClient client;
    client.setBlocking(true);
    client.setHostName(args[1]);
    client.setRemotePort(args[2].toInt());
    client.setUserName(args[3]);
    client.setPassword(password);
    client.setFileType(vorlick::FtpClient::Binary);
    QObject::connect(&client, &vorlick::FtpClient::Error, [](int code, const QString& text, const QString& extra) {
        std::fprintf(stderr, "error %d: %s (%s)\n", code, qPrintable(text), qPrintable(extra));
    });

    if (client.Connect() != 0)
        return 1;
    const qint64 size = QFileInfo(args[5]).size();
    QElapsedTimer clock;
    clock.start();
    const int result = client.PutFile(args[5], args[6]);
    const double seconds = clock.nsecsElapsed() / 1e9;
    client.Disconnect();
    if (result != 0)
        return 1;
    std::printf("component bytes=%lld seconds=%.3f MBps=%.1f peak_rss_kib=%lld\n", static_cast<long long>(size),
                seconds, size / seconds / 1e6, static_cast<long long>(peakResidentKiB()));
    return 0;
}
