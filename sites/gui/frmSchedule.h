#pragma once

#include "platform/gui/DefaultInstance.h"
#include "platform/gui/Form.h"

namespace vorlick {

class ComboBox;
class ListView;

// The schedule window: the choice lists a schedule is put together from, and the schedule list lvwSchedule (its
// text the local file, sub-items 3 to 6 the interval, the next run, the start and the end; its small pictures are
// the batch pictures, whose 5 and 6 are the marks "has run" and "outside its period").
class frmSchedule : public Form, public DefaultInstance<frmSchedule> {
    Q_OBJECT
public:
    frmSchedule();

    ComboBox* cmbSecond = nullptr;
    ComboBox* cmbMinute = nullptr;
    ComboBox* cmbHour = nullptr;
    ComboBox* cmbDay = nullptr;
    ComboBox* cmbWeek = nullptr;
    ComboBox* cmbMonthDay = nullptr;
    ComboBox* cmbMonthMonth = nullptr;
    ComboBox* cmbMonthTheMonth = nullptr;
    ComboBox* cmbOccur = nullptr;
    ComboBox* cmbMonthThe = nullptr;
    ComboBox* cmbMonthTheDay = nullptr;
    ListView* lvwSchedule = nullptr;
};

} // namespace vorlick
