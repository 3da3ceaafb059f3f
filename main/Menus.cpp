// The menu bar's handlers and the context help. The help topic that F1 opens follows the mouse over the window's
// background, its settings frame, the autostart box and the two big buttons, and the Help menu's own items.
#include "app/gui/ModalOpening.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/HelpViewer.h"
#include "platform/gui/ThreeDButton.h"
#include "windows/frmAbout.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>

namespace vorlick {

namespace {

// Help context numbers of the window's topics.
constexpr qint32 MainWindowTopic = 112;
constexpr qint32 StartAndConfigTopic = 26;
constexpr qint32 SettingsTopic = 27;
constexpr qint32 ContentsTopic = 15;
constexpr qint32 BrackleTopic = 7;

// True when the point lies on the container itself and not on any control inside it, pictures included (they let
// the mouse through to the window, but they are controls of their own and leave the topic alone).
bool OnBareArea(const QWidget* container, const QPoint& position) {
    for (const QObject* child : container->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control != nullptr && !control->isWindow() && control->isVisible() &&
            control->geometry().contains(position)) {
            return false;
        }
    }
    return true;
}

// Watches the three plain widgets whose mouse moves choose a topic. A move over a control that does not want it
// is passed on to the control's parent, so the frame and the background look at where the mouse really is.
class MouseMoveWatcher : public QObject {
public:
    MouseMoveWatcher(frmVorlick* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (watched == window_->chkAutostart) {
                window_->chkAutostart_MouseMove();
            } else if (watched == window_->Frame1) {
                if (OnBareArea(window_->Frame1, position)) {
                    window_->Frame1_MouseMove();
                }
            } else if (watched == window_->centralWidget()) {
                if (OnBareArea(window_->centralWidget(), position)) {
                    window_->Form_MouseMove();
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmVorlick* window_;
};

} // namespace

void frmVorlick::connectMenusAndHelp() {
    // A checkable item of ours flips its own check mark before it reports the pick; the handlers here decide the
    // mark themselves, as the menus of the platform this window was made for left it to them.
    auto connectItem = [this](QAction* item, void (frmVorlick::*handler)()) {
        connect(item, &QAction::triggered, this, [this, item, handler] {
            if (item->isCheckable()) {
                item->setChecked(!item->isChecked());
            }
            (this->*handler)();
        });
    };
    connectItem(mnuStart, &frmVorlick::mnuStart_Click);
    connectItem(mnuConfig, &frmVorlick::mnuConfig_Click);
    connectItem(mnuSplash, &frmVorlick::mnuSplash_Click);
    connectItem(mnuContents, &frmVorlick::mnuContents_Click);
    connectItem(mnuBrackle, &frmVorlick::mnuBrackle_Click);
    connectItem(mnAbout, &frmVorlick::mnAbout_Click);

    connect(cmdStart, &ThreeDButton::MouseMove, this, &frmVorlick::cmdStart_MouseMove);
    connect(cmdConfig, &ThreeDButton::MouseMove, this, &frmVorlick::cmdConfig_MouseMove);
    // The mouse moves without a button held, so the widgets must be told to report such moves.
    auto* watcher = new MouseMoveWatcher(this);
    for (QWidget* watched : {centralWidget(), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(chkAutostart)}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(watcher);
    }
}

void frmVorlick::mnuStart_Click() {
    // The button's click runs the Start or the Stop branch before the press returns, as a click of the user's does.
    if (cmdStart->Caption() == QLatin1String("Start")) {
        cmdStart->setValue(1);
    } else {
        cmdStart->setValue(0);
    }
}

void frmVorlick::mnuConfig_Click() {
    cmdConfig->setValue(1);
}

void frmVorlick::mnuSplash_Click() {
    // Only the mark changes now; the settings store it at the next Start or when the window closes.
    mnuSplash->setChecked(!mnuSplash->isChecked());
}

void frmVorlick::mnuContents_Click() {
    HelpContextID = ContentsTopic;
    WinHelp(this, HelpFile, HelpContextCommand, HelpContextID);
}

void frmVorlick::mnuBrackle_Click() {
    HelpContextID = BrackleTopic;
    WinHelp(this, HelpFile, HelpContextCommand, HelpContextID);
}

void frmVorlick::mnAbout_Click() {
    // Modal: runs until the About box hides itself; the main window's activation then follows by itself. A pick
    // that comes while a check or another handler of the cycle pumps opens the box once that has returned.
    OpenModalWindow(this, [this] {
        frmAbout::ShowModal(
            this, {[this] { return FtpClient1->LocalHostName(); }, [this] { return FtpClient1->LocalAddress(); }});
    });
}

void frmVorlick::Form_MouseMove() {
    HelpContextID = MainWindowTopic;
}

void frmVorlick::cmdStart_MouseMove() {
    HelpContextID = StartAndConfigTopic;
}

void frmVorlick::cmdConfig_MouseMove() {
    HelpContextID = StartAndConfigTopic;
}

void frmVorlick::Frame1_MouseMove() {
    HelpContextID = SettingsTopic;
}

void frmVorlick::chkAutostart_MouseMove() {
    HelpContextID = SettingsTopic;
}

void frmVorlick::Form_KeyDown(int& KeyCode, int Shift) {
    // Shift, Ctrl and Alt with F1 open the same topic.
    Q_UNUSED(Shift);
    if (KeyCode == Qt::Key_F1) {
        WinHelp(this, HelpFile, HelpContextCommand, HelpContextID);
    }
}

} // namespace vorlick
