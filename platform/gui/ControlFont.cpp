/*
 * Reads and changes single attributes of a widget's font, going to the widget each time, so the
 * widget must outlive the handle.
 */
#include "platform/gui/ControlFont.h"

#include "platform/core/RoutineFailure.h"

#include <QWidget>

namespace vorlick {

namespace {
// font() gives a read-only reference, so the change is made on a copy and handed back whole; the
// other attributes keep their values.
template <class Change> void ChangeFont(QWidget* control, Change change) {
    QFont font = control->font();
    change(font);
    control->setFont(font);
}
} // namespace

QString ControlFont::Name() const {
    return control_->font().family();
}

void ControlFont::setName(const QString& name) {
    if (name.isEmpty()) {
        RaiseFailure(Failure::InvalidCall, QStringLiteral("A font needs a name."));
    }
    ChangeFont(control_, [&](QFont& font) { font.setFamily(name); });
}

bool ControlFont::Bold() const {
    return control_->font().bold();
}

void ControlFont::setBold(bool bold) {
    ChangeFont(control_, [&](QFont& font) { font.setBold(bold); });
}

bool ControlFont::Italic() const {
    return control_->font().italic();
}

void ControlFont::setItalic(bool italic) {
    ChangeFont(control_, [&](QFont& font) { font.setItalic(italic); });
}

// Qt returns -1 here when the font's size was set in pixels.
double ControlFont::Size() const {
    return control_->font().pointSizeF();
}

void ControlFont::setSize(double points) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(points > 0)) {
        RaiseFailure(Failure::InvalidCall, QStringLiteral("A font size must be above 0."));
    }
    ChangeFont(control_, [&](QFont& font) { font.setPointSizeF(points); });
}

} // namespace vorlick
