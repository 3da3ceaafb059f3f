#pragma once

#include <QObject>

#include <functional>

namespace vorlick {

// A modal window runs an event loop of its own until it closes. Opened from inside a handler that pumps (a check
// waiting for its source, a reply handler, the pause before a reconnect), it would hold that handler, and all that
// waits for the handler to return, until the window closed. The upload cycle's handlers keep such windows out for
// as long as they run; a window asked for meanwhile opens from the event loop once the last of them has returned,
// and the cycle goes on beneath it.
class KeepModalWindowsOut {
public:
    KeepModalWindowsOut();
    ~KeepModalWindowsOut();
    KeepModalWindowsOut(const KeepModalWindowsOut&) = delete;
    KeepModalWindowsOut& operator=(const KeepModalWindowsOut&) = delete;
};

// Runs `open` now when no handler keeps modal windows out, else once the last such handler has returned. A window
// that had to wait is dropped when its turn comes and `context` is gone, or is a widget that is no longer visible:
// a window asked for from a box that has been hidden or closed since would open with nothing behind it.
void OpenModalWindow(QObject* context, std::function<void()> open);

// Whether a window asked for is waiting, and would still open, once the handlers that keep it out have returned. A
// handler whose wait has no bound of its own ends it when one is, so that the window does not wait on it.
bool ModalWindowWaiting();

} // namespace vorlick
