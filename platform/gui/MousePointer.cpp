/*
 * Sets the hourglass for the application or for one window. The application's pointer is an entry
 * on Qt's override cursor stack, and ScreenPointerCode records whether ours is there; a window's
 * code is kept in a dynamic property. Both setters check the code before changing anything.
 */
#include "platform/gui/MousePointer.h"

#include "platform/core/RoutineFailure.h"

#include <QGuiApplication>
#include <QWidget>

namespace vorlick {

namespace {

int ScreenPointerCode = Pointer::Default;
constexpr const char* WindowPointerProperty = "vorlickMousePointer";

void CheckPointerCode(int code) {
    if (code != Pointer::Default && code != Pointer::Hourglass) {
        RaiseFailure(Failure::InvalidCall, QStringLiteral("There is no mouse pointer %1.").arg(code));
    }
}

} // namespace

namespace Screen {

int MousePointer() {
    return ScreenPointerCode;
}

void setMousePointer(int code) {
    CheckPointerCode(code);
    const bool oursShown = ScreenPointerCode != Pointer::Default;
    if (code == Pointer::Hourglass) {
        // Changing the entry instead of pushing another keeps one restore enough: codes 11, 11, 0
        // set, change and restore.
        if (oursShown) {
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        } else {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else if (oursShown) {
        QGuiApplication::restoreOverrideCursor();
    }
    ScreenPointerCode = code;
}

} // namespace Screen

int WindowMousePointer(const QWidget* window) {
    // A window never set lacks the property, and the invalid QVariant reads as 0, the default.
    return window->property(WindowPointerProperty).toInt();
}

void SetWindowMousePointer(QWidget* window, int code) {
    CheckPointerCode(code);
    if (code == Pointer::Hourglass) {
        window->setCursor(Qt::WaitCursor);
    } else {
        window->unsetCursor();
    }
    window->setProperty(WindowPointerProperty, code);
}

} // namespace vorlick
