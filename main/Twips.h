#pragma once

#include <QRect>

namespace vorlick {

// The main window's stored layout is in twips, 15 to a pixel.
inline constexpr int TwipsPerPixel = 15;

inline constexpr int PixelsFromTwips(int twips) {
    // Halves away from zero, as the platform converted its twips to whole pixels.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

inline QRect RectFromTwips(int left, int top, int width, int height) {
    return QRect(PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width), PixelsFromTwips(height));
}

} // namespace vorlick
