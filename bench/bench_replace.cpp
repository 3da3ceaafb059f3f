// Times ReplaceText and ReplaceInPlace on a short and a long text and prints both times and their ratio. A
// replacement whose cost follows the length of the text gives a ratio near long/short (10 by default).
//
//   bench_replace [SHORT LONG [ROUNDS]]        (100000 1000000 5 by default, in characters)
//
// The text repeats "Banana, bAnana. " so that a match comes every few characters, in both cases of the letter.

#include "sites/gui/TextReplace.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
    const QStringList args = app.arguments();
    if (args.size() != 1 && args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: %s [SHORT LONG [ROUNDS]]\n", argv[0]);
        return 2;
    }
    const int shortLength = args.size() > 1 ? args[1].toInt() : 100000;
    const int longLength = args.size() > 2 ? args[2].toInt() : 1000000;
    const int rounds = args.size() > 3 ? args[3].toInt() : 5;
    if (shortLength < 1 || longLength < 1 || rounds < 1) {
        std::fprintf(stderr, "the lengths and the rounds must be positive\n");
        return 2;
    }
    using vorlick::ReplaceInPlace;
    using vorlick::ReplaceText;
    const QString a = QStringLiteral("a"), bb = QStringLiteral("bb");
    const QString banana = QStringLiteral("banana"), cherries = QStringLiteral("cherries");
    const std::vector<Case> cases{
        {"ReplaceText a -> bb",
         [&](const QString& text) { return ReplaceText(text, a, bb).size(); },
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
    const QString shortText = TextOf(shortLength);
    const QString longText = TextOf(longLength);

    std::printf("%-32s %12s %12s %8s   (medians of %d rounds)\n", "case", "short s", "long s", "ratio", rounds);
    for (const Case& c : cases) {
        std::vector<double> shortTimes, longTimes, ratios;
        for (int round = 1; round <= rounds; ++round) {
            const bool shortFirst = round % 2;
            const double first = TimeCase(c, shortFirst ? shortText : longText);
            const double second = TimeCase(c, shortFirst ? longText : shortText);
            const double shortSeconds = shortFirst ? first : second;
            const double longSeconds = shortFirst ? second : first;
            shortTimes.push_back(shortSeconds);
            longTimes.push_back(longSeconds);
            ratios.push_back(longSeconds / shortSeconds);
        }
        std::printf("%-32s %12.4f %12.4f %8.2f\n", c.name, Median(shortTimes), Median(longTimes), Median(ratios));
    }
    std::printf("texts of %d and %d characters (lengths %.0fx)\n", shortLength, longLength,
                double(longLength) / shortLength);
    return 0;
}
