#include "platform/gui/ThreeDLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorlick {

ThreeDLabel::ThreeDLabel(QWidget* parent) : QFrame(parent), text_(new QLabel(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    // Status texts carry server replies and file names: shown as they are, never as markup. They wrap so that
    // the narrow box of the compact layout still shows them whole.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(text_);
}

QString ThreeDLabel::Caption() const {
    return text_->text();
}

void ThreeDLabel::setCaption(const QString& caption) {
    if (caption == text_->text())
        return;
    text_->setText(caption);
    emit CaptionChanged(caption);
}

void ThreeDLabel::setForeColor(const QColor& color) {
    QPalette p = text_->palette();
    p.setColor(QPalette::WindowText, color);
    text_->setPalette(p);
}

void ThreeDLabel::setBackColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

} // namespace vorlick
