#pragma once

#include <QAction>

namespace vorlick {

// One item of a window's menu; the routines only enable and disable it.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString& caption, QObject* parent);

    bool Enabled() const { return isEnabled(); }
};

} // namespace vorlick
