// The folder and file lists of the client window, and how the window ties them and its FTP control together.

#include "app/core/Paths.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/FileListBox.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/frmClient.h"
#include "support/CurrentFolder.h"
#include "support/RaisedFailure.h"
#include "support/ScriptedFtpServer.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// Reads a list through ListCount and List, as a caller would. ListCount is asked again on each
// turn, so a failure raised by either call comes out of here.
QStringList listed(const FolderEntryList& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

// Leaves an empty file at the path, emptying one that exists. Failure ends the whole test program,
// so callers get no result to check.
void touch(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

// A folder with subfolders, files and the entries that are neither, dot-names among them.
struct Tree {
    // Declared before root, which is initialised from it. The folder is deleted from disk when the
    // Tree goes out of scope.
    QTemporaryDir dir;
    QString root;

    // Folders come first because a/inner.txt needs a to exist.
    Tree() : root(dir.path()) {
        for (const char* folder : {"b", "a", ".hidden"})
            QDir(root).mkdir(QLatin1String(folder));
        for (const char* file : {"f.txt", ".profile", "a/inner.txt"})
            touch(root + QLatin1Char('/') + QLatin1String(file));
        // A link to a folder counts as a folder in the lists, while one whose target is never made
        // counts as a file.
        QFile::link(root + QStringLiteral("/b"), root + QStringLiteral("/linked"));
        QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/broken"));
        ::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0644);
    }
    // Joins the text without tidying it, so "a/" and "a/../b" reach setPath exactly as written.
    QString path(const QString& name) const { return root + QLatin1Char('/') + name; }
};

} // namespace

// Each slot is run by QtTest, with a _data slot supplying rows to the test of the same name.
// Setting a path moves the current folder of the whole process, so tests must not rely on where an
// earlier one left it.
class TestFolderLists : public QObject {
    Q_OBJECT
private slots:
    void folderListShowsEverySubfolderAsAFullPath();
    void pathIsKeptAsSetAndBecomesTheCurrentFolder_data();
    void pathIsKeptAsSetAndBecomesTheCurrentFolder();
    void pathThatCannotBeEnteredChangesNothing_data();
    void pathThatCannotBeEnteredChangesNothing();
    void fileListFollowsTheFolderListInTheClientWindow();
    void listsAreOfTheFolderAsItIsWhenRead_data();
    void listsAreOfTheFolderAsItIsWhenRead();
    void rowsOnScreenFollowThePath();
    void listsOfAFolderThatCannotBeReadFail_data();
    void listsOfAFolderThatCannotBeReadFail();
    void siteFtpErrorRecordsTheLastFailureOfAnAttempt();
};

void TestFolderLists::folderListShowsEverySubfolderAsAFullPath() {
    Tree tree;
    // Declared after the tree, so it is destroyed before the temporary folder is deleted.
    CurrentFolder keep(QDir::tempPath());
    DirListBox dir;
    dir.setPath(tree.root);
    // Dot-names and the link to b are included; files, the pipe and the broken link are not.
    QCOMPARE(listed(dir), QStringList({tree.path(".hidden"), tree.path("a"), tree.path("b"), tree.path("linked")}));
    // Four rows take indexes 0 to 3, so 4 is the first one past the end.
    QCOMPARE(FailureOf([&] { dir.List(4); }), Failure::SubscriptOutOfRange);
    QCOMPARE(FailureOf([&] { dir.List(-1); }), Failure::SubscriptOutOfRange);
    // The new folder sorts between b and linked, which makes it row 3 once Refresh has read the
    // disk again.
    QDir(tree.root).mkdir(QStringLiteral("c"));
    dir.Refresh();
    QCOMPARE(dir.List(3), tree.path("c"));
    // At the root the full paths get no doubled separator.
    dir.setPath(QStringLiteral("/"));
    // Only one entry is looked for, since the root's other folders differ between machines. A
    // doubled separator would give "//tmp" and fail here.
    QVERIFY(listed(dir).contains(QStringLiteral("/tmp")));

    FileListBox files;
    files.setPath(tree.root);
    // The file list gives bare names, not full paths, and holds whatever is not a folder,
    // including the pipe and the broken link.
    QCOMPARE(listed(files), QStringList({".profile", "broken", "f.txt", "pipe"}));
    QCOMPARE(FailureOf([&] { files.List(4); }), Failure::SubscriptOutOfRange);
}

void TestFolderLists::pathIsKeptAsSetAndBecomesTheCurrentFolder_data() {
    QTest::addColumn<QString>("set");      // relative to the tree's root, "" for the empty text
    QTest::addColumn<QString>("path");     // Path afterwards, relative to the root unless absolute
    QTest::addColumn<QString>("realPath"); // the current folder afterwards, resolved
    QTest::newRow("a folder") << "a"
                              << "a"
                              << "a";
    // Path keeps the link's own name, while the process really stands in b.
    QTest::newRow("through a link") << "linked"
                                    << "linked"
                                    << "b";
    QTest::newRow("with a trailing separator") << "a/"
                                               << "a/"
                                               << "a";
    QTest::newRow("with a step back") << "a/../b"
                                      << "a/../b"
                                      << "b";
    QTest::newRow("empty text is the root") << ""
                                            << "/"
                                            << "/";
}

void TestFolderLists::pathIsKeptAsSetAndBecomesTheCurrentFolder() {
    QFETCH(QString, set);
    QFETCH(QString, path);
    QFETCH(QString, realPath);
    Tree tree;
    CurrentFolder keep(tree.root);
    // Leaves "/" alone and puts other expectations under the tree: "a" becomes the root followed
    // by "/a".
    auto full = [&](const QString& p) { return p.startsWith(QLatin1Char('/')) ? p : tree.path(p); };
    DirListBox dir;
    QSignalSpy changes(&dir, &DirListBox::PathChange);
    // The empty row needs its own branch, because tree.path of an empty text would be the tree's
    // root with a trailing separator.
    dir.setPath(set.isEmpty() ? QString() : tree.path(set));
    QCOMPARE(dir.Path(), full(path));
    // Both sides are resolved before comparing, since the current folder may be reported without
    // the links or steps back that were in the path set.
    QCOMPARE(QDir::current().canonicalPath(), QDir(full(realPath)).canonicalPath());
    QCOMPARE(changes.size(), 1);

    // A relative path is taken in the current folder.
    if (!set.isEmpty()) {
        // The row has left the process in another folder, so it goes back to the root first;
        // otherwise "a" would be looked for inside that folder.
        dir.setPath(tree.root);
        dir.setPath(QStringLiteral("a"));
        QCOMPARE(dir.Path(), tree.path("a"));
    }
}

void TestFolderLists::pathThatCannotBeEnteredChangesNothing_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("a file") << "f.txt";
    QTest::newRow("a broken link") << "broken";
}

void TestFolderLists::pathThatCannotBeEnteredChangesNothing() {
    QFETCH(QString, target);
    Tree tree;
    CurrentFolder keep(tree.root);
    DirListBox dir;
    dir.setPath(tree.path("a"));
    QCOMPARE(listed(dir), QStringList()); // read before the folder changes on disk
    // This folder is on disk but not in the list already read. If the refused path made the list
    // read again, "later" would show up in the check below.
    QDir(tree.path("a")).mkdir(QStringLiteral("later"));
    // Created after the first setPath, so it counts only signals from the refused one.
    QSignalSpy changes(&dir, &DirListBox::PathChange);
    QCOMPARE(FailureOf([&] { dir.setPath(tree.path(target)); }), Failure::PathNotFound);
    QCOMPARE(dir.Path(), tree.path("a"));
    QCOMPARE(QDir::current().canonicalPath(), QDir(tree.path("a")).canonicalPath());
    QCOMPARE(listed(dir), QStringList());
    QCOMPARE(changes.size(), 0);
}

void TestFolderLists::fileListFollowsTheFolderListInTheClientWindow() {
    Tree tree;
    CurrentFolder keep(tree.root);
    frmClient client;
    // Only the folder list is given a path here; the window has to pass it on to the file list.
    client.Dir1->setPath(tree.path("a"));
    QCOMPARE(listed(*client.file1), QStringList({"inner.txt"}));
    client.Dir1->setPath(tree.root);
    QCOMPARE(listed(*client.file1), QStringList({".profile", "broken", "f.txt", "pipe"}));
    // A bare name is taken in the folder list's folder.
    QVERIFY(QFile::exists(QStringLiteral("f.txt")));
}

void TestFolderLists::listsAreOfTheFolderAsItIsWhenRead_data() {
    QTest::addColumn<bool>("made");     // true: a folder and a file are made; false: one of each is removed
    QTest::addColumn<QString>("renew"); // how the lists are told to look again
    // Three ways to renew, each with something made and something removed, give six rows.
    for (const char* renew : {"path set again", "Refresh", "path set elsewhere, read there, and back"}) {
        QTest::addRow("made, %s", renew) << true << renew;
        QTest::addRow("removed, %s", renew) << false << renew;
    }
}

void TestFolderLists::listsAreOfTheFolderAsItIsWhenRead() {
    QFETCH(bool, made);
    QFETCH(QString, renew);
    Tree tree;
    CurrentFolder keep(tree.root);
    frmClient client;
    DirListBox& dir = *client.Dir1;
    FileListBox& files = *client.file1;
    dir.setPath(tree.root);
    QStringList folders{tree.path(".hidden"), tree.path("a"), tree.path("b"), tree.path("linked")};
    QStringList names{".profile", "broken", "f.txt", "pipe"};
    // Both lists must be read before the disk changes, so that the later checks show a fresh
    // reading and not a first one.
    QCOMPARE(listed(dir), folders);
    QCOMPARE(listed(files), names);

    if (made) {
        QVERIFY(QDir(tree.root).mkdir(QStringLiteral("c")));
        touch(tree.path("g.txt"));
        // Both insertions keep the sorted order: c goes between b and linked, and g.txt between
        // f.txt and pipe.
        folders.insert(3, tree.path("c"));
        names.insert(3, QStringLiteral("g.txt"));
    } else {
        // The hidden folder is empty, so rmdir can remove it. It would refuse a, which holds a
        // file, and removing b would break the link to it.
        QVERIFY(QDir(tree.root).rmdir(QStringLiteral(".hidden")));
        QVERIFY(QFile::remove(tree.path("f.txt")));
        folders.removeFirst();
        names.removeAll(QStringLiteral("f.txt"));
    }
    if (renew == QLatin1String("Refresh")) {
        // No path is set in this case, so nothing passes through the window and each list is
        // refreshed by itself.
        dir.Refresh();
        files.Refresh();
    } else {
        if (renew != QLatin1String("path set again")) {
            // Reading both lists in a replaces what they held for the root, so coming back cannot
            // rely on the old rows.
            dir.setPath(tree.path("a"));
            QCOMPARE(listed(dir), QStringList());
            QCOMPARE(listed(files), QStringList({"inner.txt"}));
        }
        // In the "path set again" case this is the path already in place, and setting it must
        // still renew both lists.
        dir.setPath(tree.root);
    }
    QCOMPARE(listed(dir), folders);
    QCOMPARE(listed(files), names);
    QCOMPARE(dir.ListCount(), int(folders.size()));
}

void TestFolderLists::rowsOnScreenFollowThePath() {
    Tree tree;
    CurrentFolder keep(tree.root);
    // Takes the text from the widget's items, not from List, so the check itself does not make the
    // list read its folder.
    auto rows = [](const QListWidget& box) {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.item(i)->text();
        return texts;
    };
    DirListBox dir;
    FileListBox files;
    dir.setPath(tree.root);
    files.setPath(tree.root);
    dir.show();
    files.show();
    // The rows show bare folder names, although List returns full paths for them.
    QCOMPARE(rows(dir), QStringList({".hidden", "a", "b", "linked"}));
    QCOMPARE(rows(files), QStringList({".profile", "broken", "f.txt", "pipe"}));
    // While shown, a new path is on screen at once, before anyone reads the list.
    dir.setPath(tree.path("a"));
    // These lists stand alone with no window to join them, so each is given its path.
    files.setPath(tree.path("a"));
    QCOMPARE(rows(dir), QStringList());
    QCOMPARE(rows(files), QStringList({"inner.txt"}));
}

void TestFolderLists::listsOfAFolderThatCannotBeReadFail_data() {
    QTest::addColumn<bool>("removed"); // else its owner may enter it but not read it
    // Holds a Failure as an int, which a test column can carry without registering the enum.
    QTest::addColumn<int>("failure");
    QTest::newRow("entered, not read") << false << int(Failure::PermissionDenied);
    QTest::newRow("gone since its path was set") << true << int(Failure::PathNotFound);
}

void TestFolderLists::listsOfAFolderThatCannotBeReadFail() {
    // The superuser can read a folder whatever its permission bits say, so the denied case needs
    // an ordinary user.
    VORLICK_RUN_AS_UNPRIVILEGED_USER();
    QFETCH(bool, removed);
    QFETCH(int, failure);
    Tree tree;
    CurrentFolder keep(tree.root);
    frmClient client;
    DirListBox& dir = *client.Dir1;
    FileListBox& files = *client.file1;
    const QString folder = tree.path("a");
    // Gives the folder a subfolder beside inner.txt, so neither list would truly be empty if it
    // could be read.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
    dir.setPath(folder);
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Runs on every way out, including a failed check that returns early. It goes before the tree
    // is destroyed, which must be able to read the folder to delete it.
    const auto reopened = qScopeGuard([&] { QFile::setPermissions(folder, open); });
    if (removed) {
        QVERIFY(QDir(folder).removeRecursively());
    } else {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Entering needs only the execute permission, so setting the path succeeds and the failure
        // appears when the lists are read.
        dir.setPath(folder);
    }

    // Read as empty lists, they would pass for an empty folder.
    QCOMPARE(FailureOf([&] { dir.ListCount(); }), failure);
    // The failure must be raised on each read, not just the first, and must come before the
    // subscript is judged.
    QCOMPARE(FailureOf([&] { dir.List(0); }), failure);
    QCOMPARE(FailureOf([&] { files.ListCount(); }), failure);
    QCOMPARE(FailureOf([&] { files.List(0); }), failure);
    // An empty folder that can be read is no failure.
    dir.setPath(tree.path("b"));
    QCOMPARE(listed(dir), QStringList());
    QCOMPARE(listed(files), QStringList());
    if (!removed) {
        // With the permission back, setting the path again is enough for both lists to recover.
        QVERIFY(QFile::setPermissions(folder, open));
        dir.setPath(folder);
        QCOMPARE(listed(dir), QStringList{tree.path("a/sub")});
        QCOMPARE(listed(files), QStringList{"inner.txt"});
    }
}

void TestFolderLists::siteFtpErrorRecordsTheLastFailureOfAnAttempt() {
    ScriptedFtpServer server;
    QVERIFY(server.start());
    frmClient client;
    FtpControl& ftp = *client.FtpClient1;
    ftp.setHostName(QStringLiteral("127.0.0.1"));
    // The port is asked for only after the server has started.
    ftp.setRemotePort(int(server.port()));
    ftp.setUserName(QStringLiteral("u"));
    ftp.setTimeout(5);

    server.setPassword(QStringLiteral("right"));
    ftp.setPassword(QStringLiteral("wrong"));
    // A leftover value that the refused login has to overwrite.
    SiteFtpError = 1;
    ftp.Connect();
    QCOMPARE(SiteFtpError, int(FtpError::PasswordRefused));

    ftp.setPassword(QStringLiteral("right"));
    ftp.Connect();
    QVERIFY(ftp.Connected());
    // A successful attempt leaves zero, so the earlier refused password is no longer reported.
    QCOMPARE(SiteFtpError, 0);

    // Failures between attempts are recorded too, and stay until the next attempt.
    server.setReply("CWD", 550);
    // The scripted 550 reply refuses the folder change while the connection is up, so this failure
    // is recorded outside of Connect.
    ftp.ChangeDirectory(QStringLiteral("missing"));
    QCOMPARE(SiteFtpError, int(FtpError::CommandRefused));
    // Ends the session so that the next Connect is a new attempt, which clears the recorded
    // refusal.
    ftp.Disconnect();
    ftp.Connect();
    QCOMPARE(SiteFtpError, 0);
}

// Supplies main with the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFolderLists)
#include "TestFolderLists.moc"
