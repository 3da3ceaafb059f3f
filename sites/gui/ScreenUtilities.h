#pragma once

#include <QString>

class QObject;

namespace vorlick {

// Selects the whole text of a text box (any control with SelStart, SelLength and Text): start 0, length the
// length of its text.
template <class TextControl> void SelectAllText(TextControl& box) {
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.Text().size()));
}

// The screen's pointer: the hourglass, or the default pointer. A failure is ignored.
void HourglassPointer();
void NormalPointer();

// The index from 0 of the entry of a list box or combo box whose whole text equals `text`, letters compared
// without regard to case, searching the whole list from its first entry; -1 when no entry is. 0 for a control of
// any other kind, and after a failure.
int FindListString(QObject* control, const QString& text);

} // namespace vorlick
