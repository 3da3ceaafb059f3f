/*
 * Maps Qt's three check states to the numbers 0, 1 and 2 and back.
 */
#include "platform/gui/CheckBox.h"

#include "platform/core/RoutineFailure.h"

namespace vorlick {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    // With tristate on, the user's clicks also cycle through the greyed state, so Value() can
    // return 2 without a setValue(2).
    setTristate(true);
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Unchecked:
        return Unchecked;
    case Qt::Checked:
        return Checked;
    case Qt::PartiallyChecked:
        break;
    }
    return Grayed;
}

void CheckBox::setValue(int value) {
    switch (value) {
    case Unchecked:
        setCheckState(Qt::Unchecked);
        return;
    case Checked:
        setCheckState(Qt::Checked);
        return;
    case Grayed:
        setCheckState(Qt::PartiallyChecked);
        return;
    default:
        RaiseFailure(Failure::InvalidCall, QStringLiteral("A check box takes 0, 1 or 2, not %1.").arg(value));
    }
}

} // namespace vorlick
