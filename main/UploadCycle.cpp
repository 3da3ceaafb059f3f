// The upload cycle: connect and log in, the first upload straight to the final name, and then once per interval
// an upload to the temporary name that replaces the final name only once the server has confirmed all of it.
// The first upload after a connect takes the direct road so that a folder that takes uploads but refuses deletes
// and renames (a drop box) still gets the file under its own name.
#include "app/core/Clock.h"
#include "app/core/Paths.h"
#include "app/gui/ModalOpening.h"
#include "main/Interval.h"
#include "main/TransferState.h"
#include "main/frmVorlick.h"
#include "platform/core/Pump.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"
#include "platform/gui/Timer.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace vorlick {

namespace {

// Failure numbers of the local file steps, as the cycle's error handling knows them.
constexpr qint16 FileNotFound = 53;
constexpr qint16 DeviceIoError = 57;
constexpr qint16 PermissionDenied = 70;
constexpr qint16 PermissionDeniedToo = 73;

// How often the waits that poll a condition look again.
constexpr int PollMs = 50;

// The file's date and time of last change; none when it cannot be read.
std::optional<QDateTime> FileTime(const QString& fileName) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists()) {
        return std::nullopt;
    }
    const QDateTime changed = info.lastModified();
    if (!changed.isValid()) {
        return std::nullopt;
    }
    return changed;
}

// Two time stamps are the same when both could not be read or both name the same moment.
bool SameTime(const QDateTime& a, const QDateTime& b) {
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

struct SourceLength {
    qint64 bytes = 0;
    qint16 failure = 0; // 0, or the failure number of a length that could not be read
};

SourceLength LengthOf(const QString& fileName) {
    struct stat status {};
    const QByteArray path = QFile::encodeName(fileName);
    if (path.isEmpty()) {
        return {0, FileNotFound};
    }
    if (::stat(path.constData(), &status) != 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return {0, FileNotFound};
        case EACCES:
        case EPERM:
            return {0, PermissionDenied};
        default:
            return {0, DeviceIoError};
        }
    }
    if (S_ISDIR(status.st_mode)) {
        return {0, FileNotFound};
    }
    return {qint64(status.st_size), 0};
}

} // namespace

void frmVorlick::createUploadCycle() {
    FtpClient1 = new FtpClient(this);
    FtpClient1->setObjectName(QStringLiteral("FtpClient1"));
    connect(FtpClient1, &FtpClient::Connected, this, &frmVorlick::FtpClient1_Connected);
    connect(FtpClient1, &FtpClient::Reply, this, &frmVorlick::FtpClient1_Reply);
    connect(FtpClient1, &FtpClient::Error, this, &frmVorlick::FtpClient1_Error);
    connect(tmrCount, &Timer::Tick, this, &frmVorlick::tmrCount_Timer);
    connect(tmrShortIntervals, &Timer::Tick, this, &frmVorlick::tmrShortIntervals_Timer);
    connect(tmrPicture, &Timer::Tick, this, &frmVorlick::tmrPicture_Timer);
    connect(mnuExit, &QAction::triggered, this, &frmVorlick::mnuExit_Click);
}

void frmVorlick::setCountColor(quint32 color) {
    QPalette colors = lblCount->palette();
    colors.setColor(QPalette::WindowText, OleColor(color));
    lblCount->setPalette(colors);
}

QString frmVorlick::finalRemoteName() const {
    return FileNameOf(txtFileName->text());
}

void frmVorlick::releaseStart() {
    cmdStart->setValue(0);
}

void frmVorlick::reportFailedCall(int result) {
    if (result != 0) {
        LastRunError = qint16(result);
        HandleRuntimeError(LastRunError);
    }
}

void frmVorlick::ConnectToServer() {
    const KeepModalWindowsOut pumping;
    LastFtpError = 0;
    FtpClient1->setHostName(txtHostName->text());
    FtpClient1->setUserName(txtUser->text());
    FtpClient1->setPassword(txtPassword->text());
    FtpClient1->setFileType(FtpClient::Binary);
    LastFtpError = 0;
    const quint64 stopsBefore = stopCount_;
    Pump();
    if (stopCount_ != stopsBefore) {
        // Stopped while the pump ran: connecting now would run a cycle behind an idle window.
        return;
    }
    lblStatus->setCaption(QStringLiteral("Connecting to server..."));
    TransferState = StateConnecting;
    ++commandSerial_;
    ++connectCallDepth_;
    FtpClient1->Connect();
    --connectCallDepth_;
}

void frmVorlick::FtpClient1_Connected() {
    if (TransferState != StateConnecting) {
        return;
    }
    TransferState = StateWaiting;
    lblStatus->setCaption(QStringLiteral("Connected."));
    if (!txtRemoteDir->text().isEmpty()) {
        TransferState = StateChangingDir;
        ++commandSerial_;
        reportFailedCall(FtpClient1->ChangeDirectory(txtRemoteDir->text()));
    } else {
        TransferState = StateFirstUpload;
        ++commandSerial_;
        reportFailedCall(FtpClient1->PutFile(txtFileName->text(), finalRemoteName()));
        setCountColor(CountGreen);
        lblCounter->setText(QStringLiteral("Getting ready to send"));
    }
    if (!LongIntervalMode) {
        tmrShortIntervals->setEnabled(true);
    }
}

void frmVorlick::FtpClient1_Reply(int code, const QString& text) {
    Q_UNUSED(text);
    const KeepModalWindowsOut pumping;
    const quint64 commandsBefore = commandSerial_;
    Pump();
    if (commandSerial_ != commandsBefore) {
        // A newer command went out while this reply waited in the pump, so it cannot be that command's answer.
        // Judged in the new state, the 230 of the login would pass for the answer to the CWD sent meanwhile.
        return;
    }
    const bool failed = code >= 400 && code <= 599; // RFC 959 4.2: transient and permanent negative replies
    switch (TransferState) {
    case StateConnecting:
        if (code == 230) {
            lblStatus->setCaption(QStringLiteral("Logged in"));
        } else if (code >= 500 && code <= 599) {
            showStoppingMessage(QStringLiteral("Login failed. Check username and password."));
            releaseStart();
            txtUser->setFocus();
        }
        break;
    case StateChangingDir:
        if (code >= 200 && code <= 299) {
            if (FtpClient1->IsConnected()) {
                TransferState = StateFirstUpload;
                ++commandSerial_;
                FtpClient1->PutFile(txtFileName->text(), finalRemoteName());
            } else {
                TransferState = StateConnecting;
                ConnectToServer();
            }
        } else if (code >= 500 && code <= 599) {
            showStoppingMessage(QStringLiteral("Remote directory unrecognised (upper/lower case is important)."));
            Pump();
            releaseStart();
            txtRemoteDir->setFocus();
        }
        break;
    case StateFirstUpload:
        if (code == 226) {
            lblStatus->setCaption(QStringLiteral("Successful first upload"));
            stopSendAnimation();
            TransferState = StateWaiting;
        }
        break;
    case StateSending:
        if (code == 226) {
            // The whole file is on the server under the temporary name; only now may the final name go.
            img3->show();
            TransferState = StateDeleting;
            lblStatus->setCaption(QStringLiteral("Deleting old server file"));
            ++commandSerial_;
            FtpClient1->DeleteFile(finalRemoteName());
        } else if (failed && !Recovering) {
            lblStatus->setCaption(QStringLiteral("Error during upload.Will try again next interval"));
            ResetAfterFailure();
        }
        break;
    case StateDeleting:
        if (code == 250 || code == 550) {
            // 550: there was no old file to delete, which is as good as deleting it.
            TransferState = StateRenaming;
            ++commandSerial_;
            FtpClient1->RenameFile(RemoteTempName, finalRemoteName());
        } else if (failed && !Recovering) {
            lblStatus->setCaption(QStringLiteral(
                "Error during delete of old file. Will try again next interval. Check your access privileges."));
            ResetAfterFailure();
        }
        break;
    case StateRenaming:
        if (code == 250) {
            if (sendingFileTime_) {
                LastSentFileTime = *sendingFileTime_;
                sendingFileTime_.reset();
            }
            TransferState = StateWaiting;
            setCountColor(CountGreen);
            lblCounter->setText(QStringLiteral("Waiting till next send"));
            if (!LongIntervalMode) {
                tmrShortIntervals->setEnabled(true);
            }
            lblStatus->setCaption(FtpClient1->IsConnected() ? QStringLiteral("Connected")
                                                            : QStringLiteral("Not connected"));
        } else if (failed && !Recovering) {
            lblStatus->setCaption(QStringLiteral("Error during delete and rename process. Will try again next "
                                                 "interval. Check your access privileges."));
            ResetAfterFailure();
        }
        break;
    default:
        // Idle, waiting and closing: no reply means anything here.
        break;
    }
}

bool frmVorlick::waitForSource() {
    bool ready = false;
    for (;;) {
        const SourceLength length = LengthOf(txtFileName->text());
        if (length.failure != 0) {
            LastRunError = length.failure;
            HandleRuntimeError(length.failure);
        } else if (length.bytes > 0) {
            ready = true;
            break;
        }
        if (TransferState != StateWaiting) {
            // Stopped, reset into another state or reconnecting: sending now would upload behind the cycle's back.
            break;
        }
        if (ModalWindowWaiting()) {
            // The window opens only once this check has returned, and the file may stay away for hours: the check
            // ends as though the cycle had moved on. It sends nothing and leaves the next-send time alone, so the
            // next tick, or the countdown's next second, checks again beneath the open window.
            break;
        }
        lblStatus->setCaption(QStringLiteral("Waiting for source."));
        PumpAWhile(PollMs);
        if (TransferState != StateWaiting) {
            break;
        }
    }
    return ready;
}

void frmVorlick::CheckAndSend() {
    // A modal window opened inside one of this check's pumps would hold the check, and with it every later one,
    // until it closed.
    const KeepModalWindowsOut pumping;
    if (checkRunning_) {
        // A tick inside this check's own wait or pumps: a second check would wait inside the first without end, or
        // send while the first one is about to, and the first would then end the second's send animation.
        return;
    }
    if (stoppingMessages_ > 0) {
        return; // the cycle stops once the user has read the message
    }
    checkRunning_ = true;
    const auto checkDone = qScopeGuard([this] { checkRunning_ = false; });
    if (!BaselineTaken) {
        if (const std::optional<QDateTime> changed = FileTime(txtFileName->text())) {
            LastSentFileTime = *changed;
        }
        BaselineTaken = true;
    }
    if (!FtpClient1->IsConnected()) {
        ResetAfterFailure();
        ConnectToServer();
    } else if (TransferState == StateSending) {
        lblStatus->setCaption(QStringLiteral("Aborting current send and sending update instead."));
        ResetAfterFailure();
        return;
    } else if (TransferState == StateWaiting) {
        const QDateTime stamp = FileTime(txtFileName->text()).value_or(QDateTime());
        if (!waitForSource()) {
            return;
        }
        const bool onlyIfNew = chkCheckIfNew->isChecked();
        if (onlyIfNew && SameTime(stamp, LastSentFileTime)) {
            const QString unchanged = QStringLiteral("No change of source. File not uploaded");
            const QString stars(36, QLatin1Char('*'));
            lblStatus->setCaption(unchanged);
            lblStatus->setCaption(stars);
            Pump();
            lblStatus->setCaption(unchanged);
            lblStatus->setCaption(stars);
            Pump();
            lblStatus->setCaption(unchanged);
        } else {
            lblStatus->setCaption(QStringLiteral("Sending..."));
            if (onlyIfNew) {
                Pump();
                startSendAnimation();
            } else {
                startSendAnimation();
                Pump();
            }
            if (TransferState != StateWaiting) {
                // Something moved the cycle on during the pump (a Stop, a reset, a reconnect): no send now.
                stopSendAnimation();
                return;
            }
            TransferState = StateSending;
            setCountColor(CountTeal);
            lblCounter->setText(QStringLiteral("Sending Now"));
            tmrShortIntervals->setEnabled(false);
            ++commandSerial_;
            FtpClient1->PutFile(txtFileName->text(), RemoteTempName);
            sendingFileTime_ = stamp;
        }
    }
    NextSendTime = NowWholeSeconds().addSecs(IntervalSeconds(IntervalMs, 400));
}

void frmVorlick::ResetAfterFailure() {
    Recovering = true;
    stopSendAnimation();
    if (!LongIntervalMode) {
        tmrShortIntervals->setEnabled(true);
    }
    if (FtpClient1->Abort() == 0 && FtpClient1->IsConnected()) {
        TransferState = StateWaiting;
    }
    Recovering = false;
}

void frmVorlick::ReconnectAfterPause() {
    const KeepModalWindowsOut pumping;
    Recovering = true;
    tmrShortIntervals->setEnabled(false);
    stopSendAnimation();
    FtpClient1->Abort();
    FtpClient1->Disconnect();
    const quint64 stopsBefore = stopCount_;
    Pump();
    NextSendTime = NowWholeSeconds().addSecs(3);
    while (NowWholeSeconds() < NextSendTime && stopCount_ == stopsBefore) {
        PumpAWhile(PollMs);
    }
    if (stopCount_ != stopsBefore) {
        // Stopped during the pause: the window is idle now and must stay so.
        Recovering = false;
        return;
    }
    if (!LongIntervalMode) {
        tmrShortIntervals->setEnabled(true);
    }
    Recovering = false;
    ConnectToServer();
}

void frmVorlick::showStoppingMessage(const QString& text) {
    ++stoppingMessages_;
    MsgBox(text);
    --stoppingMessages_;
}

void frmVorlick::requestReconnect() {
    if (reconnectQueued_) {
        return;
    }
    if (connectCallDepth_ == 0) {
        ReconnectAfterPause();
        return;
    }
    // A connect call failed at once: the next attempt runs after the call has returned. Inside Start's call, Start
    // must first see the failure, which leaves the settings open and the short timer off; inside a reconnect's, a
    // server that stays away must cost retries, not stack.
    reconnectQueued_ = true;
    const quint64 stopsBefore = stopCount_;
    QTimer::singleShot(0, this, [this, stopsBefore] {
        if (stopCount_ != stopsBefore) {
            return; // stopped meanwhile: the Stop let go of the queue, and a Start since has queued its own retry
        }
        reconnectQueued_ = false;
        ReconnectAfterPause();
    });
}

void frmVorlick::HandleRuntimeError(qint16 number) {
    switch (number) {
    case DeviceIoError:
        ResetAfterFailure();
        break;
    case PermissionDenied:
    case PermissionDeniedToo:
        requestReconnect();
        break;
    default:
        // 53 (a source not there yet) and the rest: the step that failed is simply skipped.
        break;
    }
}

} // namespace vorlick
