#pragma once

class QWidget;

namespace vorlick {

// Name of the window property that, when true, keeps the window's top edge where it is. No window sets it.
inline constexpr const char* KeepVerticalPositionProperty = "KeepVerticalPosition";

// Places the window in the middle of the screen it is on, worked out in twips (15 to a pixel) on the window's
// outer size, frame and title bar included. A window larger than the screen overhangs both edges.
void CenterForm(QWidget* window);

// The arithmetic of CenterForm, in twips: (screen - window) rounded half to even, then halved toward zero.
int CenteredEdgeTwips(double screenTwips, double windowTwips);

} // namespace vorlick
