// Lists a local folder into the client window's local pane with ShowLocalFolder, headless, at two sizes, and prints
// both times and their ratio. A pane whose cost per entry does not grow with the folder gives a ratio near
// large/small (10 by default).
//
//   bench_local_folder [SMALL LARGE [ROUNDS]]        (10000 100000 3 by default, in entries)
//
// The folders are made in the system's temporary folder, one entry in a hundred a subfolder and the rest empty
// files, and removed at the end; each listing follows one of the other folder, so that the pane always starts full.
// The client window is shown on the offscreen platform, and the time runs until it has had its turn of the message
// loop after the listing, so that the pane's layout is counted.

#include "bench/BenchSizes.h"
#include "platform/gui/ListView.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/frmClient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

bool MakeFolder(const QString& path, int entries) {
    if (!QDir().mkpath(path))
        return false;
    const int folders = entries / 100;
    for (int i = 1; i <= folders; ++i) {
        if (!QDir(path).mkdir(QStringLiteral("folder %1").arg(i, 6, 10, QLatin1Char('0'))))
            return false;
    }
    for (int i = 1; i <= entries - folders; ++i) {
        QFile file(QStringLiteral("%1/file number %2.txt").arg(path).arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace vorlick::bench;
    const Sizes sizes = sizesFromArguments(app.arguments(), {10000, 100000, 3});
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vorlick-bench-local-XXXXXX"));
    std::map<int, QString> folders;
    for (int size : {sizes.small, sizes.large}) {
        folders[size] = work.filePath(QStringLiteral("entries-%1").arg(size));
        if (!work.isValid() || !MakeFolder(folders[size], size)) {
            std::fprintf(stderr, "cannot make a folder of %d entries\n", size);
            return 1;
        }
    }
    vorlick::frmClient::Default()->show();
    QCoreApplication::processEvents();
    vorlick::ListView* pane = vorlick::frmClient::Default()->ListView1;
    auto secondsFor = [&](int size) {
        QElapsedTimer clock;
        clock.start();
        vorlick::ShowLocalFolder(folders[size]);
        QCoreApplication::processEvents();
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (pane->ListItems().Count() != size) {
            std::fprintf(stderr, "the pane shows %d entries of %d\n", pane->ListItems().Count(), size);
            std::exit(1);
        }
        return seconds;
    };
    secondsFor(sizes.small); // once first for nothing, so that the pane starts full and the entries are cached
    const Figures figures = timeRounds(sizes, secondsFor, true);
    std::printf("median: %d entries %.3f s, %d entries %.3f s, ratio %.2f (sizes %.0fx)\n", sizes.small, figures.small,
                sizes.large, figures.large, figures.ratio, double(sizes.large) / sizes.small);
    return 0;
}
