#include "sites/core/DateText.h"

#include <QLocale>

namespace vorlick {

QString DateTimeText(const QDateTime& moment) {
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    // The long time format names the time zone as well, which the system's date text never shows.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    return date + QLatin1Char(' ') + locale.toString(time, timeFormat.trimmed());
}

} // namespace vorlick
