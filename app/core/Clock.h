#pragma once

#include <QDateTime>

namespace vorlick {

// Where the program reads "now". The window's countdown, its next-send time and the pause before a reconnect all
// read the same clock, so a test can move time instead of sleeping through it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The current local date and time of the clock in force.
QDateTime Now();

// The moment with its milliseconds dropped: the unit the cycle's and the schedules' date arithmetic work in.
QDateTime WholeSeconds(const QDateTime& moment);

// Now, counted in whole seconds.
QDateTime NowWholeSeconds();

// Puts `clock` in force; nullptr puts the system clock back. The caller keeps ownership and must reset the clock
// before it destroys it.
void SetClock(const Clock* clock);

// A clock that stands still until it is moved.
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime::currentDateTime()) : now_(start) {}
    QDateTime now() const override { return now_; }
    void set(const QDateTime& moment) { now_ = moment; }
    void advanceMs(qint64 milliseconds) { now_ = now_.addMSecs(milliseconds); }
    void advanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }

private:
    QDateTime now_;
};

} // namespace vorlick
