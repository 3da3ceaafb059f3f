#include "app/gui/CenterForm.h"

#include "app/core/LeadingNumber.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace vorlick {

namespace {
constexpr int TwipsPerPixel = 15;
}

int CenteredEdgeTwips(double screenTwips, double windowTwips) {
    // Whole-number division truncates toward zero, so an oversized window overhangs both edges evenly.
    return static_cast<int>(RoundHalfEven(screenTwips - windowTwips)) / 2;
}

void CenterForm(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    QScreen* screen = window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return; // no screen to centre on: the window keeps its place
    }
    const QRect area = screen->geometry();
    const QRect outer = window->frameGeometry();
    const int leftTwips = CenteredEdgeTwips(area.width() * TwipsPerPixel, outer.width() * TwipsPerPixel);
    int left = area.left() + leftTwips / TwipsPerPixel;
    int top = outer.top();
    if (!window->property(KeepVerticalPositionProperty).toBool()) {
        const int topTwips = CenteredEdgeTwips(area.height() * TwipsPerPixel, outer.height() * TwipsPerPixel);
        top = area.top() + topTwips / TwipsPerPixel;
    }
    window->move(left, top);
}

} // namespace vorlick
