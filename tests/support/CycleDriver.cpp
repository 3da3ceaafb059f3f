/*
 * Runs the main window against settings in a temporary folder and records what it shows. open()
 * writes the settings and hands over to reopen(), which makes a new window, hooks its status
 * label, loads the settings and shows it; pressStart() then needs that window to exist. StepRunner
 * and WaitFor both keep the event loop turning, the first to act at chosen moments, the second to
 * wait for a condition. The hooks for message boxes, program end and clock are global to the
 * process, so drivers must not overlap.
 */
#include "support/CycleDriver.h"

#include "app/core/Clock.h"
#include "app/core/EndProgram.h"
#include "app/core/Scrambler.h"
#include "app/core/Settings.h"
#include "app/gui/Startup.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"
#include "platform/gui/Timer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QtTest>

namespace vorlick::test {

CycleSettings Every(const QString& count, const QString& unit) {
    CycleSettings settings;
    settings.interval = count;
    settings.unit = unit;
    return settings;
}

QByteArray FileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

CycleDriver::CycleDriver() {
    // Redirects the program's settings to this driver's own folder, so it has to happen before
    // anything is written or loaded.
    SettingsPath = folder_.filePath(QStringLiteral("vorlick.ini"));
    MsgBoxAnswerForTests = [this](const QString& text) { messages << text; };
    EndProgramForTests = [this] { ++programEnds; };
}

CycleDriver::~CycleDriver() {
    // The window goes first, while the hooks and the lists its status handler appends to still
    // exist; members are destroyed only after this body.
    frmVorlick::ReleaseDefault();
    MsgBoxAnswerForTests = nullptr;
    EndProgramForTests = nullptr;
    SetClock(nullptr);
}

frmVorlick* CycleDriver::open(const CycleSettings& settings, quint16 port) {
    const QString section = QStringLiteral("Options");
    WriteSetting(section, QStringLiteral("Cycle"), settings.interval);
    WriteSetting(section, QStringLiteral("File"), settings.file);
    WriteSetting(section, QStringLiteral("Host"), settings.host);
    WriteSetting(section, QStringLiteral("User"), settings.user);
    WriteSetting(section, QStringLiteral("Password"), ScramblePassword(settings.password, QStringLiteral("ENC")));
    WriteSetting(section, QStringLiteral("Remote"), settings.remote);
    WriteSetting(section, QStringLiteral("Autostart"), QStringLiteral("False"));
    WriteSetting(section, QStringLiteral("Check_if_new"),
                 settings.onlyIfNew ? QStringLiteral("True") : QStringLiteral("False"));
    WriteSetting(section, QStringLiteral("Show_splash"), QStringLiteral("False"));
    WriteSetting(section, QStringLiteral("Units"), settings.unit);
    return reopen(port);
}

frmVorlick* CycleDriver::reopen(quint16 port) {
    frmVorlick::ReleaseDefault();
    window_ = frmVorlick::Default();
    // Connected before LoadSettings() and show(), so a caption set during either is recorded too.
    // The connection has no receiver object and lasts as long as the label, which is why the
    // driver must outlive the window.
    QObject::connect(window_->lblStatus, &ThreeDLabel::CaptionChanged,
                     [this](const QString& text) { noteStatus(text); });
    // The port is not among the settings that open() writes, so each new window needs it set here.
    window_->FtpClient1->setRemotePort(port);
    // Short waits for a server that does not answer, so that a test of a silent server is quick.
    window_->FtpClient1->setTimeout(5);
    LoadSettings();
    window_->show();
    (void)QTest::qWaitForWindowExposed(window_);
    return window_;
}

QString CycleDriver::writeLocal(const QString& name, const QByteArray& content) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(content);
    }
    return path;
}

QString CycleDriver::settingsPath() const {
    return SettingsPath;
}

void CycleDriver::pressStart() {
    // Cleared before the click, because mouseClick runs the button's handler before it returns;
    // clearing later would drop the statuses set by that handler.
    sinceLastPress_.clear();
    QTest::mouseClick(window_->cmdStart, Qt::LeftButton);
}

QString CycleDriver::status() const {
    return window_->lblStatus->Caption();
}

QString CycleDriver::startCaption() const {
    return window_->cmdStart->Caption();
}

bool CycleDriver::isIdle() const {
    const frmVorlick* w = window_;
    // One leftover is enough for false: a running timer, a visible picture, an open connection or
    // a countdown in another colour than the idle one.
    return w->TransferState == 0 && w->cmdStart->Caption() == QLatin1String("Start") && w->Frame1->isEnabled() &&
           !w->tmrCount->Enabled() && !w->tmrShortIntervals->Enabled() && !w->tmrPicture->Enabled() &&
           !w->img2->isVisible() && !w->img3->isVisible() && w->lblCount->text() == QLatin1String("- -:- -:- -") &&
           w->lblStatus->Caption().isEmpty() && w->lblCounter->text().isEmpty() && !w->FtpClient1->IsConnected() &&
           countColor() == QColor(0, 128, 128);
}

QColor CycleDriver::countColor() const {
    return window_->lblCount->palette().color(QPalette::WindowText);
}

void CycleDriver::noteStatus(const QString& text) {
    statusHistory << text;
    sinceLastPress_ << text;
}

void StepRunner::when(std::function<bool()> ready, std::function<void()> action) {
    // The delay of -1 goes unused while `ready` is set. An empty `ready` falls through to the
    // delay test in run(), where any elapsed time passes, so the step runs on the next tick.
    steps_.append(Step{std::move(ready), -1, std::move(action)});
}

void StepRunner::after(int milliseconds, std::function<void()> action) {
    steps_.append(Step{{}, milliseconds, std::move(action)});
}

bool StepRunner::run(int timeoutMs) {
    QTimer ticker;
    QElapsedTimer sincePrevious;
    sincePrevious.start();
    ticker.setInterval(5);
    // A tick runs at most one step, so steps run strictly in order, and three that are ready
    // together take three ticks, about 15 ms.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (next_ >= steps_.size()) {
            return;
        }
        // This refers into steps_, so an action must not add steps to the runner that is executing
        // it.
        Step& step = steps_[next_];
        const bool ready = step.ready ? step.ready() : sincePrevious.elapsed() >= step.delayMs;
        if (!ready) {
            return;
        }
        // Counted before the action, which may itself wait in a nested loop that runs this ticker again.
        ++next_;
        // Restarted before the action, so the action's own time counts towards the next delay:
        // after an action of 200 ms, a following after(300) fires about 100 ms later. For the
        // first step the time counts from the start of run().
        sincePrevious.restart();
        if (step.action) {
            step.action();
        }
    });
    ticker.start();
    // next_ stays where it is between calls, so a second run() continues with the steps not yet
    // taken. With none left it returns true at once.
    return WaitFor([this] { return next_ >= steps_.size(); }, timeoutMs);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // Tested before any waiting, so a condition that already holds returns without running the
    // event loop. A timeout of 0 never runs the loop either, and -1 makes a deadline that never
    // expires.
    while (!condition()) {
        if (deadline.hasExpired()) {
            return condition();
        }
        QTest::qWait(5);
    }
    return true;
}

} // namespace vorlick::test
