#include "sites/gui/Schedules.h"

#include "platform/gui/ComboBox.h"
#include "sites/gui/frmSchedule.h"

namespace vorlick {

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

} // namespace vorlick
