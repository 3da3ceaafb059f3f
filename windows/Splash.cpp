#include "windows/Splash.h"

#include "app/core/Paths.h"
#include "app/gui/CenterForm.h"
#include "main/frmVorlick.h"
#include "platform/gui/ImageControl.h"
#include "platform/gui/Sound.h"
#include "windows/WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTimer>

namespace vorlick {

namespace {

// One group per frame; digit k of a group is picture k, "1" shown. Pictures 7 and 8 (the emblem at rest and
// firing) alternate from frame 4 on while the small pictures run out along the arc.
constexpr std::array<const char*, 19> FrameGroups = {
    "000000010", "000000010", "000000000", "000000010", "100000001", "010000010", "101000001",
    "010100010", "101010001", "010101010", "101010101", "010101010", "101010101", "010101010",
    "001010101", "101010001", "010101010", "101010101", "010101000",
};

constexpr int TickOfSound = 5;

struct Placement {
    int left, top;
};

// Design positions in pixels, by picture index.
constexpr std::array<Placement, Splash::PictureCount> BulletPlaces = {{
    {124, 110},
    {88, 97},
    {56, 111},
    {40, 135},
    {29, 153},
    {25, 176},
    {25, 206},
    {120, 138},
    {121, 144},
}};

// Bottom-up creation order gives the stacking order, top down: 8, 6, 5, 4, 3, 2, 1, 0, 7.
constexpr std::array<int, Splash::PictureCount> CreationOrder = {7, 0, 1, 2, 3, 4, 5, 6, 8};

QPointer<Splash>& DefaultSlot() {
    static QPointer<Splash> slot;
    return slot;
}

} // namespace

std::function<void()> Splash::ShowMainWindow;
std::function<double()> Splash::RandomSource = [] { return QRandomGenerator::global()->generateDouble(); };

Splash* Splash::DefaultInstance() {
    if (DefaultSlot().isNull()) {
        DefaultSlot() = new Splash;
    }
    return DefaultSlot();
}

bool Splash::HasDefaultInstance() {
    return !DefaultSlot().isNull();
}

void Splash::ShowAtStartup(bool showSplash) {
    if (showSplash) {
        DefaultInstance()->show();
    } else if (ShowMainWindow) {
        ShowMainWindow();
    }
}

QString Splash::SoundFilePath() {
    return QCoreApplication::applicationDirPath() + LocalSeparator + QStringLiteral("Vor.wav");
}

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vorlick"));
    setWindowIcon(frmVorlick::ProgramIcon());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    setFixedSize(280, 321);

    imgBackground = new ImageControl(this);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    imgBackground->setPicture(WindowPicture(QStringLiteral("splash_background.png")));
    imgBackground->move(0, 0);
    for (int index : CreationOrder) {
        auto* picture = new ImageControl(this);
        picture->setObjectName(QStringLiteral("imgBullet(%1)").arg(index));
        picture->setPicture(WindowPicture(QStringLiteral("splash_bullet%1.png").arg(index)));
        picture->move(BulletPlaces[index].left, BulletPlaces[index].top);
        picture->hide();
        imgBullet[index] = picture;
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &Splash::Timer1_Timer);
    Timer1->start();

    // The table is built at every paint; building it here too means a tick that beats the first paint (a slow
    // or hidden screen) still finds 19 frames instead of ending the splash at once.
    Form_Paint();
    CenterForm(this); // in place of a design position
}

Splash::~Splash() = default;

bool Splash::frameVisible(int picture, int frame) const {
    if (picture < 0 || picture >= PictureCount || frame < 0 || frame >= FrameCapacity) {
        return false;
    }
    return FrameVisible[picture][frame];
}

void Splash::Form_Activate() {
    CenterForm(this);
}

void Splash::Form_Paint() {
    QString pattern;
    for (const char* group : FrameGroups) {
        pattern += QLatin1String(group);
    }
    // Enabling a running timer must not restart its count, or steady repaints would hold the ticks back.
    if (!Timer1->isActive() && !Unloaded) {
        Timer1->start();
    }
    LastFrame = static_cast<qint16>(pattern.size() / PictureCount - 1);
    for (int frame = 0; frame <= LastFrame; ++frame) {
        for (int picture = 0; picture < PictureCount; ++picture) {
            FrameVisible[picture][frame] = pattern.at(PictureCount * frame + picture) == QLatin1Char('1');
        }
    }
}

void Splash::Timer1_Timer() {
    ++TickCount;
    if (TickCount == TickOfSound) {
        PlaySoundAsync(SoundFilePath());
    }
    for (int picture = 0; picture < PictureCount; ++picture) {
        imgBullet[picture]->setVisible(FrameVisible[picture][FrameIndex]);
    }
    // The two large pictures shake by up to a pixel at every tick, shown or not; four draws, in this order.
    const float left7 = static_cast<float>(120 + (RandomSource() * 1.5 - 0.5));
    const float top7 = static_cast<float>(138 + (RandomSource() * 1.5 - 0.5));
    const float left8 = static_cast<float>(121 + (RandomSource() * 1.5 - 0.5));
    const float top8 = static_cast<float>(144 + (RandomSource() * 1.5 - 0.5));
    imgBullet[7]->moveTo(left7, top7);
    imgBullet[8]->moveTo(left8, top8);

    if (FrameIndex == LastFrame) {
        close(); // unloads, then shows the main window
    } else {
        ++FrameIndex;
    }
}

void Splash::Form_Unload() {
    Unloaded = true;
    Timer1->stop();
    if (DefaultSlot() == this) {
        DefaultSlot().clear();
    }
}

bool Splash::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        Form_Activate();
    }
    return QWidget::event(event);
}

void Splash::paintEvent(QPaintEvent* event) {
    Form_Paint();
    QWidget::paintEvent(event);
}

void Splash::closeEvent(QCloseEvent* event) {
    event->accept();
    const bool firstClose = !Unloaded;
    Form_Unload();
    if (firstClose && ShowMainWindow) {
        ShowMainWindow();
    }
}

} // namespace vorlick
