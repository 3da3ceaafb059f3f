#pragma once

#include <QWidget>

class QLabel;

namespace vorlick {

class ImageControl;

// The hidden window behind the About box: black and borderless, it grows from a dot and then spirals its two
// pictures round a base point, frame after frame, handling every pending event between frames so that the rest
// of the program (the upload cycle included) runs on. A click on either picture or a double-click on the bare
// background closes it; the texts, which lie above the pictures, close nothing.
class frmEasterEgg : public QWidget {
    Q_OBJECT
public:
    // The program's one hidden window, created on first use; released when it closes, so every opening starts
    // from the design layout.
    static frmEasterEgg* DefaultInstance(QWidget* parent = nullptr);
    static bool HasDefaultInstance();

    // Opens the window modally and runs its animation; returns once the window has closed and is gone.
    static void ShowModal(QWidget* parent);

    // Controls, in stacking order from the top down.
    QLabel* Label2 = nullptr;
    ImageControl* imgMove = nullptr;
    QLabel* Label1 = nullptr;
    ImageControl* imgMove2 = nullptr;

    // Frames drawn by the orbit so far.
    long orbitFrames() const { return OrbitFrames; }

    void Form_Activate();
    void Form_DblClick();
    void imgMove_Click();
    void imgMove2_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmEasterEgg(QWidget* parent);
    void CloseWindow();

    bool Closed = false;
    bool Animating = false;
    long OrbitFrames = 0;
};

} // namespace vorlick
