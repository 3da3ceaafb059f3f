/*
 * Serves the time through one shared, unlocked pointer, with the system clock as the fallback.
 */
#include "app/core/Clock.h"

namespace vorlick {

namespace {
const Clock* ClockInForce = nullptr;
}

QDateTime Now() {
    return ClockInForce ? ClockInForce->now() : QDateTime::currentDateTime();
}

QDateTime WholeSeconds(const QDateTime& moment) {
    // Taking 730 ms from 10:00:05.730 gives 10:00:05.000; it never rounds up.
    return moment.addMSecs(-moment.time().msec());
}

QDateTime NowWholeSeconds() {
    return WholeSeconds(Now());
}

void SetClock(const Clock* clock) {
    ClockInForce = clock;
}

} // namespace vorlick
