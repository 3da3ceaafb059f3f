#pragma once

#include "platform/gui/ControlFont.h"

#include <QLabel>

namespace vorlick {

// A caption on a window. Refresh draws it at once, before the message loop gets a turn, so that a caption set
// right before a long blocking call is on screen during the call.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    ControlFont Font() { return ControlFont(this); }
    void Refresh();
};

} // namespace vorlick
