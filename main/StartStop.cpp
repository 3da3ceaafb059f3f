// Start, Stop and closing: the checks before a start, the start itself, the Stop that returns the window to idle,
// and the two ways the program ends.
#include "app/core/Clock.h"
#include "app/core/EndProgram.h"
#include "app/core/LeadingNumber.h"
#include "app/core/Paths.h"
#include "app/gui/ModalOpening.h"
#include "app/gui/Startup.h"
#include "main/Interval.h"
#include "main/TransferState.h"
#include "main/frmVorlick.h"
#include "platform/core/Pump.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"
#include "platform/gui/Timer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace vorlick {

namespace {
// The longest interval the countdown is built for, in days and in hours.
constexpr double MostDays = 20;
constexpr double MostHours = 480;
} // namespace

void frmVorlick::cmdStart_Click() {
    // A click raised while the Start branch runs finds the button disabled: that is a stop from inside the start.
    if (cmdStart->Caption() == QLatin1String("Start") && cmdStart->isEnabled()) {
        startCycle();
    } else {
        stopCycle();
    }
}

void frmVorlick::startCycle() {
    const KeepModalWindowsOut pumping;
    NextSendTime = NowWholeSeconds().addSecs(IntervalSeconds(IntervalMs, 400));
    cmdStart->setEnabled(false);
    if (!FileExists(txtFileName->text())) {
        MsgBox(QStringLiteral("Cannot find specified local filename."));
        releaseStart();
        cmdStart->setEnabled(true);
        btnBrowse->setFocus();
        return;
    }
    const double count = LeadingNumber(txtIntervl->text());
    const QString unit = cmbUnit->currentText();
    if ((count > MostDays && unit == QLatin1String("days")) || (count > MostHours && unit == QLatin1String("hours"))) {
        MsgBox(QStringLiteral("Sorry, can't do intervals longer than 20 days."));
        Pump();
        releaseStart();
        cmdStart->setEnabled(true);
        return;
    }
    SaveSettings();
    ApplyInterval();
    tmrShortIntervals->setEnabled(false);
    setCountColor(CountGreen);
    tmrCount->setEnabled(true);
    const quint64 stopsBefore = stopCount_;
    ConnectToServer();
    if (stopCount_ != stopsBefore) {
        // An error event inside the connect call stopped the cycle already: the window is idle and says "Start".
    } else if (LastFtpError == 0) {
        Frame1->setEnabled(false);
        NextSendTime = NowWholeSeconds().addSecs(IntervalSeconds(IntervalMs, 0));
        cmdStart->setCaption(QStringLiteral("Stop"));
        if (!LongIntervalMode) {
            tmrShortIntervals->setEnabled(true);
        }
    } else {
        // The connect failed during the call and the cycle retries: the fields stay open for a correction.
        cmdStart->setCaption(QStringLiteral("Stop"));
    }
    cmdStart->setEnabled(true);
}

void frmVorlick::stopCycle() {
    ++stopCount_;
    // A retry still queued belongs to the cycle that ends here; the next Start must be free to queue its own.
    reconnectQueued_ = false;
    tmrShortIntervals->setEnabled(false);
    tmrCount->setEnabled(false);
    stopSendAnimation();
    setCountColor(CountTeal);
    lblCount->setText(QStringLiteral("- -:- -:- -"));
    TransferState = StateClosing;
    FtpClient1->Disconnect();
    TransferState = StateIdle;
    Frame1->setEnabled(true);
    cmdStart->setCaption(QStringLiteral("Start"));
    lblCounter->setText(QString());
    lblStatus->setCaption(QString());
}

void frmVorlick::Form_Unload() {
    ++stopCount_;
    TransferState = StateClosing;
    FtpClient1->Abort();
    if (FtpClient1->IsConnected()) {
        TransferState = StateIdle;
        FtpClient1->Disconnect();
    }
    SaveSettings();
    EndProgram();
}

void frmVorlick::mnuExit_Click() {
    if (FtpClient1->Status() != FtpClient::NotConnected) {
        TransferState = StateIdle;
        FtpClient1->Disconnect();
    }
    close();
}

void frmVorlick::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

} // namespace vorlick
