// The schedule routines on the schedule window: its choice lists filled, and the schedule list run.
#include "platform/gui/ComboBox.h"
#include "sites/gui/Schedules.h"
#include "sites/gui/frmSchedule.h"

#include <QtTest>

using namespace vorlick;

namespace {

QStringList EntriesOf(const ComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.ListCount(); ++i) {
        entries << list.List(i);
    }
    return entries;
}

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

} // namespace

class TestSchedules : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void choiceLists_data();
    void choiceLists();
    void selectingRaisesEachListsHandler();
};

void TestSchedules::cleanup() {
    frmSchedule::ReleaseDefault();
}

void TestSchedules::choiceLists_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("once");
    QTest::addColumn<int>("index"); // selected afterwards
    QTest::addColumn<QString>("text");
    for (const char* name : {"cmbSecond", "cmbMinute", "cmbHour", "cmbDay", "cmbWeek", "cmbMonthDay", "cmbMonthMonth",
                             "cmbMonthTheMonth"}) {
        QTest::newRow(name) << name << Numbers(1) << 0 << "1";
    }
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
    auto* combo = frmSchedule::Default()->findChild<ComboBox*>(list);
    QVERIFY(combo != nullptr);
    FillScheduleLists();
    QCOMPARE(EntriesOf(*combo), once);
    QCOMPARE(combo->ListIndex(), index);
    QCOMPARE(combo->Text(), text);
    // A second run adds every entry again and selects the first again.
    FillScheduleLists();
    QCOMPARE(EntriesOf(*combo), Twice(once));
    QCOMPARE(combo->ListIndex(), index);
    QCOMPARE(combo->Text(), text);
}

void TestSchedules::selectingRaisesEachListsHandler() {
    frmSchedule* window = frmSchedule::Default();
    QStringList raised;
    for (ComboBox* list : window->findChildren<ComboBox*>()) {
        connect(list, &ComboBox::Click, this, [&raised, list, window] {
            // The handler runs at once, with the list filled and the later lists not yet.
            raised << QStringLiteral("%1 %2/%3")
                          .arg(list->objectName())
                          .arg(list->ListCount())
                          .arg(window->cmbMonthThe->ListCount());
        });
    }
    FillScheduleLists();
    QCOMPARE(raised, (QStringList{"cmbSecond 99/0", "cmbMinute 99/0", "cmbHour 99/0", "cmbDay 99/0", "cmbWeek 99/0",
                                  "cmbMonthDay 99/0", "cmbMonthMonth 99/0", "cmbMonthTheMonth 99/0", "cmbMonthThe 5/5",
                                  "cmbMonthTheDay 7/5"}));
}

QTEST_MAIN(TestSchedules)
#include "TestSchedules.moc"
