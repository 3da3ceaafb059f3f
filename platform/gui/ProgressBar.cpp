#include "platform/gui/ProgressBar.h"

#include "platform/core/RoutineFailure.h"

namespace vorlick {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    // Qt's bar starts below its range, showing nothing; this control starts at its lowest value.
    QProgressBar::setValue(0);
}

void ProgressBar::setValue(int value) {
    if (value < minimum() || value > maximum())
        RaiseFailure(
            Failure::InvalidCall,
            QStringLiteral("Invalid property value: %1 is outside %2 to %3").arg(value).arg(minimum()).arg(maximum()));
    QProgressBar::setValue(value);
}

} // namespace vorlick
