#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vorlick {

// Intervals from this many milliseconds on are paced by the one-second countdown, shorter ones by the short timer.
inline constexpr qint32 LongIntervalFromMs = 65000;

// The unit words of the interval list, in list order, and their factors to milliseconds.
struct IntervalUnitWord {
    const char* word;
    qint32 factor;
};
inline constexpr IntervalUnitWord IntervalUnits[] = {
    {"milliseconds", 1}, {"seconds", 1000}, {"minutes", 60000}, {"hours", 3600000}, {"days", 86400000}};

// Whether an interval count has to become "5" before it is used: empty, not a number, or 0 in value.
bool IntervalCountNeedsDefault(const QString& count);

// The interval in milliseconds for a count and a unit word, rounded half to even; none for a unit that is not one
// of the five words (compared exactly), a count that is no number, or a result beyond 32 signed bits.
std::optional<qint32> IntervalMilliseconds(const QString& count, const QString& unit);

// Whole seconds to add to "now" for an interval: the milliseconds plus `slackMs`, rounded half to even the way
// the original date arithmetic rounded a fractional number of seconds.
qint64 IntervalSeconds(qint32 intervalMs, int slackMs);

// What the countdown shows with `secondsLeft` to go: "hh:mm:ss" below a day; a day or more as blank-led whole
// hours, minutes and seconds (" 26: 3: 4"), except during the first upload, which keeps `shown`; once overdue, the
// time of day that many seconds before midnight ("23:59:59" one second late).
QString CountdownText(qint64 secondsLeft, int transferState, const QString& shown);

} // namespace vorlick
