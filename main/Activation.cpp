// When the main window counts as activated, and what its activation does; the key preview shares the filter.
#include "app/gui/CenterForm.h"
#include "app/gui/Startup.h"
#include "main/frmVorlick.h"
#include "platform/gui/HelpViewer.h"
#include "platform/gui/ThreeDButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QShowEvent>

namespace vorlick {

namespace {

// Message boxes, file dialogs, menus and tool tips come and go over the main window without being windows of
// the program in their own right: the main window becoming active again after one of them is no activation. The
// help viewer stands for a program of its own, so coming back from it is none either.
bool CountsAsProgramWindow(const QWidget* window) {
    if (qobject_cast<const QMessageBox*>(window) != nullptr || qobject_cast<const QFileDialog*>(window) != nullptr ||
        qobject_cast<const HelpViewer*>(window) != nullptr) {
        return false;
    }
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}

} // namespace

void frmVorlick::noteWindowActivated(QWidget* window) {
    // Qt reports every activation, also the one that comes back from another application; the program's own
    // notion changes only when another window of the program was active in between (or on the first showing).
    if (window == this) {
        if (programActiveWindow_ != this) {
            programActiveWindow_ = this;
            Form_Activate();
        }
    } else if (CountsAsProgramWindow(window)) {
        programActiveWindow_ = window;
    }
}

void frmVorlick::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Being shown by the program is an activation even where the platform keeps the focus elsewhere (a window
    // manager that prevents focus stealing); when the platform does activate the window, whichever comes
    // second finds the window active already and does nothing.
    if (!event->spontaneous()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible()) {
                    noteWindowActivated(this);
                }
            },
            Qt::QueuedConnection);
    }
}

void frmVorlick::Form_Activate() {
    CenterForm(this);
    LoadSettings();
    if (chkAutostart->isChecked()) {
        show();
        raise();
        repaint();
        cmdConfig->setValue(1);
        cmdStart->setValue(1);
    }
}

bool frmVorlick::filterIntervalKey(QKeyEvent* event) {
    // Only keys that type a character reach the handler, as the platform's key-press event had it: moving the
    // caret, Delete and the focus keys pass untouched.
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) {
        return false;
    }
    qint16 keyAscii = 0;
    if (key == Qt::Key_Backspace) {
        keyAscii = 8;
    } else if (!event->text().isEmpty()) {
        keyAscii = qint16(event->text().at(0).unicode());
    } else {
        return false;
    }
    txtIntervl_KeyPress(keyAscii);
    return keyAscii == 0;
}

bool frmVorlick::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget == QApplication::activeWindow()) {
                noteWindowActivated(widget);
            }
        }
        break;
    case QEvent::KeyPress:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            // Qt delivers a key to the focused widget (the window itself when none of its controls has the
            // focus) and, when that declines it, to its parents: preview it once, at its first stop.
            QWidget* firstStop = QApplication::focusWidget();
            if (firstStop == nullptr || firstStop->window() != this) {
                firstStop = this;
            }
            if (watched == firstStop) {
                int keyCode = keyEvent->key();
                Form_KeyDown(keyCode, int(keyEvent->modifiers()));
                if (keyCode == 0) {
                    return true;
                }
            }
            if (watched == txtIntervl) {
                return filterIntervalKey(keyEvent);
            }
        }
        break;
    case QEvent::FocusOut:
        if (watched == txtIntervl) {
            // Focus that goes to another application, a menu or a message box is not lost by the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                txtIntervl_LostFocus();
            }
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vorlick
