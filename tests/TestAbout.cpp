// The About box: what it shows, how "Cool" and the title bar differ, and the arming of the hidden window.
#include "platform/gui/ImageControl.h"
#include "support/Mouse.h"
#include "windows/frmAbout.h"
#include "windows/frmEasterEgg.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace vorlick;

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void showsTheLocalMachine();
    void namesWithMarkupShowAsTyped();
    void pictureBeforeBackgroundDoesNothing();
    void onlyTheBareBackgroundArms_data();
    void onlyTheBareBackgroundArms();
    void armedStaysArmedAcrossCool();
    void titleBarCloseUnloadsAndDisarms();
    void escapeDoesNotHide();
    void modalShowingEndsOnCoolAndOnClose();

private:
    frmAbout* openBox();
    // Double-clicks the logo; true when that brought up the hidden window (which is then closed again).
    bool pictureOpensHiddenWindow(frmAbout* box);
    void doubleClickBackground(frmAbout* box);

    int hostReads = 0;
};

void TestAbout::cleanup() {
    if (frmAbout::HasDefaultInstance()) {
        delete frmAbout::DefaultInstance();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hostReads = 0;
}

frmAbout* TestAbout::openBox() {
    frmAbout* box =
        frmAbout::DefaultInstance(nullptr, {[this] {
                                                ++hostReads;
                                                return QStringLiteral("workstation-%1.example").arg(hostReads);
                                            },
                                            [] { return QStringLiteral("10.0.0.17"); }});
    box->show();
    return box;
}

bool TestAbout::pictureOpensHiddenWindow(frmAbout* box) {
    bool opened = false;
    // Fires at the first pause of the hidden window's animation, or right after the double-click when it never came.
    QTimer::singleShot(0, [&] {
        if (frmEasterEgg::HasDefaultInstance()) {
            opened = true;
            frmEasterEgg::DefaultInstance()->imgMove_Click();
        }
    });
    testing::DoubleClick(box->Image1);
    QCoreApplication::processEvents();
    return opened;
}

void TestAbout::doubleClickBackground(frmAbout* box) {
    const QPoint bare(320, 120);
    QCOMPARE(box->childAt(bare), nullptr);
    testing::DoubleClick(box, bare);
}

void TestAbout::showsTheLocalMachine() {
    frmAbout* box = openBox();
    QCOMPARE(box->windowTitle(), QStringLiteral("About Vorlick"));
    QCOMPARE(box->Label1->text(), QStringLiteral("Vorlick v1.1"));
    QCOMPARE(box->Label3->text(), QStringLiteral("Local host:"));
    QCOMPARE(box->Label4->text(), QStringLiteral("Local address:"));
    QCOMPARE(box->lblLocalHost->text(), QStringLiteral("workstation-1.example"));
    QCOMPARE(box->lblLocalAddress->text(), QStringLiteral("10.0.0.17"));
    QCOMPARE(box->cmdOk->text(), QStringLiteral("Cool"));
    QCOMPARE(box->size(), QSize(350, 136));
    QCOMPARE(box->Image1->size(), QSize(64, 50));
    QVERIFY(!box->Image1->pixmap().isNull());
}

void TestAbout::namesWithMarkupShowAsTyped() {
    // The machine's name and address come from outside; whatever they hold is shown as it stands, not read as
    // markup (which would, for one, shrink this name to a few dots).
    const QString name = QStringLiteral("<span style='font-size:1px'>tiny</span><b>host</b>");
    const QString address = QStringLiteral("<i>10.0.0.17</i><br>");
    frmAbout* box = frmAbout::DefaultInstance(nullptr, {[&] { return name; }, [&] { return address; }});
    box->show();
    const std::pair<QLabel*, QString> shown[] = {{box->lblLocalHost, name}, {box->lblLocalAddress, address}};
    for (const auto& [label, text] : shown) {
        QCOMPARE(label->text(), text);
        // Shown as typed, the whole text needs its full width, tags included, on one line.
        const QFontMetrics metrics(label->font());
        QVERIFY2(label->sizeHint().width() >= metrics.horizontalAdvance(text), qPrintable(label->objectName()));
        QVERIFY2(label->sizeHint().height() < 2 * metrics.height(), qPrintable(label->objectName()));
    }
}

void TestAbout::pictureBeforeBackgroundDoesNothing() {
    frmAbout* box = openBox();
    QVERIFY(!pictureOpensHiddenWindow(box));
    QVERIFY(!box->hiddenWindowArmed());
    QVERIFY(!frmEasterEgg::HasDefaultInstance());

    doubleClickBackground(box);
    QVERIFY(box->hiddenWindowArmed());
    QVERIFY(pictureOpensHiddenWindow(box));
    QVERIFY(pictureOpensHiddenWindow(box)); // the flag stays set after the hidden window closes
    QVERIFY(box->hiddenWindowArmed());
}

void TestAbout::onlyTheBareBackgroundArms_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("title") << "Label1";
    QTest::newRow("legal line") << "Label2";
    QTest::newRow("host caption") << "Label3";
    QTest::newRow("host value") << "lblLocalHost";
    QTest::newRow("address value") << "lblLocalAddress";
    QTest::newRow("button") << "cmdOk";
}

void TestAbout::onlyTheBareBackgroundArms() {
    QFETCH(QString, control);
    frmAbout* box = openBox();
    auto* widget = box->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    testing::DoubleClick(widget);
    QVERIFY(!box->hiddenWindowArmed());
}

void TestAbout::armedStaysArmedAcrossCool() {
    QPointer<frmAbout> box = openBox();
    doubleClickBackground(box);
    QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    QVERIFY(!box->isVisible());
    QVERIFY(frmAbout::HasDefaultInstance());

    // The next opening shows the same box, not loaded again: same flag, same values.
    QCOMPARE(openBox(), box.data());
    QCOMPARE(hostReads, 1);
    QCOMPARE(box->lblLocalHost->text(), QStringLiteral("workstation-1.example"));
    QVERIFY(pictureOpensHiddenWindow(box));
}

void TestAbout::titleBarCloseUnloadsAndDisarms() {
    QPointer<frmAbout> box = openBox();
    doubleClickBackground(box);
    box->close();
    QVERIFY(!frmAbout::HasDefaultInstance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(box.isNull());

    // Loaded again: the values are read anew and the hidden window must be armed again.
    frmAbout* again = openBox();
    QCOMPARE(hostReads, 2);
    QCOMPARE(again->lblLocalHost->text(), QStringLiteral("workstation-2.example"));
    QVERIFY(!again->hiddenWindowArmed());
    QVERIFY(!pictureOpensHiddenWindow(again));
}

void TestAbout::escapeDoesNotHide() {
    // The box has no cancel button: only "Cool" and the title bar take it away.
    frmAbout* box = openBox();
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->isVisible());
}

void TestAbout::modalShowingEndsOnCoolAndOnClose() {
    const frmAbout::LocalMachine machine{[] { return QStringLiteral("here"); }, [] { return QStringLiteral("::1"); }};
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        frmAbout* box = frmAbout::DefaultInstance();
        wasModal = box->isVisible() && QApplication::activeModalWidget() == box;
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    frmAbout::ShowModal(nullptr, machine);
    QVERIFY(wasModal);
    QVERIFY(frmAbout::HasDefaultInstance());
    QVERIFY(!frmAbout::DefaultInstance()->isVisible());

    QTimer::singleShot(0, [] { frmAbout::DefaultInstance()->close(); });
    frmAbout::ShowModal(nullptr, machine);
    QVERIFY(!frmAbout::HasDefaultInstance());
}

QTEST_MAIN(TestAbout)
#include "TestAbout.moc"
