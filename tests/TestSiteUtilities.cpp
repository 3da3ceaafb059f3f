// The system utilities, the text replacement, the browser display, the progress text and the transfer log.
#include "app/core/Clock.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/TextBox.h"
#include "sites/core/SystemUtilities.h"
#include "sites/gui/BrowserDisplay.h"
#include "sites/gui/ProgressLog.h"
#include "sites/gui/ScreenUtilities.h"
#include "sites/gui/TextReplace.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmProgress.h"

#include "support/FakeBrowser.h"
#include "support/PaintCounter.h"
#include "support/RaisedFailure.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vorlick;
using vorlick::test::FailureOf;

namespace {

// A name no other test run uses at the same time.
QString BrowserName(const char* which) {
    // The process id separates test runs going on at once, and the tag separates tests within one
    // run: process 4711 with "answers" gives "TestBrowser-4711-answers".
    return QStringLiteral("TestBrowser-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(which));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills a table,
// and its partner then runs once for each row, reading the columns by name through QFETCH. A
// column name or type that differs between the two breaks the test at run time, not at compile
// time.
class TestSiteUtilities : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void replaceText_data();
    void replaceText();
    void replaceInPlace_data();
    void replaceInPlace();
    void replacePutsThePointerBack_data();
    void replacePutsThePointerBack();

    void waitSecondsBlocksWithoutHandlers();
    void waitSecondsNothingToWait_data();
    void waitSecondsNothingToWait();
    void selectAllText();
    void screenPointers();

    void runProgramPassesOneArgument_data();
    void runProgramPassesOneArgument();
    void runProgramThatCannotStart_data();
    void runProgramThatCannotStart();
    void windowsDirectory();

    void findListString_data();
    void findListString();
    void findListStringOfOtherControls();

    void showInBrowser_data();
    void showInBrowser();
    void showInBrowserWithoutBrowser();

    void progressTextPaintsAtOnce();
    void logLinesAppendAndScroll();
    void logKeepsItsNewestLineInView_data();
    void logKeepsItsNewestLineInView();
};

// Runs after every test and after every data row, even when a check failed and left the test
// early. The forms are shared through Default(), and logLinesAppendAndScroll counts its entries
// from 1, so it relies on lines logged earlier being gone. The pointer is reset because the
// hourglass row of replacePutsThePointerBack ends with it still set.
void TestSiteUtilities::cleanup() {
    frmClient::ReleaseDefault();
    frmProgress::ReleaseDefault();
    Screen::setMousePointer(Pointer::Default);
}

void TestSiteUtilities::replaceText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::newRow("every case alike") << "Hello hello HELLO"
                                      << "hello"
                                      << "bye"
                                      << "bye bye bye";
    // Each of the three "a" becomes "aa": b-aa-n-aa-n-aa. The search must go on behind the
    // inserted text; looking at it again would find a new "a" each time and never end.
    QTest::newRow("a replacement holding the find text") << "banana"
                                                         << "a"
                                                         << "aa"
                                                         << "baanaanaa";
    // The match at positions 0 and 1 becomes "b" and the search resumes at position 2, where a
    // single "a" is too short to match.
    QTest::newRow("overlaps are not replaced") << "aaa"
                                               << "aa"
                                               << "b"
                                               << "ba";
    QTest::newRow("removal") << "aBc"
                             << "b"
                             << ""
                             << "ac";
    // An empty find text would match at every position, so the text has to come back unchanged.
    QTest::newRow("empty find text") << "text"
                                     << ""
                                     << "x"
                                     << "text";
    QTest::newRow("empty text") << ""
                                << "a"
                                << "b"
                                << "";
}

void TestSiteUtilities::replaceText() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    // The copy keeps its value even if the call changed the original, which lets the last check
    // show that ReplaceText only returns its result and leaves the caller's string alone.
    const QString before = text;
    QCOMPARE(ReplaceText(text, find, replacement), result);
    QCOMPARE(text, before);
}

// Here the text and the mode are both changed in the caller's variables, so each row gives the
// expected value of both after the call.
void TestSiteUtilities::replaceInPlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("modeAfter");
    QTest::newRow("mode 0 is exact") << "Hello hello"
                                     << "hello" << 0 << "Hello bye" << 0;
    QTest::newRow("mode 1 takes every case") << "Hello hello"
                                             << "hello" << 1 << "bye bye" << 1;
    // The new value reaches the caller: whoever passes -1 finds 1 in the variable afterwards.
    QTest::newRow("mode -1 becomes 1") << "Hello hello"
                                       << "hello" << -1 << "bye bye" << 1;
    QTest::newRow("any other mode replaces nothing") << "Hello hello"
                                                     << "hello" << 2 << "Hello hello" << 2;
    // The mode is still -1 here, unlike in the row that turns it into 1, which fixes the order:
    // the check for an empty find text comes before the mode is adjusted.
    QTest::newRow("empty find text returns at once") << "Hello"
                                                     << "" << -1 << "Hello" << -1;
    QTest::newRow("a replacement holding the find text") << "hello"
                                                         << "l" << 0 << "hebyebyeo" << 0;
}

void TestSiteUtilities::replaceInPlace() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, mode);
    QFETCH(QString, result);
    QFETCH(int, modeAfter);
    // The function writes the mode back, so it needs a variable of its own type; the int from the
    // table can't be passed directly.
    short compareMode = static_cast<short>(mode);
    ReplaceInPlace(text, find, QStringLiteral("bye"), compareMode);
    QCOMPARE(text, result);
    QCOMPARE(int(compareMode), modeAfter);
}

void TestSiteUtilities::replacePutsThePointerBack_data() {
    QTest::addColumn<int>("pointer");
    QTest::newRow("default") << 0;
    QTest::newRow("hourglass") << 11;
}

// The pointer is checked after a replacement that succeeds and after one whose mode is not
// accepted, so both ways out must restore what was set before the call, not simply the default.
void TestSiteUtilities::replacePutsThePointerBack() {
    QFETCH(int, pointer);
    Screen::setMousePointer(pointer);
    ReplaceText(QStringLiteral("abc"), QStringLiteral("b"), QStringLiteral("x"));
    QCOMPARE(Screen::MousePointer(), pointer);
    QString text = QStringLiteral("abc");
    short mode = 5;
    ReplaceInPlace(text, QStringLiteral("b"), QStringLiteral("x"), mode); // a mode that fails the search
    QCOMPARE(Screen::MousePointer(), pointer);
    // Qt keeps override cursors on a stack, and null means the stack is empty. With the default
    // pointer nothing may remain; with the hourglass the entry set at the start of the test must
    // still be there.
    QCOMPARE(QGuiApplication::overrideCursor() != nullptr, pointer == 11); // nothing left stacked
}

void TestSiteUtilities::waitSecondsBlocksWithoutHandlers() {
    // Started just before midnight by the program's clock: the wait is measured on its own monotonic clock.
    ManualClock beforeMidnight(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59, 500)));
    SetClock(&beforeMidnight);
    bool handlerRan = false;
    // A zero timer fires as soon as the event loop gets a turn, so it reveals whether WaitSeconds
    // processes events while it waits.
    QTimer::singleShot(0, this, [&] { handlerRan = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    WaitSeconds(1);
    const qint64 waited = elapsed.elapsed();
    // The clock is put back before any check, because a failing check returns at once and would
    // leave the program pointing at a local clock that no longer exists.
    SetClock(nullptr);
    QVERIFY2(waited >= 1000, qPrintable(QString::number(waited)));
    QVERIFY(!handlerRan); // nothing was handled during the wait
    // This check runs the event loop, so the timer can fire now. It shows that the handler was
    // only held back, and that the check before it did not pass merely because the timer was dead.
    QTRY_VERIFY(handlerRan);
}

void TestSiteUtilities::waitSecondsNothingToWait_data() {
    QTest::addColumn<int>("seconds");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -30000;
}

void TestSiteUtilities::waitSecondsNothingToWait() {
    QFETCH(int, seconds);
    QElapsedTimer elapsed;
    elapsed.start();
    WaitSeconds(seconds);
    // The limit is the shortest wait that could be asked for, one second; zero and negative counts
    // must both return well before it.
    QVERIFY(elapsed.elapsed() < 1000);
}

void TestSiteUtilities::selectAllText() {
    TextBox box;
    // An empty box is a valid input and ends with an empty selection at 0.
    SelectAllText(box);
    QCOMPARE(box.SelStart(), 0);
    QCOMPARE(box.SelLength(), 0);
    box.setText(QStringLiteral("ftp.example.org"));
    // The caret is moved away from the start, so the selection must reset the start as well as the
    // length. The text has 15 characters; selecting from 4 to the end would give only 11.
    box.setSelStart(4);
    SelectAllText(box);
    QCOMPARE(box.SelStart(), 0);
    QCOMPARE(box.SelLength(), 15);
    QCOMPARE(box.selectedText(), QStringLiteral("ftp.example.org"));
}

void TestSiteUtilities::screenPointers() {
    HourglassPointer();
    QCOMPARE(Screen::MousePointer(), 11);
    // Two calls for the hourglass are undone by one call for the normal pointer, so the calls are
    // not counted. Qt's own override cursors do stack, and one too many would leave the hourglass
    // showing.
    HourglassPointer();
    NormalPointer();
    QCOMPARE(Screen::MousePointer(), 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestSiteUtilities::runProgramPassesOneArgument_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("received"); // the count of arguments, then each on a line
    // A shell would split this text at the semicolons and run parts of it. The expected count of 1
    // followed by the unchanged text shows that it arrives as a single argument.
    QTest::newRow("blanks, quotes and a second command") << "a b; touch \"$0.pwned\"; 'q' `x` $(y) |z"
                                                         << "1\na b; touch \"$0.pwned\"; 'q' `x` $(y) |z\n";
    // An empty argument is left out altogether rather than passed as an empty string, so the
    // program counts 0 and prints no further line.
    QTest::newRow("empty argument: none at all") << ""
                                                 << "0\n";
    // Blanks alone are not treated as empty: they are neither trimmed nor dropped.
    QTest::newRow("only blanks") << "   "
                                 << "1\n   \n";
}

void TestSiteUtilities::runProgramPassesOneArgument() {
    QFETCH(QString, argument);
    QFETCH(QString, received);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The program itself lives in a folder whose name holds a blank and a ';'.
    const QString folder = dir.filePath(QStringLiteral("my tools; rm"));
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/report args");
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its report beside itself under a temporary name, then its process id, and
    // renames the report last. Once "received" exists, both files are therefore complete and the
    // test can't read half a report.
    script.write("#!/bin/sh\n"
                 "out=\"$(dirname \"$0\")/received\"\n"
                 "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
                 "printf '%s' \"$$\" > \"$out.pid\"\n"
                 "mv \"$out.part\" \"$out\"\n");
    // Closing writes out the buffered script; it has to happen before the start, as a system may
    // also refuse to run a file still open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    const qint64 id = RunProgram(program, argument);
    QVERIFY(id > 0);
    QFile result(folder + QStringLiteral("/received"));
    // RunProgram hands back an id without the report being ready, so the test polls for the file,
    // for at most ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(result.exists(), 10000);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()), received);
    QFile pid(folder + QStringLiteral("/received.pid"));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QCOMPARE(pid.readAll().toLongLong(), id); // the id is the started program's own
    // This file would appear beside the program if the touch command inside the first row's
    // argument were carried out.
    QVERIFY(!QFile::exists(program + QStringLiteral(".pwned")));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3); // the program, its report and its id: nothing else
}

// The "@" stands for the temporary folder, whose path is known only when the test runs. A file
// that is missing and one that exists but can't be executed must give different failures.
void TestSiteUtilities::runProgramThatCannotStart_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("failure");
    QTest::newRow("no such file") << "@/missing" << Failure::FileNotFound;
    QTest::newRow("not on the search path") << "vorlick-no-such-program" << Failure::FileNotFound;
    QTest::newRow("not executable") << "@/plain.txt" << Failure::InvalidCall;
    QTest::newRow("a folder") << "@" << Failure::InvalidCall;
}

void TestSiteUtilities::runProgramThatCannotStart() {
    QFETCH(QString, program);
    QFETCH(int, failure);
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The row without "@" passes through unchanged and stays a bare name, which is looked up on
    // the search path.
    program.replace(u'@', dir.path());
    QCOMPARE(FailureOf([&] { RunProgram(program, QStringLiteral("x")); }), failure);
}

void TestSiteUtilities::windowsDirectory() {
    const std::optional<QString> folder = WindowsDirectory();
    // Comparing whole optionals makes an empty result fail here and leave the test, so the
    // dereference on the next line is reached only with a value.
    QCOMPARE(folder, std::optional<QString>(QStringLiteral("/etc")));
    QVERIFY(!folder->contains(QChar(0)));
}

// Indexes count from 0 in the list Alpha, beta, Alphabet, ALPHABET, and -1 means not found. The
// whole entry must match, with letter case ignored: "alphabet" fits entries 2 and 3 and gives 2,
// while "Alph" fits none.
void TestSiteUtilities::findListString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("exact") << "Alpha" << 0;
    QTest::newRow("letters in any case") << "BETA" << 1;
    QTest::newRow("the first of two equal entries") << "alphabet" << 2;
    QTest::newRow("a prefix is no match") << "Alph" << -1;
    QTest::newRow("no entry") << "gamma" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestSiteUtilities::findListString() {
    QFETCH(QString, text);
    QFETCH(int, index);
    ListBox list;
    ComboBox combo;
    for (const char* entry : {"Alpha", "beta", "Alphabet", "ALPHABET"}) {
        list.AddItem(QLatin1String(entry));
        combo.AddItem(QLatin1String(entry));
    }
    list.setListIndex(3); // the search always starts at the first entry, wherever the selection is
    combo.setListIndex(3);
    QCOMPARE(FindListString(&list, text), index);
    QCOMPARE(FindListString(&combo, text), index);
}

// For a control that is not a list, and for null, the answer is 0 whether or not its text matches.
// A caller can't tell this from a match on the first entry, so 0 means something only when the
// control is a list box or combo box.
void TestSiteUtilities::findListStringOfOtherControls() {
    Label label;
    label.setCaption(QStringLiteral("Alpha"));
    TextBox box;
    box.setText(QStringLiteral("Alpha"));
    QCOMPARE(FindListString(&label, QStringLiteral("Alpha")), 0);
    QCOMPARE(FindListString(&box, QStringLiteral("zzz")), 0);
    QCOMPARE(FindListString(nullptr, QStringLiteral("Alpha")), 0);
}

void TestSiteUtilities::showInBrowser_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("activation");
    // The activation request carries the character code of the answer's first character, not the
    // number it spells: "1234" starts with "1", code 49, so the request is "49,0".
    QTest::newRow("window number from the answer's first character") << "1234"
                                                                     << "49,0";
    QTest::newRow("a letter") << "A"
                              << "65,0";
    // With no first character there is no code, and the request goes out with nothing before the
    // comma.
    QTest::newRow("empty answer") << ""
                                  << ",0";
}

void TestSiteUtilities::showInBrowser() {
    QFETCH(QString, answer);
    QFETCH(QString, activation);
    const QString application = BrowserName("answers");
    test::FakeBrowser browser(application,
                              {{QStringLiteral("WWW_ShowFile"), answer}, {QStringLiteral("WWW_Activate"), "ok"}});
    QVERIFY(browser.isListening());
    // Starting at -1 keeps "the timer never ran" apart from "it ran before any conversation",
    // which would give 0.
    int conversationsDuringPump = -1;
    // The timer fires when ShowInBrowser lets events be handled and notes how many conversations
    // the browser has had by then.
    QTimer::singleShot(0, this, [&] { conversationsDuringPump = static_cast<int>(browser.conversations().size()); });

    QVERIFY(ShowInBrowser(application, QStringLiteral("/web/my page, v2.htm")));

    const QList<test::FakeBrowser::Conversation> conversations = browser.conversations();
    QCOMPARE(conversations.size(), 2);
    QCOMPARE(conversations[0].topic, QStringLiteral("WWW_ShowFile"));
    // The path's own blank and comma go out as they are, without quotes or escapes, ahead of the
    // fields that follow it.
    QCOMPARE(conversations[0].items, QStringList{QStringLiteral("/web/my page, v2.htm,text/html,-1,")});
    QCOMPARE(conversations[1].topic, QStringLiteral("WWW_Activate"));
    QCOMPARE(conversations[1].items, QStringList{activation});
    QCOMPARE(conversationsDuringPump, 1); // handlers ran once, between the two conversations
    // The text box is left holding the answer to the last conversation, the activation.
    QCOMPARE(frmClient::Default()->txtDDE->Text(), QStringLiteral("ok"));
}

void TestSiteUtilities::showInBrowserWithoutBrowser() {
    QVERIFY(!ShowInBrowser(BrowserName("nobody"), QStringLiteral("/web/index.htm")));
    // A failed attempt must also leave the text box unlinked, not just return false.
    QCOMPARE(frmClient::Default()->txtDDE->LinkMode(), 0);

    // A browser that does not take up the first conversation is never asked to come to the front.
    const QString application = BrowserName("refuses");
    test::FakeBrowser browser(application, {{QStringLiteral("WWW_Activate"), QStringLiteral("x")}});
    QVERIFY(browser.isListening());
    QVERIFY(!ShowInBrowser(application, QStringLiteral("/web/index.htm")));
    QVERIFY(browser.conversations().isEmpty());
}

void TestSiteUtilities::progressTextPaintsAtOnce() {
    frmProgress* progress = frmProgress::Default();
    progress->show();
    QVERIFY(QTest::qWaitForWindowExposed(progress));
    // Paints still pending from showing the window are worked off before the counter is attached;
    // otherwise they would be counted as caused by SetProgressText.
    QCoreApplication::processEvents();
    test::PaintCounter counter;
    progress->Label1->installEventFilter(&counter);
    SetProgressText(QStringLiteral("Connecting ftp.example.org..."));
    QCOMPARE(counter.paints, 1); // before the message loop had a turn
    QCOMPARE(progress->Label1->Caption(), QStringLiteral("Connecting ftp.example.org..."));
    SetProgressText(QString());
    QCOMPARE(progress->Label1->Caption(), QString());
    // The count is a running total, so clearing the text must also have painted at once, exactly
    // one time more.
    QCOMPARE(counter.paints, 2);
}

void TestSiteUtilities::logLinesAppendAndScroll() {
    frmClient* client = frmClient::Default();
    ListView* log = client->ListView4;
    // A window this small can't show 60 lines, so the log has to scroll for the last one to be
    // visible.
    client->resize(400, 300);
    client->show();
    QVERIFY(QTest::qWaitForWindowExposed(client));
    for (int i = 1; i <= 60; ++i) {
        AddLogLine(QStringLiteral("Upload: file%1.txt").arg(qMin(i, 59))); // the last two lines are equal
        QCOMPARE(log->ListItems().Count(), i);                             // none is refused or dropped
    }
    // ListItems counts from 1 while the tree's topLevelItem counts from 0, so Item(60) and
    // topLevelItem(59) are the same line.
    QCOMPARE(log->ListItems().Item(1).Text(), QStringLiteral("Upload: file1.txt"));
    ListItem last = log->ListItems().Item(60);
    QCOMPARE(last.Text(), QStringLiteral("Upload: file59.txt"));
    QCOMPARE(log->ListItems().Item(59).Text(), last.Text());
    QCOMPARE(last.SmallIcon(), 0);
    QCOMPARE(last.SubItems(1), QString());
    QCoreApplication::processEvents();
    const QRect shown = log->visualItemRect(log->topLevelItem(59));
    const int rows = log->viewport()->height();
    QVERIFY(log->verticalScrollBar()->value() > 0);
    // The line's lower edge must lie inside the view but less than two rows above its end. In a
    // view 200 high with rows of 20, a bottom of 195 passes, while 150 would mean the list
    // scrolled too far.
    QVERIFY2(shown.bottom() <= rows && shown.bottom() > rows - 2 * shown.height(), "scrolled just far enough");
}

// The rows vary when the event loop runs, when the window appears and who asks for the line's
// position first, since a view may put off its layout and scrolling until later. The newest line
// must end up visible in every one of these orders.
void TestSiteUtilities::logKeepsItsNewestLineInView_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("loopAfterEachLine"); // as a transfer's waits give the message loop a turn
    QTest::addColumn<bool>("shownFirst");        // false: the window is shown only after the last line
    QTest::addColumn<bool>("scrolledUp");        // the user scrolled to the first line before the last one came
    QTest::addColumn<bool>("loopBeforeLooking"); // false: where the line is is asked before the loop has a turn
    QTest::addColumn<bool>("leftToTheView");     // the view is first left to show the line without being asked
    QTest::newRow("a turn of the loop after every line") << 300 << true << true << false << true << false;
    QTest::newRow("thousands of lines before the loop runs") << 5000 << false << true << false << true << false;
    QTest::newRow("asked at once after the last line") << 300 << true << true << false << false << false;
    QTest::newRow("hidden window shown afterwards") << 300 << false << false << false << true << false;
    QTest::newRow("scrolled to the top meanwhile") << 300 << true << true << true << true << false;
    QTest::newRow("scrolled to the top, asked at once") << 300 << true << true << true << false << false;
    QTest::newRow("a turn after every line, left to the view") << 3000 << true << true << false << true << true;
    QTest::newRow("thousands of lines, left to the view") << 5000 << false << true << false << true << true;
    QTest::newRow("shown afterwards, left to the view") << 300 << false << false << false << true << true;
    QTest::newRow("scrolled to the top, left to the view") << 300 << true << true << true << true << true;
}

void TestSiteUtilities::logKeepsItsNewestLineInView() {
    QFETCH(int, lines);
    QFETCH(bool, loopAfterEachLine);
    QFETCH(bool, shownFirst);
    QFETCH(bool, scrolledUp);
    QFETCH(bool, loopBeforeLooking);
    QFETCH(bool, leftToTheView);
    frmClient* client = frmClient::Default();
    ListView* log = client->ListView4;
    client->resize(400, 300);
    if (shownFirst) {
        client->show();
        QVERIFY(QTest::qWaitForWindowExposed(client));
    }
    for (int i = 1; i <= lines; ++i) {
        if (scrolledUp && i == lines) {
            log->scrollToTop();
            QCoreApplication::processEvents();
            QVERIFY(!log->viewport()->rect().intersects(log->visualItemRect(log->topLevelItem(i - 2))));
        }
        AddLogLine(QStringLiteral("Upload: file%1.txt").arg(i));
        if (loopAfterEachLine)
            QCoreApplication::processEvents();
    }
    if (!shownFirst) {
        client->show();
        QVERIFY(QTest::qWaitForWindowExposed(client));
    }
    if (loopBeforeLooking)
        QCoreApplication::processEvents();
    if (leftToTheView) {
        // Where the view itself has the line, without the layout that asking through the list's members makes.
        const QModelIndex newestIndex = log->model()->index(lines - 1, 0);
        // The qualified call uses the base class's visualRect directly, and the check keeps
        // running the event loop until the line is inside or the time is up. It has to come before
        // the visualItemRect call below, which could itself bring the layout up to date and hide a
        // view that had not done so.
        QTRY_VERIFY2(log->viewport()->rect().contains(log->QTreeView::visualRect(newestIndex)),
                     "the view brings the newest line into view on its own");
    }
    QCOMPARE(log->ListItems().Count(), lines);
    const QRect newest = log->visualItemRect(log->topLevelItem(lines - 1));
    const QRect rows = log->viewport()->rect();
    QVERIFY2(rows.contains(newest), "the newest line is in view");
    // Being visible is not enough: the line must also be within two rows of the lower edge. A list
    // that put the newest line at the top of the view would fail here.
    QVERIFY2(newest.bottom() > rows.bottom() - 2 * newest.height(), "scrolled just far enough");
    QCOMPARE(log->ListItems().Item(lines).Text(), QStringLiteral("Upload: file%1.txt").arg(lines));
}

// Supplies a main that creates the application object before the tests run, which the widgets,
// cursors and timers here need. The moc file is included after it because a Q_OBJECT class
// declared in a .cpp file needs its generated code in the same file, behind the class.
QTEST_MAIN(TestSiteUtilities)
#include "TestSiteUtilities.moc"
