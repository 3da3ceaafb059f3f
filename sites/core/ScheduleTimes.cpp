#include "sites/core/ScheduleTimes.h"

#include "app/core/Clock.h"
#include "app/core/LeadingNumber.h"
#include "platform/core/RoutineFailure.h"

#include <QRegularExpression>

#include <limits>

namespace vorlick {

namespace {

const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Two-digit years as the schedules were always read: the hundred years from 1930.
constexpr int FirstYearOfTwoDigits = 1930;

int FullYear(int twoDigits) {
    // With the pivot at 1930 the base is 1900: 97 gives 1997 and 30 gives 1930, while 29 gives
    // 1929, which lies before the pivot and becomes 2029.
    const int year = FirstYearOfTwoDigits - FirstYearOfTwoDigits % 100 + twoDigits;
    return year < FirstYearOfTwoDigits ? year + 100 : year;
}

[[noreturn]] void Unreadable(const QString& text) {
    RaiseFailure(Failure::TypeMismatch, QStringLiteral("Type mismatch: not a date and time: %1").arg(text));
}

// The local clock's offset from UTC, in seconds, at that moment.
int LocalOffsetAt(qint64 secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).offsetFromUtc();
}

// The moment at which the local clock shows `time` on `date`, found from the offsets rather than left to the C
// library, which answers a time shown twice by whatever it answered last. Of a time shown twice the earlier moment
// counts; a time the clock skips is the moment it went on, the first after the skip.
QDateTime LocalMoment(const QDate& date, const QTime& time) {
    const qint64 wall = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    // The offsets in force a day either side; a clock changes at most once in between.
    constexpr qint64 Day = 24 * 60 * 60;
    const int before = LocalOffsetAt(wall - Day);
    const int after = LocalOffsetAt(wall + Day);
    std::optional<qint64> moment;
    for (const int offset : {before, after}) {
        const qint64 candidate = wall - offset;
        if (LocalOffsetAt(candidate) == offset && (!moment || candidate < *moment)) {
            moment = candidate;
        }
    }
    if (!moment) {
        // Skipped: the clock went on somewhere after (wall - after), still on the old offset, and by (wall -
        // before), already on the new one; halving the stretch finds the second it went on.
        qint64 old = wall - after;
        qint64 changed = wall - before;
        while (changed - old > 1) {
            const qint64 middle = old + (changed - old) / 2;
            (LocalOffsetAt(middle) == before ? old : changed) = middle;
        }
        moment = changed;
    }
    return QDateTime::fromSecsSinceEpoch(*moment);
}

} // namespace

std::optional<ScheduleUnit> UnitOfInterval(const QString& interval) {
    const QString last = interval.right(4);
    // Each cut covers the unit word and the blank before it: " seconds" is 8 characters, " days"
    // is 5.
    if (last == u"onds") {
        return ScheduleUnit{8, 1, 0};
    }
    if (last == u"utes") {
        return ScheduleUnit{8, 60, 0};
    }
    if (last == u"ours") {
        return ScheduleUnit{6, 3600, 0};
    }
    if (last == u"days") {
        return ScheduleUnit{5, 0, 1};
    }
    if (last == u"eeks") {
        return ScheduleUnit{6, 0, 7};
    }
    return std::nullopt;
}

int IntervalCount(const QString& interval, const ScheduleUnit& unit) {
    if (interval.size() < unit.cut) {
        RaiseFailure(Failure::InvalidCall,
                     QStringLiteral("Invalid procedure call: interval too short: %1").arg(interval));
    }
    const double count = RoundHalfEven(LeadingNumber(interval.left(interval.size() - unit.cut)));
    // Written as a negated range test so that a NaN fails it too; "40000 seconds" is over 32767
    // and raises Overflow.
    if (!(count >= std::numeric_limits<qint16>::min() && count <= std::numeric_limits<qint16>::max())) {
        RaiseFailure(Failure::Overflow, QStringLiteral("Overflow: interval count of %1").arg(interval));
    }
    return static_cast<int>(count);
}

QDateTime MovedOn(const QDateTime& from, int count, const ScheduleUnit& unit) {
    if (unit.days != 0) {
        // The same time of day, read as a stored next run is read where the clock skips or repeats it.
        const QDateTime local = from.toLocalTime();
        return LocalMoment(local.date().addDays(static_cast<qint64>(count) * unit.days), local.time());
    }
    return from.addSecs(static_cast<qint64>(count) * unit.seconds);
}

QString ScheduleTimeText(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    // A year that two digits would read back a century off keeps all four, so every next run reads back as written.
    const bool twoDigits = date.year() >= FirstYearOfTwoDigits && date.year() < FirstYearOfTwoDigits + 100;
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(MonthNames[date.month() - 1]))
        .arg(twoDigits ? date.year() % 100 : date.year(), twoDigits ? 2 : 4, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

QDateTime ReadScheduleTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{1,2})-([A-Za-z]{3})-(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp][Mm]))?)?\s*$)"));
    const QRegularExpressionMatch parts = form.match(text);
    if (!parts.hasMatch()) {
        Unreadable(text);
    }
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (parts.captured(2).compare(QLatin1String(MonthNames[i]), Qt::CaseInsensitive) == 0) {
            month = i + 1;
        }
    }
    const QString yearText = parts.captured(3);
    const int year = yearText.size() == 2 ? FullYear(yearText.toInt()) : yearText.toInt();
    const QDate date(year, month, parts.captured(1).toInt());

    int hour = parts.captured(4).toInt();
    const QString halfDay = parts.captured(7).toUpper();
    if (!halfDay.isEmpty()) {
        if (hour < 1 || hour > 12) {
            Unreadable(text);
        }
        hour = hour % 12 + (halfDay == u"PM" ? 12 : 0);
    }
    const QTime time(hour, parts.captured(5).toInt(), parts.captured(6).toInt());
    if (month == 0 || !date.isValid() || !time.isValid()) {
        Unreadable(text);
    }
    return LocalMoment(date, time);
}

ScheduleStep StepSchedule(const QString& interval, const QString& nextRun, const QString& start, const QString& end,
                          const QDateTime& now) {
    const QDateTime next = ReadScheduleTime(nextRun);
    const QDateTime from = ReadScheduleTime(start);
    const QDateTime until = ReadScheduleTime(end);
    const QDateTime moment = WholeSeconds(now);
    const std::optional<ScheduleUnit> unit = UnitOfInterval(interval);
    if (!unit) {
        return {ScheduleStep::Kind::Untouched, QString()};
    }
    if (!(from <= next && until > next)) {
        return {ScheduleStep::Kind::OutsidePeriod, QString()};
    }
    // A next run equal to the moment is due. With "2 days" and the moment 17-Jan-97 10:30:00, a
    // run missed on the 15th moves to 19-Jan-97 10:30:00. A result past the end is still returned;
    // a later call given it reports OutsidePeriod.
    if (next > moment) {
        return {ScheduleStep::Kind::Waiting, QString()};
    }
    // However late the call, the next run counts from this moment, not from the missed one.
    return {ScheduleStep::Kind::Due, ScheduleTimeText(MovedOn(moment, IntervalCount(interval, *unit), *unit))};
}

} // namespace vorlick
