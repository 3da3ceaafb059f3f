#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorlick {

// The unit of a schedule's interval, told by the last four characters of the interval text ("5 seconds",
// "2 weeks"): how many characters to cut off the end before the count is read, and what one unit adds. Seconds,
// minutes and hours add elapsed seconds; days and weeks add calendar days, so that a daily schedule keeps its time
// of day across a change of daylight saving time.
struct ScheduleUnit {
    int cut;
    qint64 seconds; // 0 for a unit of days
    int days;       // 0 for a unit of seconds
    bool operator==(const ScheduleUnit&) const = default;
};

// The unit of an interval text; none when its last four characters name no unit (letter case counts: "Days" is
// none, and neither is "months").
std::optional<ScheduleUnit> UnitOfInterval(const QString& interval);

// The count of an interval: the leading number of the text without its last `unit.cut` characters, rounded to the
// nearest whole number with halves to the even one. A text shorter than the cut raises InvalidCall, a count outside
// the 16-bit range Overflow.
int IntervalCount(const QString& interval, const ScheduleUnit& unit);

// `from` moved on by `count` units: seconds, minutes and hours as time that passes, days and weeks to the same time
// of day, which reads as ReadScheduleTime reads it where the clock skips or repeats that time.
QDateTime MovedOn(const QDateTime& from, int count, const ScheduleUnit& unit);

// A schedule's date and time as it is stored: "15-Jan-97 09:00:07", the day and the year with two digits, the month
// in English and the time on the 24-hour clock, the same under every locale. A year outside 1930 to 2029, which two
// digits would not bring back, is written with four ("08-Jan-2030 09:00:00").
QString ScheduleTimeText(const QDateTime& moment);

// A stored date and time read back, in whole seconds of local time. Reads what ScheduleTimeText writes and the
// forms it grew out of: a day of one or two digits, the month's English short name in any letter case, a year of
// two digits (30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029) or four, and an optional time with or without
// seconds, on the 24-hour clock or with AM or PM. Any other text raises TypeMismatch.
// Where the clock changes, a time reads the same whatever was read before it. A time that the clock skips when
// summer time begins reads as the first moment after the skip, the one at which the clock went on, whatever hour the
// change falls on (a day whose midnight is skipped begins then). A time that the clock shows twice when summer time
// ends reads as the earlier of its two moments, so that a schedule is never late; the text cannot tell the two
// apart, so a next run written during the second pass of that hour that falls within it already lies behind, and
// until the hour ends such a schedule is due at every call.
QDateTime ReadScheduleTime(const QString& text);

// What one pass of the schedule run does to one schedule.
struct ScheduleStep {
    enum class Kind {
        Untouched,     // its interval names no unit
        Waiting,       // within its period, not due yet
        Due,           // within its period and due: nextRun is its new next run
        OutsidePeriod, // its next run lies before its start or at or after its end
    };
    Kind kind;
    QString nextRun;
};

// Decides one schedule at the moment `now` (taken in whole seconds): the texts are read first, so an unreadable
// date fails whatever the interval; the count is read only when the schedule is due. Failures pass to the caller.
ScheduleStep StepSchedule(const QString& interval, const QString& nextRun, const QString& start, const QString& end,
                          const QDateTime& now);

} // namespace vorlick
