#include "sites/gui/Schedules.h"

#include "app/core/Clock.h"
#include "app/core/Paths.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ListView.h"
#include "sites/core/ScheduleTimes.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmSchedule.h"

namespace vorlick {

namespace {

// The marks of the schedule list: run at least once, and outside its period.
constexpr int RunIcon = 5;
constexpr int OutsidePeriodIcon = 6;

} // namespace

void FillScheduleLists() {
    frmSchedule* window = frmSchedule::Default();
    ComboBox* const numberLists[] = {window->cmbSecond,     window->cmbMinute,       window->cmbHour,
                                     window->cmbDay,        window->cmbWeek,         window->cmbMonthDay,
                                     window->cmbMonthMonth, window->cmbMonthTheMonth};
    for (int v = 1; v <= 99; ++v) {
        for (ComboBox* list : numberLists) {
            list->AddItem(QString::number(v));
        }
    }
    for (const char* occurrence : {"Per Second", "Per Minute", "Hourly", "Daily", "Weekly", "Monthly"}) {
        window->cmbOccur->AddItem(QLatin1String(occurrence));
    }
    window->cmbOccur->setText(QStringLiteral("Per Second"));
    for (ComboBox* list : numberLists) {
        list->setListIndex(0);
    }
    for (const char* ordinal : {"First", "Second", "Third", "Fourth", "Last"}) {
        window->cmbMonthThe->AddItem(QLatin1String(ordinal));
    }
    window->cmbMonthThe->setListIndex(0);
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}) {
        window->cmbMonthTheDay->AddItem(QLatin1String(day));
    }
    window->cmbMonthTheDay->setListIndex(0);
}

void RunSchedule() {
    ListView* schedules = frmSchedule::Default()->lvwSchedule;
    const int count = schedules->ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        ListItem item = schedules->ListItems().Item(position);
        const ScheduleStep step =
            StepSchedule(item.SubItems(3), item.SubItems(4), item.SubItems(5), item.SubItems(6), Now());
        switch (step.kind) {
        case ScheduleStep::Kind::Untouched:
        case ScheduleStep::Kind::Waiting:
            break;
        case ScheduleStep::Kind::OutsidePeriod:
            item.setSmallIcon(OutsidePeriodIcon);
            break;
        case ScheduleStep::Kind::Due: {
            item.setSubItems(4, step.nextRun);
            item.setSmallIcon(RunIcon);
            // Every due schedule sends its file, whatever its unit: a schedule exists to upload at its intervals.
            // The file is the one its path names (a bare name in the current local folder), never another of the
            // same name that happens to be current; it goes under its own name into the current remote folder.
            // The item keeps its new next run and mark if the upload fails.
            const QString path = item.Text();
            frmClient::Default()->FtpClient1->PutFile(path, FileNameOf(path));
            break;
        }
        }
    }
}

} // namespace vorlick
