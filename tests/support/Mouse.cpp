#include "support/Mouse.h"

#include <QPointer>
#include <QtTest>

namespace vorlick::testing {

void DoubleClick(QWidget* widget, QPoint pos) {
    // The first click may close the window; the rest of the gesture then goes nowhere, as on a screen.
    QPointer<QWidget> target = widget;
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    if (target) {
        QTest::mouseRelease(target, Qt::LeftButton, {}, pos);
    }
    if (target && target->isVisible()) {
        QTest::mouseDClick(target, Qt::LeftButton, {}, pos);
    }
    if (target && target->isVisible()) {
        QTest::mouseRelease(target, Qt::LeftButton, {}, pos);
    }
}

} // namespace vorlick::testing
