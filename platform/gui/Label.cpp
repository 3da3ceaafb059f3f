#include "platform/gui/Label.h"

namespace vorlick {

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText); // captions carry file and server names: never read them as markup
}

void Label::Refresh() {
    repaint();
}

} // namespace vorlick
