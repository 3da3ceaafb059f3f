#include "platform/gui/ThreeDButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorlick {

namespace {
constexpr int PictureInset = 6;
}

ThreeDButton::ThreeDButton(Kind kind, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), foreColor_(palette().color(QPalette::ButtonText)),
      backColor_(palette().color(QPalette::Button)), faceColor_(QColor(0xC0, 0xC0, 0xC0)) {
    setCheckable(kind == Kind::TwoState);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // A user's click: the two-state kind has toggled already when clicked() arrives, so Click sees the new state.
    connect(this, &QAbstractButton::clicked, this, &ThreeDButton::Click);
}

void ThreeDButton::setValue(int value) {
    const bool down = value != 0;
    if (kind_ == Kind::Push) {
        // A push button is never left down: a press is a whole click.
        if (down) {
            emit Click();
        }
        return;
    }
    if (down == isChecked()) {
        return;
    }
    setChecked(down);
    emit Click();
}

void ThreeDButton::setPictureUp(const QPixmap& picture) {
    pictureUp_ = picture;
    update();
}

void ThreeDButton::setPictureDown(const QPixmap& picture) {
    pictureDown_ = picture;
    update();
}

void ThreeDButton::setForeColor(const QColor& color) {
    foreColor_ = color;
    update();
}

void ThreeDButton::setBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

void ThreeDButton::setFaceColor(const QColor& color) {
    faceColor_ = color;
    update();
}

QSize ThreeDButton::sizeHint() const {
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
    const int pictureWidth = pictureUp_.isNull() ? 0 : pictureUp_.width() + PictureInset;
    return QSize(textSize.width() + pictureWidth + 2 * PictureInset, qMax(textSize.height(), 18) + 8);
}

void ThreeDButton::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove();
    QAbstractButton::mouseMoveEvent(event);
}

void ThreeDButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    const bool sunken = isDown() || isChecked();

    painter.fillRect(outer, backColor_);
    const QRect face = outer.adjusted(1, 1, -1, -1);
    painter.fillRect(face, faceColor_);

    // Two-pixel bevel: light top-left and dark bottom-right while up, the other way round while down.
    const QColor light = faceColor_.lighter(150);
    const QColor dark = faceColor_.darker(200);
    const QColor topLeft = sunken ? dark : light;
    const QColor bottomRight = sunken ? light : dark;
    for (int ring = 0; ring < 2; ++ring) {
        const QRect r = face.adjusted(ring, ring, -ring, -ring);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }

    const int shift = sunken ? 1 : 0;
    const QPixmap& picture = sunken ? pictureDown_ : pictureUp_;
    if (!picture.isNull()) {
        const int top = (height() - picture.height()) / 2 + shift;
        // Without a caption the picture is the whole face; beside one it keeps to the left.
        const int left = (text().isEmpty() ? (width() - picture.width()) / 2 : PictureInset) + shift;
        if (isEnabled()) {
            painter.drawPixmap(left, top, picture);
        } else {
            painter.setOpacity(0.5);
            painter.drawPixmap(left, top, picture);
            painter.setOpacity(1.0);
        }
    }

    painter.setFont(font());
    painter.setPen(isEnabled() ? foreColor_ : dark);
    // Leading blanks in a caption are kept: they are how a caption makes room for the picture.
    painter.drawText(face.translated(shift, shift), Qt::AlignCenter | Qt::TextSingleLine, text());

    if (hasFocus()) {
        painter.setPen(QPen(foreColor_, 1, Qt::DotLine));
        painter.drawRect(face.adjusted(3, 3, -4, -4));
    }
}

} // namespace vorlick
