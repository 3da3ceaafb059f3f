#include "app/gui/ModalOpening.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace vorlick {

namespace {

struct WaitingWindow {
    QPointer<QObject> context;
    std::function<void()> open;
};

int& Keepers() {
    static int keepers = 0;
    return keepers;
}

QList<WaitingWindow>& Waiting() {
    static QList<WaitingWindow> waiting;
    return waiting;
}

} // namespace

KeepModalWindowsOut::KeepModalWindowsOut() {
    ++Keepers();
}

KeepModalWindowsOut::~KeepModalWindowsOut() {
    if (--Keepers() > 0) {
        return;
    }
    // Opened from the event loop, not from here: the handler that kept them out is still on its way back.
    const QList<WaitingWindow> waiting = std::exchange(Waiting(), {});
    for (const WaitingWindow& window : waiting) {
        if (window.context) {
            QTimer::singleShot(0, window.context,
                               [context = window.context, open = window.open] { OpenModalWindow(context, open); });
        }
    }
}

void OpenModalWindow(QObject* context, std::function<void()> open) {
    if (context == nullptr) {
        return;
    }
    if (Keepers() > 0) {
        Waiting().append({context, std::move(open)});
        return;
    }
    open();
}

} // namespace vorlick
