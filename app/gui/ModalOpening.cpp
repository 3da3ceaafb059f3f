#include "app/gui/ModalOpening.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

// A window that waited still opens only while the window it was asked for from is there beneath it.
bool StillWanted(const WaitingWindow& window) {
    if (window.context.isNull()) {
        return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(window.context.data());
    return widget == nullptr || widget->isVisible();
}

void OpenWhenFree(WaitingWindow window) {
    if (!StillWanted(window)) {
        return;
    }
    if (Keepers() > 0) {
        Waiting().append(std::move(window)); // a handler started before the window's turn came
        return;
    }
    window.open();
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
        if (StillWanted(window)) {
            QTimer::singleShot(0, window.context, [window] { OpenWhenFree(window); });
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

bool ModalWindowWaiting() {
    return std::any_of(Waiting().cbegin(), Waiting().cend(), StillWanted);
}

} // namespace vorlick
