// Appends lines to the transfer log with AddLogLine, in the client window shown on the offscreen platform, and
// prints the time for a small and a large number of lines and their ratio. A log that costs the same per line
// however long it is gives a ratio near large/small (10 by default).
//
//   bench_log [SMALL LARGE [ROUNDS]]        (10000 100000 5 by default)
//
// Each round times both sizes, each from an empty log; the time runs until the window has had its turn of the
// message loop after the last line and has been asked where the newest line is, so that work the view puts off
// (its layout, the scroll to the newest line) is counted. The medians of the rounds are printed last.
//
// It runs three times: with the lines added back to back; with a turn of the message loop after every line, as
// the waits of the transfers that write them give it (each transfer pumps the loop while it runs); and with a
// turn after every 100 lines, between the two.
#include "bench/BenchSizes.h"
#include "platform/gui/ListView.h"
#include "sites/gui/ProgressLog.h"
#include "sites/gui/frmClient.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// A turn of the message loop after this many lines; 0 for none.
int LinesPerTurn = 0;

// Seconds for `lines` calls of AddLogLine on an empty log; exits when the newest line is not in view afterwards.
double TimeLog(int lines) {
    using namespace vorlick;
    ListView* log = frmClient::Default()->ListView4;
    log->ListItems().Clear();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= lines; ++i) {
        AddLogLine(QStringLiteral("Upload: folder %1/file number %2.txt (%3 bytes)").arg(i / 100).arg(i).arg(i * 7));
        if (LinesPerTurn && i % LinesPerTurn == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const QRect newest = log->visualItemRect(log->topLevelItem(lines - 1));
    const double seconds = clock.nsecsElapsed() / 1e9;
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
    using namespace vorlick::bench;
    const Sizes sizes = sizesFromArguments(app.arguments(), {10000, 100000, 5});
    vorlick::frmClient::Default()->show();
    QCoreApplication::processEvents();
    for (int perTurn : {0, 1, 100}) {
        LinesPerTurn = perTurn;
        if (perTurn == 0)
            std::printf("== lines back to back\n");
        else if (perTurn == 1)
            std::printf("\n== a turn of the message loop after every line\n");
        else
            std::printf("\n== a turn of the message loop every %d lines\n", perTurn);
        const Figures figures = timeRounds(sizes, TimeLog, true);
        std::printf("median: %d lines %.3f s, %d lines %.3f s, ratio %.2f (sizes %.0fx)\n", sizes.small, figures.small,
                    sizes.large, figures.large, figures.ratio, double(sizes.large) / sizes.small);
    }
    return 0;
}
