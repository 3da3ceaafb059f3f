#pragma once

#include <QImage>
#include <QLabel>

#include <vector>

namespace vorlick {

// The animation control: a fixed number of frames, indexed from 0, each holding a picture of its own. It shows its
// first frame; when the frames run, and how fast, is its window's business.
class AnimationControl : public QLabel {
    Q_OBJECT
public:
    explicit AnimationControl(int frames, QWidget* parent = nullptr);

    int FrameCount() const { return static_cast<int>(frames_.size()); }

    // The picture of a frame; a null picture until one is set. An index outside 0 to FrameCount() - 1 raises
    // SubscriptOutOfRange.
    const QImage& Picture(int index) const;
    void setPicture(int index, const QImage& picture);

private:
    void checkIndex(int index) const;

    std::vector<QImage> frames_;
};

} // namespace vorlick
