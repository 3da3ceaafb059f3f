/*
 * Gives the program's windows a common font, pointer access and centring.
 */
#include "platform/gui/Form.h"

#include "app/gui/CenterForm.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/ProgramFont.h"

#include <QEvent>

namespace vorlick {

namespace {
constexpr double WindowFontPoints = 8.25;
}

// Qt::Window makes it a window of its own even with a parent, which still owns it.
Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setFont(ProgramFont(WindowFontPoints));
}

int Form::MousePointer() const {
    return WindowMousePointer(this);
}

void Form::setMousePointer(int code) {
    SetWindowMousePointer(this, code);
}

// show() alone would not bring forward a window that is already visible.
void Form::Show() {
    show();
    raise();
    activateWindow();
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Runs at every activation, not just the first.
        CenterForm(this);
    }
    return QWidget::event(event);
}

} // namespace vorlick
