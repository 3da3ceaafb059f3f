// The start-up window: its frame table, the ticks that play it, the sound at the fifth tick, the shake of the two
// large pictures, and how it hands over to the main window.
#include "app/gui/CenterForm.h"
#include "platform/gui/ImageControl.h"
#include "platform/gui/Sound.h"
#include "windows/Splash.h"

#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace vorlick;

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pictures_data();
    void pictures();
    void stacking();
    void frameTable_data();
    void frameTable();
    void ticksShowTheFramesThenHandOver();
    void soundOnceAtTickFiveDespiteRepaints();
    void runsToTheEndOnItsOwnTimer();
    void shake_data();
    void shake();
    void earlyCloseShowsMainWindowOnce();
    void startupWithAndWithoutSplash();

private:
    // A splash driven tick by tick: its own timer is stopped, the test calls the tick handler.
    Splash* steppedSplash();

    int mainWindowShown = 0;
    QList<SoundRequest> sounds;
    std::function<double()> defaultRandom;
};

void TestSplash::init() {
    mainWindowShown = 0;
    sounds.clear();
    Splash::ShowMainWindow = [this] { ++mainWindowShown; };
    SetSoundWatcher([this](const SoundRequest& request) { sounds.append(request); });
    defaultRandom = Splash::RandomSource;
}

void TestSplash::cleanup() {
    if (Splash::HasDefaultInstance()) {
        delete Splash::DefaultInstance();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Splash::ShowMainWindow = {};
    Splash::RandomSource = defaultRandom;
    SetSoundWatcher({});
}

Splash* TestSplash::steppedSplash() {
    Splash* splash = Splash::DefaultInstance();
    splash->Timer1->stop();
    splash->show();
    return splash;
}

void TestSplash::pictures_data() {
    QTest::addColumn<int>("picture"); // -1 for the background
    QTest::addColumn<QRect>("place");
    QTest::newRow("background") << -1 << QRect(0, 0, 280, 320);
    QTest::newRow("0") << 0 << QRect(124, 110, 34, 25);
    QTest::newRow("1") << 1 << QRect(88, 97, 32, 24);
    QTest::newRow("2") << 2 << QRect(56, 111, 29, 18);
    QTest::newRow("3") << 3 << QRect(40, 135, 31, 17);
    QTest::newRow("4") << 4 << QRect(29, 153, 31, 21);
    QTest::newRow("5") << 5 << QRect(25, 176, 30, 22);
    QTest::newRow("6") << 6 << QRect(25, 206, 29, 26);
    QTest::newRow("7, at rest") << 7 << QRect(120, 138, 141, 84);
    QTest::newRow("8, firing") << 8 << QRect(121, 144, 152, 83);
}

void TestSplash::pictures() {
    QFETCH(int, picture);
    QFETCH(QRect, place);
    Splash* splash = Splash::DefaultInstance();
    ImageControl* control = picture < 0 ? splash->imgBackground : splash->imgBullet[picture];
    QVERIFY(!control->pixmap().isNull());
    QCOMPARE(control->pixmap().size(), place.size()); // shown at its own size
    QCOMPARE(control->geometry(), place);
    QCOMPARE(control->isVisibleTo(splash), picture < 0);
}

void TestSplash::stacking() {
    Splash* splash = Splash::DefaultInstance();
    for (ImageControl* picture : splash->imgBullet) {
        picture->show();
    }
    QCOMPARE(splash->childAt(200, 200), splash->imgBullet[8]); // firing above at rest
    QCOMPARE(splash->childAt(125, 140), splash->imgBullet[7]); // at rest above the background
    QCOMPARE(splash->childAt(50, 150), splash->imgBullet[3]);  // the arc above the background
    QCOMPARE(splash->childAt(30, 210), splash->imgBullet[6]);
    QCOMPARE(splash->childAt(5, 5), splash->imgBackground);
}

void TestSplash::frameTable_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<QList<int>>("shown");
    const QList<QList<int>> frames = {
        {7},
        {7},
        {},
        {7},
        {0, 8},
        {1, 7},
        {0, 2, 8},
        {1, 3, 7},
        {0, 2, 4, 8},
        {1, 3, 5, 7},
        {0, 2, 4, 6, 8},
        {1, 3, 5, 7},
        {0, 2, 4, 6, 8},
        {1, 3, 5, 7},
        {2, 4, 6, 8},
        {0, 2, 4, 8},
        {1, 3, 5, 7},
        {0, 2, 4, 6, 8},
        {1, 3, 5},
    };
    for (int frame = 0; frame < frames.size(); ++frame) {
        QTest::addRow("frame %d", frame) << frame << frames[frame];
    }
    QTest::addRow("frame 19 is unused") << 19 << QList<int>{};
    QTest::addRow("frame 30 is unused") << 30 << QList<int>{};
}

void TestSplash::frameTable() {
    QFETCH(int, frame);
    QFETCH(QList<int>, shown);
    Splash* splash = Splash::DefaultInstance();
    splash->Form_Paint();
    QCOMPARE(splash->lastFrame(), 18);
    QList<int> actual;
    for (int picture = 0; picture < Splash::PictureCount; ++picture) {
        if (splash->frameVisible(picture, frame)) {
            actual.append(picture);
        }
    }
    QCOMPARE(actual, shown);
    // The emblem at rest and firing never show together.
    QVERIFY(!(splash->frameVisible(7, frame) && splash->frameVisible(8, frame)));
}

void TestSplash::ticksShowTheFramesThenHandOver() {
    QPointer<Splash> splash = steppedSplash();
    for (int tick = 1; tick <= 18; ++tick) {
        splash->Timer1_Timer();
        const int frame = tick - 1;
        for (int picture = 0; picture < Splash::PictureCount; ++picture) {
            QVERIFY2(splash->imgBullet[picture]->isVisible() == splash->frameVisible(picture, frame),
                     qPrintable(QStringLiteral("tick %1, picture %2").arg(tick).arg(picture)));
        }
        QVERIFY(splash->isVisible());
        QCOMPARE(mainWindowShown, 0);
    }
    QCOMPARE(splash->frameIndex(), 18);

    // The tick that sets the last frame closes the window in the same step and shows the main window.
    splash->Timer1_Timer();
    QCOMPARE(mainWindowShown, 1);
    QVERIFY(!splash->isVisible());
    QVERIFY(!splash->Timer1->isActive());
    QVERIFY(!Splash::HasDefaultInstance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
}

void TestSplash::soundOnceAtTickFiveDespiteRepaints() {
    Splash* splash = steppedSplash();
    for (int tick = 1; tick <= 19; ++tick) {
        const int ticksBefore = splash->tickCount();
        const int frameBefore = splash->frameIndex();
        if (tick % 3 == 0) {
            splash->repaint(); // another window passing over the splash
            QCOMPARE(splash->tickCount(), ticksBefore);
            QCOMPARE(splash->frameIndex(), frameBefore);
        }
        splash->Timer1_Timer();
        QCOMPARE(sounds.size(), tick < 5 ? 0 : 1);
    }
    QCOMPARE(sounds.first().path, QCoreApplication::applicationDirPath() + QStringLiteral("/Vor.wav"));
}

void TestSplash::runsToTheEndOnItsOwnTimer() {
    // No Vor.wav beside the test program: the default sound plays and the animation runs on. Paints far more
    // often than the ticks must not hold the ticks back.
    QVERIFY(!QFile::exists(Splash::SoundFilePath()));
    QPointer<Splash> splash = Splash::DefaultInstance();
    int ticksWhenMainShown = -1;
    Splash::ShowMainWindow = [&] {
        ++mainWindowShown;
        ticksWhenMainShown = splash ? splash->tickCount() : -1;
    };
    QTimer repainter;
    connect(&repainter, &QTimer::timeout, [&] {
        if (splash) {
            splash->update();
        }
    });
    repainter.start(5);
    splash->show();
    QTRY_COMPARE_WITH_TIMEOUT(mainWindowShown, 1, 20000);
    QCOMPARE(ticksWhenMainShown, 19);
    QCOMPARE(sounds.size(), 1);
    QCOMPARE(sounds.first().outcome, SoundOutcome::DefaultSound);
}

void TestSplash::shake_data() {
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QPoint>("place7");
    QTest::addColumn<QPoint>("place8");
    // r * 1.5 - 0.5 moves a picture from half a pixel before its design place to one pixel after it.
    QTest::newRow("all low") << QList<double>{0, 0, 0, 0} << QPoint(120, 138) << QPoint(121, 144);
    QTest::newRow("all high") << QList<double>{0.999, 0.999, 0.999, 0.999} << QPoint(121, 139) << QPoint(122, 145);
    QTest::newRow("left 7 and top 8") << QList<double>{0.999, 0, 0, 0.999} << QPoint(121, 138) << QPoint(121, 145);
    QTest::newRow("top 7 and left 8") << QList<double>{0, 0.999, 0.999, 0} << QPoint(120, 139) << QPoint(122, 144);
}

void TestSplash::shake() {
    QFETCH(QList<double>, draws);
    QFETCH(QPoint, place7);
    QFETCH(QPoint, place8);
    int drawn = 0;
    Splash::RandomSource = [&] { return draws.at(drawn++ % draws.size()); };
    Splash* splash = steppedSplash();
    splash->Timer1_Timer(); // frame 0: picture 8 is hidden, and moves all the same
    QCOMPARE(drawn, 4);
    QCOMPARE(splash->imgBullet[7]->pos(), place7);
    QCOMPARE(splash->imgBullet[8]->pos(), place8);
    QVERIFY(!splash->imgBullet[8]->isVisible());
}

void TestSplash::earlyCloseShowsMainWindowOnce() {
    QPointer<Splash> splash = Splash::DefaultInstance();
    // A close command of the platform that arrives right after the third tick, on the splash's own timer.
    connect(splash->Timer1, &QTimer::timeout, splash, [&] {
        if (splash->tickCount() == 3) {
            splash->close();
        }
    });
    splash->show();
    QTRY_COMPARE(mainWindowShown, 1);
    QVERIFY(!Splash::HasDefaultInstance());
    QTest::qWait(400); // past where ticks 5 and 19 would have come
    QCOMPARE(mainWindowShown, 1);
    QVERIFY(sounds.isEmpty());
    QVERIFY(splash.isNull());
}

void TestSplash::startupWithAndWithoutSplash() {
    Splash::ShowAtStartup(false);
    QCOMPARE(mainWindowShown, 1);
    QVERIFY(!Splash::HasDefaultInstance());
    QTest::qWait(300);
    QVERIFY(sounds.isEmpty());

    mainWindowShown = 0;
    Splash::ShowAtStartup(true);
    QVERIFY(Splash::HasDefaultInstance());
    Splash* splash = Splash::DefaultInstance();
    QVERIFY(splash->isVisible());
    QCOMPARE(mainWindowShown, 0);
    QCOMPARE(splash->size(), QSize(280, 321));
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect screen = splash->screen()->geometry();
    QCOMPARE(splash->x(), screen.left() + CenteredEdgeTwips(screen.width() * 15, 280 * 15) / 15);
    QCOMPARE(splash->y(), screen.top() + CenteredEdgeTwips(screen.height() * 15, 321 * 15) / 15);
}

QTEST_MAIN(TestSplash)
#include "TestSplash.moc"
