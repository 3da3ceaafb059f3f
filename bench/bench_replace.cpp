// Times ReplaceText and ReplaceInPlace on a short and a long text and prints both times and their ratio. A
// replacement whose cost follows the length of the text gives a ratio near long/short (10 by default).
//
//   bench_replace [SHORT LONG [ROUNDS]]        (100000 1000000 5 by default, in characters)
//
// The text repeats "Banana, bAnana. " so that a match comes every few characters, in both cases of the letter.

#include "bench/BenchSizes.h"
#include "sites/gui/TextReplace.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

QString TextOf(int length) {
    const QString piece = QStringLiteral("Banana, bAnana. ");
    QString text = piece.repeated(length / piece.size() + 1);
    text.truncate(length);
    return text;
}

struct Case {
    const char* name;
    // Replaces in the text and returns the result's length, which the bench checks.
    std::function<qsizetype(const QString& text)> run;
    // The result's length for a text of that length.
    std::function<qsizetype(const QString& text)> expected;
};

qsizetype CountOf(const QString& text, const QString& find, Qt::CaseSensitivity sensitivity) {
    return text.count(find, sensitivity);
}

double TimeCase(const Case& c, const QString& text) {
    QElapsedTimer clock;
    clock.start();
    const qsizetype length = c.run(text);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (length != c.expected(text)) {
        std::fprintf(stderr, "%s gave %lld characters, not %lld\n", c.name, static_cast<long long>(length),
                     static_cast<long long>(c.expected(text)));
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the hourglass is the application's pointer
    using namespace vorlick::bench;
    const Sizes sizes = sizesFromArguments(app.arguments(), {100000, 1000000, 5});
    using vorlick::ReplaceInPlace;
    using vorlick::ReplaceText;
    const QString a = QStringLiteral("a"), bb = QStringLiteral("bb");
    const QString banana = QStringLiteral("banana"), cherries = QStringLiteral("cherries");
    const std::vector<Case> cases{
        {"ReplaceText a -> bb", [&](const QString& text) { return ReplaceText(text, a, bb).size(); },
         [&](const QString& text) { return text.size() + CountOf(text, a, Qt::CaseInsensitive); }},
        {"ReplaceInPlace mode 0 a -> bb",
         [&](const QString& text) {
             QString copy = text;
             short mode = 0;
             ReplaceInPlace(copy, a, bb, mode);
             return copy.size();
         },
         [&](const QString& text) { return text.size() + CountOf(text, a, Qt::CaseSensitive); }},
        {"ReplaceText banana -> cherries",
         [&](const QString& text) { return ReplaceText(text, banana, cherries).size(); },
         [&](const QString& text) { return text.size() + 2 * CountOf(text, banana, Qt::CaseInsensitive); }},
    };
    std::printf("%-32s %12s %12s %8s   (medians of %d rounds)\n", "case", "short s", "long s", "ratio", sizes.rounds);
    for (const Case& c : cases) {
        const Figures figures = timeRounds(
            sizes, [&c](int length) { return TimeCase(c, TextOf(length)); }, false);
        std::printf("%-32s %12.4f %12.4f %8.2f\n", c.name, figures.small, figures.large, figures.ratio);
    }
    std::printf("texts of %d and %d characters (lengths %.0fx)\n", sizes.small, sizes.large,
                double(sizes.large) / sizes.small);
    return 0;
}
