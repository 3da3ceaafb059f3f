#pragma once

class QWidget;

namespace vorlick {

// Pointer codes of the site routines: 0 the default pointer, 11 the hourglass. Any other code raises InvalidCall.
namespace Pointer {
inline constexpr int Default = 0;
inline constexpr int Hourglass = 11;
} // namespace Pointer

// The pointer of the whole application. Setting it replaces the pointer shown, it never stacks one on another:
// after any run of settings, setting 0 leaves no pointer of ours in force, so "note it and put it back" always
// returns to where it was.
namespace Screen {
int MousePointer();
void setMousePointer(int code);
} // namespace Screen

// The same for one window (and the controls on it that show no pointer of their own).
int WindowMousePointer(const QWidget* window);
void SetWindowMousePointer(QWidget* window, int code);

} // namespace vorlick
