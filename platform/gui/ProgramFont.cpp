/*
 * Builds the font; the style hint guides Qt's substitute when the family is not installed.
 */
#include "platform/gui/ProgramFont.h"

namespace vorlick {

QFont ProgramFont(double pointSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace vorlick
