// The schedule routines on the schedule window: its choice lists filled, and the schedule list run.
#include "app/core/Clock.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ListView.h"
#include "sites/gui/Schedules.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmSchedule.h"
#include "support/CurrentFolder.h"
#include "support/RaisedFailure.h"
#include "support/RealFtpServers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// Runs the schedule routines on the program's default windows and reads the results back from
// their controls. A test adds rows to the schedule list, sets the time through ClockAt, calls
// RunSchedule and compares what States reads from the same list. The windows are shared by all
// helpers and tests, so cleanup releases them after each one. Most tests leave the FTP control
// unconnected, which makes an attempted upload show up as a failure; the last one connects it to a
// real server and looks at the files that arrive.
QStringList EntriesOf(const ComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.ListCount(); ++i) {
        entries << list.List(i);
    }
    return entries;
}

// The texts 1 to 99 in order, the whole series repeated the given number of times; 0 gives an
// empty list.
QStringList Numbers(int times) {
    QStringList numbers;
    for (int time = 0; time < times; ++time) {
        for (int v = 1; v <= 99; ++v) {
            numbers << QString::number(v);
        }
    }
    return numbers;
}

QStringList Twice(const QStringList& entries) {
    return entries + entries;
}

QDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// One schedule of the list: its file, then sub-items 3 to 6.
struct Schedule {
    QString file;
    QString interval;
    QString next;
    QString start;
    QString end;
};

// Appends to the default window's list and sets no icon, so a schedule that the run leaves alone
// shows 0 in States.
void AddSchedules(const QList<Schedule>& schedules) {
    for (const Schedule& schedule : schedules) {
        ListItem item = frmSchedule::Default()->lvwSchedule->ListItems().Add();
        item.setText(schedule.file);
        // These positions are the contract with RunSchedule and States: the next run in sub-item 4
        // is both read and rewritten by the run.
        item.setSubItems(3, schedule.interval);
        item.setSubItems(4, schedule.next);
        item.setSubItems(5, schedule.start);
        item.setSubItems(6, schedule.end);
    }
}

// Each schedule's next run and mark after the run, as "next run / icon".
QStringList States() {
    QStringList states;
    ListView* list = frmSchedule::Default()->lvwSchedule;
    // List items are counted from 1 up to and including Count, unlike the entries of a ComboBox,
    // which start at 0.
    for (int i = 1; i <= list->ListItems().Count(); ++i) {
        states << QStringLiteral("%1 / %2")
                      .arg(list->ListItems().Item(i).SubItems(4))
                      .arg(list->ListItems().Item(i).SmallIcon());
    }
    return states;
}

// A day's period for the schedules below.
const QString Nine = "15-Jan-26 09:00:00";
// The end of the period is outside it: a schedule whose next run is exactly this time counts as
// over and gets mark 6.
const QString Ten = "15-Jan-26 10:00:00";

// The clock in force while it lives.
class ClockAt {
public:
    // Hands out a pointer to its own member, so the object has to live through each RunSchedule
    // call that depends on it.
    explicit ClockAt(const QDateTime& now) : clock_(now) { SetClock(&clock_); }
    // Withdraws the pointer before the member it points to is destroyed.
    ~ClockAt() { SetClock(nullptr); }
    // A copy's destructor would take the clock out of force while the first object is still in
    // use.
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;
    // Changes the time in place; the registered pointer stays the same, so a test can move on
    // between two runs.
    void set(const QDateTime& now) { clock_.set(now); }

private:
    ManualClock clock_;
};

} // namespace

class TestSchedules : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void choiceLists_data();
    void choiceLists();
    void selectingRaisesEachListsHandler();

    void schedulesThatSendNothing();
    void aFailureEndsTheRunAtItsSchedule_data();
    void aFailureEndsTheRunAtItsSchedule();
    void dueSchedulesUploadTheirFiles();
};

// Qt Test calls this after every test function and every data row. Without it, schedules from one
// row would still be listed in the next, and lists already filled would hold their entries twice.
void TestSchedules::cleanup() {
    frmSchedule::ReleaseDefault();
    frmClient::ReleaseDefault();
}

void TestSchedules::choiceLists_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("once");
    // -1 means that no entry is selected.
    QTest::addColumn<int>("index"); // selected afterwards
    QTest::addColumn<QString>("text");
    for (const char* name : {"cmbSecond", "cmbMinute", "cmbHour", "cmbDay", "cmbWeek", "cmbMonthDay", "cmbMonthMonth",
                             "cmbMonthTheMonth"}) {
        QTest::newRow(name) << name << Numbers(1) << 0 << "1";
    }
    // The one list without a selection: its text is set to the first entry, but the index stays
    // -1. It therefore raises no Click when it is filled.
    QTest::newRow("cmbOccur") << "cmbOccur"
                              << QStringList{"Per Second", "Per Minute", "Hourly", "Daily", "Weekly", "Monthly"} << -1
                              << "Per Second";
    QTest::newRow("cmbMonthThe") << "cmbMonthThe" << QStringList{"First", "Second", "Third", "Fourth", "Last"} << 0
                                 << "First";
    QTest::newRow("cmbMonthTheDay") << "cmbMonthTheDay" << QStringList{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                                       "Friday", "Saturday", "Sunday"}
                                    << 0 << "Monday";
}

void TestSchedules::choiceLists() {
    QFETCH(QString, list);
    QFETCH(QStringList, once);
    QFETCH(int, index);
    QFETCH(QString, text);
    // Lists are looked up by object name, and a name the window does not have gives a null
    // pointer.
    auto* combo = frmSchedule::Default()->findChild<ComboBox*>(list);
    QVERIFY(combo != nullptr);
    FillScheduleLists();
    QCOMPARE(EntriesOf(*combo), once);
    QCOMPARE(combo->ListIndex(), index);
    QCOMPARE(combo->Text(), text);
    // A second run adds every entry again and selects the first again.
    FillScheduleLists();
    // Filling does not clear a list first, so 99 entries become 198.
    QCOMPARE(EntriesOf(*combo), Twice(once));
    QCOMPARE(combo->ListIndex(), index);
    QCOMPARE(combo->Text(), text);
}

void TestSchedules::selectingRaisesEachListsHandler() {
    frmSchedule* window = frmSchedule::Default();
    QStringList raised;
    for (ComboBox* list : window->findChildren<ComboBox*>()) {
        // Connected before the lists are filled, because selecting the first entry is what raises
        // Click.
        connect(list, &ComboBox::Click, this, [&raised, list, window] {
            // The handler runs at once, with the list filled and the later lists not yet.
            raised << QStringLiteral("%1 %2/%3")
                          .arg(list->objectName())
                          .arg(list->ListCount())
                          .arg(window->cmbMonthThe->ListCount());
        });
    }
    FillScheduleLists();
    // The order is the order of filling. 99 before the slash shows that a list is complete before
    // its entry is selected; 0 after it shows that cmbMonthThe is still empty, and from its own
    // turn on it has 5. cmbOccur is missing because nothing is selected in it.
    QCOMPARE(raised, (QStringList{"cmbSecond 99/0", "cmbMinute 99/0", "cmbHour 99/0", "cmbDay 99/0", "cmbWeek 99/0",
                                  "cmbMonthDay 99/0", "cmbMonthMonth 99/0", "cmbMonthTheMonth 99/0", "cmbMonthThe 5/5",
                                  "cmbMonthTheDay 7/5"}));
}

void TestSchedules::schedulesThatSendNothing() {
    ClockAt clock(At(2026, 1, 15, 9, 0, 5));
    AddSchedules({
        {"/web/waiting.htm", "5 seconds", "15-Jan-26 09:00:07", Nine, Ten},
        {"/web/ended.htm", "5 seconds", Ten, Nine, Ten},
        {"/web/early.htm", "5 seconds", "15-Jan-26 08:59:59", Nine, Ten},
        {"/web/capital.htm", "1 Days", Nine, Nine, Ten},
        {"/web/monthly.htm", "2 months", Nine, Nine, Ten},
    });
    // At 9:00:05 the first waits for 9:00:07. The second has reached the end of its period and the
    // third lies a second before its start, so both get mark 6. The last two are due by their time
    // but have no known unit, so nothing about them changes.
    const QStringList after{"15-Jan-26 09:00:07 / 0", "15-Jan-26 10:00:00 / 6", "15-Jan-26 08:59:59 / 6",
                            "15-Jan-26 09:00:00 / 0", "15-Jan-26 09:00:00 / 0"};
    // The control is not connected: an upload would fail the run.
    RunSchedule();
    QCOMPARE(States(), after);
    // Called again a second later: the schedules outside their period are marked again, the rest untouched.
    clock.set(At(2026, 1, 15, 9, 0, 6));
    RunSchedule();
    QCOMPARE(States(), after);
}

void TestSchedules::aFailureEndsTheRunAtItsSchedule_data() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("state"); // of the failing schedule afterwards
    // The control is not connected, so the upload of a due schedule fails; it keeps its new next run and mark.
    QTest::newRow("upload fails") << "5 seconds" << Nine << int(FtpError::NotConnected) << "15-Jan-26 09:30:05 / 5";
    // One day from 9:30 goes past the end of the period at 10:00 on the 15th. The new run is
    // stored all the same; the period is compared with the run that was planned.
    QTest::newRow("daily upload fails") << "1 days" << Nine << int(FtpError::NotConnected) << "16-Jan-26 09:30:00 / 5";
    // The failure comes while the row is being read, so its text and mark stay as they were.
    QTest::newRow("unreadable next run") << "5 seconds"
                                         << "half past nine" << Failure::TypeMismatch << "half past nine / 0";
    // 99999 is beyond the largest count, 32767. It fails before a new next run or a mark is
    // written, unlike a failed upload.
    QTest::newRow("count too large") << "99999 seconds" << Nine << Failure::Overflow << "15-Jan-26 09:00:00 / 0";
}

void TestSchedules::aFailureEndsTheRunAtItsSchedule() {
    QFETCH(QString, interval);
    QFETCH(QString, next);
    QFETCH(int, failure);
    QFETCH(QString, state);
    ClockAt clock(At(2026, 1, 15, 9, 30));
    // The first row shows what was done before the failure. The third is due as well, so its old
    // next run and mark 0 prove that the run did not go on.
    AddSchedules({
        {"/web/ended.htm", "5 seconds", Ten, Nine, Ten},
        {"/web/failing.htm", interval, next, Nine, Ten},
        {"/web/due.htm", "5 seconds", Nine, Nine, Ten},
    });
    QCOMPARE(FailureOf([] { RunSchedule(); }), failure);
    // The schedules before it are done, the ones after it untouched.
    QCOMPARE(States(), (QStringList{"15-Jan-26 10:00:00 / 6", state, "15-Jan-26 09:00:00 / 0"}));
}

void TestSchedules::dueSchedulesUploadTheirFiles() {
    VsftpdServer server;
    VORLICK_START_REAL_FTP_SERVER(server);
    FtpControl* ftp = frmClient::Default()->FtpClient1;
    ftp->setHostName(server.host());
    ftp->setRemotePort(int(server.port()));
    ftp->setUserName(server.userName());
    ftp->setPassword(server.password());
    ftp->setTimeout(10);
    ftp->Connect();
    QVERIFY(ftp->Connected());

    // The file the item names is sent, not one of the same name in the current folder; a bare name is taken there.
    QTemporaryDir local;
    QVERIFY(QDir(local.path()).mkpath("web"));
    const auto write = [&local](const QString& name, const QByteArray& contents) {
        QFile file(local.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    };
    for (const char* name : {"second.txt", "daily.txt", "waiting.txt", "ended.txt"}) {
        QVERIFY(write(QStringLiteral("web/") + name, QByteArray("contents of web/") + name));
        QVERIFY(write(name, QByteArray("another ") + name + " in the current folder"));
    }
    QVERIFY(write("bare.txt", "bare.txt in the current folder"));
    CurrentFolder inLocal(local.path());
    ClockAt clock(At(2026, 1, 15, 9, 0, 2));
    AddSchedules({
        {local.filePath("web/second.txt"), "5 seconds", Nine, Nine, Ten},
        {local.filePath("web/daily.txt"), "1 days", Nine, Nine, "01-Jan-27 00:00:00"},
        {local.filePath("web/waiting.txt"), "5 seconds", "15-Jan-26 09:00:07", Nine, Ten},
        {local.filePath("web/ended.txt"), "5 seconds", Ten, Nine, Ten},
        {"bare.txt", "5 seconds", Nine, Nine, Ten},
    });
    RunSchedule();
    QCOMPARE(States(), (QStringList{"15-Jan-26 09:00:07 / 5", "16-Jan-26 09:00:02 / 5", "15-Jan-26 09:00:07 / 0",
                                    "15-Jan-26 10:00:00 / 6", "15-Jan-26 09:00:07 / 5"}));
    const auto sent = [&server](const char* name) {
        QFile file(server.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not sent)");
    };
    QCOMPARE(sent("second.txt"), QByteArray("contents of web/second.txt"));
    QCOMPARE(sent("daily.txt"), QByteArray("contents of web/daily.txt"));
    QCOMPARE(sent("waiting.txt"), QByteArray("(not sent)"));
    QCOMPARE(sent("ended.txt"), QByteArray("(not sent)"));
    QCOMPARE(sent("bare.txt"), QByteArray("bare.txt in the current folder"));

    // Three seconds on, nothing is due: nothing is sent again.
    clock.set(At(2026, 1, 15, 9, 0, 5));
    RunSchedule();
    const QStringList stores = server.commands().filter(QRegularExpression("^STOR "));
    QCOMPARE(stores, (QStringList{"STOR second.txt", "STOR daily.txt", "STOR bare.txt"}));
    ftp->Disconnect();
}

QTEST_MAIN(TestSchedules)
#include "TestSchedules.moc"
