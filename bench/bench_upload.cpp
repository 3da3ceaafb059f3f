// Uploads one file through the FTP component, headless, and prints its throughput and the process's peak
// resident memory, for the bench script to set beside curl's figures from the same run.
//
//   bench_upload HOST PORT USER PASSWORD_FILE LOCAL_FILE REMOTE_NAME

#include "bench/BenchClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD_FILE LOCAL_FILE REMOTE_NAME\n", argv[0]);
        return 2;
    }
    vorlick::FtpClient client;
    if (!vorlick::bench::connectFromArguments(client, args, 1))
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
                seconds, size / seconds / 1e6, static_cast<long long>(vorlick::bench::peakResidentKiB()));
    return 0;
}
