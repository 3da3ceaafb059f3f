// Downloads one file through the FTP component's GetFile, headless, and prints its throughput and the process's
// peak resident memory, for the bench script to set beside curl's figures from the same run.
//
//   bench_download HOST PORT USER PASSWORD_FILE REMOTE_NAME LOCAL_FILE

#include "bench/BenchClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: %s HOST PORT USER PASSWORD_FILE REMOTE_NAME LOCAL_FILE\n", argv[0]);
        return 2;
    }
    vorlick::FtpClient client;
    if (!vorlick::bench::connectFromArguments(client, args, 1))
        return 1;
    QElapsedTimer clock;
    clock.start();
    const int result = client.GetFile(args[5], args[6]);
    const double seconds = clock.nsecsElapsed() / 1e9;
    client.Disconnect();
    if (result != 0)
        return 1;
    const qint64 size = QFileInfo(args[6]).size();
    std::printf("component bytes=%lld seconds=%.3f MBps=%.1f peak_rss_kib=%lld\n", static_cast<long long>(size),
                seconds, size / seconds / 1e6, static_cast<long long>(vorlick::bench::peakResidentKiB()));
    return 0;
}
