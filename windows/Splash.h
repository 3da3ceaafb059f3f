#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QTimer;

namespace vorlick {

class ImageControl;

// The start-up window: a black, borderless scene in which nine small pictures are switched on and off over the
// background in 19 frames, one per tick of a 50 ms timer, with a sound at the fifth tick. At the last frame it
// closes itself and shows the main window; a close that comes earlier shows the main window as well, so the
// program never runs unseen.
class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureCount = 9;   // imgBullet(0) to imgBullet(8)
    static constexpr int FrameCapacity = 31; // room in the frame table; frames 0 to LastFrame are used

    // Shows the main window; whoever starts the program sets it before the splash can end.
    static std::function<void()> ShowMainWindow;
    // Uniform numbers 0 <= r < 1 for the shake of the two large pictures; the global generator unless replaced.
    static std::function<double()> RandomSource;

    // The program's one splash window, created on first use; released when it unloads.
    static Splash* DefaultInstance();
    static bool HasDefaultInstance();

    // Start-up: the splash (which shows the main window when it ends) when showSplash is true, else the main window.
    static void ShowAtStartup(bool showSplash);

    // The sound of the fifth tick: Vor.wav in the program's folder.
    static QString SoundFilePath();

    explicit Splash(QWidget* parent = nullptr);
    ~Splash() override;

    // Controls, in stacking order from the top down: imgBullet[8], [6] ... [0], [7], imgBackground.
    QTimer* Timer1 = nullptr;
    std::array<ImageControl*, PictureCount> imgBullet{};
    ImageControl* imgBackground = nullptr;

    void Form_Activate();
    void Form_Paint();
    void Timer1_Timer();
    void Form_Unload();

    int tickCount() const { return TickCount; }
    int frameIndex() const { return FrameIndex; }
    int lastFrame() const { return LastFrame; }
    bool frameVisible(int picture, int frame) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<std::array<bool, FrameCapacity>, PictureCount> FrameVisible{};
    qint16 LastFrame = 0;
    qint16 TickCount = 0;
    qint16 FrameIndex = 0;
    bool Unloaded = false;
};

} // namespace vorlick
