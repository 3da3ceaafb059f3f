#pragma once

#include <QProgressBar>

namespace vorlick {

// A progress bar as the client window's transfers use it: a Value from 0 to 100, the control's range, starting at 0.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int Value() const { return value(); }
    // A value outside the range is a failure (InvalidCall) and leaves the bar as it was.
    void setValue(int value);
};

} // namespace vorlick
