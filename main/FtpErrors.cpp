// The main window's reactions to the FTP component's error events. Server refusals that arrive as reply codes are
// the upload cycle's; here are the failures the component itself reports.
#include "main/FtpErrors.h"

#include "app/gui/ModalOpening.h"
#include "main/TransferState.h"
#include "main/frmVorlick.h"
#include "platform/core/Pump.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/gui/ThreeDLabel.h"

#include <QLineEdit>

namespace vorlick {

namespace {

using Steps = QList<ErrorStep>;

constexpr int code(FtpError error) {
    return int(error);
}

FtpErrorReaction Show(const char* text, Steps steps) {
    return FtpErrorReaction{QString::fromLatin1(text), std::move(steps)};
}

// A status text, then a reconnect unless one is already under way.
FtpErrorReaction StatusThenReconnect(const char* text, bool recovering, bool pumpFirst = false) {
    Steps steps{ErrorStep::ShowStatus};
    if (pumpFirst) {
        steps << ErrorStep::Pump;
    }
    if (!recovering) {
        steps << ErrorStep::Reconnect;
    }
    return Show(text, steps);
}

FtpErrorReaction MessageThenStop(const char* text) {
    return Show(text, {ErrorStep::ShowMessage, ErrorStep::Pump, ErrorStep::Stop});
}

const char* const QuotaMessage = "Upload exceeded storage allocation on server.";
const char* const MissingLocalFile = "Could not find local file. No file uploaded.";

FtpErrorReaction WhileConnecting(int error, bool recovering) {
    switch (error) {
    case code(FtpError::HostNotFound):
        return Show("Invalid host name", {ErrorStep::ShowMessage, ErrorStep::Stop, ErrorStep::FocusHostName});
    case code(FtpError::NetworkDown):
        return StatusThenReconnect("Could not initialise network", recovering);
    case code(FtpError::NoControlSocket):
    case code(FtpError::AddressFamilyUnsupported):
    case code(FtpError::NoDataSocket):
        return StatusThenReconnect("Could not create socket", recovering);
    case code(FtpError::Busy):
        // The component is still busy with the attempt: nothing failed yet.
        return {};
    case code(FtpError::NoServerAddress):
        return StatusThenReconnect("Could not determine server address", recovering);
    case code(FtpError::PasswordRefused):
    case code(FtpError::UserRefused):
        return Show("Login failed. Check username and password.",
                    {ErrorStep::ShowMessage, ErrorStep::Pump, ErrorStep::Stop, ErrorStep::FocusUser});
    default:
        return StatusThenReconnect("Failed to connect. Will try again.", recovering, true);
    }
}

FtpErrorReaction DuringFirstUpload(int error, bool recovering) {
    switch (error) {
    case code(FtpError::NoWriteAccess):
    case code(FtpError::FileNameNotAllowed):
        return MessageThenStop("This userid does not have write access to that directory. Cannot upload files.");
    case code(FtpError::StorageExceeded):
        return MessageThenStop(QuotaMessage);
    case code(FtpError::Busy):
        return {};
    case code(FtpError::LocalFileUnreadable):
        return MessageThenStop(MissingLocalFile);
    default:
        if (recovering) {
            return {};
        }
        return MessageThenStop("Error during first upload. Have you specified correct directory? Have you got write "
                               "access to that directory?");
    }
}

FtpErrorReaction DuringLaterUpload(int error, bool recovering) {
    switch (error) {
    case code(FtpError::NoWriteAccess):
    case code(FtpError::FileNameNotAllowed):
        return MessageThenStop("Userid does not have write access to the specified directory. Cannot upload files.");
    case code(FtpError::StorageExceeded):
        return MessageThenStop(QuotaMessage);
    case code(FtpError::LocalFileUnreadable):
        // The local file went away mid-send: the connection is fine, so a reset is enough.
        if (recovering) {
            return {};
        }
        return Show(MissingLocalFile, {ErrorStep::ShowStatus, ErrorStep::Reset});
    default:
        // Busy included: the upload that should have started did not, which is a failed upload like any other.
        if (recovering) {
            return {};
        }
        return Show("Error during upload. Trying again next time.", {ErrorStep::ShowStatus, ErrorStep::Reconnect});
    }
}

} // namespace

FtpErrorReaction FtpErrorReactionFor(int transferState, int error, const QString& componentText, bool recovering,
                                     bool connected) {
    if (error < FirstCycleErrorCode || error > LastCycleErrorCode) {
        return {};
    }
    switch (transferState) {
    case StateConnecting:
        return WhileConnecting(error, recovering);
    case StateWaiting:
        if (error == code(FtpError::Busy)) {
            return {};
        }
        return FtpErrorReaction{QStringLiteral("Error:") + componentText, {ErrorStep::ShowStatus}};
    case StateFirstUpload:
        return DuringFirstUpload(error, recovering);
    case StateSending:
        return DuringLaterUpload(error, recovering);
    case StateChangingDir:
        if (error == code(FtpError::Busy)) {
            return {};
        }
        return MessageThenStop("Could not change to specified server directory.");
    case StateDeleting:
    case StateRenaming:
        // A refused delete or rename comes as a reply and is the reply handler's. A connection lost here, though,
        // leaves nothing that would ever send again: the short timer stays off until the rename is confirmed,
        // and the countdown waits for a check that cannot come. So the cycle reconnects, as after a lost upload.
        if (connected || recovering) {
            return {};
        }
        return FtpErrorReaction{QStringLiteral("Error:") + componentText,
                                {ErrorStep::ShowStatus, ErrorStep::Reconnect}};
    default:
        // Idle and closing: nothing runs that could fail.
        return {};
    }
}

void frmVorlick::FtpClient1_Error(int code, const QString& text, const QString& extra) {
    Q_UNUSED(extra);
    const KeepModalWindowsOut pumping;
    const quint64 commandsBefore = commandSerial_;
    Pump();
    LastFtpError = qint16(code);
    if (commandSerial_ != commandsBefore) {
        // The cycle sent a newer command while this event waited in the pump: the failure belongs to a step
        // that has been replaced, and acting on it would, for one, reconnect a connection just made.
        return;
    }
    const FtpErrorReaction reaction =
        FtpErrorReactionFor(TransferState, code, text, Recovering, FtpClient1->IsConnected());
    for (const ErrorStep step : reaction.steps) {
        switch (step) {
        case ErrorStep::ShowStatus:
            lblStatus->setCaption(reaction.text);
            break;
        case ErrorStep::ShowMessage:
            showStoppingMessage(reaction.text);
            break;
        case ErrorStep::Pump:
            Pump();
            break;
        case ErrorStep::Stop:
            releaseStart();
            break;
        case ErrorStep::Reconnect:
            requestReconnect();
            break;
        case ErrorStep::Reset:
            ResetAfterFailure();
            break;
        case ErrorStep::FocusHostName:
            txtHostName->setFocus();
            break;
        case ErrorStep::FocusUser:
            txtUser->setFocus();
            break;
        }
    }
}

} // namespace vorlick
