#pragma once

#include <QLabel>

namespace vorlick {

// A picture on a window: shown at its own size, moved in pixels, with click and double-click events of its own.
// It keeps every mouse event it gets, so a click on it never reaches the window beneath.
class ImageControl : public QLabel {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    // Shows the picture and gives the control the picture's size.
    void setPicture(const QPixmap& picture);

    // Places the control at a position given as single-precision pixels, rounded to the nearest pixel.
    void moveTo(float left, float top);

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Makes a control without mouse handlers (a label) keep the clicks it gets, as every control does here: a click
// on a text must neither reach the window beneath it nor count as a click on the window's background.
void KeepMouseClicks(QWidget* control);

// The nearest whole pixel of a single-precision position.
int PixelOf(float position);

} // namespace vorlick
