/*
 * Stores a fixed set of frame pictures and displays frame 0 through the QLabel pixmap.
 */
#include "platform/gui/AnimationControl.h"

#include "platform/core/RoutineFailure.h"

#include <QPixmap>

namespace vorlick {

// A negative count gives a control without frames, for which every index is refused.
AnimationControl::AnimationControl(int frames, QWidget* parent) : QLabel(parent), frames_(std::max(frames, 0)) {}

const QImage& AnimationControl::Picture(int index) const {
    checkIndex(index);
    return frames_[index];
}

void AnimationControl::setPicture(int index, const QImage& picture) {
    checkIndex(index);
    frames_[index] = picture;
    if (index == 0) {
        setPixmap(QPixmap::fromImage(picture));
    }
}

// Must run before each access to frames_, as the vector's own operator[] does not check its index.
void AnimationControl::checkIndex(int index) const {
    if (index < 0 || index >= FrameCount()) {
        RaiseFailure(Failure::SubscriptOutOfRange, QStringLiteral("Frame index out of range: %1").arg(index));
    }
}

} // namespace vorlick
