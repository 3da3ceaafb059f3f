#pragma once

#include <QColor>
#include <QtGlobal>

namespace vorlick {

// Colours as the window's stored layout writes them: 0x00BBGGRR, or 0x800000nn for one of the platform's system
// colours (only the two the windows use are known here: 0x12 button text, 0x0F button face).
QColor OleColor(quint32 value);

} // namespace vorlick
