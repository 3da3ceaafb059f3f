#include "sites/core/DateText.h"

#include <QLocale>

#include <vector>

namespace vorlick {

namespace {

// What sets a time zone off from the time in the locales' long formats: "H:mm:ss (t)", "h:mm:ss AP, t",
// "APh:mm:ss [t]", "t HH:mm:ss".
bool SetsOffBefore(QChar c) {
    return c.isSpace() || c == u',' || c == u'(' || c == u'[';
}

bool SetsOffAfter(QChar c) {
    return c.isSpace() || c == u',' || c == u')' || c == u']';
}

// The long time format without its time zone ("t", and in newer formats "tt" to "tttt") and without the blanks,
// commas and brackets around it. Text in quotes is the format's own words ("'kl'. HH:mm:ss t") and stays whole,
// a "t" in it included.
QString WithoutZone(const QString& format) {
    // Which characters are pattern characters: outside quotes, and not the quotes themselves.
    std::vector<bool> pattern(static_cast<size_t>(format.size()));
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'\'') {
            quoted = !quoted;
        } else {
            pattern[static_cast<size_t>(i)] = !quoted;
        }
    }
    const auto isPattern = [&](qsizetype i) { return pattern[static_cast<size_t>(i)]; };
    QString kept;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (!isPattern(i) || format[i] != u't') {
            continue;
        }
        qsizetype end = i;
        while (end < format.size() && isPattern(end) && format[end] == u't') {
            ++end;
        }
        qsizetype begin = i;
        while (begin > copied && isPattern(begin - 1) && SetsOffBefore(format[begin - 1])) {
            --begin;
        }
        const bool spaced =
            (begin < i && format[begin].isSpace()) || (end < format.size() && isPattern(end) && format[end].isSpace());
        while (end < format.size() && isPattern(end) && SetsOffAfter(format[end])) {
            ++end;
        }
        kept += format.mid(copied, begin - copied);
        // Between two parts of the time one blank still keeps them apart.
        if (begin > 0 && end < format.size() && spaced) {
            kept += u' ';
        }
        copied = end;
        i = end - 1;
    }
    kept += format.mid(copied);
    return kept.trimmed();
}

} // namespace

QString DateTimeText(const QDateTime& moment) {
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    // The long time format is the one with seconds; it names the time zone as well, which the system's date text
    // never shows.
    return date + QLatin1Char(' ') + locale.toString(time, WithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace vorlick
