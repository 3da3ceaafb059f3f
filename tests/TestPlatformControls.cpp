// The layers the windows are built on: the three-dimensional button, the window timer, the progress bar, the file
// dialog and the message box.
#include "platform/core/RoutineFailure.h"
#include "platform/gui/CommonDialog.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/Timer.h"
#include "support/RaisedFailure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace vorlick;

// Lets Qt Test store the kind in table columns and fetch it again. The macro specialises a Qt
// template and so has to stand outside any namespace or class.
Q_DECLARE_METATYPE(ThreeDButton::Kind)

class TestPlatformControls : public QObject {
    Q_OBJECT
private slots:
    void valueFromCode_data();
    void valueFromCode();
    void clickSeesTheNewValueBeforeTheSetterReturns();
    void userClicks_data();
    void userClicks();
    void mouseMoveIsReported();

    void timerTicks_data();
    void timerTicks();

    void nameFilters_data();
    void nameFilters();
    void dialogAnswers();

    void messageBoxLook();

    void progressBarValue();
};

void TestPlatformControls::valueFromCode_data() {
    QTest::addColumn<ThreeDButton::Kind>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("set");
    // Counts only the clicks raised by the tested call, not the one that may come from bringing
    // the button to its starting value.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("after");
    const auto twoState = ThreeDButton::Kind::TwoState;
    const auto push = ThreeDButton::Kind::Push;
    QTest::newRow("two-state pressed") << twoState << true << 0 << 1 << 1 << 1;
    QTest::newRow("two-state released") << twoState << true << 1 << 0 << 1 << 0;
    // Disabling a button keeps the user out but not the code: setValue still changes the value and
    // raises the click.
    QTest::newRow("two-state released while disabled") << twoState << false << 1 << 0 << 1 << 0;
    QTest::newRow("two-state pressed while disabled") << twoState << false << 0 << 1 << 1 << 1;
    // Any number but 0 means down and is read back as 1, so setting -1 or 7 gives 1. A click comes
    // only with a change between up and down, which is why -1 on a button already down raises
    // none.
    QTest::newRow("true counts as down") << twoState << true << 0 << -1 << 1 << 1;
    QTest::newRow("any number counts as down") << twoState << true << 0 << 7 << 1 << 1;
    QTest::newRow("down again raises nothing") << twoState << true << 1 << 1 << 0 << 1;
    QTest::newRow("true while down raises nothing") << twoState << true << 1 << -1 << 0 << 1;
    QTest::newRow("up again raises nothing") << twoState << true << 0 << 0 << 0 << 0;
    // A push button raises its click and is up again when setValue returns, so the count is 1
    // while the value is 0.
    QTest::newRow("push pressed springs back") << push << true << 0 << 1 << 1 << 0;
    QTest::newRow("push pressed while disabled") << push << false << 0 << -1 << 1 << 0;
    QTest::newRow("push released raises nothing") << push << true << 0 << 0 << 0 << 0;
}

void TestPlatformControls::valueFromCode() {
    QFETCH(ThreeDButton::Kind, kind);
    QFETCH(bool, enabled);
    QFETCH(int, before);
    QFETCH(int, set);
    QFETCH(int, clicks);
    QFETCH(int, after);
    ThreeDButton button(kind);
    if (before != 0) {
        button.setValue(before);
    }
    // Disabled only after the starting value is set, so that the row's disabled state applies to
    // the tested call alone.
    button.setEnabled(enabled);
    // The spy must come after the starting value is set. In "two-state released" it would
    // otherwise count two clicks, one for going down to 1 and one for the release.
    QSignalSpy spy(&button, &ThreeDButton::Click);
    button.setValue(set);
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(button.Value(), after);
    // Setting the value must not switch the button on or off as a side effect.
    QCOMPARE(button.isEnabled(), enabled);
}

void TestPlatformControls::clickSeesTheNewValueBeforeTheSetterReturns() {
    // The windows stop their cycle by releasing a button from inside other handlers and rely on the click
    // having run, with the new state, by the time the release returns.
    ThreeDButton button(ThreeDButton::Kind::TwoState);
    QList<int> seen;
    // Sender and receiver live in the same thread, so the handler is called directly and the value
    // it notes is the one in force during the click.
    connect(&button, &ThreeDButton::Click, &button, [&] { seen << button.Value(); });
    button.setValue(1);
    QCOMPARE(seen, QList<int>{1});
    button.setEnabled(false);
    // The release has to raise its click at once even on a disabled button.
    button.setValue(0);
    QCOMPARE(seen, (QList<int>{1, 0}));

    // A click handler that releases the button again runs the second click inside the first.
    ThreeDButton nested(ThreeDButton::Kind::TwoState);
    QList<int> order;
    connect(&nested, &ThreeDButton::Click, &nested, [&] {
        order << nested.Value();
        // The check ends the recursion: only the click for 1 releases the button, and the second
        // click, seeing 0, does nothing more.
        if (nested.Value() == 1) {
            nested.setValue(0);
        }
    });
    nested.setValue(1);
    // The outer click notes 1, then its release runs the inner click, which notes 0 before the
    // outer one returns.
    QCOMPARE(order, (QList<int>{1, 0}));
    QCOMPARE(nested.Value(), 0);
}

void TestPlatformControls::userClicks_data() {
    QTest::addColumn<ThreeDButton::Kind>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<int>>("valuesSeen");
    QTest::newRow("two-state toggles") << ThreeDButton::Kind::TwoState << true << QList<int>{1, 0, 1};
    // Each entry is the value read inside the click handler. The two-state button has already
    // toggled by then, while the push button below is already up again and shows 0 every time.
    QTest::newRow("push springs back") << ThreeDButton::Kind::Push << true << QList<int>{0, 0, 0};
    QTest::newRow("disabled takes no click") << ThreeDButton::Kind::TwoState << false << QList<int>{};
}

void TestPlatformControls::userClicks() {
    QFETCH(ThreeDButton::Kind, kind);
    QFETCH(bool, enabled);
    QFETCH(QList<int>, valuesSeen);
    ThreeDButton button(kind);
    button.setCaption(QStringLiteral("Start"));
    button.resize(117, 33);
    button.setEnabled(enabled);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QList<int> seen;
    connect(&button, &ThreeDButton::Click, &button, [&] { seen << button.Value(); });
    for (int i = 0; i < 3; ++i) {
        // The simulated click is handled before mouseClick returns, so the list is complete when
        // the loop ends.
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    QCOMPARE(seen, valuesSeen);
}

void TestPlatformControls::mouseMoveIsReported() {
    ThreeDButton button(ThreeDButton::Kind::Push);
    button.resize(117, 33);
    QSignalSpy spy(&button, &ThreeDButton::MouseMove);
    // No mouse button held: the moves are reported all the same.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event straight to the button, so no visible window and no waiting are
    // needed.
    QApplication::sendEvent(&button, &move);
    QCOMPARE(spy.count(), 1);
}

void TestPlatformControls::timerTicks_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("ticks");
    QTest::newRow("enabled") << 5 << true << true;
    QTest::newRow("disabled") << 5 << false << false;
    QTest::newRow("interval 0 gives no ticks") << 0 << true << false;
}

void TestPlatformControls::timerTicks() {
    QFETCH(int, interval);
    QFETCH(bool, enabled);
    QFETCH(bool, ticks);
    Timer timer;
    // The timer is enabled before it has its interval, so setting the interval must take effect on
    // a timer that is already enabled, and 0 must keep it from ticking.
    timer.setEnabled(enabled);
    timer.setInterval(interval);
    QSignalSpy spy(&timer, &Timer::Tick);
    QCOMPARE(timer.isTicking(), ticks);
    if (ticks) {
        // The wait ends at the first tick, so the two seconds are only the limit for a slow
        // machine.
        QVERIFY(spy.wait(2000));
    } else {
        // Waits ten times the 5 ms interval of the disabled row, long enough for a tick to show up
        // if the timer were running.
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
    }
}

void TestPlatformControls::nameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    // The pattern *.* is turned into a plain *, because read literally it would demand a dot in
    // the name.
    QTest::newRow("every file") << "AnyFile|*.*"
                                << "AnyFile (*)";
    // The filter is a run of description and pattern pairs split by "|", while Qt wants whole
    // entries joined by ";;". Several patterns within one entry change from semicolons to blanks.
    QTest::newRow("two entries") << "Text|*.txt|AnyFile|*.*"
                                 << "Text (*.txt);;AnyFile (*)";
    QTest::newRow("several patterns") << "Pictures|*.png;*.bmp"
                                      << "Pictures (*.png *.bmp)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPlatformControls::nameFilters() {
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(CommonDialog::QtNameFilters(filter), qt);
}

void TestPlatformControls::dialogAnswers() {
    CommonDialog dialog;
    dialog.setFileName(QStringLiteral("*.*"));
    dialog.setInitDir(QStringLiteral("/srv/"));
    dialog.setFilter(QStringLiteral("AnyFile|*.*"));
    QList<CommonDialog::OpenRequest> requests;
    // Empty at first, which stands for a cancelled dialog. The hook captures it by reference, so
    // assigning a path later changes what the second ShowOpen gets.
    std::optional<QString> answer;
    CommonDialog::AnswerForTests = [&](const CommonDialog::OpenRequest& request) {
        requests << request;
        return answer;
    };
    dialog.ShowOpen();
    QCOMPARE(dialog.FileName(), QStringLiteral("*.*")); // cancelled: the name stays
    answer = QStringLiteral("/srv/data.bin");
    dialog.ShowOpen();
    QCOMPARE(dialog.FileName(), QStringLiteral("/srv/data.bin"));
    // The hook is static and refers to local variables of this test, so it has to be cleared
    // before they go out of scope.
    CommonDialog::AnswerForTests = nullptr;
    QCOMPARE(requests.size(), 2);
    // The second request still carries the old name: it is made up before the answer is stored,
    // and the cancelled first call changed nothing.
    QCOMPARE(requests.at(1).fileName, QStringLiteral("*.*"));
    QCOMPARE(requests.at(1).initDir, QStringLiteral("/srv/"));
    QCOMPARE(requests.at(1).filter, QStringLiteral("AnyFile|*.*"));
}

void TestPlatformControls::messageBoxLook() {
    // The real box: looked at while it is open, then closed with its one button.
    QString title;
    QString text;
    // The starting values differ from the expected ones, so the checks cannot pass unless the
    // lambda really read them from the box.
    int buttons = -1;
    bool noIcon = false;
    bool modal = false;
    Qt::TextFormat format = Qt::AutoText;
    // Queued before MsgBox is called, because MsgBox does not return until the box is closed. The
    // lambda then runs from the box's own event loop, and its click on Ok lets the test go on.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = int(box->buttons().size());
        noIcon = box->icon() == QMessageBox::NoIcon;
        modal = box->isModal();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    // The tags are there on purpose: they must come back unchanged as part of the text.
    MsgBox(QStringLiteral("Cannot find <b>specified</b> local filename."));
    QCOMPARE(title, QStringLiteral("Vorlick"));
    QCOMPARE(text, QStringLiteral("Cannot find <b>specified</b> local filename."));
    QCOMPARE(buttons, 1);
    QVERIFY(noIcon);
    QVERIFY(modal);
    QCOMPARE(format, Qt::PlainText); // file and server names are never read as markup

    QStringList answered;
    // With the hook set, the text goes to it and nobody has to close a box. It is cleared
    // afterwards because it refers to a local list.
    MsgBoxAnswerForTests = [&](const QString& shown) { answered << shown; };
    MsgBox(QStringLiteral("Sorry, can't do intervals longer than 20 days."));
    MsgBoxAnswerForTests = nullptr;
    QCOMPARE(answered, QStringList{QStringLiteral("Sorry, can't do intervals longer than 20 days.")});
}

void TestPlatformControls::progressBarValue() {
    ProgressBar bar;
    QCOMPARE(bar.Value(), 0);
    // Value() belongs to the control and value() is Qt's own, which is below the minimum until a
    // value is set. The control must therefore have set 0 itself.
    QCOMPARE(bar.value(), 0); // shown as empty, not as Qt's "no value yet"
    // Includes both ends of the range, and the step from 100 back to 0 shows that the bar may also
    // go down.
    for (const int value : {40, 100, 0}) {
        bar.setValue(value);
        QCOMPARE(bar.Value(), value);
    }
    // A value that none of the earlier steps used, so the checks below show that a refused value
    // leaves the old one in place.
    bar.setValue(55);
    for (const int outside : {-1, 101}) {
        QCOMPARE(vorlick::test::FailureOf([&] { bar.setValue(outside); }), Failure::InvalidCall);
        QCOMPARE(bar.Value(), 55);
    }
}

// Creates the QApplication the widgets need before the tests run.
QTEST_MAIN(TestPlatformControls)
#include "TestPlatformControls.moc"
