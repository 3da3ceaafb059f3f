// The hidden window: its growth and orbit, what closes it and what does not, and that the rest of the program
// keeps running while it is open.
#include "app/gui/CenterForm.h"
#include "platform/gui/ImageControl.h"
#include "support/CycleDriver.h"
#include "support/Mouse.h"
#include "support/ScriptedFtpServer.h"
#include "windows/frmEasterEgg.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace vorlick;

namespace {

// Runs `whileOpen` at the first pause of the orbit, then keeps the window open until `done` says so, checked
// at every pause; returns once the modal showing is over.
void OpenHiddenWindow(const std::function<void(frmEasterEgg*)>& whileOpen,
                      const std::function<bool(frmEasterEgg*)>& done = {}) {
    // ShowModal does not return until the window is closed, so the test's own steps have to run
    // from a timer while the orbit handles events. An interval of 0 makes it fire at each such
    // pause.
    QTimer poll;
    bool first = true;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer can fire before the window exists and after it has closed. Asking first
        // matters, because DefaultInstance() creates a window when there is none.
        if (!frmEasterEgg::HasDefaultInstance()) {
            return;
        }
        frmEasterEgg* egg = frmEasterEgg::DefaultInstance();
        if (first) {
            // Cleared before the call, since `whileOpen` may itself let events through, and a
            // timeout inside it must not run it a second time.
            first = false;
            whileOpen(egg);
        } else if (!done || done(egg)) {
            egg->imgMove_Click();
        }
    });
    poll.start(0);
    frmEasterEgg::ShowModal(nullptr);
}

// This looks at the widgets themselves, hidden ones included, so it also finds a window that is no
// longer the default instance and that HasDefaultInstance() would miss.
int LiveHiddenWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        count += qobject_cast<frmEasterEgg*>(widget) != nullptr ? 1 : 0;
    }
    return count;
}

struct FirstFrame {
    QPoint window, move, move2, caption;
    QSize size;
    long frames;
    // The comparison covers all members, so a field added to the struct is compared between the
    // openings without further code.
    bool operator==(const FirstFrame&) const = default;
};

} // namespace

// The tests that open the window do so through OpenHiddenWindow, which blocks until it is closed.
// They collect values in locals from inside its two callbacks and check most of them after it
// returns. Only designLayout uses a window that is never shown, and cleanup deletes that one.
class TestEasterEgg : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void designLayout();
    void everyOpeningStartsAlike();
    void closing_data();
    void closing();
    void restOfProgramRunsWhileOpen();
    void uploadCycleRunsWhileOpen();
};

void TestEasterEgg::cleanup() {
    if (frmEasterEgg::HasDefaultInstance()) {
        delete frmEasterEgg::DefaultInstance();
    }
}

void TestEasterEgg::designLayout() {
    frmEasterEgg* egg = frmEasterEgg::DefaultInstance();
    QCOMPARE(egg->size(), QSize(269, 243));
    QCOMPARE(egg->imgMove->geometry(), QRect(72, 35, 191, 197));
    QCOMPARE(egg->imgMove2->geometry(), QRect(45, 35, 131, 171));
    QCOMPARE(egg->Label1->geometry(), QRect(16, 194, 179, 17));
    QCOMPARE(egg->Label2->geometry(), QRect(25, 31, 148, 133));
    QVERIFY(egg->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Stacking from the top down: dedication, first picture, caption, second picture.
    QCOMPARE(egg->childAt(100, 100), egg->Label2);
    QCOMPARE(egg->childAt(180, 100), egg->imgMove);
    // This point lies in both Label1, which covers x 16 to 194 and y 194 to 210, and imgMove2, x
    // 45 to 175 and y 35 to 205, so the answer shows which is on top. The points (180, 100) and
    // (50, 180) each lie in one picture only.
    QCOMPARE(egg->childAt(60, 200), egg->Label1);
    QCOMPARE(egg->childAt(50, 180), egg->imgMove2);
}

void TestEasterEgg::everyOpeningStartsAlike() {
    QList<FirstFrame> openings;
    for (int opening = 0; opening < 2; ++opening) {
        OpenHiddenWindow([&](frmEasterEgg* egg) {
            openings.append({egg->pos(), egg->imgMove->pos(), egg->imgMove2->pos(), egg->Label1->pos(), egg->size(),
                             egg->orbitFrames()});
        });
        // With the first window gone, the second opening has to build a new one, and a value
        // carried over between them would show in the comparison.
        QVERIFY(!frmEasterEgg::HasDefaultInstance());
    }
    QCOMPARE(openings.size(), 2);
    QVERIFY(openings[0] == openings[1]);

    // The first frame: a = 2.005, r1 = 0.05, r2 = 184.95 round the base point (72 - 100, 35 - 100).
    const FirstFrame& first = openings[0];
    const double a = 2.005;
    const auto at = [](double x, double y) { return QPoint(std::lround(x), std::lround(y)); };
    QCOMPARE(first.frames, 1L);
    // cos(a) is about -0.421 and sin(a) about 0.907. With a radius of only 0.05 the first picture
    // lies at (-28.02, -64.95), which rounds to the base point (-28, -65).
    QCOMPARE(first.move, at(-28 + 0.05 * std::cos(a), -65 + 0.05 * std::sin(a)));
    const double x2 = -28 - 184.95 * std::cos(a);
    const double y2 = -65 - 184.95 * std::sin(a);
    // The second picture is on the opposite side, hence the minus signs: about (49.81, -232.79),
    // so (50, -233). The caption is offset from the unrounded values, which gives (33.81, -69.79)
    // and so (34, -70).
    QCOMPARE(first.move2, at(x2, y2));
    QCOMPARE(first.caption, at(x2 - 16, y2 + 163));

    // Grown to a square of 2901 twips, its corner 30 pixels up and left of its centred place.
    QCOMPARE(first.size, QSize(193, 193));
    // The window is centred with its design size of 269 by 243 pixels, not the 193 it has grown
    // to, and only then moved by 30. The sums are done in twips, 15 to a pixel, and divided back.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(first.window, QPoint(screen.left() + CenteredEdgeTwips(screen.width() * 15, 269 * 15) / 15 - 30,
                                  screen.top() + CenteredEdgeTwips(screen.height() * 15, 243 * 15) / 15 - 30));
}

void TestEasterEgg::closing_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("closes");
    // One click on a picture is enough, the background needs a double-click, and the two labels do
    // not close the window either way.
    QTest::newRow("click first picture") << "imgMove" << false << true;
    QTest::newRow("click second picture") << "imgMove2" << false << true;
    QTest::newRow("double-click first picture") << "imgMove" << true << true;
    QTest::newRow("double-click background") << "" << true << true;
    QTest::newRow("click background") << "" << false << false;
    QTest::newRow("click dedication") << "Label2" << false << false;
    QTest::newRow("double-click dedication over a picture") << "Label2" << true << false;
    QTest::newRow("click caption") << "Label1" << false << false;
    QTest::newRow("double-click caption") << "Label1" << true << false;
}

void TestEasterEgg::closing() {
    QFETCH(QString, target);
    QFETCH(bool, doubleClick);
    QFETCH(bool, closes);
    bool closedByAction = false;
    long framesAfterAction = 0;
    OpenHiddenWindow(
        [&](frmEasterEgg* egg) {
            QPointer<frmEasterEgg> watch = egg;
            QWidget* widget = egg;
            QPoint point;
            if (target.isEmpty()) {
                // A spot of bare background, found where the pictures are at this moment.
                for (int y = egg->height() - 2; y > 0 && point.isNull(); y -= 3) {
                    for (int x = egg->width() - 2; x > 0 && point.isNull(); x -= 3) {
                        if (egg->childAt(x, y) == nullptr) {
                            point = QPoint(x, y);
                        }
                    }
                }
                QVERIFY(!point.isNull());
            } else {
                widget = egg->findChild<QWidget*>(target);
                QVERIFY(widget != nullptr);
                point = QPoint(widget->width() / 2, widget->height() / 2);
            }
            if (target == QLatin1String("Label2")) {
                // The row says the dedication is over a picture, and this makes sure that it is at
                // this moment. Otherwise the row would not show that the label keeps a
                // double-click from reaching the picture below.
                QCOMPARE(egg->imgMove->geometry().contains(widget->geometry().center()), true);
            }
            doubleClick ? testing::DoubleClick(widget, point) : QTest::mouseClick(widget, Qt::LeftButton, {}, point);
            // Read right after the click, before a later timeout can close the window. Where the
            // action closes nothing, the second callback lets more than 50 further frames pass
            // first, which shows that the orbit went on.
            closedByAction = !frmEasterEgg::HasDefaultInstance();
            framesAfterAction = egg->orbitFrames();
        },
        [&](frmEasterEgg* egg) { return egg->orbitFrames() > framesAfterAction + 50; });
    QCOMPARE(closedByAction, closes);
    // Either way the window is gone now, animation and all: no invisible copy stays behind.
    QVERIFY(!frmEasterEgg::HasDefaultInstance());
    QCOMPARE(LiveHiddenWindows(), 0);
}

void TestEasterEgg::restOfProgramRunsWhileOpen() {
    // A timer elsewhere in the program stands for the upload cycle's: it must keep firing inside the orbit.
    int ticks = 0;
    QTimer elsewhere;
    connect(&elsewhere, &QTimer::timeout, [&] { ++ticks; });
    elsewhere.start(10);
    // The -1 stays if the first callback is never run, which the check after the showing catches.
    int ticksAtOpening = -1;
    bool modal = false;
    QPoint firstPlace;
    QPoint lastPlace;
    OpenHiddenWindow(
        [&](frmEasterEgg* egg) {
            ticksAtOpening = ticks;
            modal = QApplication::activeModalWidget() == egg;
            firstPlace = egg->imgMove2->pos();
        },
        [&](frmEasterEgg* egg) {
            lastPlace = egg->imgMove2->pos();
            return ticks >= ticksAtOpening + 10;
        });
    QVERIFY(ticksAtOpening >= 0);
    QVERIFY(ticks >= ticksAtOpening + 10);
    QVERIFY(modal);
    QVERIFY(lastPlace != firstPlace); // and the pictures went on moving meanwhile
}

void TestEasterEgg::uploadCycleRunsWhileOpen() {
    ScriptedFtpServer server;
    QVERIFY(server.start());
    test::CycleDriver driver;
    const QString local = driver.writeLocal(QStringLiteral("status.html"), "<p>up</p>");
    test::CycleSettings settings = test::Every(QStringLiteral("100"), QStringLiteral("milliseconds"));
    settings.file = local;
    driver.open(settings, server.port());
    driver.pressStart();
    // The window is opened only when the cycle is known to be running, so what follows is about
    // later uploads, not about the start.
    QVERIFY(test::WaitFor([&] { return driver.sawStatus(QStringLiteral("Successful first upload")); }));

    // RNTO is the second half of an FTP rename, and its count stands here for the uploads that got
    // as far as their final name.
    const auto renames = [&] {
        return server.transcript().filter(QRegularExpression(QStringLiteral("^RNTO "))).size();
    };
    int renamesAtOpening = -1;
    QStringList statusesWhileOpen;
    OpenHiddenWindow(
        [&](frmEasterEgg*) {
            renamesAtOpening = int(renames());
            // Statuses from before the opening are dropped, so the "Sending..." and "Connected"
            // found later were set while the window was open.
            driver.statusHistory.clear();
        },
        [&](frmEasterEgg*) { return renames() >= renamesAtOpening + 2; });
    statusesWhileOpen = driver.statusHistory;
    QVERIFY(renamesAtOpening >= 0);
    QVERIFY(renames() >= renamesAtOpening + 2); // whole later uploads went through while the window was open
    QVERIFY2(statusesWhileOpen.contains(QStringLiteral("Sending...")), qPrintable(statusesWhileOpen.join(u'|')));
    QVERIFY(statusesWhileOpen.contains(QStringLiteral("Connected")));
    driver.pressStart(); // Stop
    QVERIFY(driver.isIdle());
}

QTEST_MAIN(TestEasterEgg)
#include "TestEasterEgg.moc"
