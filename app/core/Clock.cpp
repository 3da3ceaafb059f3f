#include "app/core/Clock.h"

namespace vorlick {

namespace {
const Clock* ClockInForce = nullptr;
}

QDateTime Now() {
    return ClockInForce ? ClockInForce->now() : QDateTime::currentDateTime();
}

QDateTime NowWholeSeconds() {
    const QDateTime now = Now();
    return now.addMSecs(-(now.time().msec()));
}

void SetClock(const Clock* clock) {
    ClockInForce = clock;
}

} // namespace vorlick
