// Appends lines to the transfer log with AddLogLine, in the client window shown on the offscreen platform, and
// prints the time for a small and a large number of lines and their ratio. A log that costs the same per line
// however long it is gives a ratio near large/small (10 by default).
//
//   bench_log [SMALL LARGE [ROUNDS]]        (10000 100000 3 by default)
//
// Each round times both sizes, each from an empty log; the time runs until the window has had its turn of the
// message loop after the last line, so that work the view puts off (its layout, the scroll to the newest line) is
// counted. The medians of the rounds are printed last.

#include "platform/gui/ListView.h"
#include "sites/gui/ProgressLog.h"
#include "sites/gui/frmClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds for `lines` calls of AddLogLine on an empty log; exits when the newest line is not in view afterwards.
double TimeLog(int lines) {
    using namespace vorlick;
    ListView* log = frmClient::Default()->ListView4;
    log->ListItems().Clear();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= lines; ++i)
        AddLogLine(QStringLiteral("Upload: folder %1/file number %2.txt (%3 bytes)").arg(i / 100).arg(i).arg(i * 7));
    QCoreApplication::processEvents();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const QRect newest = log->visualItemRect(log->topLevelItem(lines - 1));
    if (log->ListItems().Count() != lines || !log->viewport()->rect().contains(newest)) {
        std::fprintf(stderr, "the log does not show its newest line of %d\n", lines);
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 1 && args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: %s [SMALL LARGE [ROUNDS]]\n", argv[0]);
        return 2;
    }
    const int small = args.size() > 1 ? args[1].toInt() : 10000;
    const int large = args.size() > 2 ? args[2].toInt() : 100000;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;
    if (small < 1 || large < 1 || rounds < 1) {
        std::fprintf(stderr, "the sizes and the rounds must be positive\n");
        return 2;
    }
    vorlick::frmClient* client = vorlick::frmClient::Default();
    client->show();
    QCoreApplication::processEvents();

    std::printf("%-6s %12s %12s %8s\n", "round", "small s", "large s", "ratio");
    std::vector<double> smallTimes, largeTimes, ratios;
    for (int round = 1; round <= rounds; ++round) {
        // The sizes take turns at going first.
        double smallSeconds, largeSeconds;
        if (round % 2) {
            smallSeconds = TimeLog(small);
            largeSeconds = TimeLog(large);
        } else {
            largeSeconds = TimeLog(large);
            smallSeconds = TimeLog(small);
        }
        smallTimes.push_back(smallSeconds);
        largeTimes.push_back(largeSeconds);
        ratios.push_back(largeSeconds / smallSeconds);
        std::printf("%-6d %12.3f %12.3f %8.2f\n", round, smallSeconds, largeSeconds, largeSeconds / smallSeconds);
    }
    std::printf("median: %d lines %.3f s, %d lines %.3f s, ratio %.2f (sizes %.0fx)\n", small, Median(smallTimes),
                large, Median(largeTimes), Median(ratios), double(large) / small);
    return 0;
}
