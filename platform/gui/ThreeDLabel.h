#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace vorlick {

// A caption in a bevelled, sunken box: the main window's status line. Position and size are set in pixels.
class ThreeDLabel : public QFrame {
    Q_OBJECT
public:
    explicit ThreeDLabel(QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);

    int Left() const { return x(); }
    void setLeft(int pixels) { move(pixels, y()); }
    int Width() const { return width(); }
    void setWidth(int pixels) { resize(pixels, height()); }
    int Height() const { return height(); }
    void setHeight(int pixels) { resize(width(), pixels); }

    void setForeColor(const QColor& color);
    void setBackColor(const QColor& color);

signals:
    // Raised by every setCaption that changes the text, before it returns: a status shown for a moment only is
    // still seen by whoever follows the line.
    void CaptionChanged(const QString& caption);

private:
    QLabel* text_;
};

} // namespace vorlick
