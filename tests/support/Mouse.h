#pragma once

#include <QPoint>

class QWidget;

namespace vorlick::testing {

// A double-click as a person makes it: press, release, double-click, release. (QTest's own double-click on a
// widget sends only the double-click event, which skips the click that comes first.)
void DoubleClick(QWidget* widget, QPoint pos = QPoint());

} // namespace vorlick::testing
