/*
 * Turns a stored colour number into a QColor, taking system colours from the application's current
 * palette.
 */
#include "platform/gui/OleColor.h"

#include <QApplication>
#include <QPalette>

namespace vorlick {

QColor OleColor(quint32 value) {
    if ((value & 0x80000000u) != 0) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFFu) {
        case 0x12:
            return palette.color(QPalette::ButtonText);
        case 0x0F:
            return palette.color(QPalette::Button);
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

} // namespace vorlick
