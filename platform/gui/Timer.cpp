/*
 * Drives a QTimer from a stored interval and enabled flag, which both setters hand over to
 * apply().
 */
#include "platform/gui/Timer.h"

namespace vorlick {

Timer::Timer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::setInterval(int milliseconds) {
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    apply();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    apply();
}

void Timer::apply() {
    timer_.stop();
    // A QTimer started with 0 would fire on every pass of the event loop.
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_);
    }
}

} // namespace vorlick
