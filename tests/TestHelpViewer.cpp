// The help viewer and the help file the program ships: one window, reused, never modal; topics cut out of the file
// by their context numbers; a missing file or topic said in the viewer's own window.
#include "platform/gui/HelpViewer.h"
#include "support/CurrentFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace vorlick;
using vorlick::test::CurrentFolder;

namespace {

// Takes everything up to the first newline and trims it; a text without a newline comes back
// whole. "The menus\nFile" gives "The menus".
QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Drops WinHelp's result on purpose of reach: the tests of a missing file or topic use it too and
// judge by the viewer's state. The pointer may be null, so callers verify it before use. No owner
// window is passed.
HelpViewer* showHelp(int context, const QString& file = QStringLiteral("Vorlick.hlp")) {
    WinHelp(nullptr, file, HelpContextCommand, context);
    return HelpViewer::instance();
}

// A failed QVERIFY returns from this helper only; the calling test is marked failed but runs on.
// The file is closed when the function ends, so the bytes are on disk before the caller opens the
// viewer.
void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT
private slots:
    void topicExtraction_data();
    void topicExtraction();

    void programTopics_data();
    void programTopics();
    void everyLinkOfTheProgramHelpLeadsToATopic();
    void followingALinkShowsItsTopic();

    void oneViewerReusedAndNotModal();
    void viewerGoesWithItsWindow();
    void fileIsLookedForInTheCurrentFolder();
    void missingFileSaidInTheViewer();
    void missingTopicSaidInTheViewer();
};

void TestHelpViewer::topicExtraction_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("topic"); // null: no such topic

    // The newline between the two topics belongs to the first one, as the expected slice in the
    // next row shows: a topic runs right up to the next numbered anchor.
    const QString twoTopics = QStringLiteral("<html><body><a name=\"1\"></a><p>one</p>\n"
                                             "<a name=\"112\"></a><p>main</p></body></html>");
    QTest::newRow("ends at the next topic") << twoTopics << 1 << QStringLiteral("<a name=\"1\"></a><p>one</p>\n");
    QTest::newRow("last ends at the body's end")
        << twoTopics << 112 << QStringLiteral("<a name=\"112\"></a><p>main</p>");
    // 11 begins with 1 and is itself the beginning of 112, so a comparison by prefix in either
    // direction would wrongly find a topic here.
    QTest::newRow("a number is not a prefix") << twoTopics << 11 << QString();
    QTest::newRow("absent") << twoTopics << 26 << QString();
    // The slice starts at the anchor tag itself and keeps its spelling, blanks and capitals
    // included.
    QTest::newRow("upper case, blanks, no quotes") << QStringLiteral("<A NAME = 26 ></A>start<a name=\"27\"></a>") << 26
                                                   << QStringLiteral("<A NAME = 26 ></A>start");
    // Numbers are compared by value, so 007 answers to 7. With neither a further topic nor a body
    // end tag, the slice runs to the end of the text.
    QTest::newRow("leading zero names the same number")
        << QStringLiteral("<a name=\"007\"></a>bond") << 7 << QStringLiteral("<a name=\"007\"></a>bond");
    // Neither the anchor named "menus" nor the link to #7 ends topic 6; only the anchor whose name
    // is the number 7 does.
    QTest::newRow("named anchors inside a topic do not end it")
        << QStringLiteral("<a name=\"6\"></a>a<a name=\"menus\"></a>b<a href=\"#7\">c</a><a name=\"7\"></a>d") << 6
        << QStringLiteral("<a name=\"6\"></a>a<a name=\"menus\"></a>b<a href=\"#7\">c</a>");
    // The second anchor still ends the first topic although it carries the same number, so the
    // result is "first" alone and not both texts.
    QTest::newRow("first of two with one number wins")
        << QStringLiteral("<a name=\"5\"></a>first<a name=\"5\"></a>second") << 5
        << QStringLiteral("<a name=\"5\"></a>first");
    // The sign must count: looking up -5 may not fall back to topic 5.
    QTest::newRow("negative number") << QStringLiteral("<a name=\"5\"></a>x") << -5 << QString();
    QTest::newRow("empty file") << QString() << 15 << QString();
}

void TestHelpViewer::topicExtraction() {
    QFETCH(QString, html);
    QFETCH(int, context);
    QFETCH(QString, topic);
    const QString found = HelpTopicHtml(html, context);
    // Compared on its own because QString treats a null and an empty string as equal; without this
    // line an empty topic would pass for an absent one.
    QCOMPARE(found.isNull(), topic.isNull());
    QCOMPARE(found, topic);
}

// The headings of the program's own topics; each topic must show its own and none of the others'.
static const QList<QPair<int, QString>> ProgramTopics = {
    {15, QStringLiteral("Vorlick Help: Contents")},
    {112, QStringLiteral("The main window")},
    {26, QStringLiteral("Start and Config")},
    {27, QStringLiteral("The settings")},
    {7, QStringLiteral("Brackle: how an upload runs, and what the messages mean")},
    {6, QStringLiteral("The menus")},
};

void TestHelpViewer::programTopics_data() {
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("mentions"); // something the topic has to tell
    // Paired with ProgramTopics by position: entry 2 belongs to the third topic, number 26. A
    // topic added or moved there needs the same change here, or the row gets the wrong text or
    // reads past the end of this list.
    const QStringList mentions = {QStringLiteral("F1"),
                                  QStringLiteral("status line"),
                                  QStringLiteral("Cannot find specified local filename."),
                                  QStringLiteral("Autostart transfer at startup"),
                                  QStringLiteral("Vorlick.tmp"),
                                  QStringLiteral("Show splash at startup")};
    for (qsizetype i = 0; i < ProgramTopics.size(); ++i) {
        QTest::newRow(qPrintable(QString::number(ProgramTopics[i].first)))
            << ProgramTopics[i].first << ProgramTopics[i].second << mentions[i];
    }
}

void TestHelpViewer::programTopics() {
    QFETCH(int, context);
    QFETCH(QString, heading);
    QFETCH(QString, mentions);
    // The tests run in the build folder, where the help file lies beside the program.
    HelpViewer* viewer = showHelp(context);
    QVERIFY(viewer);
    QCOMPARE(viewer->shown(), HelpViewer::Shown::Topic);
    QCOMPARE(viewer->shownContext(), context);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Vorlick Help"));
    const QString text = viewer->shownText();
    QCOMPARE(firstLine(text), heading);
    QVERIFY2(text.contains(mentions), qPrintable(mentions));
    for (const auto& [other, otherHeading] : ProgramTopics) {
        if (other != context) {
            // A foreign heading counts only when it fills a whole line, so a topic may still name
            // another one within a sentence. The first line has no newline before it and escapes
            // this search, but it was already compared with the topic's own heading.
            QVERIFY2(!text.contains(QLatin1Char('\n') + otherHeading + QLatin1Char('\n')), qPrintable(otherHeading));
        }
    }
}

void TestHelpViewer::everyLinkOfTheProgramHelpLeadsToATopic() {
    QFile file(QStringLiteral("Vorlick.hlp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Collects only lower-case, double-quoted links to a number; links written in another form are
    // not checked by this test.
    static const QRegularExpression link(QStringLiteral("href=\"#(\\d+)\""));
    QSet<int> targets;
    for (const auto& match : link.globalMatch(html)) {
        targets.insert(match.captured(1).toInt());
    }
    // Guards the loop below: if the pattern matched nothing, the set would be empty and the loop
    // would pass without checking a single link.
    QVERIFY(targets.contains(112));
    for (int target : targets) {
        QVERIFY2(!HelpTopicHtml(html, target).isNull(), qPrintable(QString::number(target)));
    }
}

void TestHelpViewer::followingALinkShowsItsTopic() {
    HelpViewer* viewer = showHelp(15);
    QVERIFY(viewer);
    // Emits the browser's own signal in place of a mouse click. The comparisons follow at once, so
    // the viewer has to change topic before the emit returns.
    emit viewer->browser()->anchorClicked(QUrl(QStringLiteral("#26")));
    QCOMPARE(viewer->shownContext(), 26);
    QCOMPARE(firstLine(viewer->shownText()), QStringLiteral("Start and Config"));
    // Anything that is not a topic of this file leaves the topic where it is.
    emit viewer->browser()->anchorClicked(QUrl(QStringLiteral("https://127.0.0.1/#7")));
    emit viewer->browser()->anchorClicked(QUrl(QStringLiteral("other.hlp#7")));
    QCOMPARE(viewer->shownContext(), 26);
}

void TestHelpViewer::oneViewerReusedAndNotModal() {
    QWidget owner;
    owner.show();
    QVERIFY(WinHelp(&owner, QStringLiteral("Vorlick.hlp"), HelpContextCommand, 112));
    HelpViewer* first = HelpViewer::instance();
    QVERIFY(first);
    // Taken as a baseline because the viewer may have been shown by earlier tests; only the
    // difference is compared.
    const int shownBefore = first->timesShown();
    // The call has returned with the viewer open: it does not wait for the user.
    QVERIFY(first->isVisible());
    QVERIFY(!first->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Closing must only hide the viewer: the next call is expected to bring back the same object,
    // counted as one more showing.
    first->close();
    QVERIFY(WinHelp(&owner, QStringLiteral("Vorlick.hlp"), HelpContextCommand, 27));
    QCOMPARE(HelpViewer::instance(), first);
    QCOMPARE(first->timesShown(), shownBefore + 1);
    QVERIFY(first->isVisible());
    QCOMPARE(first->shownContext(), 27);
    // Top-level widgets include hidden ones, so a second viewer left behind unseen would be
    // counted too.
    const auto viewers = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(viewers.begin(), viewers.end(),
                           [](QWidget* widget) { return qobject_cast<HelpViewer*>(widget) != nullptr; }),
             1);
}

void TestHelpViewer::viewerGoesWithItsWindow() {
    auto* owner = new QWidget;
    // A viewer left from an earlier test would be reused and not tied to this owner. Deleting it
    // first forces WinHelp to make one for the new window; deleting null does nothing.
    delete HelpViewer::instance();
    QVERIFY(WinHelp(owner, QStringLiteral("Vorlick.hlp"), HelpContextCommand, 112));
    QVERIFY(HelpViewer::instance());
    delete owner;
    // The instance must read null after the owner's deletion, or the next WinHelp call would work
    // on a destroyed viewer.
    QCOMPARE(HelpViewer::instance(), nullptr);
    // The next call makes a new viewer instead of using the one that went.
    QVERIFY(WinHelp(nullptr, QStringLiteral("Vorlick.hlp"), HelpContextCommand, 6));
    QVERIFY(HelpViewer::instance());
    QCOMPARE(HelpViewer::instance()->shownContext(), 6);
}

void TestHelpViewer::fileIsLookedForInTheCurrentFolder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Same file name and topic number as the program's own help, so only the text and title tell
    // which file was read. The bytes C3 A9 are é in UTF-8 and show how the file is decoded.
    writeFile(folder.filePath(QStringLiteral("Vorlick.hlp")),
              "<html><head><title>Fixture</title></head><body><a name=\"112\"></a><p>Fixture topic \xc3\xa9</p>"
              "</body></html>");
    // Declared after the temporary folder and therefore destroyed before it, while that folder
    // still exists.
    CurrentFolder inFixture(folder.path());
    HelpViewer* viewer = showHelp(112);
    QVERIFY(viewer);
    QCOMPARE(viewer->shownFile(), QDir(folder.path()).filePath(QStringLiteral("Vorlick.hlp")));
    QCOMPARE(viewer->shownText(), QString::fromUtf8("Fixture topic \xc3\xa9"));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Fixture"));
}

void TestHelpViewer::missingFileSaidInTheViewer() {
    // Made absolute before the current folder changes, so the real help can still be opened from
    // the empty folder.
    const QString programHelp = QDir::current().absoluteFilePath(QStringLiteral("Vorlick.hlp"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A folder with a help file's name: the path exists but holds no readable file, and must be
    // reported like a missing one.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.hlp")));
    CurrentFolder inEmptyFolder(folder.path());
    for (const QString& name : {QStringLiteral("Vorlick.hlp"), QStringLiteral("folder.hlp")}) {
        // Puts a real topic on show first in each round, so that MissingFile below cannot be left
        // over from the round before.
        HelpViewer* viewer = showHelp(112, programHelp);
        QVERIFY(viewer);
        QCOMPARE(viewer->shown(), HelpViewer::Shown::Topic);
        const int shownBefore = viewer->timesShown();
        // Whatever the viewer showed before gives way to the message.
        viewer = showHelp(112, name);
        QCOMPARE(viewer->timesShown(), shownBefore + 1);
        QCOMPARE(viewer->shown(), HelpViewer::Shown::MissingFile);
        QVERIFY(viewer->isVisible());
        const QString text = viewer->shownText();
        QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY2(text.contains(folder.path()), qPrintable(text));
    }
}

void TestHelpViewer::missingTopicSaidInTheViewer() {
    // The file is found but has no topic 999. The viewer still records the number asked for, and
    // its message names both the number and the file.
    HelpViewer* viewer = showHelp(999);
    QVERIFY(viewer);
    QCOMPARE(viewer->shown(), HelpViewer::Shown::MissingTopic);
    QCOMPARE(viewer->shownContext(), 999);
    const QString text = viewer->shownText();
    QVERIFY2(text.contains(QStringLiteral("999")) && text.contains(QStringLiteral("Vorlick.hlp")), qPrintable(text));
}

QTEST_MAIN(TestHelpViewer)
#include "TestHelpViewer.moc"
