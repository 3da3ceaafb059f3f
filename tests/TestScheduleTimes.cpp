// The dates, units and next runs of the schedules, without a window. The whole test runs in Berlin time, so that
// the changes of daylight saving time fall where the rows expect them, but for the tests in Santiago time, where
// summer time begins at midnight.
#include "platform/core/RoutineFailure.h"
#include "sites/core/ScheduleTimes.h"
#include "support/RaisedFailure.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtTest>

#include <ctime>

using namespace vorlick;
using vorlick::test::FailureOf;

// Checks how schedule texts are read, written and stepped forward, one table row at a time. Qt
// Test runs each slot once per row of its _data partner, and the slot fetches the columns by name;
// Q_DECLARE_METATYPE lets the step's kind be such a column. FailureOf turns a raised failure into
// its number, 0 for none, so a row can expect either a result or a failure. The small readers come
// first, for the unit, the count and the time, then StepSchedule, whose rows rest on the same
// rules. The main at the end must set the time zone before any row is built, because the rows hold
// local times.
Q_DECLARE_METATYPE(ScheduleStep::Kind)

namespace {

// No zone is passed, so the moment is local time and its meaning depends on the TZ that main sets.
QDateTime At(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

// A moment given in UTC, for the rows where a local time names two moments or none, or another zone is in force.
QDateTime Utc(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

constexpr const char* HomeZone = "Europe/Berlin";

void SetZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
}

// Another time zone in force while it lives.
class InZone {
public:
    explicit InZone(const char* zone) { SetZone(zone); }
    ~InZone() { SetZone(HomeZone); }
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;
};

// Summer time in Santiago begins on 8 September 2024, the clock going from 0:00 to 1:00 (four hours behind UTC to
// three), and ends on 7 April 2024, the clock going back from 0:00 to 23:00 of the 6th.
constexpr const char* Santiago = "America/Santiago";

void StepColumns() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<ScheduleStep::Kind>("kind");
    QTest::addColumn<QString>("newNext");
    QTest::addColumn<int>("failure");
}

} // namespace

class TestScheduleTimes : public QObject {
    Q_OBJECT
private slots:
    void units_data();
    void units();
    void counts_data();
    void counts();
    void readTimes_data();
    void readTimes();
    void readTimesWhereMidnightIsSkipped_data();
    void readTimesWhereMidnightIsSkipped();
    void repeatedHourReadsAsTheEarlier_data();
    void repeatedHourReadsAsTheEarlier();
    void writtenTimesReadBack_data();
    void writtenTimesReadBack();
    void steps_data();
    void steps();
    void stepsWhereMidnightIsSkipped_data();
    void stepsWhereMidnightIsSkipped();
};

// The cut is the number of characters to take off the end so that the number is left. A unit fills
// either seconds or days, not both: days are stepped on the calendar and seconds on the clock,
// which matters when the clocks change.
void TestScheduleTimes::units_data() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("cut");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("days");
    // The cut takes in the blank before the word: one blank and seven letters make 8.
    QTest::newRow("seconds") << "5 seconds" << true << 8 << qint64(1) << 0;
    QTest::newRow("minutes") << "10 minutes" << true << 8 << qint64(60) << 0;
    QTest::newRow("hours") << "3 hours" << true << 6 << qint64(3600) << 0;
    QTest::newRow("days") << "1 days" << true << 5 << qint64(0) << 1;
    QTest::newRow("weeks") << "2 weeks" << true << 6 << qint64(0) << 7;
    // Five characters are recognised as a unit although its cut is 8. A known unit is therefore no
    // promise that the text is long enough to cut.
    QTest::newRow("the end alone counts") << "xonds" << true << 8 << qint64(1) << 0;
    // The ending is compared with its case, so this is an interval without a unit, not a failure.
    QTest::newRow("capital D") << "1 Days" << false << 0 << qint64(0) << 0;
    QTest::newRow("capitals") << "5 SECONDS" << false << 0 << qint64(0) << 0;
    QTest::newRow("months") << "2 months" << false << 0 << qint64(0) << 0;
    QTest::newRow("one day") << "1 day" << false << 0 << qint64(0) << 0;
    QTest::newRow("empty") << "" << false << 0 << qint64(0) << 0;
}

void TestScheduleTimes::units() {
    QFETCH(QString, interval);
    QFETCH(bool, known);
    QFETCH(int, cut);
    QFETCH(qint64, seconds);
    QFETCH(int, days);
    const std::optional<ScheduleUnit> unit = UnitOfInterval(interval);
    QCOMPARE(unit.has_value(), known);
    // An unknown unit leaves the optional empty. Its row's zeros are fillers and must not be
    // compared.
    if (known) {
        // The outer parentheses keep the commas inside the braces from being taken as further
        // arguments of the macro.
        QCOMPARE(*unit, (ScheduleUnit{cut, seconds, days}));
    }
}

// Rows that expect a failure give 0 as the count, the value the test variable holds before the
// call.
void TestScheduleTimes::counts_data() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("failure");
    QTest::newRow("plain") << "5 seconds" << 5 << 0;
    QTest::newRow("leading blanks") << "   12 minutes" << 12 << 0;
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Rounding halves
    // upwards would change the first and the last.
    QTest::newRow("half to even, down") << "2.5 hours" << 2 << 0;
    QTest::newRow("half to even, up") << "3.5 hours" << 4 << 0;
    QTest::newRow("a half day is none") << "0.5 days" << 0 << 0;
    QTest::newRow("no number") << "some weeks" << 0 << 0;
    // The cut for days is 5, the length of the whole text, so the digit is cut away with the unit
    // and an empty text reads as 0.
    QTest::newRow("nothing before the unit") << "1days" << 0 << 0;
    QTest::newRow("negative") << "-3 days" << -3 << 0;
    // The count has the range of a signed 16-bit number, -32768 to 32767, with both ends allowed.
    QTest::newRow("largest") << "32767 seconds" << 32767 << 0;
    QTest::newRow("smallest") << "-32768 seconds" << -32768 << 0;
    QTest::newRow("too large") << "32768 seconds" << 0 << Failure::Overflow;
    // Rounding comes before the range check: 32767.5 goes to the even 32768, which is one too
    // large.
    QTest::newRow("rounded too large") << "32767.5 seconds" << 0 << Failure::Overflow;
    QTest::newRow("too small") << "-32769 minutes" << 0 << Failure::Overflow;
    // The ending is known, but its cut of 8 is more than the 4 characters there are. The failure
    // comes from the count, not from the unit.
    QTest::newRow("shorter than the cut") << "onds" << 0 << Failure::InvalidCall;
}

void TestScheduleTimes::counts() {
    QFETCH(QString, interval);
    QFETCH(int, count);
    QFETCH(int, failure);
    int read = 0;
    // The optional is dereferenced unchecked, so every interval in this table must end in a known
    // unit.
    QCOMPARE(FailureOf([&] { read = IntervalCount(interval, *UnitOfInterval(interval)); }), failure);
    QCOMPARE(read, count);
}

void TestScheduleTimes::readTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment"); // invalid: the text fails with a type mismatch
    const QDateTime fails;
    QTest::newRow("as written") << "15-Jan-97 09:00:07" << At(1997, 1, 15, 9, 0, 7);
    QTest::newRow("short forms") << "5-jan-1997 9:00" << At(1997, 1, 5, 9, 0);
    QTest::newRow("date alone") << "15-JAN-97" << At(1997, 1, 15, 0, 0);
    QTest::newRow("last year of the window") << "31-Dec-29 23:59:59" << At(2029, 12, 31, 23, 59, 59);
    QTest::newRow("first year of the window") << "01-Jan-30 00:00:00" << At(1930, 1, 1, 0, 0);
    QTest::newRow("year 00") << "29-Feb-00 12:00:00" << At(2000, 2, 29, 12, 0);
    QTest::newRow("four-digit year") << "01-Jan-2031 08:00:00" << At(2031, 1, 1, 8, 0);
    QTest::newRow("afternoon") << "15-Jan-97 9:00:07 PM" << At(1997, 1, 15, 21, 0, 7);
    QTest::newRow("midnight on the 12-hour clock") << "15-Jan-97 12:00:00 AM" << At(1997, 1, 15, 0, 0);
    QTest::newRow("noon on the 12-hour clock") << "15-Jan-97 12:30:00 pm" << At(1997, 1, 15, 12, 30);
    QTest::newRow("skipped by summer time") << "31-Mar-24 02:30:00" << At(2024, 3, 31, 3, 0);
    QTest::newRow("empty") << "" << fails;
    QTest::newRow("words") << "tomorrow morning" << fails;
    QTest::newRow("no such day") << "31-Feb-97 10:00:00" << fails;
    QTest::newRow("no such month") << "15-Jnu-97 10:00:00" << fails;
    QTest::newRow("hour 24") << "15-Jan-97 24:00:00" << fails;
    QTest::newRow("13 PM") << "15-Jan-97 13:00:00 PM" << fails;
    QTest::newRow("month in the locale's language") << "15-Mär-97 10:00:00" << fails;
    QTest::newRow("another order") << "1997-01-15 09:00:07" << fails;
    QTest::newRow("trailing words") << "15-Jan-97 09:00:07 soon" << fails;
}

void TestScheduleTimes::readTimes() {
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    // In a failing row the assignment is not reached, so an invalid value is compared with the
    // row's invalid moment.
    QDateTime read;
    QCOMPARE(FailureOf([&] { read = ReadScheduleTime(text); }), moment.isValid() ? 0 : Failure::TypeMismatch);
    QCOMPARE(read, moment);
}

void TestScheduleTimes::readTimesWhereMidnightIsSkipped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment");
    // The skipped hour reads as its end, 1:00 on summer time, whatever part of it is written.
    QTest::newRow("the day alone") << "08-Sep-24" << Utc(2024, 9, 8, 4, 0);
    QTest::newRow("midnight") << "08-Sep-24 00:00:00" << Utc(2024, 9, 8, 4, 0);
    QTest::newRow("half past the skipped midnight") << "08-Sep-24 00:30:00" << Utc(2024, 9, 8, 4, 0);
    QTest::newRow("the last skipped second") << "08-Sep-24 00:59:59" << Utc(2024, 9, 8, 4, 0);
    QTest::newRow("on the 12-hour clock") << "8-sep-2024 12:30 AM" << Utc(2024, 9, 8, 4, 0);
    QTest::newRow("where the clock went on") << "08-Sep-24 01:00:00" << Utc(2024, 9, 8, 4, 0);
    QTest::newRow("the second after") << "08-Sep-24 01:00:01" << Utc(2024, 9, 8, 4, 0, 1);
    QTest::newRow("the last second before") << "07-Sep-24 23:59:59" << Utc(2024, 9, 8, 3, 59, 59);
    QTest::newRow("the next day") << "09-Sep-24" << Utc(2024, 9, 9, 3, 0);
}

void TestScheduleTimes::readTimesWhereMidnightIsSkipped() {
    const InZone santiago(Santiago);
    readTimes();
}

void TestScheduleTimes::repeatedHourReadsAsTheEarlier_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("before"); // read first
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment");
    // Berlin's clock goes back from 3:00 to 2:00 on 27 October 2024: 2:30 comes at 0:30 and again at 1:30 UTC.
    const QByteArray berlin = HomeZone;
    const QString repeated = "27-Oct-24 02:30:00";
    QTest::newRow("Berlin") << berlin << "" << repeated << Utc(2024, 10, 27, 0, 30);
    QTest::newRow("Berlin, after a time on winter time")
        << berlin << "27-Oct-24 03:30:00" << repeated << Utc(2024, 10, 27, 0, 30);
    QTest::newRow("Berlin, after a time on summer time")
        << berlin << "27-Oct-24 01:30:00" << repeated << Utc(2024, 10, 27, 0, 30);
    QTest::newRow("Berlin, the repeated hour's first second") << berlin << "27-Oct-24 03:00:00"
                                                              << "27-Oct-24 02:00:00" << Utc(2024, 10, 27, 0, 0);
    QTest::newRow("Berlin, the hour after is shown once") << berlin << "27-Oct-24 02:30:00"
                                                          << "27-Oct-24 03:00:00" << Utc(2024, 10, 27, 2, 0);
    QTest::newRow("Santiago, the hour before midnight") << QByteArray(Santiago) << ""
                                                        << "06-Apr-24 23:30:00" << Utc(2024, 4, 7, 2, 30);
    QTest::newRow("Santiago, after the day after") << QByteArray(Santiago) << "07-Apr-24 00:30:00"
                                                   << "06-Apr-24 23:30:00" << Utc(2024, 4, 7, 2, 30);
}

void TestScheduleTimes::repeatedHourReadsAsTheEarlier() {
    QFETCH(QByteArray, zone);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    const InZone inZone(zone.constData());
    if (!before.isEmpty()) {
        ReadScheduleTime(before);
    }
    QCOMPARE(ReadScheduleTime(text).toUTC(), moment);
    // What it reads as is written back as it stood.
    QCOMPARE(ScheduleTimeText(ReadScheduleTime(text)), text);
}

void TestScheduleTimes::writtenTimesReadBack_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    QTest::newRow("morning") << At(1997, 1, 15, 9, 0, 7) << "15-Jan-97 09:00:07";
    // May tells the locales apart, being Mai in German, and so do the December rows. January has
    // the same short form in both.
    QTest::newRow("evening in May") << At(2026, 5, 3, 21, 5, 59) << "03-May-26 21:05:59";
    QTest::newRow("last year of the window") << At(2029, 12, 31, 23, 59, 59) << "31-Dec-29 23:59:59";
    QTest::newRow("first year of the window") << At(1930, 1, 1, 0, 0) << "01-Jan-30 00:00:00";
    // Part seconds are cut off, not rounded: 08:00:00.999 does not become 08:00:01.
    QTest::newRow("part seconds dropped") << At(2026, 12, 1, 8, 0, 0, 999) << "01-Dec-26 08:00:00";
    // Two digits would read back a century off outside the window: these years keep all four.
    QTest::newRow("after the window") << At(2030, 1, 1, 0, 0) << "01-Jan-2030 00:00:00";
    QTest::newRow("far ahead") << At(2117, 6, 30, 12, 15, 1) << "30-Jun-2117 12:15:01";
    QTest::newRow("before the window") << At(1929, 12, 31, 23, 59, 59) << "31-Dec-1929 23:59:59";
}

void TestScheduleTimes::writtenTimesReadBack() {
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    // What one locale writes another reads: neither the month names nor the clock follow the locale.
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        QCOMPARE(ScheduleTimeText(moment), text);
        // The text holds whole seconds only, so the milliseconds are taken off the expected moment
        // before it is compared.
        QCOMPARE(ReadScheduleTime(text), moment.addMSecs(-moment.time().msec()));
    }
    // The default locale belongs to the whole process, so it is set back for the rows and tests
    // that follow.
    QLocale::setDefault(QLocale::c());
}

void TestScheduleTimes::steps_data() {
    StepColumns();
    using Kind = ScheduleStep::Kind;
    const QString nine = "15-Jan-97 09:00:00";
    const QString ten = "15-Jan-97 10:00:00";
    const QString year = "01-Jan-97 00:00:00";
    const QString later = "01-Jan-99 00:00:00";
    QTest::newRow("5 seconds, due") << "5 seconds" << nine << nine << ten << At(1997, 1, 15, 9, 0, 2) << Kind::Due
                                    << "15-Jan-97 09:00:07" << 0;
    QTest::newRow("5 seconds, not yet") << "5 seconds"
                                        << "15-Jan-97 09:00:07" << nine << ten << At(1997, 1, 15, 9, 0, 5)
                                        << Kind::Waiting << "" << 0;
    QTest::newRow("due in the same second") << "5 seconds"
                                            << "15-Jan-97 09:00:07" << nine << ten << At(1997, 1, 15, 9, 0, 7, 900)
                                            << Kind::Due << "15-Jan-97 09:00:12" << 0;
    QTest::newRow("a part second early") << "5 seconds"
                                         << "15-Jan-97 09:00:07" << nine << ten << At(1997, 1, 15, 9, 0, 6, 999)
                                         << Kind::Waiting << "" << 0;
    QTest::newRow("10 minutes") << "10 minutes" << nine << nine << ten << At(1997, 1, 15, 9, 0) << Kind::Due
                                << "15-Jan-97 09:10:00" << 0;
    QTest::newRow("daily, from the call")
        << "1 days"
        << "15-Jan-97 23:30:00" << year << later << At(1997, 1, 15, 23, 40) << Kind::Due << "16-Jan-97 23:40:00" << 0;
    QTest::newRow("2 weeks") << "2 weeks" << nine << year << later << At(1997, 1, 15, 9, 0) << Kind::Due
                             << "29-Jan-97 09:00:00" << 0;
    QTest::newRow("3 hours across midnight")
        << "3 hours"
        << "15-Jan-97 22:00:00" << year << later << At(1997, 1, 15, 22, 0) << Kind::Due << "16-Jan-97 01:00:00" << 0;
    QTest::newRow("days late, once") << "5 seconds" << nine << year << later << At(1997, 3, 2, 8, 0) << Kind::Due
                                     << "02-Mar-97 08:00:05" << 0;
    QTest::newRow("next run at the start")
        << "5 seconds" << nine << nine << ten << At(1997, 1, 15, 9, 30) << Kind::Due << "15-Jan-97 09:30:05" << 0;
    QTest::newRow("next run at the end") << "5 seconds" << ten << nine << ten << At(1997, 1, 15, 11, 0)
                                         << Kind::OutsidePeriod << "" << 0;
    QTest::newRow("next run before the start")
        << "5 seconds"
        << "15-Jan-97 08:00:00" << nine << ten << At(1997, 1, 15, 9, 30) << Kind::OutsidePeriod << "" << 0;
    QTest::newRow("capital D") << "1 Days" << nine << year << later << At(1997, 1, 15, 9, 0) << Kind::Untouched << ""
                               << 0;
    QTest::newRow("months") << "2 months" << nine << year << later << At(1997, 1, 15, 9, 0) << Kind::Untouched << ""
                            << 0;
    QTest::newRow("dates are read first")
        << "2 months"
        << "soon" << year << later << At(1997, 1, 15, 9, 0) << Kind::Untouched << "" << Failure::TypeMismatch;
    QTest::newRow("an unreadable end") << "5 seconds" << nine << nine << "never" << At(1997, 1, 15, 9, 0)
                                       << Kind::Untouched << "" << Failure::TypeMismatch;
    QTest::newRow("count too large when due") << "40000 seconds" << nine << nine << ten << At(1997, 1, 15, 9, 0)
                                              << Kind::Untouched << "" << Failure::Overflow;
    QTest::newRow("moved on past the window") << "2 weeks"
                                              << "25-Dec-29 09:00:00" << year << "01-Jan-2031 00:00:00"
                                              << At(2029, 12, 25, 9, 0) << Kind::Due << "08-Jan-2030 09:00:00" << 0;
    QTest::newRow("count not read while waiting")
        << "40000 seconds" << nine << nine << ten << At(1997, 1, 15, 8, 0) << Kind::Waiting << "" << 0;
    // Summer time begins on 31 March 2024 at 2:00 and ends on 27 October 2024 at 3:00.
    const QString from2024 = "01-Jan-24 00:00:00";
    const QString until2025 = "01-Jan-25 00:00:00";
    QTest::newRow("daily keeps its hour in spring") << "1 days"
                                                    << "30-Mar-24 12:00:00" << from2024 << until2025
                                                    << At(2024, 3, 30, 12, 0) << Kind::Due << "31-Mar-24 12:00:00" << 0;
    QTest::newRow("hours count the skipped hour") << "3 hours"
                                                  << "31-Mar-24 00:30:00" << from2024 << until2025
                                                  << At(2024, 3, 31, 0, 30) << Kind::Due << "31-Mar-24 04:30:00" << 0;
    QTest::newRow("hours count the repeated hour") << "3 hours"
                                                   << "27-Oct-24 01:30:00" << from2024 << until2025
                                                   << At(2024, 10, 27, 1, 30) << Kind::Due << "27-Oct-24 03:30:00" << 0;
    QTest::newRow("weekly keeps its hour in autumn")
        << "1 weeks"
        << "26-Oct-24 09:00:00" << from2024 << until2025 << At(2024, 10, 26, 9, 0) << Kind::Due << "02-Nov-24 09:00:00"
        << 0;
    QTest::newRow("daily into the skipped hour") << "1 days"
                                                 << "30-Mar-24 02:30:00" << from2024 << until2025
                                                 << At(2024, 3, 30, 2, 30) << Kind::Due << "31-Mar-24 03:00:00" << 0;
    // In the repeated hour's first pass a schedule is on time; read as the later moment it would wait an hour.
    QTest::newRow("minutes in the repeated hour") << "5 minutes"
                                                  << "27-Oct-24 02:30:00" << from2024 << until2025
                                                  << Utc(2024, 10, 27, 0, 30) << Kind::Due << "27-Oct-24 02:35:00" << 0;
    QTest::newRow("daily onto the repeated hour") << "1 days"
                                                  << "26-Oct-24 02:30:00" << from2024 << until2025
                                                  << At(2024, 10, 26, 2, 30) << Kind::Due << "27-Oct-24 02:30:00" << 0;
    QTest::newRow("a period that ends in the repeated hour")
        << "5 seconds"
        << "27-Oct-24 02:10:00" << from2024 << "27-Oct-24 02:20:00" << Utc(2024, 10, 27, 0, 15) << Kind::Due
        << "27-Oct-24 02:15:05" << 0;
}

void TestScheduleTimes::stepsWhereMidnightIsSkipped_data() {
    StepColumns();
    using Kind = ScheduleStep::Kind;
    const QString september = "01-Sep-24";
    const QString october = "01-Oct-24";
    QTest::newRow("a period that begins on the skipped midnight")
        << "5 seconds"
        << "08-Sep-24 01:00:00"
        << "08-Sep-24"
        << "09-Sep-24" << Utc(2024, 9, 8, 4, 0, 2) << Kind::Due << "08-Sep-24 01:00:07" << 0;
    QTest::newRow("a next run in the skipped hour is due when the clock went on")
        << "10 minutes"
        << "08-Sep-24 00:30:00" << september << october << Utc(2024, 9, 8, 4, 0) << Kind::Due << "08-Sep-24 01:10:00"
        << 0;
    QTest::newRow("not before") << "10 minutes"
                                << "08-Sep-24 00:30:00" << september << october << Utc(2024, 9, 8, 3, 59, 59)
                                << Kind::Waiting << "" << 0;
    QTest::newRow("daily onto the skipped midnight")
        << "1 days"
        << "07-Sep-24 00:30:00" << september << october << Utc(2024, 9, 7, 4, 30) << Kind::Due << "08-Sep-24 01:00:00"
        << 0;
    QTest::newRow("weekly from the skipped midnight")
        << "1 weeks"
        << "08-Sep-24" << september << october << Utc(2024, 9, 8, 4, 0) << Kind::Due << "15-Sep-24 01:00:00" << 0;
    QTest::newRow("hours across the skipped midnight")
        << "1 hours"
        << "07-Sep-24 23:30:00" << september << october << Utc(2024, 9, 8, 3, 30) << Kind::Due << "08-Sep-24 01:30:00"
        << 0;
    QTest::newRow("a period that ends on the skipped midnight")
        << "5 seconds"
        << "08-Sep-24 00:30:00" << september << "08-Sep-24" << Utc(2024, 9, 8, 4, 0) << Kind::OutsidePeriod << "" << 0;
    QTest::newRow("minutes in the hour before midnight, repeated in April")
        << "5 minutes"
        << "06-Apr-24 23:30:00"
        << "01-Apr-24"
        << "01-May-24" << Utc(2024, 4, 7, 2, 30) << Kind::Due << "06-Apr-24 23:35:00" << 0;
}

void TestScheduleTimes::stepsWhereMidnightIsSkipped() {
    const InZone santiago(Santiago);
    steps();
}

void TestScheduleTimes::steps() {
    QFETCH(QString, interval);
    QFETCH(QString, next);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QDateTime, now);
    QFETCH(ScheduleStep::Kind, kind);
    QFETCH(QString, newNext);
    QFETCH(int, failure);
    // A raised failure leaves this value as it is, so failing rows expect Untouched and an empty
    // next run.
    ScheduleStep step{ScheduleStep::Kind::Untouched, QString()};
    QCOMPARE(FailureOf([&] { step = StepSchedule(interval, next, start, end, now); }), failure);
    QCOMPARE(step.kind, kind);
    QCOMPARE(step.nextRun, newNext);
}

int main(int argc, char* argv[]) {
    // Before anything reads the local time.
    SetZone(HomeZone);
    QCoreApplication app(argc, argv);
    TestScheduleTimes test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestScheduleTimes.moc"
