#pragma once

#include <QWidget>

namespace vorlick {

// What every window of the site routines offers them: its caption, its own mouse pointer (0 default, 11
// hourglass; see MousePointer.h) and modeless Show and Hide. Like every window it centres itself each time it is
// activated. The windows themselves only hold their named controls.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    int MousePointer() const;
    void setMousePointer(int code);
    void Show();
    void Hide() { hide(); }
    bool Visible() const { return isVisible(); }

protected:
    bool event(QEvent* event) override;
};

// Gives a control the name the routines know it by; tests find it by that name too.
template <class Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace vorlick
