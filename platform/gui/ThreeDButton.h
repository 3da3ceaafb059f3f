#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace vorlick {

// The raised button with a picture beside its caption. A push button springs back after every click; a two-state
// button stays down after a click until it is clicked again or released from code.
//
// Value is the pressed state, 0 up and 1 down (any other number counts as down). Setting it from code to a
// different state raises Click before the setter returns, also while the button is disabled: the windows start,
// stop and switch their layout this way. Setting the state the button already has raises nothing. On a push
// button a press from code is one click: it raises Click and the button is up again afterwards.
class ThreeDButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Push, TwoState };

    explicit ThreeDButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value);

    // The picture shown while the button is up, the one shown while it is down, and a third one that the button
    // keeps but never shows (the layout switch parks its other picture there).
    QPixmap PictureUp() const { return pictureUp_; }
    void setPictureUp(const QPixmap& picture);
    QPixmap PictureDown() const { return pictureDown_; }
    void setPictureDown(const QPixmap& picture);
    QPixmap PictureHeld() const { return pictureHeld_; }
    void setPictureHeld(const QPixmap& picture) { pictureHeld_ = picture; }

    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& color);
    // The colour of the outline around the face; the face itself keeps the button colour so the caption always
    // stands out.
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QColor FaceColor() const { return faceColor_; }
    void setFaceColor(const QColor& color);

    QSize sizeHint() const override;

signals:
    void Click();
    void MouseMove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Kind kind_;
    QPixmap pictureUp_;
    QPixmap pictureDown_;
    QPixmap pictureHeld_;
    QColor foreColor_;
    QColor backColor_;
    QColor faceColor_;
};

} // namespace vorlick
