// The interval: count and unit into milliseconds, which timer paces the checks, the limits Start enforces, the
// countdown's three forms, and the long-interval checks that come when the countdown runs out.
#include "app/core/Clock.h"
#include "main/Interval.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/Timer.h"
#include "support/CycleDriver.h"
#include "support/ScriptedFtpServer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

using namespace vorlick;
using namespace vorlick::test;

// Lets test columns and QFETCH carry the optional, so a row can expect "no value" as something
// different from 0.
Q_DECLARE_METATYPE(std::optional<qint32>)

namespace {

// The main window on a scripted server, with a local file to send and the interval given.
struct ScriptedCycle {
    // Declared before the server and so destroyed after it, since members go in reverse order.
    CycleDriver driver;
    std::unique_ptr<ScriptedFtpServer> server = std::make_unique<ScriptedFtpServer>();
    // Null until open() has succeeded; the struct itself never deletes it.
    frmVorlick* window = nullptr;

    // The server has to be started first because its port is handed to the window. When it cannot
    // start, the result is false and window stays null, so callers verify the result before
    // touching the window.
    bool open(const QString& count, const QString& unit) {
        if (!server->start()) {
            return false;
        }
        CycleSettings settings = Every(count, unit);
        settings.file = driver.writeLocal(QStringLiteral("report.txt"), "content");
        window = driver.open(settings, server->port());
        return true;
    }
};

} // namespace

class TestIntervalScheduling : public QObject {
    Q_OBJECT
private slots:
    void countdownText_data();
    void countdownText();
    void intervalMilliseconds_data();
    void intervalMilliseconds();
    void intervalSeconds_data();
    void intervalSeconds();

    void startAppliesTheInterval_data();
    void startAppliesTheInterval();
    void unknownUnitKeepsTheInterval();
    void longIntervalChecksOnlyWhenDue();
    void longIntervalRestoresALostConnection();
};

void TestIntervalScheduling::countdownText_data() {
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing left") << qint64(0) << 2 << "00:00:00";
    QTest::newRow("hour, minute, second") << qint64(3723) << 2 << "01:02:03";
    QTest::newRow("just under a day") << qint64(86399) << 2 << "23:59:59";
    // From 86400 seconds on, the form changes: hours run past 23, and each number gets a leading
    // blank instead of being padded with zeros.
    QTest::newRow("a day") << qint64(86400) << 2 << " 24: 0: 0";
    QTest::newRow("a day while sending") << qint64(86400) << 3 << " 24: 0: 0";
    // 93784 seconds are 26 hours, 3 minutes and 4 seconds; the hours are not split into days.
    QTest::newRow("26 hours, 3 minutes, 4 seconds") << qint64(26 * 3600 + 3 * 60 + 4) << 2 << " 26: 3: 4";
    // In state 8 a day or more leaves the label's earlier text standing; the next row shows that
    // less than a day is written as usual even in that state.
    QTest::newRow("a day during the first upload") << qint64(86400) << 8 << "shown before";
    QTest::newRow("under a day during the first upload") << qint64(59) << 8 << "00:00:59";
    // Late values wrap round like a time of day: -1 plus 86400 is 86399, hence 23:59:59. Likewise
    // -3723 gives 82677, which is 22:57:57, and a full day late comes back to zero.
    QTest::newRow("a second late") << qint64(-1) << 2 << "23:59:59";
    QTest::newRow("an hour and more late") << qint64(-3723) << 3 << "22:57:57";
    QTest::newRow("a day late") << qint64(-86400) << 2 << "00:00:00";
    QTest::newRow("a day and a second late") << qint64(-86401) << 2 << "23:59:59";
}

void TestIntervalScheduling::countdownText() {
    QFETCH(qint64, secondsLeft);
    QFETCH(int, state);
    QFETCH(QString, text);
    // Every row passes the same earlier text, so only a row that expects "shown before" may leave
    // it unchanged.
    QCOMPARE(CountdownText(secondsLeft, state, QStringLiteral("shown before")), text);
}

void TestIntervalScheduling::intervalMilliseconds_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<std::optional<qint32>>("milliseconds");
    const std::optional<qint32> none;
    QTest::newRow("5 seconds") << "5"
                               << "seconds" << std::optional<qint32>(5000);
    QTest::newRow("64 seconds") << "64"
                                << "seconds" << std::optional<qint32>(64000);
    QTest::newRow("1.5 minutes") << "1.5"
                                 << "minutes" << std::optional<qint32>(90000);
    // Exact halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Plain rounding up
    // would give 3 in this row.
    QTest::newRow("half to even, down") << "2.5"
                                        << "milliseconds" << std::optional<qint32>(2);
    QTest::newRow("half to even, up") << "3.5"
                                      << "milliseconds" << std::optional<qint32>(4);
    // 20 times 86,400,000 is 1,728,000,000, which still fits the signed 32-bit limit of
    // 2,147,483,647.
    QTest::newRow("20 days") << "20"
                             << "days" << std::optional<qint32>(1728000000);
    QTest::newRow("480 hours") << "480"
                               << "hours" << std::optional<qint32>(1728000000);
    // 999 days are 86,313,600,000 ms. The result has to be empty, not a value cut down to 32 bits.
    QTest::newRow("beyond 32 bits") << "999"
                                    << "days" << none;
    // Units are matched exactly, case included; an unmatched unit gives no value at all.
    QTest::newRow("unit in capitals") << "5"
                                      << "Seconds" << none;
    QTest::newRow("no unit") << "5"
                             << "" << none;
    // Read like Start's 20-day limit reads it: the number the text starts with.
    QTest::newRow("trailing letters") << "15x"
                                      << "days" << std::optional<qint32>(1296000000);
    // A text that starts with no number counts as 0, which is a value; only the unit or an
    // overflow makes the result empty in these rows.
    QTest::newRow("no number") << "abc"
                               << "seconds" << std::optional<qint32>(0);
}

void TestIntervalScheduling::intervalMilliseconds() {
    QFETCH(QString, count);
    QFETCH(QString, unit);
    QFETCH(std::optional<qint32>, milliseconds);
    QCOMPARE(IntervalMilliseconds(count, unit), milliseconds);
}

void TestIntervalScheduling::intervalSeconds_data() {
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("slackMs");
    QTest::addColumn<qint64>("seconds");
    // The slack is added before rounding to whole seconds: 5000 + 400 is 5.4 seconds, which rounds
    // to 5.
    QTest::newRow("whole seconds keep their count") << 5000 << 400 << qint64(5);
    // 100 + 400 is exactly half a second and goes to the even 0; in the next row 1100 + 400 is 1.5
    // and goes to the even 2.
    QTest::newRow("half a second to even, down") << 100 << 400 << qint64(0);
    QTest::newRow("half a second to even, up") << 1100 << 400 << qint64(2);
    QTest::newRow("600 ms and the slack") << 600 << 400 << qint64(1);
    // Without slack 5500 ms is 5.5 seconds, and the even neighbour is 6.
    QTest::newRow("no slack at Start") << 5500 << 0 << qint64(6);
    QTest::newRow("a day") << 86400000 << 0 << qint64(86400);
}

void TestIntervalScheduling::intervalSeconds() {
    QFETCH(int, intervalMs);
    QFETCH(int, slackMs);
    QFETCH(qint64, seconds);
    QCOMPARE(IntervalSeconds(intervalMs, slackMs), seconds);
}

void TestIntervalScheduling::startAppliesTheInterval_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("refusal");    // the message of a refused Start, empty when it starts
    QTest::addColumn<QString>("countAfter"); // the interval box after Start
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<bool>("longMode");

    const QString tooLong = QStringLiteral("Sorry, can't do intervals longer than 20 days.");
    // This row and the next enclose the switch between the two ways of pacing: 64000 ms still runs
    // on the short timer, 65000 ms already on the countdown.
    QTest::newRow("64 s, short timer") << "64"
                                       << "seconds"
                                       << ""
                                       << "64" << 64000 << false;
    QTest::newRow("65 s, countdown") << "65"
                                     << "seconds"
                                     << ""
                                     << "65" << 65000 << true;
    QTest::newRow("1 minute, short timer") << "1"
                                           << "minutes"
                                           << ""
                                           << "1" << 60000 << false;
    QTest::newRow("2 minutes, countdown") << "2"
                                          << "minutes"
                                          << ""
                                          << "2" << 120000 << true;
    QTest::newRow("999 ms") << "999"
                            << "milliseconds"
                            << ""
                            << "999" << 999 << false;
    QTest::newRow("999 minutes") << "999"
                                 << "minutes"
                                 << ""
                                 << "999" << 59940000 << true;
    QTest::newRow("0 becomes 5") << "0"
                                 << "seconds"
                                 << ""
                                 << "5" << 5000 << false;
    QTest::newRow("00 becomes 5") << "00"
                                  << "seconds"
                                  << ""
                                  << "5" << 5000 << false;
    // Only the count is replaced and the unit stays, so the result is 5 ms and not 5 seconds.
    QTest::newRow("000 becomes 5 ms") << "000"
                                      << "milliseconds"
                                      << ""
                                      << "5" << 5 << false;
    // An empty box is treated like a zero: the 5 is written back into the box and used for the
    // interval.
    QTest::newRow("empty becomes 5") << ""
                                     << "seconds"
                                     << ""
                                     << "5" << 5000 << false;
    QTest::newRow("20 days") << "20"
                             << "days"
                             << ""
                             << "20" << 1728000000 << true;
    QTest::newRow("480 hours") << "480"
                               << "hours"
                               << ""
                               << "480" << 1728000000 << true;
    // 21 days are 1,814,400,000 ms and would fit 32 bits, so this refusal comes from the 20-day
    // limit and not from an overflow. The expected 0 and false mean that a refused Start leaves
    // interval and mode untouched.
    QTest::newRow("21 days") << "21"
                             << "days" << tooLong << "21" << 0 << false;
    QTest::newRow("481 hours") << "481"
                               << "hours" << tooLong << "481" << 0 << false;
}

void TestIntervalScheduling::startAppliesTheInterval() {
    QFETCH(QString, count);
    QFETCH(QString, unit);
    QFETCH(QString, refusal);
    QFETCH(QString, countAfter);
    QFETCH(int, intervalMs);
    QFETCH(bool, longMode);

    ScriptedCycle cycle;
    // Opened with a plain valid interval; the row's own values are typed into the boxes
    // afterwards.
    QVERIFY(cycle.open(QStringLiteral("5"), QStringLiteral("seconds")));
    CycleDriver& driver = cycle.driver;
    frmVorlick* window = cycle.window;
    // Typed, not stored: a refused Start must not save them.
    window->txtIntervl->setText(count);
    window->cmbUnit->setEditText(unit);
    // The settings file's bytes as they are before Start, to be compared after a refusal. A file
    // that cannot be opened gives an empty array here, but the later read insists on opening it.
    const QByteArray storedBefore = [&] {
        QFile file(driver.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    driver.pressStart();

    QCOMPARE(window->txtIntervl->text(), countAfter);
    QCOMPARE(window->IntervalMs, intervalMs);
    QCOMPARE(window->LongIntervalMode, longMode);
    // Refused rows end inside this block: one message, nothing running, the button still usable
    // and the settings file unchanged byte for byte.
    if (!refusal.isEmpty()) {
        QCOMPARE(driver.messages, QStringList{refusal});
        QVERIFY(driver.isIdle());
        QVERIFY(window->cmdStart->isEnabled());
        QFile file(driver.settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), storedBefore);
        return;
    }
    QVERIFY(driver.messages.isEmpty());
    QCOMPARE(driver.startCaption(), QStringLiteral("Stop"));
    // The count timer ticks in both modes; the short timer runs only when the interval is not a
    // long one.
    QVERIFY(window->tmrCount->isTicking());
    QCOMPARE(window->tmrShortIntervals->isTicking(), !longMode);
    if (!longMode) {
        QCOMPARE(window->tmrShortIntervals->Interval(), intervalMs);
    }
}

void TestIntervalScheduling::unknownUnitKeepsTheInterval() {
    ScriptedCycle cycle;
    QVERIFY(cycle.open(QStringLiteral("7"), QStringLiteral("seconds")));
    CycleDriver& driver = cycle.driver;
    frmVorlick* window = cycle.window;
    driver.pressStart();
    QCOMPARE(window->IntervalMs, 7000);
    // The same button stops the running cycle, so the unit is changed while the window is idle and
    // 7000 is the interval left from the first run.
    driver.pressStart();
    QVERIFY(driver.isIdle());

    window->txtIntervl->setText(QStringLiteral("3"));
    window->cmbUnit->setEditText(QStringLiteral("weeks"));
    driver.pressStart();
    // With an unknown unit the new count is not applied either: the interval stays 7000 instead of
    // becoming 3000, and Start still goes ahead without a message.
    QCOMPARE(window->IntervalMs, 7000);
    QCOMPARE(window->tmrShortIntervals->Interval(), 7000);
    QVERIFY(driver.messages.isEmpty());
}

void TestIntervalScheduling::longIntervalChecksOnlyWhenDue() {
    // Declared before the cycle, so the window and its driver are destroyed while the clock they
    // read still exists.
    ManualClock clock;
    SetClock(&clock);
    ScriptedCycle cycle;
    QVERIFY(cycle.open(QStringLiteral("2"), QStringLiteral("days")));
    CycleDriver& driver = cycle.driver;
    ScriptedFtpServer& server = *cycle.server;
    frmVorlick* window = cycle.window;
    driver.pressStart();
    QVERIFY(WaitFor([&] { return driver.status() == QLatin1String("Successful first upload"); }));
    // Counts uploads to the temporary name. The count is still 0 after the first upload has
    // succeeded, so here it stands for the later checks alone.
    const auto checks = [&] { return int(server.transcript().count(QStringLiteral("STOR Vorlick.tmp"))); };

    // Two days ahead, and the clock stands still: the day-or-more form.
    QVERIFY(WaitFor([&] { return window->lblCount->text() == QLatin1String(" 48: 0: 0"); }));
    // Moves on 90061 of the 172800 seconds. The 82739 left are 22:58:59, less than a day, so the
    // label changes to the zero-padded form.
    clock.advanceSeconds(86400 + 3600 + 60 + 1);
    QVERIFY(WaitFor([&] { return window->lblCount->text() == QLatin1String("22:58:59"); }));
    // Takes 82738 more seconds and leaves exactly one.
    clock.advanceSeconds(22 * 3600 + 58 * 60 + 58);
    QVERIFY(WaitFor([&] { return window->lblCount->text() == QLatin1String("00:00:01"); }));
    // Real time passes while the manual clock stands one second short of the due time, so any
    // check sent in this wait would have come too early.
    QTest::qWait(1100);
    QCOMPARE(checks(), 0);

    clock.advanceSeconds(1);
    // The rename comes after the upload to the temporary name, so once it is in the transcript the
    // upload has been recorded and can be counted.
    QVERIFY(WaitFor([&] { return server.transcript().contains(QStringLiteral("RNTO report.txt")); }));
    QCOMPARE(checks(), 1);
    // The check set the next one two days ahead (plus the slack, which rounds away here).
    QCOMPARE(NowWholeSeconds().secsTo(window->NextSendTime), qint64(2 * 86400));
    QVERIFY(WaitFor([&] { return window->lblCounter->text() == QLatin1String("Waiting till next send"); }));
    // A second wait with the clock still standing shows that a check which came due is sent once
    // and not repeated.
    QTest::qWait(1100);
    QCOMPARE(checks(), 1);
}

void TestIntervalScheduling::longIntervalRestoresALostConnection() {
    // Servers close idle sessions after a few minutes. A connection lost while a long interval waits is restored by
    // the check that comes due, which goes the first-upload road again; before it is due nothing connects.
    ManualClock clock;
    SetClock(&clock);
    ScriptedCycle cycle;
    // 65 seconds is a long interval by the rows above, so the countdown and not the short timer
    // decides when the next check comes.
    QVERIFY(cycle.open(QStringLiteral("65"), QStringLiteral("seconds")));
    CycleDriver& driver = cycle.driver;
    frmVorlick* window = cycle.window;
    driver.pressStart();
    QVERIFY(WaitFor([&] { return driver.status() == QLatin1String("Successful first upload"); }));
    // Each login sends one USER command, so a restored connection shows up as a second match.
    const auto logins = [&] { return int(cycle.server->transcript().filter(QRegularExpression("^USER ")).size()); };
    QCOMPARE(logins(), 1);

    cycle.server->dropClient();
    QVERIFY(WaitFor([&] { return !window->FtpClient1->IsConnected(); }));
    QVERIFY(WaitFor([&] { return driver.status() == QLatin1String("Error:Connection to the server lost"); }));
    // The manual clock has not moved, so the check is not due, and the lost connection alone must
    // not cause a new login.
    QTest::qWait(1100);
    QCOMPARE(logins(), 1);

    // The history already holds "Successful first upload" from the start of the cycle; without
    // clearing it the wait below would succeed at once and prove nothing.
    driver.statusHistory.clear();
    // Five seconds past the 65-second interval, so the check is certainly due.
    clock.advanceSeconds(70);
    QVERIFY(WaitFor([&] { return logins() == 2; }));
    // Searches the history instead of the current status, because a later message may already have
    // replaced this one.
    QVERIFY(WaitFor([&] { return driver.statusHistory.contains(QLatin1String("Successful first upload")); }));
    QVERIFY(window->FtpClient1->IsConnected());
    // The cycle has left state 8, which the countdown rows use for the first upload, and is back
    // in state 2.
    QCOMPARE(window->TransferState, qint16(2));
}

QTEST_MAIN(TestIntervalScheduling)
#include "TestIntervalScheduling.moc"
