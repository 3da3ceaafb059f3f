#pragma once

#include <QObject>
#include <QTimer>

namespace vorlick {

// A window timer as the windows use it: it ticks every Interval milliseconds while it is Enabled, and an Interval
// of 0 gives no ticks at all. A new Interval, or enabling a disabled timer, starts the wait for the next tick afresh.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    int Interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Whether ticks are coming: enabled with an interval above 0.
    bool isTicking() const { return timer_.isActive(); }

signals:
    void Tick();

private:
    void apply();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

} // namespace vorlick
