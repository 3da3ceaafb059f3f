// The local and remote file panes of the client window.

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MousePointer.h"
#include "sites/core/DateText.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/RemoteListing.h"
#include "sites/gui/frmClient.h"
#include "support/CurrentFolder.h"
#include "support/DialogAnswers.h"
#include "support/RaisedFailure.h"
#include "support/ScriptedClientSession.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// Each item of a pane as "icon|text|size|date".
QStringList paneItems(ListView* pane) {
    // ListItems counts from 1, so the loop runs up to and including Count(). An empty pane gives
    // an empty list.
    QStringList out;
    for (int position = 1; position <= pane->ListItems().Count(); ++position) {
        const ListItem item = pane->ListItems().Item(position);
        // The large icon shows the same kind as the small one.
        const QString icons = item.Icon() == item.SmallIcon()
                                  ? QString::number(item.SmallIcon())
                                  : QStringLiteral("%1/%2").arg(item.SmallIcon()).arg(item.Icon());
        // SubItems(1) is the size and SubItems(2) the date. A folder has neither, so alpha with
        // icon 1 gives "1|alpha||". The four texts go into one arg call, which fills the markers
        // in a single pass, so a name that holds "%1" stays as it is.
        out << QStringLiteral("%1|%2|%3|%4").arg(icons, item.Text(), item.SubItems(1), item.SubItems(2));
    }
    return out;
}

// Takes the entries in the order in which the box holds them. List counts from 0 here, unlike the
// items of a pane.
QStringList entries(const ComboBox* history) {
    QStringList out;
    for (int i = 0; i < history->ListCount(); ++i)
        out << history->List(i);
    return out;
}

// The text of the item whose name is being edited: the one under the open editor; empty when none is open.
QString editedItem(ListView* pane) {
    // The editor is a child of the viewport, so its geometry is already in the coordinates that
    // indexAt takes. Its centre lies over the item being renamed. A hidden editor is passed over,
    // because it says nothing about what is open now.
    for (const QLineEdit* editor : pane->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return pane->indexAt(editor->geometry().center()).data().toString();
    }
    return QString();
}

// Makes a file of the given size without writing any content: resize extends it from 0 bytes. The
// time is set last, since a change of size would itself move the modification time. A failure ends
// the whole run, because a QVERIFY here would only return from this helper and let the test go on
// without its file.
void writeFile(const QString& path, qint64 size, const QDateTime& changed) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size) ||
        !file.setFileTime(changed, QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// The tests work on one window, reached through frmClient::Default(), and on module values such as
// ActivePane and SelectedCount that outlive a test function. Both are put back in cleanup(), so no
// test may depend on what an earlier one left.
class TestFilePanes : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void localPaneListsFoldersThenFiles();
    void localHistoryKeepsOneEntryPerFolderText();
    void localFolderThatCannotBeEnteredListsTheOldOne();
    void localFolderThatCannotBeReadListsNothing();
    void remotePaneShowsTheListingTexts();
    void panesRememberTheFolderTheyList();
    void countsOfSelectedItems();
    void renameNeedsExactlyOneSelectedItem_data();
    void renameNeedsExactlyOneSelectedItem();
};

// Qt Test runs this after each test function and after each data row, failed ones included. A new
// module value that a pane routine changes has to be reset here as well, or the order of the tests
// begins to matter.
void TestFilePanes::cleanup() {
    frmClient::ReleaseDefault();
    ActivePane = 0;
    RenameState = 0;
    SelectedCount = 0;
    SendBufferBytes = 0;
    ReceiveBufferBytes = 0;
    // The two history flags rest at true. The listing routines lower them for a moment while they
    // pick an entry, so true is the state that a test has to start from.
    LocalHistoryArmed = true;
    RemoteHistoryArmed = true;
}

void TestFilePanes::localPaneListsFoldersThenFiles() {
    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, while the temporary folder still
    // exists. ShowLocalFolder moves the current folder of the process, as the end of the first
    // part checks.
    CurrentFolder keep(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("zeta/inner"));
    QDir(dir.path()).mkpath(QStringLiteral("alpha"));
    QDir(dir.path()).mkpath(QStringLiteral(".config"));
    // One time with hours, minutes and seconds, and one at exactly 0:00:00, because DateTimeText
    // leaves the time out for the second.
    const QDateTime noon(QDate(2024, 3, 21), QTime(12, 30, 15));
    const QDateTime midnight(QDate(2024, 3, 22), QTime(0, 0, 0));
    // Made out of alphabetical order and with a hidden file last, so that the expected order can
    // only come from the sorting in the pane.
    writeFile(dir.filePath(QStringLiteral("b.txt")), 1234, noon);
    writeFile(dir.filePath(QStringLiteral("a.bin")), 0, midnight);
    writeFile(dir.filePath(QStringLiteral(".rc")), 7, noon);

    frmClient* client = frmClient::Default();
    QList<bool> armedAtPick;
    // Notes the flag at the moment the box reports a pick. Looking after the call would not do,
    // since the flag is up again by then.
    QObject::connect(client->cmbDirLocal, &ComboBox::Click, [&] { armedAtPick << LocalHistoryArmed; });
    ShowLocalFolder(dir.path());
    QCOMPARE(paneItems(client->ListView1), QStringList({
                                               "1|.config||",
                                               "1|alpha||",
                                               "1|zeta||",
                                               "2|.rc|7|" + DateTimeText(noon),
                                               "2|a.bin|0|" + DateTimeText(midnight),
                                               "2|b.txt|1234|" + DateTimeText(noon),
                                           }));
    // At midnight the text is the short date alone, with no "00:00:00" behind it.
    QCOMPARE(DateTimeText(midnight), QLocale::system().toString(midnight.date(), QLocale::ShortFormat));
    QVERIFY(DateTimeText(noon).contains(QLatin1String("12:30:15")));
    QCOMPARE(entries(client->cmbDirLocal), QStringList{dir.path()});
    QCOMPARE(client->cmbDirLocal->ListIndex(), 0);
    // One element means one Click during the whole listing, and false means that it came while the
    // flag was down. The next check sees the flag raised again.
    QCOMPARE(armedAtPick, QList<bool>{false});
    QVERIFY(LocalHistoryArmed);
    QVERIFY(client->ListView1->isEnabled());
    QCOMPARE(client->MousePointer(), Pointer::Default);
    // Both sides are made canonical, since the path of the temporary folder may itself lead
    // through a link and then differ in text from the current folder.
    QCOMPARE(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());

    // The root folder: its subfolders first, then its files.
    ShowLocalFolder(QStringLiteral("/"));
    const QStringList root = paneItems(client->ListView1);
    QVERIFY(root.contains(QStringLiteral("1|tmp||")));
    // The earlier folder stays in the history, and the new one is added behind it and picked.
    QCOMPARE(entries(client->cmbDirLocal), QStringList({dir.path(), "/"}));
    QCOMPARE(client->cmbDirLocal->ListIndex(), 1);
}

void TestFilePanes::localHistoryKeepsOneEntryPerFolderText() {
    QTemporaryDir dir;
    CurrentFolder keep(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    // The link gives the folder Data a second name that differs only in the case of its first
    // letter. Both paths can be entered and show the same folder, so only the text tells them
    // apart.
    QFile::link(dir.filePath(QStringLiteral("Data")), dir.filePath(QStringLiteral("data")));
    frmClient* client = frmClient::Default();
    ShowLocalFolder(dir.filePath(QStringLiteral("Data")));
    ShowLocalFolder(dir.path());
    ShowLocalFolder(dir.filePath(QStringLiteral("Data")));
    // Three listings but two entries: the third call finds the text of the first one and picks it
    // again, at index 0, instead of adding it.
    QCOMPARE(entries(client->cmbDirLocal), QStringList({dir.filePath("Data"), dir.path()}));
    QCOMPARE(client->cmbDirLocal->ListIndex(), 0);
    // Another way of writing one folder, differing in letter case only, is another entry.
    ShowLocalFolder(dir.filePath(QStringLiteral("data")));
    QCOMPARE(entries(client->cmbDirLocal), QStringList({dir.filePath("Data"), dir.path(), dir.filePath("data")}));
    QCOMPARE(client->cmbDirLocal->ListIndex(), 2);
}

void TestFilePanes::localFolderThatCannotBeEnteredListsTheOldOne() {
    QTemporaryDir dir;
    CurrentFolder keep(dir.path());
    writeFile(dir.filePath(QStringLiteral("kept.txt")), 3, QDateTime::currentDateTime());
    frmClient* client = frmClient::Default();
    ShowLocalFolder(dir.path());
    // The folder was never made. The call comes back without a failure, and Dir1 stays where the
    // first call put it.
    ShowLocalFolder(dir.filePath(QStringLiteral("missing")));
    QCOMPARE(client->Dir1->Path(), dir.path());
    // The one item is kept.txt, so the old folder is listed again and the pane is not left empty.
    // The refused path must not get into the history either.
    QCOMPARE(paneItems(client->ListView1).size(), 1);
    QCOMPARE(entries(client->cmbDirLocal), QStringList{dir.path()});
    QVERIFY(client->ListView1->isEnabled());
    QCOMPARE(client->MousePointer(), Pointer::Default);
}

void TestFilePanes::localFolderThatCannotBeReadListsNothing() {
    // Permission bits do not hold back a privileged user, who would read the closed folder all the
    // same and so make the test pointless.
    VORLICK_RUN_AS_UNPRIVILEGED_USER();
    QTemporaryDir dir;
    CurrentFolder keep(dir.path());
    const QString closed = dir.filePath(QStringLiteral("closed"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("closed/inner")));
    writeFile(closed + QStringLiteral("/hidden.txt"), 3, QDateTime::currentDateTime());
    // Execute without read: the folder can be entered, but its entries cannot be listed. That
    // separates this case from the folder that cannot be entered at all.
    QVERIFY(QFile::setPermissions(closed, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // Runs on every way out, also when a failed check returns early. It is declared after dir, so
    // the rights are back before dir is destroyed and has to empty the folder.
    const auto reopened = qScopeGuard([&] {
        QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    frmClient* client = frmClient::Default();

    // FailureOf gives 0 when nothing was raised, so an unreadable folder is no failure for the
    // caller.
    QCOMPARE(FailureOf([&] { ShowLocalFolder(closed); }), 0);

    // Entered, and shown with nothing in it, like a folder whose entries are not known.
    QCOMPARE(client->Dir1->Path(), closed);
    QCOMPARE(paneItems(client->ListView1).size(), 0);
    QCOMPARE(client->LocalPaneFolder, closed);
    QVERIFY(client->ListView1->isEnabled());
    QCOMPARE(client->MousePointer(), Pointer::Default);
}

void TestFilePanes::remotePaneShowsTheListingTexts() {
    ScriptedClientSession s;
    // The file comes first in the listing and the folder second, the other way round from what the
    // pane shows.
    s.server.setListing("-rw-r--r--    1 0        0            1234 Dec 21 23:40 a.txt\r\n"
                        "drwxr-xr-x    2 0        0            4096 Nov 30  2020 docs\r\n");
    frmClient* client = frmClient::Default();
    QList<bool> armedAtPick;
    QObject::connect(client->cmbDirRemote, &ComboBox::Click, [&] { armedAtPick << RemoteHistoryArmed; });
    ShowRemoteFolder(QStringLiteral("/pub"));
    // Sizes and dates are the server's own texts, blanks included: " 4096" keeps a leading blank
    // and "Nov 30  2020" both inner ones. Nothing is turned into a number or a date here.
    QCOMPARE(paneItems(client->ListView2), QStringList({"1|docs| 4096|Nov 30  2020", "2|a.txt| 1234|Dec 21 23:40"}));
    // The scripted server's folder after "CWD /pub".
    QCOMPARE(entries(client->cmbDirRemote), QStringList{"/pub"});
    QCOMPARE(client->cmbDirRemote->ListIndex(), 0);
    QCOMPARE(armedAtPick, QList<bool>{false});
    QVERIFY(client->ListView2->isEnabled());
    QCOMPARE(client->MousePointer(), Pointer::Default);
    // The second visit to the same folder finds its entry, and the history does not grow.
    ShowRemoteFolder(QStringLiteral("/pub"));
    QCOMPARE(entries(client->cmbDirRemote), QStringList{"/pub"});

    // A failed listing leaves the pane disabled and empty, and the hourglass up.
    s.server.dropClient();
    // The client learns of the closed connection only while events are handled, so the check is
    // repeated until Connected() turns false. Asking at once could still see the old state.
    QTRY_VERIFY(!s.ftp->Connected());
    QCOMPARE(FailureOf([] { ShowRemoteFolder(QStringLiteral("/pub")); }), int(FtpError::NotConnected));
    QCOMPARE(client->ListView2->ListItems().Count(), 0);
    QVERIFY(!client->ListView2->isEnabled());
    QCOMPARE(client->MousePointer(), Pointer::Hourglass);
}

void TestFilePanes::panesRememberTheFolderTheyList() {
    QTemporaryDir dir;
    CurrentFolder keep(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("a"));
    ScriptedClientSession s;
    s.server.setListing("lrwxrwxrwx    1 0        0               4 Dec 21 23:40 latest -> docs\r\n"
                        "drwxr-xr-x    2 0        0            4096 Nov 30  2020 docs\r\n"
                        "-rw-r--r--    1 0        0            1234 Dec 21 23:40 a.txt\r\n");
    frmClient* client = frmClient::Default();

    // A folder that cannot be entered: the pane lists, and so remembers, the one Dir1 stayed in.
    ShowLocalFolder(dir.filePath("a"));
    ShowLocalFolder(dir.filePath("missing"));
    QCOMPARE(client->LocalPaneFolder, dir.filePath("a"));

    // A refused change of folder: the listing, and what is remembered, are of the folder the server is in.
    ShowRemoteFolder(QStringLiteral("/pub"));
    // From here on the server answers each change of folder with 550, so it stays in /pub while
    // the client asks for /elsewhere.
    s.server.setReply("CWD", 550);
    ShowRemoteFolder(QStringLiteral("/elsewhere"));
    QCOMPARE(client->RemotePaneFolder, QStringLiteral("/pub"));
    // Each item carries its listing's kind, so that the link is told from the folder.
    QStringList kinds;
    for (int position = 1; position <= client->ListView2->ListItems().Count(); ++position)
        kinds << client->ListView2->ListItems().Item(position).Tag();
    // The pane order is the link, the folder, then the plain file, whose tag is empty. The
    // parentheses around the list keep the preprocessor from taking its commas as further
    // arguments of the macro.
    QCOMPARE(kinds, (QStringList{"l", "d", QString()}));

    // A pane that lists nothing names no folder that a routine could act on.
    s.server.dropClient();
    QTRY_VERIFY(!s.ftp->Connected());
    QVERIFY(FailureOf([] { ShowRemoteFolder(QStringLiteral("/pub")); }) != 0);
    // It held "/pub" until now, so an empty text shows that the failed listing cleared it.
    QCOMPARE(client->RemotePaneFolder, QString());
}

void TestFilePanes::countsOfSelectedItems() {
    frmClient* client = frmClient::Default();
    for (ListView* pane : {client->ListView1, client->ListView2}) {
        for (int i = 0; i < 5; ++i)
            pane->ListItems().Add().setText(QString::number(i));
    }
    QCOMPARE(CountSelectedLocal(), 0);
    // The remote count comes back as text, the local one as a number.
    QCOMPARE(CountSelectedRemote(), QStringLiteral("0"));
    for (int position : {1, 3, 5}) {
        client->ListView1->ListItems().Item(position).setSelected(true);
        client->ListView2->ListItems().Item(position).setSelected(true);
    }
    QCOMPARE(CountSelectedLocal(), 3);
    // Both routines leave their result in the same SelectedCount. It holds the local 3 here and
    // the remote 4 below, not a sum of 7.
    QCOMPARE(SelectedCount, 3);
    client->ListView2->ListItems().Item(2).setSelected(true);
    QCOMPARE(CountSelectedRemote(), QStringLiteral("4"));
    QCOMPARE(SelectedCount, 4);
}

// One row for each way the rename can go: an open editor, a message, or nothing at all. The
// expected RenameState is part of the row because it does not simply follow from whether an editor
// is open.
void TestFilePanes::renameNeedsExactlyOneSelectedItem_data() {
    QTest::addColumn<int>("pane");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("edited"); // the item whose name is open for editing
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("renameState");
    QTest::newRow("local, one") << 1 << QList<int>{2} << true << "item 2" << QStringList() << 2;
    QTest::newRow("remote, one") << 2 << QList<int>{3} << true << "item 3" << QStringList() << 2;
    QTest::newRow("local, the first") << 1 << QList<int>{1} << true << "item 1" << QStringList() << 2;
    QTest::newRow("local, two") << 1 << QList<int>{1, 3} << false << "" << QStringList{"Select one item only."} << 0;
    QTest::newRow("remote, three") << 2 << QList<int>{1, 2, 3} << false << "" << QStringList{"Select one item only."}
                                   << 0;
    // With nothing selected there is no message and no editor, and the state stays 0. Only a
    // selection of two or more items brings up the text.
    QTest::newRow("none selected") << 1 << QList<int>{} << false << "" << QStringList() << 0;
    // The state becomes 2 although no editor opens: an item is selected, but ActivePane names
    // neither pane.
    QTest::newRow("no active pane") << 0 << QList<int>{1} << false << "" << QStringList() << 2;
}

void TestFilePanes::renameNeedsExactlyOneSelectedItem() {
    QFETCH(int, pane);
    QFETCH(QList<int>, selected);
    QFETCH(bool, editing);
    QFETCH(QString, edited);
    QFETCH(QStringList, messages);
    QFETCH(int, renameState);
    frmClient* client = frmClient::Default();
    // An editor counts as visible only when its window is shown, and editedItem() looks at visible
    // editors alone.
    client->show();
    // For pane 0 the items go into the local view, so that row does have a selected item which the
    // routine could wrongly act on.
    ListView* view = pane == 2 ? client->ListView2 : client->ListView1;
    for (int i = 0; i < 3; ++i)
        view->ListItems().Add().setText(QStringLiteral("item %1").arg(i + 1));
    for (int position : selected)
        view->ListItems().Item(position).setSelected(true);
    ActivePane = pane;
    // In place before the call, so that the texts of the boxes are collected in boxes.texts and
    // can be compared below.
    MessageBoxRecorder boxes;
    RenameSelection();
    QCOMPARE(view->LabelEditing(), editing);
    QCOMPARE(editedItem(view), edited);
    QCOMPARE(boxes.texts, messages);
    QCOMPARE(RenameState, renameState);
}

QTEST_MAIN(TestFilePanes)
#include "TestFilePanes.moc"
