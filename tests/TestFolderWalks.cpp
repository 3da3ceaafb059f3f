// The two folder walks in their three modes, on real folders and against real servers (vsftpd, pyftpdlib) on
// loopback, and against the scripted server where a listing must be hostile or a server must refuse.
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/TreeView.h"
#include "sites/core/DateText.h"
#include "sites/core/KeyRandom.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FolderWalks.h"
#include "sites/gui/frmClient.h"
#include "support/ClientWindow.h"
#include "support/DiskSyncs.h"
#include "support/FileTree.h"
#include "support/RaisedFailure.h"
#include "support/RealFtpServers.h"
#include "support/ScriptedClientSession.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// One node of the batch tree as the walks add it; the key is a pattern, since some keys hold a random number.
struct BatchNode {
    // The parent is compared as plain text, while key and text are used as patterns, so an
    // expected parent is written without Exactly or escapes. It is empty for a node that has no
    // parent.
    QString parent;
    QString key;
    QString text;
    // The tests expect picture 0 for the batch node they add themselves, 1 for a folder, 2 for a
    // file, 3 for a file's size and 4 for its date.
    int image;
};

// Matches 0 to 9999 written without leading zeros: "0", "17" and "9999" fit, "007" and "10000" do
// not. The outer parentheses keep the alternatives together when a path or a name is joined on
// either side.
const QString RandomNumber = QStringLiteral("(0|[1-9][0-9]{0,3})");

// Temporary paths and file names hold characters that mean something in a pattern. Unescaped, the
// dot of "f1.txt" would accept any character, and a wrong key such as "f1_txt" would pass.
QString Exactly(const QString& text) {
    return QRegularExpression::escape(text);
}

// The nodes of tvwAdd in the order they were added.
QList<BatchNode> BatchNodes() {
    TreeView& tree = *frmClient::Default()->tvwAdd;
    QList<BatchNode> nodes;
    // The tree counts its nodes from 1 and the returned list counts from 0, so Item(3) ends up at
    // index 2. Tests that index the result directly depend on this shift.
    for (int position = 1; position <= tree.Nodes().Count(); ++position) {
        const TreeNode node = tree.Nodes().Item(position);
        const std::optional<TreeNode> parent = node.Parent();
        nodes.append({parent ? parent->Key() : QString(), node.Key(), node.Text(), node.Image()});
    }
    return nodes;
}

// The sizes are compared first, because the loop uses the same index into both lists. A failed
// check marks the test as failed but returns only from this helper, so the calling test goes on
// with its next statement.
void CompareBatchNodes(const QList<BatchNode>& actual, const QList<BatchNode>& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const QString where = QStringLiteral("node %1: %2").arg(i + 1).arg(actual[i].key);
        QVERIFY2(actual[i].parent == expected[i].parent, qPrintable(where + " under " + actual[i].parent));
        // The anchors make the pattern cover the whole key, and the group around it keeps a
        // pattern with a bare alternative such as "a|b" from being anchored at one end only.
        QVERIFY2(QRegularExpression(QStringLiteral("^(") + expected[i].key + QStringLiteral(")$"))
                     .match(actual[i].key)
                     .hasMatch(),
                 qPrintable(where + " is not " + expected[i].key));
        QVERIFY2(QRegularExpression(QStringLiteral("^(") + expected[i].text + QStringLiteral(")$"))
                     .match(actual[i].text)
                     .hasMatch(),
                 qPrintable(where + ": text " + actual[i].text));
        QVERIFY2(actual[i].image == expected[i].image, qPrintable(where + ": picture"));
    }
}

// The file's time is read when the expected list is built, which is after the walk. A walk that
// changed the file's modification time would leave a node with the old date and fail the
// comparison.
QString LocalDate(const QString& path) {
    return Exactly(DateTimeText(QFileInfo(path).lastModified()));
}

// Looks at a link itself and not at its target, and gives -1 if the path cannot be looked at. The
// mask drops the file type: a folder whose st_mode is 040500 gives 0500, which can be compared
// with the value handed to SetMode.
int ModeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void SetMode(const QString& path, int mode) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

// While it lives nothing; afterwards every folder below `root` can be entered and changed by its owner again, so
// that a row that failed half-way leaves nothing its temporary folder cannot remove.
class ModesRestored {
public:
    explicit ModesRestored(const QString& root) : root_(root) {}
    // Locals are destroyed in reverse order, so an object of this class has to be declared after
    // the QTemporaryDir it serves. Then the rights are back before the temporary folder tries to
    // remove itself.
    ~ModesRestored() { restore(root_); }
    ModesRestored(const ModesRestored&) = delete;
    ModesRestored& operator=(const ModesRestored&) = delete;

private:
    // The folder gets its rights before its entries are listed, and the recursion goes from the
    // top down. The other way round, a folder with mode 0 would list as empty and the folders
    // below it would keep their modes.
    static void restore(const QString& folder) {
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            restore(folder + u'/' + name);
    }
    QString root_;
};

// A listing line of the Unix long form, as the scripted server hands it out.
QByteArray ListingLine(char kind, const QString& name, int size = 4096) {
    // The kind is the first character of the line: 'd' for a folder, '-' for a file, 'l' for a
    // link. The size is padded to eight places, so 1 becomes seven blanks and a 1. The name is
    // filled in last, so that a percent sign with a digit in it is not taken for a place marker.
    return QStringLiteral("%1rwxr-xr-x    2 ftp      ftp      %2 Mar 03 10:00 %3\r\n")
        .arg(QLatin1Char(kind))
        .arg(size, 8)
        .arg(name)
        .toUtf8();
}

} // namespace

// The mode of a walk comes from two global flags: BatchMode adds nodes to tvwAdd, DeleteMode
// deletes, and with both off the walk transfers. The flags outlive a test, so they are cleared
// after the walk; one left on would turn the next test's transfer into a delete. The window is
// shared through frmClient::Default(), which is why the tests start with a FreshClientWindow.
class TestFolderWalks : public QObject {
    Q_OBJECT
private slots:
    void localBatchNodes();
    // Qt Test runs the slot with the _data suffix first and then the test once for each row, so
    // the same expectations have to hold for both servers.
    void remoteBatchNodes_data() { addServerRows(); }
    void remoteBatchNodes();
    void localDeleteEmptiesBottomUpAndLeavesLinkTargets();
    void localTransferCopiesThreeLevels_data() { addServerRows(); }
    void localTransferCopiesThreeLevels();
    void localTransferRefusesSpecialFiles();
    void remoteTransferCopiesFoldersAndFiles_data() { addServerRows(); }
    void remoteTransferCopiesFoldersAndFiles();
    void remoteTransferLeavesItsCopyOnTheDisk_data() { addServerRows(); }
    void remoteTransferLeavesItsCopyOnTheDisk();
    void remoteTransferLeavesWhatItFetchedOnTheDisk_data();
    void remoteTransferLeavesWhatItFetchedOnTheDisk();
    void remoteDeleteEmptiesBottomUp_data() { addServerRows(); }
    void remoteDeleteEmptiesBottomUp();
    void hostileListingNames_data();
    void hostileListingNames();
    void dotEntriesOfAListingArePassedOver();
    void refusedFolderChangeEndsTheWalk_data();
    void refusedFolderChangeEndsTheWalk();
    void tooManySubfoldersFail();
    void tooManyRemoteSubfoldersFail_data();
    void tooManyRemoteSubfoldersFail();
    void localTransferConfirmsItsWayBack();
    void localDeleteEntersFoldersItsOwnerMayNot_data();
    void localDeleteEntersFoldersItsOwnerMayNot();
    void localWalkOfAFolderThatCannotBeRead_data();
    void localWalkOfAFolderThatCannotBeRead();
    void collidingKeysAreDrawnAgain();

private:
    void addServerRows() {
        QTest::addColumn<Server>("server");
        QTest::newRow("vsftpd") << Server::Vsftpd;
        QTest::newRow("pyftpdlib") << Server::Pyftpdlib;
    }
};

void TestFolderWalks::localBatchNodes() {
    FreshClientWindow fresh;
    QTemporaryDir dir;
    const QString top = dir.filePath("top");
    WriteTree(top, {{"a/x.txt", "abc"}, {"b/", {}}, {"f1.txt", "hello"}, {".dot", "d"}});
    QVERIFY(QFile::link(top + "/a", top + "/linkdir"));
    QVERIFY(QFile::link(top + "/f1.txt", top + "/g-link.txt"));
    frmClient& client = *frmClient::Default();
    // The walk does not add a node for the folder it is given; it hangs what it finds under the
    // node whose key is that path. So this node has to exist before the walk starts.
    client.tvwAdd->Nodes().Add(top, QStringLiteral("batch"));

    BatchMode = true;
    WalkLocalTree(top);
    BatchMode = false;

    const QString ax = top + "/ax.txt";
    const QString dot = top + ".dot";
    const QString f1 = top + "f1.txt";
    // Twelve nodes in all: the batch node, two folders, and three files with three nodes each
    // (name, size, date). Sizes are expected with a leading blank, so the three bytes of "abc"
    // show as " 3".
    CompareBatchNodes(BatchNodes(),
                      {{{}, Exactly(top), "batch", 0},
                       // the subfolders first, the link to a folder passed over
                       {top, Exactly(top + "/a"), "a", 1},
                       {top, Exactly(top + "/b"), "b", 1},
                       // then the first subfolder's files, the key its path and the name with no separator
                       {top + "/a", Exactly(ax), "x\\.txt", 2},
                       {ax, Exactly(ax) + RandomNumber, " 3", 3},
                       {ax, Exactly(ax) + RandomNumber, LocalDate(top + "/a/x.txt"), 4},
                       // the walked folder's own files last, hidden ones included, the link to a file passed over
                       {top, Exactly(dot), "\\.dot", 2},
                       {dot, Exactly(dot) + RandomNumber, " 1", 3},
                       {dot, Exactly(dot) + RandomNumber, LocalDate(top + "/.dot"), 4},
                       {top, Exactly(f1), "f1\\.txt", 2},
                       {f1, Exactly(f1) + RandomNumber, " 5", 3},
                       {f1, Exactly(f1) + RandomNumber, LocalDate(top + "/f1.txt"), 4}});
    // The walk goes down into the subfolders and has to come back, so Dir1 must end at the walked
    // folder and not at the last subfolder visited.
    QCOMPARE(client.Dir1->Path(), top);
    // Nothing was touched on the disk.
    QCOMPARE(ReadTree(top).size(), 7);
}

void TestFolderWalks::remoteBatchNodes() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    WriteTree(ftpd->rootPath(), {{"top/a/x.txt", "abc"}, {"top/b/", {}}, {"top/f1.txt", "hello"}, {"r.txt", "r"}});
    // The target is relative, so it leads to top/a from the server's side as well as from the
    // disk. No node for linkdir is expected below.
    QVERIFY(QFile::link("a", ftpd->filePath("top/linkdir")));
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    const QString localBefore = client.Dir1->Path();
    client.tvwAdd->Nodes().Add(QStringLiteral("/"), QStringLiteral("batch"));

    BatchMode = true;
    WalkRemoteTree(QStringLiteral("/"));
    BatchMode = false;

    // Three letters of the month, a blank and eight more characters, as in "Mar 03 10:00". Day and
    // time stay open because the server decides how it prints them.
    const QString month = QStringLiteral("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) .{8}");
    // File keys join the walked folder's key and the name with nothing between: "//top" and
    // "f1.txt" give "//topf1.txt". Folder keys below top start with "/top/", although their
    // parent's key is "//top". Size and date keys start with S or D, then the number, then the
    // name, for example "S17x.txt", and do not contain the folder's path.
    CompareBatchNodes(BatchNodes(),
                      {{{}, "/", "batch", 0},
                       // at the root the folder's key is "/", "/" and its name, and it is walked by that key
                       {"/", "//top", "top", 1},
                       // the nodes of a folder's subfolders before any of them is walked
                       {"//top", "/top/a", "a", 1},
                       {"//top", "/top/b", "b", 1},
                       {"/top/a", "/top/ax\\.txt", "x\\.txt", 2},
                       {"/top/ax.txt", "S" + RandomNumber + "x\\.txt", " 3", 3},
                       {"/top/ax.txt", "D" + RandomNumber + "x\\.txt", month, 4},
                       {"//top", "//topf1\\.txt", "f1\\.txt", 2},
                       {"//topf1.txt", "S" + RandomNumber + "f1\\.txt", " 5", 3},
                       {"//topf1.txt", "D" + RandomNumber + "f1\\.txt", month, 4},
                       {"/", "/r\\.txt", "r\\.txt", 2},
                       {"/r.txt", "S" + RandomNumber + "r\\.txt", " 1", 3},
                       {"/r.txt", "D" + RandomNumber + "r\\.txt", month, 4}});
    QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/"));
    // A remote walk in batch mode only reads the listing, so the local folder must not move. In
    // transfer mode Dir1 does move.
    QCOMPARE(client.Dir1->Path(), localBefore);
}

void TestFolderWalks::localDeleteEmptiesBottomUpAndLeavesLinkTargets() {
    FreshClientWindow fresh;
    QTemporaryDir dir;
    const QString top = dir.filePath("top");
    // Both targets lie outside the walked folder and are reached from it only through links. A
    // walk that followed linkOut would delete keep.txt.
    WriteTree(dir.path(), {{"outside/keep.txt", "keep"}, {"outsideFile.txt", "keep too"}});
    WriteTree(top, {{"a/ro.txt", "read-only"},
                    {"a/deep/.x", "hidden"},
                    {"a/deep/deeper/y.txt", "y"},
                    {"b/", {}},
                    {"top.txt", "top"}});
    QVERIFY(QFile::link(dir.filePath("outside"), top + "/a/linkOut"));
    QVERIFY(QFile::link(dir.filePath("outsideFile.txt"), top + "/a/fileLink"));
    // The FIFO has to be removed by name alone; opening it to read would block, since nothing
    // writes to it.
    QVERIFY(::mkfifo(QFile::encodeName(top + "/a/fifo").constData(), 0644) == 0);
    // On Unix, removing a file needs write permission on its folder and not on the file, so a mode
    // of 0444 must not stop the delete.
    SetMode(top + "/a/ro.txt", 0444);
    SetMode(top + "/top.txt", 0444);
    // Without write permission on the folder its owner cannot remove what is in it, so the walk
    // has to change the mode before it can empty a/deep.
    SetMode(top + "/a/deep", 0555);
    // With 0500 the owner can still read the folder, so the snapshot below works. The mode also
    // serves as a marker: had the walk given itself rights through the link, ModeOf would no
    // longer return 0500 at the end.
    SetMode(dir.filePath("outside"), 0500);
    const FileTree outsideBefore = ReadTree(dir.filePath("outside"));

    DeleteMode = true;
    WalkLocalTree(top);
    DeleteMode = false;

    QVERIFY(QFileInfo(top).isDir()); // the walked folder is the caller's to remove
    QCOMPARE(ReadTree(top), FileTree());
    QCOMPARE(ReadTree(dir.filePath("outside")), outsideBefore);
    QCOMPARE(ModeOf(dir.filePath("outside")), 0500);
    QVERIFY(QFileInfo::exists(dir.filePath("outsideFile.txt")));
    QCOMPARE(frmClient::Default()->Dir1->Path(), top);
}

void TestFolderWalks::localTransferCopiesThreeLevels() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // The folder is made directly on the server's disk before the login. The walk creates its copy
    // in the server's current folder, so a local "a" becomes /dest/a.
    QDir(ftpd->rootPath()).mkdir("dest");
    QTemporaryDir dir;
    const FileTree tree{{"a/a.txt", NamedBytes("a.txt", 1000)},
                        {"a/.hidden", "hidden"},
                        {"a/b/b.bin", NamedBytes("b.bin", 300000)},
                        {"a/b/c/c.txt", NamedBytes("c.txt", 10)},
                        {"a/empty/", {}}};
    WriteTree(dir.path(), tree);
    WriteTree(dir.filePath("outside"), {{"not-sent.txt", "x"}});
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("a/b/linkdir")));
    // Two levels up from a/b is the temporary folder, so this leads to outside/not-sent.txt.
    // Neither link may appear in the copy, as a link or as the content behind it.
    QVERIFY(QFile::link("../../outside/not-sent.txt", dir.filePath("a/b/key")));
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    client.FtpClient1->ChangeDirectory(QStringLiteral("/dest"));

    WalkLocalTree(dir.filePath("a"));

    // The tree names most folders only through the files in them, while ReadTree also lists
    // folders, so WithFolders is applied to the expected side. That also checks that a/empty,
    // which holds no file, is created.
    QCOMPARE(Digest(ReadTree(ftpd->filePath("dest"))), Digest(WithFolders(tree)));
    // Both sides end inside the walked folder, the server in /dest/a and not in /dest. A caller
    // that sends a second folder next to it has to change back first.
    QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/dest/a"));
    QCOMPARE(client.Dir1->Path(), dir.filePath("a"));
}

void TestFolderWalks::localTransferRefusesSpecialFiles() {
    FreshClientWindow fresh;
    ScriptedClientSession session;
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"up/", {}}});
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("up/pipe")).constData(), 0644) == 0);
    // Nobody ever writes to the FIFO: reading it would wait for ever.
    QCOMPARE(FailureOf([&] { WalkLocalTree(dir.filePath("up")); }), Failure::PathFileAccess);
    // The refusal comes after the folder was requested on the server, so a failed transfer can
    // leave a started copy behind. What must not happen is an upload in place of the pipe.
    QVERIFY(session.server.transcript().contains("MKD up"));
    QVERIFY(session.server.transcript().filter(QStringLiteral("STOR")).isEmpty());
}

void TestFolderWalks::remoteTransferCopiesFoldersAndFiles() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // A folder whose name holds an arrow is a folder all the same: only the listing's kind marks a link.
    const FileTree tree{{"src/s.txt", NamedBytes("s.txt", 2000)},
                        {"src/sub/t.bin", NamedBytes("t.bin", 200000)},
                        {"src/sub/deeper/u.txt", NamedBytes("u.txt", 7)},
                        {"src/a -> b/in.txt", "in"},
                        {"src/empty/", {}}};
    WriteTree(ftpd->rootPath(), tree);
    WriteTree(ftpd->rootPath(), {{"elsewhere/not-fetched.txt", "x"}});
    // Both passed over.
    QVERIFY(QFile::link("../elsewhere", ftpd->filePath("src/linkdir")));
    QVERIFY(QFile::link("../elsewhere/not-fetched.txt", ftpd->filePath("src/filelink")));
    QVERIFY(LogInTo(*ftpd));
    QTemporaryDir local;
    frmClient& client = *frmClient::Default();
    // Dir1 is the destination: the copy is made below it under the last part of the remote path,
    // here src.
    client.Dir1->setPath(local.path());

    WalkRemoteTree(QStringLiteral("/src"));

    // The folders are made and the files fetched into them.
    QCOMPARE(Digest(ReadTree(local.path())), Digest(WithFolders(tree)));
    // The walk leaves Dir1 inside the new copy. That is why it is set back before the second walk,
    // which would otherwise create src/src and never meet the existing folder.
    QCOMPARE(client.Dir1->Path(), local.filePath("src"));
    QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/src"));

    // A second copy would be mixed into the first: the folder that is there already is a failure.
    client.Dir1->setPath(local.path());
    QCOMPARE(FailureOf([] { WalkRemoteTree(QStringLiteral("/src")); }), Failure::PathFileAccess);
    // The failed second walk must leave the first copy exactly as it was.
    QCOMPARE(Digest(ReadTree(local.path())), Digest(WithFolders(tree)));
}

void TestFolderWalks::remoteTransferLeavesItsCopyOnTheDisk() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    const FileTree tree{{"src/s.txt", NamedBytes("s.txt", 2000)},
                        {"src/sub/t.bin", NamedBytes("t.bin", 200000)},
                        {"src/sub/deeper/u.txt", NamedBytes("u.txt", 7)}};
    WriteTree(ftpd->rootPath(), tree);
    QVERIFY(LogInTo(*ftpd));
    QTemporaryDir local;
    frmClient& client = *frmClient::Default();
    client.Dir1->setPath(local.path());
    // Each key of this tree is a file, so each one can be watched for reaching the disk.
    QStringList copies;
    for (const QString& path : tree.keys())
        copies << local.filePath(path);
    const QString single = local.filePath("src/single.txt");

    {
        // The block ends this watcher before the next one starts. For the walk it is enough that
        // each file is durable under its final name once the walk has returned; the order of
        // syncing and naming is checked only for the single fetch below.
        DiskSyncs syncs(copies);
        WalkRemoteTree(QStringLiteral("/src"));
        QCOMPARE(Digest(ReadTree(local.path())), Digest(WithFolders(tree)));
        for (const QString& copy : std::as_const(copies))
            QVERIFY2(syncs.durableUnderItsName(copy), qPrintable(copy));
    }
    // A file fetched on its own after the walk is on the disk before it has its name, as before the walk.
    DiskSyncs syncs({single});
    // Both names are relative and depend on where the walk ended: the server is still in /src, and
    // the local side is in the copy, so the file arrives as src/single.txt.
    client.FtpClient1->GetFile(QStringLiteral("s.txt"), QStringLiteral("single.txt"));
    QVERIFY(syncs.syncedBeforeNamed(single));
}

void TestFolderWalks::remoteTransferLeavesWhatItFetchedOnTheDisk_data() {
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<int>("failure");
    const QByteArray two = ListingLine('-', "a.txt", 1) + ListingLine('-', "b.txt", 1);
    // The second fetch replaces the first one's file.
    QTest::newRow("a name listed twice") << two + ListingLine('-', "a.txt", 1) << 0;
    // The third name is refused after a.txt and b.txt have arrived. The failure must not cost the
    // durability of the files already fetched.
    QTest::newRow("a failure after two files")
        << two + ListingLine('-', "../evil", 1) << int(FtpError::LocalNameRefused);
}

void TestFolderWalks::remoteTransferLeavesWhatItFetchedOnTheDisk() {
    QFETCH(QByteArray, listing);
    QFETCH(int, failure);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing("total 3\r\n" + listing);
    session.server.setFile(QStringLiteral("a.txt"), "a");
    session.server.setFile(QStringLiteral("b.txt"), "b");
    QTemporaryDir dir;
    frmClient::Default()->Dir1->setPath(dir.path());
    const QString a = dir.filePath("x/a.txt");
    const QString b = dir.filePath("x/b.txt");
    DiskSyncs syncs({a, b});

    // FailureOf gives 0 when nothing is raised, so one comparison serves the row that succeeds and
    // the row that fails.
    QCOMPARE(FailureOf([] { WalkRemoteTree(QStringLiteral("/x")); }), failure);

    QCOMPARE(ReadTree(dir.path()), (FileTree{{"x/", {}}, {"x/a.txt", "a"}, {"x/b.txt", "b"}}));
    QVERIFY(syncs.durableUnderItsName(a));
    QVERIFY(syncs.durableUnderItsName(b));
    // In this row the second fetch replaces an a.txt that is already there. Its bytes have to be
    // on the disk before it takes the name; otherwise a power loss could leave neither the old
    // content nor the new.
    if (failure == 0)
        QVERIFY(syncs.syncedBeforeNamed(a));
}

void TestFolderWalks::remoteDeleteEmptiesBottomUp() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    WriteTree(ftpd->rootPath(), {{"del/f.txt", "f"},
                                 {"del/sub/g.txt", "g"},
                                 {"del/sub/subsub/h.txt", "h"},
                                 {"del/sub/empty/", {}},
                                 {"keep/k.txt", "k"}});
    QVERIFY(QFile::link("../keep", ftpd->filePath("del/sub/linkdir")));
    QVERIFY(LogInTo(*ftpd));

    DeleteMode = true;
    WalkRemoteTree(QStringLiteral("/del"));
    DeleteMode = false;

    // As with the local walk, the folder itself stays and only its content goes. The connection is
    // left inside it, so a caller has to change out before removing it.
    QVERIFY(QFileInfo(ftpd->filePath("del")).isDir());
    QCOMPARE(ReadTree(ftpd->filePath("del")), FileTree());
    QCOMPARE(ReadTree(ftpd->filePath("keep")), (FileTree{{"k.txt", "k"}}));
    QCOMPARE(frmClient::Default()->FtpClient1->RemoteDir(), QStringLiteral("/del"));
}

void TestFolderWalks::hostileListingNames_data() {
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<bool>("deleteMode");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("neverSent"); // verbs
    // The column is a plain int, so that error codes from different enums, and 0 for no failure,
    // can be compared with what FailureOf returns.
    const int refused = int(FtpError::LocalNameRefused);
    QTest::newRow("folder ../evil, transfer") << ListingLine('d', "../evil") << false << refused << QStringList{"RETR"};
    QTest::newRow("folder a/b, transfer") << ListingLine('d', "a/b") << false << refused << QStringList{"RETR"};
    QTest::newRow("folder ../evil, delete")
        << ListingLine('d', "../evil") << true << refused << QStringList{"DELE", "RMD"};
    QTest::newRow("file ../evil, transfer")
        << ListingLine('-', "../evil", 5) << false << refused << QStringList{"RETR"};
    QTest::newRow("file a/b, transfer") << ListingLine('-', "a/b", 5) << false << refused << QStringList{"RETR"};
    // Deleted by that name, it would take a file of the folder above, or of another folder.
    QTest::newRow("file ../evil, delete")
        << ListingLine('-', "../evil", 5) << true << refused << QStringList{"DELE", "RMD"};
    QTest::newRow("file a/b, delete") << ListingLine('-', "a/b", 5) << true << refused << QStringList{"DELE", "RMD"};
}

void TestFolderWalks::hostileListingNames() {
    QFETCH(QByteArray, listing);
    QFETCH(bool, deleteMode);
    QFETCH(int, failure);
    QFETCH(QStringList, neverSent);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing("total 1\r\n" + listing);
    // The server really holds files under these names, so a RETR for one of them would succeed.
    // The walk has to refuse the name before it sends anything.
    session.server.setFile(QStringLiteral("../evil"), "evil");
    session.server.setFile(QStringLiteral("a/b"), "evil");
    QTemporaryDir dir;
    // The destination is one level below the temporary folder, so a file written as "../evil"
    // would land beside "local", where the test can see it.
    const QString local = dir.filePath("local");
    QDir().mkpath(local);
    frmClient::Default()->Dir1->setPath(local);

    DeleteMode = deleteMode;
    QCOMPARE(FailureOf([] { WalkRemoteTree(QStringLiteral("/x")); }), failure);
    DeleteMode = false;

    // Nothing beside the local folder, and inside it at most the copy of the walked folder, empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"local"});
    // A transfer creates the copy of /x before it reads the names in the listing, so an empty x
    // remains after the refusal. A delete creates nothing locally.
    QCOMPARE(ReadTree(local), (deleteMode ? FileTree() : FileTree{{"x/", {}}}));
    for (const QString& line : session.server.transcript()) {
        for (const QString& verb : neverSent)
            QVERIFY2(!line.startsWith(verb), qPrintable(line));
        // This also covers commands outside neverSent, such as a CWD into "../evil": the name must
        // not reach the server in any command.
        QVERIFY2(!line.contains(QLatin1String("evil")) && !line.contains(QLatin1String("a/b")), qPrintable(line));
    }
}

void TestFolderWalks::dotEntriesOfAListingArePassedOver() {
    FreshClientWindow fresh;
    ScriptedClientSession session;
    // A folder entry "." leads back to the same folder, so a walk that entered it would not come
    // to an end. The two entries are skipped and not refused like other bad names, and ok.txt
    // behind them must still arrive.
    session.server.setListing("total 3\r\n" + ListingLine('d', ".") + ListingLine('d', "..") +
                              ListingLine('-', "ok.txt", 2));
    session.server.setFile(QStringLiteral("ok.txt"), "ok");
    QTemporaryDir dir;
    frmClient::Default()->Dir1->setPath(dir.path());

    WalkRemoteTree(QStringLiteral("/x"));

    QCOMPARE(ReadTree(dir.path()), (FileTree{{"x/", {}}, {"x/ok.txt", "ok"}}));
}

void TestFolderWalks::refusedFolderChangeEndsTheWalk_data() {
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("deleteMode");
    QTest::addColumn<QStringList>("neverSent");
    QTest::newRow("remote walk, delete") << false << true << QStringList{"DELE", "RMD"};
    QTest::newRow("remote walk, transfer") << false << false << QStringList{"RETR"};
    QTest::newRow("local walk, transfer") << true << false << QStringList{"STOR"};
}

void TestFolderWalks::refusedFolderChangeEndsTheWalk() {
    QFETCH(bool, local);
    QFETCH(bool, deleteMode);
    QFETCH(QStringList, neverSent);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    // The server stays in its root and lists that: without a look at where it is, the walk would send into the
    // root, fetch the root's files, or delete them.
    session.server.setReply("CWD", 550, QStringLiteral("No such directory"));
    session.server.setListing("total 1\r\n" + ListingLine('-', "precious.txt", 8));
    session.server.setFile(QStringLiteral("precious.txt"), "precious");
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"up/u.txt", "u"}});
    frmClient::Default()->Dir1->setPath(dir.path());

    DeleteMode = deleteMode;
    // The result is stored and the flag cleared before the checks, because a failed QCOMPARE
    // returns from the test at once and would leave DeleteMode on for the tests after it.
    const int failure = FailureOf([&] { local ? WalkLocalTree(dir.filePath("up")) : WalkRemoteTree("/x"); });
    DeleteMode = false;

    QCOMPARE(failure, Failure::PathNotFound);
    for (const QString& line : session.server.transcript()) {
        for (const QString& verb : neverSent)
            QVERIFY2(!line.startsWith(verb), qPrintable(line));
    }
    QVERIFY(session.server.hasFile(QStringLiteral("precious.txt")));
}

void TestFolderWalks::tooManySubfoldersFail() {
    FreshClientWindow fresh;
    QTemporaryDir dir;
    const QString top = dir.filePath("top");
    // The names run from 00000 to 10000, which is one folder more than the walk can hold.
    for (int i = 0; i < 10001; ++i)
        QVERIFY(QDir().mkpath(top + QStringLiteral("/%1").arg(i, 5, 10, QLatin1Char('0'))));
    DeleteMode = true;
    QCOMPARE(FailureOf([&] { WalkLocalTree(top); }), Failure::SubscriptOutOfRange);
    DeleteMode = false;
    // The limit has to be noticed while the subfolders are collected, before the first one is
    // deleted. A failure part of the way through would leave fewer than 10,001.
    QCOMPARE(QDir(top).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 10001);

    // 10,000 fit.
    QVERIFY(QDir(top).rmdir("10000"));
    frmClient::Default()->tvwAdd->Nodes().Add(top, QStringLiteral("batch"));
    BatchMode = true;
    WalkLocalTree(top);
    BatchMode = false;
    // One batch node and one node for each subfolder; the folders are empty, so no file nodes are
    // added.
    QCOMPARE(frmClient::Default()->tvwAdd->Nodes().Count(), 1 + 10000);
}

void TestFolderWalks::tooManyRemoteSubfoldersFail_data() {
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("failure");
    // Links fill the table like folders and are walked no further, so a listing of 10,000 of them is walked to
    // its end without a server that holds 10,000 folders.
    QTest::newRow("10,000 links fit") << 'l' << 10000 << 0;
    QTest::newRow("10,001 links") << 'l' << 10001 << int(Failure::SubscriptOutOfRange);
    QTest::newRow("10,001 folders") << 'd' << 10001 << int(Failure::SubscriptOutOfRange);
}

void TestFolderWalks::tooManyRemoteSubfoldersFail() {
    QFETCH(char, kind);
    QFETCH(int, entries);
    QFETCH(int, failure);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    QByteArray listing = "total 1\r\n";
    for (int i = 0; i < entries; ++i) {
        const QString name = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        // A Unix listing shows a link as its name, an arrow and its target, so links get that form
        // while folders get the bare name.
        listing += ListingLine(kind, kind == 'l' ? name + " -> /elsewhere" : name);
    }
    session.server.setListing(listing);

    DeleteMode = true;
    QCOMPARE(FailureOf([] { WalkRemoteTree(QStringLiteral("/x")); }), failure);
    DeleteMode = false;

    // No folder below the walked one was entered, and nothing but links was deleted.
    for (const QString& line : session.server.transcript()) {
        QVERIFY2(!line.startsWith("CWD ") || line == "CWD /x", qPrintable(line));
        QVERIFY2(!line.startsWith("RMD "), qPrintable(line));
        // Links are removed with DELE like files, but only when the listing fits. With 10,001
        // entries the walk has to fail before its first deletion, so no DELE may be sent at all.
        QVERIFY2(!line.startsWith("DELE ") || (kind == 'l' && failure == 0), qPrintable(line));
    }
}

void TestFolderWalks::localTransferConfirmsItsWayBack() {
    FreshClientWindow fresh;
    ScriptedClientSession session;
    // The server stays in the subfolder's copy: the folder's own files would go in there.
    session.server.setReplyToCommand(QStringLiteral("CWD .."), 550, QStringLiteral("Refused"));
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"up/sub/s.txt", "s"}, {"up/own.txt", "own"}});

    // Subfolders go before the folder's own files, so the way back from sub lies between s.txt and
    // own.txt. Only the exact command "CWD .." is refused; entering the folders still works, and
    // s.txt has to be sent.
    QCOMPARE(FailureOf([&] { WalkLocalTree(dir.filePath("up")); }), Failure::PathNotFound);

    QVERIFY(session.server.transcript().contains("STOR s.txt"));
    QVERIFY(!session.server.transcript().contains("STOR own.txt"));
}

void TestFolderWalks::localDeleteEntersFoldersItsOwnerMayNot_data() {
    QTest::addColumn<QStringList>("folders"); // below "top", each with its mode, deepest last
    QTest::addColumn<int>("mode");
    // With 0600 the owner can read the names in the folder but cannot reach the entries behind
    // them.
    QTest::newRow("a subfolder that cannot be entered") << QStringList{"a"} << 0600;
    QTest::newRow("a subfolder that cannot be changed") << QStringList{"a"} << 0555;
    QTest::newRow("nested, no rights at all") << QStringList{"a", "a/b"} << 0;
    QTest::newRow("the walked folder itself") << QStringList{""} << 0500;
}

void TestFolderWalks::localDeleteEntersFoldersItsOwnerMayNot() {
    // Root is not held back by permission bits; under root the test would pass even if the walk
    // never changed a mode.
    VORLICK_RUN_AS_UNPRIVILEGED_USER();
    QFETCH(QStringList, folders);
    QFETCH(int, mode);
    FreshClientWindow fresh;
    QTemporaryDir dir;
    const QString top = dir.filePath("top");
    WriteTree(dir.path(), {{"top/a/x.txt", "x"}, {"top/a/b/y.txt", "y"}, {"top/z.txt", "z"}, {"beside/k.txt", "k"}});
    // Taken before the modes change, so that the comparison at the end shows whether the walk
    // altered anything beside top.
    const FileTree besideBefore = ReadTreeOutside(dir.path(), {"top"});
    // Deepest first, so that each mode is set while its parent can still be entered.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder)
        SetMode(folder->isEmpty() ? top : top + u'/' + *folder, mode);
    const ModesRestored restored(dir.path());

    DeleteMode = true;
    const int failure = FailureOf([&] { WalkLocalTree(top); });
    DeleteMode = false;

    QCOMPARE(failure, 0);
    QCOMPARE(ReadTree(top), FileTree());
    QCOMPARE(ReadTreeOutside(dir.path(), {"top"}), besideBefore);
}

void TestFolderWalks::localWalkOfAFolderThatCannotBeRead_data() {
    QTest::addColumn<int>("mode"); // 0 transfer, 1 delete, 2 batch
    QTest::addColumn<int>("failure");
    // Entered but not read, the folder would be taken for an empty one: its files never sent, and success reported.
    QTest::newRow("transfer") << 0 << int(Failure::PermissionDenied);
    QTest::newRow("batch") << 2 << int(Failure::PermissionDenied);
    // A delete gives the owner the rights it needs first.
    QTest::newRow("delete") << 1 << 0;
}

void TestFolderWalks::localWalkOfAFolderThatCannotBeRead() {
    VORLICK_RUN_AS_UNPRIVILEGED_USER();
    QFETCH(int, mode);
    QFETCH(int, failure);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    QTemporaryDir dir;
    const QString up = dir.filePath("up");
    WriteTree(dir.path(), {{"up/sub/s.txt", "s"}, {"up/own.txt", "own"}, {"beside/k.txt", "k"}});
    const FileTree besideBefore = ReadTreeOutside(dir.path(), {"up"});
    // Mode 0311 gives the owner write and enter but not read: changing into the folder works,
    // listing it does not. A walk that checked only the change of folder would miss this.
    SetMode(up + "/sub", 0311);
    const ModesRestored restored(dir.path());
    frmClient::Default()->tvwAdd->Nodes().Add(up, QStringLiteral("batch"));

    DeleteMode = mode == 1;
    BatchMode = mode == 2;
    QCOMPARE(FailureOf([&] { WalkLocalTree(up); }), failure);
    DeleteMode = BatchMode = false;

    if (mode == 1)
        QCOMPARE(ReadTree(up), FileTree());
    QCOMPARE(ReadTreeOutside(dir.path(), {"up"}), besideBefore);
    // The failure in sub comes before up's own files have their turn, so in the transfer row not
    // even own.txt may be sent.
    QCOMPARE(session.server.transcript().filter(QRegularExpression("^STOR ")), QStringList());
    // The node for sub is added before sub is walked, so it remains after the failure. The nodes
    // for own.txt would have come later and must be missing.
    if (mode == 2) // the subfolder's node, and no file's
        CompareBatchNodes(BatchNodes(), {{{}, Exactly(up), "batch", 0}, {up, Exactly(up + "/sub"), "sub", 1}});
}

void TestFolderWalks::collidingKeysAreDrawnAgain() {
    // A seed whose first two key numbers are equal: a file's size and date keys, its key and one number each, meet.
    quint32 seed = 1;
    // With numbers from 0 to 9999, roughly one seed in ten thousand gives two equal draws, so the
    // search is short. It finds the same seed on each run as long as the generator stays the same.
    for (;; ++seed) {
        SeedKeyRandom(seed);
        if (NextKeyNumberText() == NextKeyNumberText())
            break;
    }
    FreshClientWindow fresh;
    QTemporaryDir dir;
    const QString top = dir.filePath("top");
    WriteTree(top, {{"f.txt", "12345"}});
    frmClient& client = *frmClient::Default();
    client.tvwAdd->Nodes().Add(top, QStringLiteral("batch"));
    // The search has used up the two draws, and the window was set up since then. Seeding again
    // right before the walk makes the walk's first two numbers the equal pair.
    SeedKeyRandom(seed);

    BatchMode = true;
    // Without a new draw, the date node would ask for the key the size node already has. The local
    // walk is used because its two keys are built alike; in a remote walk the S and D in front
    // keep them apart.
    const int failure = FailureOf([&] { WalkLocalTree(top); });
    BatchMode = false;

    QCOMPARE(failure, 0);
    const QString f = top + "f.txt";
    CompareBatchNodes(BatchNodes(), {{{}, Exactly(top), "batch", 0},
                                     {top, Exactly(f), "f\\.txt", 2},
                                     {f, Exactly(f) + RandomNumber, " 5", 3},
                                     {f, Exactly(f) + RandomNumber, LocalDate(top + "/f.txt"), 4}});
    // Index 2 is the size node and index 3 the date node. The patterns above would accept the same
    // key for both, so the difference is checked separately.
    QVERIFY(BatchNodes()[2].key != BatchNodes()[3].key);
}

// The class is declared with Q_OBJECT in a .cpp file, so the generated moc code has to be included
// after it for the test slots to be found.
QTEST_MAIN(TestFolderWalks)
#include "TestFolderWalks.moc"
