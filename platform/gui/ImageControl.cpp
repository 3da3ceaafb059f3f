/*
 * Keeps mouse clicks from travelling on to the window beneath: ImageControl accepts them in its
 * own handlers and turns them into signals, while KeepMouseClicks puts a shared event filter on
 * other controls that swallows them before the control sees them.
 */
#include "platform/gui/ImageControl.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

namespace vorlick {

namespace {

class MouseKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void KeepMouseClicks(QWidget* control) {
    // One filter serves every control; it is a child of the application object, which has to exist
    // by the first call.
    static MouseKeeper* keeper = new MouseKeeper(QCoreApplication::instance());
    control->installEventFilter(keeper);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int PixelOf(float position) {
    return static_cast<int>(std::lround(position));
}

ImageControl::ImageControl(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setContentsMargins(0, 0, 0, 0);
}

void ImageControl::setPicture(const QPixmap& picture) {
    setPixmap(picture);
    // A 200 by 100 pixmap with a device pixel ratio of 2 makes the control 100 by 50.
    resize(picture.deviceIndependentSize().toSize());
}

void ImageControl::moveTo(float left, float top) {
    move(PixelOf(left), PixelOf(top));
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A click is a press and a release over the picture, reported when the button comes up.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Click();
    }
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        emit DblClick();
    }
}

} // namespace vorlick
