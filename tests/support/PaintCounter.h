#pragma once

#include <QEvent>
#include <QObject>

namespace vorlick::test {

// Installed as an event filter, counts the paints a widget gets: shows whether a control was drawn at once or
// left to the message loop.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

} // namespace vorlick::test
