#pragma once

#include <QDateTime>
#include <QString>

namespace vorlick {

// A date and time as the system writes them: the locale's short date, a blank and its time with seconds (the
// locale's long time, without the time zone it names); the time is left out when it is exactly midnight. Seconds are
// the finest part shown, so a time within the first second after midnight counts as midnight.
QString DateTimeText(const QDateTime& moment);

} // namespace vorlick
