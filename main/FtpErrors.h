#pragma once

#include <QList>
#include <QString>

namespace vorlick {

// The component's error codes that the main window acts on lie in this range; others are only recorded.
inline constexpr int FirstCycleErrorCode = 22001;
inline constexpr int LastCycleErrorCode = 22052;

// One step of the window's reaction to an error event, carried out in the order given.
enum class ErrorStep {
    ShowStatus,    // the reaction's text in the status line
    ShowMessage,   // the reaction's text in a message box
    Pump,          // let pending events run
    Stop,          // release the Start button: the cycle ends idle
    Reconnect,     // reconnect after the pause
    Reset,         // reset after the failure
    FocusHostName, // focus to the host box
    FocusUser,     // focus to the user box
};

struct FtpErrorReaction {
    QString text;           // the status or message text; empty when the steps show none
    QList<ErrorStep> steps; // empty: the code is only recorded

    bool operator==(const FtpErrorReaction&) const = default;
};

// What the window does for an error event with `code` and the component's `componentText`, in the transfer state
// read after the event's first pump. While `recovering`, the steps that would start a second reset or reconnect
// are left out, and so is the text that goes only with them. `connected` is the component's connected flag as the
// event finds it.
FtpErrorReaction FtpErrorReactionFor(int transferState, int code, const QString& componentText, bool recovering,
                                     bool connected = true);

} // namespace vorlick
