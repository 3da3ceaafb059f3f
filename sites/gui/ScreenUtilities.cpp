/*
 * Runs pointer changes and list searches inside PassOver, so that a failing control does not stop
 * the caller's work.
 */
#include "sites/gui/ScreenUtilities.h"

#include "platform/core/RoutineFailure.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MousePointer.h"

namespace vorlick {

void HourglassPointer() {
    PassOver([] { Screen::setMousePointer(Pointer::Hourglass); });
}

void NormalPointer() {
    PassOver([] { Screen::setMousePointer(Pointer::Default); });
}

int FindListString(QObject* control, const QString& text) {
    // The start value is also the result after a failure, so a caller cannot tell it from a match
    // on the first entry.
    int found = 0;
    PassOver([&] {
        if (const auto* list = qobject_cast<const ListBox*>(control)) {
            found = list->FindStringExact(text);
        } else if (const auto* combo = qobject_cast<const ComboBox*>(control)) {
            found = combo->FindStringExact(text);
        }
    });
    return found;
}

} // namespace vorlick
