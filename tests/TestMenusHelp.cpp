// The main window's menu bar and its context help: what each item does, and which help topic F1 opens as the mouse
// moves over the window.
#include "app/core/EndProgram.h"
#include "app/core/Settings.h"
#include "app/gui/Startup.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/HelpViewer.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"
#include "support/CurrentFolder.h"
#include "support/DialogAnswers.h"
#include "support/ScriptedFtpServer.h"
#include "windows/frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace vorlick;
using vorlick::test::CurrentFolder;

namespace {

// A point on the container that no control inside it covers, away from its edges.
QPoint BareSpot(const QWidget* container) {
    // Tries points on a 3-pixel grid, row by row from 6 pixels inside the top left corner, and
    // takes the first free one. A container 30 pixels high gives rows 6, 9, 12, 15, 18 and 21. One
    // of 12 pixels or less in either direction has no point to try.
    for (int y = 6; y < container->height() - 6; y += 3) {
        for (int x = 6; x < container->width() - 6; x += 3) {
            const QPoint spot(x, y);
            bool covered = false;
            for (const QObject* child : container->children()) {
                // Layouts and other non-widget children come out as null here. Child windows are
                // passed over too, since their geometry is in screen coordinates and not in the
                // container's.
                const auto* control = qobject_cast<const QWidget*>(child);
                if (control != nullptr && control->isVisible() && !control->isWindow() &&
                    control->geometry().adjusted(-2, -2, 2, 2).contains(spot)) {
                    covered = true;
                    break;
                }
            }
            if (!covered) {
                return spot;
            }
        }
    }
    // A null point, (0, 0), means no free spot. It cannot be mistaken for a found one, as the
    // search starts at 6, and move() tests for it.
    return {};
}

// Text without a line break comes back whole, and trimming also drops the carriage return of a CR
// LF line end.
QString FirstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Keyed by help context number, the same number that HelpContextID and shownContext() carry. A
// topic missing here gives an empty string from value(), so a new data row with a new topic needs
// its heading added.
const QHash<int, QString> TopicHeadings = {
    {112, QStringLiteral("The main window")},
    {26, QStringLiteral("Start and Config")},
    {27, QStringLiteral("The settings")},
    {15, QStringLiteral("Vorlick Help: Contents")},
    {7, QStringLiteral("Brackle: how an upload runs, and what the messages mean")},
};

// No viewer counts as zero showings. The tests compare the difference against a count taken
// beforehand, so it does not matter whether an earlier test already brought the viewer up.
int TimesShown() {
    return HelpViewer::instance() ? HelpViewer::instance()->timesShown() : 0;
}

} // namespace

// Qt Test runs init() before and cleanup() after each data row of each test, so every row starts
// with a new window and no settings file. The two temporary folders, by contrast, last as long as
// the test object.
class TestMenusHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuBar();
    void f1OpensTheCurrentTopic_data();
    void f1OpensTheCurrentTopic();
    void helpItemsOpenTheirTopics_data();
    void helpItemsOpenTheirTopics();
    void f1WithoutTheHelpFile();
    void closingTheViewerIsNoActivation();

    void startStopLikeTheButton_data();
    void startStopLikeTheButton();
    void refusedStartLikeTheButton_data();
    void refusedStartLikeTheButton();
    void configLikeTheButton();
    void showSplashMarkChangesOnlyInMemory();
    void uncheckedSplashStoredAtStartAndClose_data();
    void uncheckedSplashStoredAtStartAndClose();
    void aboutShowsTheBoxModallyThenTheWindowIsActivated();

private:
    // Obtained from frmVorlick::Default() and given up through ReleaseDefault(), so it is not
    // deleted here. Valid only between init() and cleanup().
    frmVorlick* window = nullptr;
    QTemporaryDir settingsFolder;
    QString previousFolder;

    // Null except in the tests that call fillInAWorkingCycle().
    std::unique_ptr<ScriptedFtpServer> server;
    // Shared by all rows: report.txt is rewritten each time it is needed, and missing.txt is not
    // created by any test.
    QTemporaryDir localFolder;

    void move(const QString& place);
    void fillInAWorkingCycle();
    void pressStart(bool byMenu);
};

void TestMenusHelp::init() {
    QVERIFY(settingsFolder.isValid());
    // Settings left by the previous row would change the starting state, and several tests check
    // that the file does not exist yet. Removing a file that is not there just returns false,
    // which is ignored.
    QFile::remove(settingsFolder.filePath(QStringLiteral("vorlick.ini")));
    SettingsPath = settingsFolder.filePath(QStringLiteral("vorlick.ini"));
    // Has to be read before the window is created, because the window changes the current folder
    // itself.
    previousFolder = QDir::currentPath();
    window = frmVorlick::Default();
    // The window keeps the current folder at the program's own, tests/ of the build folder; the help file lies
    // beside the program itself, in the build folder.
    QDir::setCurrent(QStringLiteral(VORLICK_BUILD_DIR));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The tests send F1 to the focus widget, and there is none unless one of the program's windows
    // is active. Activation arrives asynchronously, hence the polling compare.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

// Runs after a failed test as well, so each step has to cope with a test that stopped halfway.
void TestMenusHelp::cleanup() {
    if (frmAbout::HasDefaultInstance()) {
        frmAbout::DefaultInstance()->close(); // through the title bar: unloaded
    }
    // The hook set by the splash test refers to a local variable that is gone by now. It is
    // dropped before the window is released, so nothing on that way can call it.
    EndProgramForTests = nullptr;
    if (HelpViewer::instance()) {
        HelpViewer::instance()->close();
    }
    frmVorlick::ReleaseDefault();
    window = nullptr;
    // The server outlasts the window, whose FTP client may still be connected to it. For a test
    // that started no server this does nothing.
    server.reset();
    QDir::setCurrent(previousFolder);
}

// A local file and a server that takes it, with an interval long enough that no later upload comes in the way.
void TestMenusHelp::fillInAWorkingCycle() {
    server = std::make_unique<ScriptedFtpServer>();
    // A failed check in a helper leaves only the helper; the calling test is marked as failed but
    // runs on.
    QVERIFY(server->start());
    // The port is asked for after start(), once the server is listening.
    window->FtpClient1->setRemotePort(server->port());
    QVERIFY(localFolder.isValid());
    const QString local = localFolder.filePath(QStringLiteral("report.txt"));
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("figures\n");
    // Closing flushes the 8 bytes to disk, so the upload reads the complete file.
    file.close();
    window->txtFileName->setText(local);
    window->txtHostName->setText(QStringLiteral("127.0.0.1"));
    window->txtUser->setText(QStringLiteral("tester"));
    window->txtPassword->setText(QStringLiteral("secret"));
    window->txtIntervl->setText(QStringLiteral("9"));
    window->cmbUnit->setCurrentIndex(2); // minutes
}

// Both ways run the window's handler before returning, so the callers can check captions and
// button state directly afterwards. trigger() picks the item without opening the menu.
void TestMenusHelp::pressStart(bool byMenu) {
    if (byMenu) {
        window->mnuStart->trigger();
    } else {
        QTest::mouseClick(window->cmdStart, Qt::LeftButton);
    }
}

// Takes "background", "Frame1" or the object name of a child control. The first two need a bare
// spot, since their centre may lie under another control; the others are pointed at in the middle.
void TestMenusHelp::move(const QString& place) {
    QWidget* target = nullptr;
    QPoint spot;
    if (place == QLatin1String("background")) {
        target = window->centralWidget();
        spot = BareSpot(target);
    } else if (place == QLatin1String("Frame1")) {
        target = window->Frame1;
        spot = BareSpot(target);
    } else {
        target = window->findChild<QWidget*>(place);
        QVERIFY2(target, qPrintable(place));
        spot = target->rect().center();
    }
    QVERIFY2(!spot.isNull(), qPrintable(place));
    QTest::mouseMove(target, spot);
    // Delivers move events that are still queued, so the current topic is up to date before the
    // caller presses a key.
    QCoreApplication::processEvents();
}

void TestMenusHelp::menuBar() {
    // An empty caption also marks a separator: the check below expects isSeparator() exactly where
    // the caption is empty.
    struct Item {
        QString name;
        QString caption;
        bool checkable;
        bool checked;
    };
    // The expected marks are those of a window created without a settings file: the splash item is
    // checked, Config is not.
    const QList<QPair<QString, QList<Item>>> expected = {
        {QStringLiteral("Vorlick"),
         {{QStringLiteral("mnuStart"), QStringLiteral("Start/Stop"), false, false},
          {QStringLiteral("mnuConfig"), QStringLiteral("Config"), true, false},
          {QStringLiteral("mnuSplash"), QStringLiteral("Show splash at startup"), true, true},
          {QStringLiteral("mnuSep1"), QString(), false, false},
          {QStringLiteral("mnuExit"), QStringLiteral("Exit"), false, false}}},
        {QStringLiteral("Help"),
         {{QStringLiteral("mnuContents"), QStringLiteral("Contents"), false, false},
          {QStringLiteral("mnuBrackle"), QStringLiteral("Brackle"), false, false},
          {QStringLiteral("mnAbout"), QStringLiteral("About..."), false, false}}},
    };
    const QList<QAction*> menus = window->menuBar()->actions();
    // The sizes are compared before the loop, and likewise for the items below, so the indexes
    // stay inside both lists.
    QCOMPARE(menus.size(), expected.size());
    for (qsizetype m = 0; m < menus.size(); ++m) {
        // A caption with an ampersand would carry an access key.
        QCOMPARE(menus[m]->text(), expected[m].first);
        QVERIFY(menus[m]->menu());
        QVERIFY(menus[m]->shortcut().isEmpty());
        const QList<QAction*> items = menus[m]->menu()->actions();
        QCOMPARE(items.size(), expected[m].second.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& want = expected[m].second[i];
            QCOMPARE(items[i]->objectName(), want.name);
            QCOMPARE(items[i]->isSeparator(), want.caption.isEmpty());
            QCOMPARE(items[i]->text(), want.caption);
            QCOMPARE(items[i]->isCheckable(), want.checkable);
            QCOMPARE(items[i]->isChecked(), want.checked);
            // Looks at the whole list of shortcuts, so a secondary one would be noticed too.
            QVERIFY2(items[i]->shortcuts().isEmpty(), qPrintable(want.name));
        }
    }
    // A property that was never set would read as 0 and fail here.
    QCOMPARE(window->mnuHelp->menuAction()->property("HelpContextID").toInt(), 6);
}

void TestMenusHelp::f1OpensTheCurrentTopic_data() {
    QTest::addColumn<QStringList>("steps"); // places the mouse moves over, or "menu:<item>"
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("topic");

    // The column holds int, and Qt Test insists that the streamed value has exactly that type. The
    // enum value therefore goes through an int first, as do the modifiers in the last rows.
    const int none = Qt::NoModifier;
    QTest::newRow("right after start") << QStringList() << none << 112;
    QTest::newRow("over Start") << QStringList{"cmdStart"} << none << 26;
    QTest::newRow("over Config") << QStringList{"cmdConfig"} << none << 26;
    QTest::newRow("over the frame's bare area") << QStringList{"Frame1"} << none << 27;
    QTest::newRow("over the autostart box") << QStringList{"chkAutostart"} << none << 27;
    // The last place that has a topic wins: cmdStart sets 26, then the background puts it back to
    // 112.
    QTest::newRow("back over the background") << QStringList{"cmdStart", "background"} << none << 112;
    // Places without a topic of their own keep the previous one, so these rows first visit a
    // control that sets a topic different from the window's 112.
    QTest::newRow("a text box leaves it") << QStringList{"cmdStart", "txtHostName"} << none << 26;
    QTest::newRow("a label in the frame leaves it") << QStringList{"cmdStart", "Label2"} << none << 26;
    QTest::newRow("the other check box leaves it") << QStringList{"cmdConfig", "chkCheckIfNew"} << none << 26;
    QTest::newRow("the pictures leave it") << QStringList{"Frame1", "img1"} << none << 27;
    QTest::newRow("the status line leaves it") << QStringList{"cmdStart", "lblStatus"} << none << 26;
    QTest::newRow("the countdown leaves it") << QStringList{"chkAutostart", "lblCount"} << none << 27;
    // Picking a help item also makes its topic the current one. It stays at 15 over a text box and
    // gives way over a control with its own topic.
    QTest::newRow("after Contents") << QStringList{"cmdStart", "menu:mnuContents"} << none << 15;
    QTest::newRow("after Contents, over a text box") << QStringList{"menu:mnuContents", "txtUser"} << none << 15;
    QTest::newRow("after Contents, over Start") << QStringList{"menu:mnuContents", "cmdStart"} << none << 26;
    QTest::newRow("after Contents, over the frame") << QStringList{"menu:mnuContents", "Frame1"} << none << 27;
    QTest::newRow("after Brackle") << QStringList{"menu:mnuBrackle"} << none << 7;
    QTest::newRow("after Brackle, over the background") << QStringList{"menu:mnuBrackle", "background"} << none << 112;
    QTest::newRow("Shift+F1") << QStringList{"chkAutostart"} << int(Qt::ShiftModifier) << 27;
    QTest::newRow("Ctrl+F1") << QStringList{"cmdConfig"} << int(Qt::ControlModifier) << 26;
    QTest::newRow("Ctrl+Shift+F1 after Contents")
        << QStringList{"menu:mnuContents"} << int(Qt::ControlModifier | Qt::ShiftModifier) << 15;
}

void TestMenusHelp::f1OpensTheCurrentTopic() {
    QFETCH(QStringList, steps);
    QFETCH(int, modifiers);
    QFETCH(int, topic);
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("menu:"))) {
            // Cuts off the five characters of the prefix: "menu:mnuContents" becomes
            // "mnuContents".
            auto* item = window->findChild<QAction*>(step.mid(5));
            QVERIFY2(item, qPrintable(step));
            item->trigger();
            // The item brings up the viewer, which may take the activation. The main window must
            // be active again, or the key press below would find no focus widget in it.
            window->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), window);
        } else {
            move(step);
        }
    }
    // Taken after the steps, because menu steps show the viewer as well and would otherwise be
    // counted.
    const int shownBefore = TimesShown();
    // The key goes to whichever control has the focus; the window sees it first.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->window(), window);
    QTest::keyClick(focused, Qt::Key_F1, Qt::KeyboardModifiers(modifiers));

    HelpViewer* viewer = HelpViewer::instance();
    QVERIFY(viewer);
    // Exactly one more showing: the key must not be answered by both the window and the focused
    // control.
    QCOMPARE(viewer->timesShown(), shownBefore + 1);
    QCOMPARE(viewer->shownContext(), topic);
    QCOMPARE(viewer->shown(), HelpViewer::Shown::Topic);
    QCOMPARE(FirstLine(viewer->shownText()), TopicHeadings.value(topic));
    // F1 opens the current topic without changing it.
    QCOMPARE(window->HelpContextID, topic);
}

void TestMenusHelp::helpItemsOpenTheirTopics_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("topic");
    QTest::newRow("Contents") << "mnuContents" << 15;
    QTest::newRow("Brackle") << "mnuBrackle" << 7;
}

void TestMenusHelp::helpItemsOpenTheirTopics() {
    QFETCH(QString, item);
    QFETCH(int, topic);
    const int shownBefore = TimesShown();
    window->findChild<QAction*>(item)->trigger();
    HelpViewer* viewer = HelpViewer::instance();
    QVERIFY(viewer);
    QCOMPARE(viewer->timesShown(), shownBefore + 1);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->shownContext(), topic);
    QCOMPARE(FirstLine(viewer->shownText()), TopicHeadings.value(topic));
    // The viewer is no modal window: the main window still takes input.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(window->isEnabled());
}

void TestMenusHelp::f1WithoutTheHelpFile() {
    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    // The help file is looked for in the current folder, so an empty one makes it missing. Being
    // declared after emptyFolder, this object is destroyed before the folder is.
    CurrentFolder inEmptyFolder(emptyFolder.path());
    const int shownBefore = TimesShown();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    HelpViewer* viewer = HelpViewer::instance();
    QVERIFY(viewer);
    // The failed lookup counts as a showing too, with the viewer presenting a message in place of
    // a topic.
    QCOMPARE(viewer->timesShown(), shownBefore + 1);
    QCOMPARE(viewer->shown(), HelpViewer::Shown::MissingFile);
    QVERIFY2(viewer->shownText().contains(QStringLiteral("Vorlick.hlp")), qPrintable(viewer->shownText()));
    QVERIFY(viewer->isVisible());
    // The program goes on: the window is still there and a second F1 answers the same way.
    QVERIFY(window->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(viewer->timesShown(), shownBefore + 2);
}

void TestMenusHelp::closingTheViewerIsNoActivation() {
    // The help viewer stands apart from the program's windows: coming back from it reloads nothing.
    WriteSetting(QStringLiteral("Options"), QStringLiteral("Host"), QStringLiteral("stored.example"));
    // The stored and the typed host differ, so a reload of the settings would be visible in the
    // text box.
    window->txtHostName->setText(QStringLiteral("typed.example"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    HelpViewer* viewer = HelpViewer::instance();
    QVERIFY(viewer);
    // Without this wait the main window might never lose the activation, and the check at the end
    // would pass without proving anything.
    QTRY_COMPARE(QApplication::activeWindow(), viewer);
    viewer->close();
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(window->txtHostName->text(), QStringLiteral("typed.example"));
}

void TestMenusHelp::startStopLikeTheButton_data() {
    QTest::addColumn<bool>("startByMenu");
    QTest::addColumn<bool>("stopByMenu");
    QTest::newRow("menu, menu") << true << true;
    QTest::newRow("button, menu") << false << true;
    QTest::newRow("menu, button") << true << false;
}

void TestMenusHelp::startStopLikeTheButton() {
    QFETCH(bool, startByMenu);
    QFETCH(bool, stopByMenu);
    fillInAWorkingCycle();
    // Created before the start so that a message box from any later step is recorded; the last
    // check expects none.
    test::MessageBoxRecorder boxes;

    pressStart(startByMenu);
    // The button and the frame switch at once, before the upload has run. Only its result is
    // waited for.
    QCOMPARE(window->cmdStart->Caption(), QStringLiteral("Stop"));
    QCOMPARE(window->cmdStart->Value(), 1);
    QVERIFY(window->cmdStart->isEnabled());
    QVERIFY(!window->Frame1->isEnabled());
    QTRY_COMPARE(window->lblStatus->Caption(), QStringLiteral("Successful first upload"));
    QCOMPARE(server->stored(QStringLiteral("report.txt")), QByteArray("figures\n"));
    // The connection stays open between uploads, which is why stopping has to send the QUIT
    // checked below.
    QVERIFY(window->FtpClient1->IsConnected());

    pressStart(stopByMenu);
    QCOMPARE(window->cmdStart->Caption(), QStringLiteral("Start"));
    QCOMPARE(window->cmdStart->Value(), 0);
    QVERIFY(window->Frame1->isEnabled());
    // QCOMPARE wants the same type on both sides, hence the qint16.
    QCOMPARE(window->TransferState, qint16(0));
    QCOMPARE(window->lblStatus->Caption(), QString());
    QCOMPARE(window->lblCount->text(), QStringLiteral("- -:- -:- -"));
    // The command travels over a socket and reaches the server's transcript only after events have
    // been processed.
    QTRY_VERIFY(server->transcript().contains(QStringLiteral("QUIT")));
    QCOMPARE(boxes.texts, QStringList());
}

void TestMenusHelp::refusedStartLikeTheButton_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("menu") << true;
    QTest::newRow("button") << false;
}

void TestMenusHelp::refusedStartLikeTheButton() {
    QFETCH(bool, byMenu);
    test::MessageBoxRecorder boxes;
    // The folder exists but the file does not, so the start is refused for the file name, with the
    // other fields left as they are.
    window->txtFileName->setText(localFolder.filePath(QStringLiteral("missing.txt")));
    pressStart(byMenu);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Cannot find specified local filename.")});
    QCOMPARE(window->cmdStart->Caption(), QStringLiteral("Start"));
    QCOMPARE(window->cmdStart->Value(), 0);
    QVERIFY(window->cmdStart->isEnabled());
    // A refused start stores no settings.
    QVERIFY(!QFile::exists(SettingsPath));
    // Nothing is left down: the next pick tries to start again.
    pressStart(byMenu);
    // One box for each pick. If the button had stayed down, the second pick would count as a stop
    // and the number would remain 1.
    QCOMPARE(boxes.texts.size(), 2);
}

void TestMenusHelp::configLikeTheButton() {
    // The state expected after a pick, whichever of the two ways it was made.
    struct Layout {
        QString caption;
        bool checked;
        QSize sizeTwips;
    };
    // The two captions differ only in the trailing space of the expanded one, so they must not be
    // trimmed or tidied.
    const Layout compact{QStringLiteral("        Config"), false, QSize(1935, 4500)};
    const Layout expanded{QStringLiteral("        Config "), true, QSize(6045, 4185)};
    // Menu and button take turns; each pick switches, whoever made the previous one.
    const QList<QPair<bool, Layout>> picks = {
        {true, compact}, {true, expanded}, {false, compact}, {true, expanded}, {true, compact}};
    for (const auto& [byMenu, layout] : picks) {
        if (byMenu) {
            window->mnuConfig->trigger();
        } else {
            QTest::mouseClick(window->cmdConfig, Qt::LeftButton);
        }
        QCOMPARE(window->cmdConfig->Caption(), layout.caption);
        // A checkable item flips its own mark when triggered. The first pick starts from an
        // unchecked item yet expects it unchecked in the compact layout, so the mark has to follow
        // the layout and not the click.
        QCOMPARE(window->mnuConfig->isChecked(), layout.checked);
        QCOMPARE(window->WindowSizeTwips(), layout.sizeTwips);
        // The button does not stay down; the layout is remembered elsewhere than in its value.
        QCOMPARE(window->cmdConfig->Value(), 0);
    }
}

void TestMenusHelp::showSplashMarkChangesOnlyInMemory() {
    QVERIFY(window->mnuSplash->isChecked());
    // Three picks in all take the mark from on to off, on and off again, with the file still
    // absent at the end.
    window->mnuSplash->trigger();
    QVERIFY(!window->mnuSplash->isChecked());
    QVERIFY(!QFile::exists(SettingsPath));
    window->mnuSplash->trigger();
    QVERIFY(window->mnuSplash->isChecked());
    window->mnuSplash->trigger();
    QVERIFY(!QFile::exists(SettingsPath));
    // What the next Start or the close stores is the mark as it stands.
    SaveSettings();
    // The mark is stored as the words "True" and "False", not as a number.
    QCOMPARE(ReadSetting(QStringLiteral("Options"), QStringLiteral("Show_splash")), QStringLiteral("False"));
}

void TestMenusHelp::uncheckedSplashStoredAtStartAndClose_data() {
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("Start") << false;
    QTest::newRow("closing the window") << true;
}

void TestMenusHelp::uncheckedSplashStoredAtStartAndClose() {
    QFETCH(bool, byClosing);
    const QString key = QStringLiteral("Show_splash");
    fillInAWorkingCycle();
    bool ended = false;
    // Takes the place of ending the program, which closing the main window asks for. It holds a
    // reference to the local flag, so cleanup() has to clear it.
    EndProgramForTests = [&ended] { ended = true; };

    window->mnuSplash->trigger();
    QVERIFY(!QFile::exists(SettingsPath));
    if (byClosing) {
        window->close();
        // The end is requested during close() itself, so there is no waiting.
        QVERIFY(ended);
    } else {
        window->mnuStart->trigger();
        QCOMPARE(window->cmdStart->Caption(), QStringLiteral("Stop"));
    }
    QCOMPARE(ReadSetting(QStringLiteral("Options"), key), QStringLiteral("False"));
    if (!byClosing) {
        // Checked again, the next Start stores it so.
        window->mnuStart->trigger();
        // The pick above stopped the running cycle. The mark is changed while stopped, and the
        // following start writes it: first "False", now "True".
        window->mnuSplash->trigger();
        window->mnuStart->trigger();
        QCOMPARE(ReadSetting(QStringLiteral("Options"), key), QStringLiteral("True"));
        // Stops the cycle again before cleanup.
        window->mnuStart->trigger();
    }
}

void TestMenusHelp::aboutShowsTheBoxModallyThenTheWindowIsActivated() {
    WriteSetting(QStringLiteral("Options"), QStringLiteral("Host"), QStringLiteral("stored.example"));
    window->txtHostName->setText(QStringLiteral("typed.example"));
    bool wasModal = false;
    QString shownHost;
    QString shownAddress;
    // Has to be set up before the item is triggered, because trigger() does not return while the
    // modal box is open. The timer fires inside the box's own event loop, so the locals captured
    // by reference are still alive.
    QTimer::singleShot(50, window, [&] {
        frmAbout* box = frmAbout::DefaultInstance();
        // Results are only noted here and checked after the box has gone. A failing check at this
        // place would leave just the lambda, the click would not happen and the box would stay
        // open.
        wasModal = QApplication::activeModalWidget() == box;
        shownHost = box->lblLocalHost->text();
        shownAddress = box->lblLocalAddress->text();
        // Ends the modal loop and lets trigger() return.
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
    });
    window->mnAbout->trigger();
    QVERIFY(wasModal);
    QCOMPARE(shownHost, window->FtpClient1->LocalHostName());
    QCOMPARE(shownAddress, window->FtpClient1->LocalAddress());
    QVERIFY(frmAbout::HasDefaultInstance()); // "Cool" only hides it
    // The instance is known to exist from the check before, so this looks at the very box that was
    // shown.
    QVERIFY(!frmAbout::DefaultInstance()->isVisible());
    // Back in the main window (the window manager gives it back the focus): its activation reloads the stored
    // settings over what was typed.
    window->activateWindow();
    // The opposite of closingTheViewerIsNoActivation(): here "stored.example" must replace
    // "typed.example". Activation arrives later, so the text is polled.
    QTRY_COMPARE(window->txtHostName->text(), QStringLiteral("stored.example"));
}

// Supplies main() with a QApplication. The class is declared in a source file, so the moc output
// has to be included below it for the slots to be found.
QTEST_MAIN(TestMenusHelp)
#include "TestMenusHelp.moc"
