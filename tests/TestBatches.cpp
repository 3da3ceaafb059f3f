// Batches in the client window's batch tree: made from the selections of either pane, and removed after asking.
#include "platform/ftp/FtpControl.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/TreeView.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/Batches.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/frmBatch.h"
#include "sites/gui/frmClient.h"
#include "support/CurrentFolder.h"
#include "support/RealFtpServers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// These picture numbers are the only mark that tells a folder item from a file item in a filled
// pane, because FillPane cuts the slash from the text.
constexpr int Folder = 1;
constexpr int File = 2;

// Fills a pane with items of the given names; a name ending in "/" is a folder.
void FillPane(ListView& pane, const QStringList& names) {
    pane.ListItems().Clear();
    for (const QString& name : names) {
        ListItem item = pane.ListItems().Add();
        const bool folder = name.endsWith('/');
        // "sub/" becomes an item with the text "sub" and icon 1, while "a.txt" keeps its text and
        // gets icon 2. The text has to be the bare name because the expected paths are built from
        // it, as in "//sub".
        item.setText(folder ? name.chopped(1) : name);
        item.setSmallIcon(folder ? Folder : File);
    }
}

// Positions count from 1, as in ListItems: {2, 5, 7} in a pane filled with "a" to "h" selects "b",
// "e" and "g". Nothing is deselected here, so a test that needs exactly these items has to start
// from a newly filled pane.
void Select(ListView& pane, const QList<int>& positions) {
    for (int position : positions) {
        pane.ListItems().Item(position).setSelected(true);
    }
}

// The batch tree as "parent key > key: text (picture)", one line a node, in the order of the tree's list.
QStringList Tree() {
    QStringList lines;
    TreeView* tree = frmClient::Default()->tvwAdd;
    for (int i = 1; i <= tree->Nodes().Count(); ++i) {
        const TreeNode node = tree->Nodes().Item(i);
        // A node at the top level has no parent and is written with "-" in its place, so a batch
        // reads "- > R1: New batch upload1 (1)" and an item in it "R1 > /x/a.txt: /x/a.txt (1)".
        const std::optional<TreeNode> parent = node.Parent();
        lines << QStringLiteral("%1 > %2: %3 (%4)")
                     .arg(parent ? parent->Key() : QStringLiteral("-"), node.Key(), node.Text())
                     .arg(node.Image());
    }
    return lines;
}

// The batch keys are "R" and a random number: each one is checked by its form and then written as "R?".
QStringList TreeWithBatchKeys() {
    // Three number forms are accepted: a fraction as in "R0.7055", a bare "R0", and an exponent as
    // in "R5.9E-02". The lookahead wants a colon or a space next, which fits a key before its text
    // and a key before " > " alike. A key in another form, such as "R1", stays as it is and makes
    // the comparison with "R?" fail.
    static const QRegularExpression batchKey(QStringLiteral("R(0\\.\\d+|0|\\d(\\.\\d+)?E-\\d\\d)(?=[: ])"));
    QStringList lines = Tree();
    for (QString& line : lines) {
        line.replace(batchKey, QStringLiteral("R?"));
    }
    return lines;
}

// Every text below the node with that key, at any depth.
QStringList TextsBelow(const QString& key) {
    QStringList texts;
    TreeView* tree = frmClient::Default()->tvwAdd;
    for (int i = 1; i <= tree->Nodes().Count(); ++i) {
        const TreeNode node = tree->Nodes().Item(i);
        // The climb starts at the parent, so the node with the key is not itself counted, and it
        // ends at the top level, where Parent() is empty. In the tree that removeBatch builds,
        // "R2" gives "/x/b" at the first step up and "c" at the second. The break adds a text once
        // and stops climbing.
        for (std::optional<TreeNode> up = node.Parent(); up; up = up->Parent()) {
            if (up->Key() == key) {
                texts << node.Text();
                break;
            }
        }
    }
    return texts;
}

// The folder must exist already, since QFile creates none; the tests call mkpath first. The 9 is
// the length of the text in bytes, so a short write counts as a failure. A failure ends the whole
// program through qFatal, as a QVERIFY here would only return from this helper and let the test go
// on without its file. The file is flushed and closed when `file` goes out of scope.
void WriteFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("batch me\n") != 9) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// The settings have to be in place before Connect() is called at the end. The download test reads
// RemoteDir() straight afterwards, so it relies on the login being finished when this returns.
void Connect(FtpControl& ftp, const RealFtpServer& server) {
    ftp.setHostName(server.host());
    ftp.setRemotePort(int(server.port()));
    ftp.setUserName(server.userName());
    ftp.setPassword(server.password());
    ftp.setTimeout(10);
    ftp.Connect();
}

} // namespace

class TestBatches : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void uploadBatchesOfFilesAndFolders();
    void theHourglassWhileItWorks();
    void batchTextsCount_data();
    void batchTextsCount();
    void localFullPaths_data();
    void localFullPaths();
    void theFolderInViewAfterAWalkedLastItem();
    void noPaneNoBatch();
    void anEmptyPaneShowsNoBatchWindow();
    void aKeyAlreadyInTheTreeEndsIt_data();
    void aKeyAlreadyInTheTreeEndsIt();
    void downloadBatchesFromTheServer();
    void removeBatch_data();
    void removeBatch();

private:
    // Texts of the message boxes shown during the current test, in order. The hook set in init
    // fills it, so an empty list means that no message came up.
    QStringList messages_;
    // The folder list moves the current folder; it comes back after each test.
    std::unique_ptr<CurrentFolder> current_;
};

void TestBatches::init() {
    current_ = std::make_unique<CurrentFolder>(QDir::currentPath());
    messages_.clear();
    MsgBoxAnswerForTests = [this](const QString& text) { messages_ << text; };
    // This node is always number 1 in the tree. The tests count on it: mid(1) and `i > 1` skip it,
    // and a tree without batches has a count of 1.
    frmClient::Default()->tvwAdd->Nodes().Add("Add batch directories here", "Add batch directories here");
}

// This also runs after a failed check, which leaves its test early, so the tests need not reset
// anything themselves. The message hook holds a pointer to this object and the question hook may
// refer to locals of a finished test, so both are taken out first. The current folder is put back
// last, once the window whose folder list moves it has been released.
void TestBatches::cleanup() {
    MsgBoxAnswerForTests = nullptr;
    QuestionAnswerForTests = nullptr;
    ActivePane = 0;
    BatchMode = false;
    frmBatch::ReleaseDefault();
    frmClient::ReleaseDefault();
    current_.reset();
}

void TestBatches::uploadBatchesOfFilesAndFolders() {
    QTemporaryDir local;
    const QString root = local.path();
    QDir(root).mkpath("first/deeper");
    QDir(root).mkpath("second");
    WriteFile(root + "/first/inner.txt");
    WriteFile(root + "/second/other.txt");
    WriteFile(root + "/note.txt");
    frmClient* client = frmClient::Default();
    ShowLocalFolder(root);
    ListView& pane = *client->ListView1;
    // The three entries directly in the root are listed, not what lies in the folders. The loop
    // below relies on this count for its positions 1 to 3.
    QCOMPARE(pane.ListItems().Count(), 3);
    for (int i = 1; i <= 3; ++i) {
        pane.ListItems().Item(i).setSelected(true);
    }
    ActivePane = 1;
    NewBatch();

    QVERIFY(messages_.isEmpty());
    QCOMPARE(BatchMode, false);
    QCOMPARE(client->MousePointer(), Pointer::Default);
    // The pane's folder is in view again, and every item's path was formed from it, also after the walks.
    QCOMPARE(client->Dir1->Path(), root);
    const QStringList tree = TreeWithBatchKeys();
    // Only the first three nodes are compared by place. What follows them depends on what the walk
    // of "first" adds, so later nodes are looked up wherever they stand.
    QCOMPARE(tree.mid(0, 3),
             (QStringList{"- > Add batch directories here: Add batch directories here (0)",
                          "- > R?: New batch upload1 (1)", QStringLiteral("R? > %1/first: %1/first (1)").arg(root)}));
    QVERIFY(tree.contains(QStringLiteral("R? > %1/second: %1/second (1)").arg(root)));
    QVERIFY(tree.contains(QStringLiteral("R? > %1/note.txt: %1/note.txt (1)").arg(root)));
    // A file item gives two nodes below its batch: one with the full path as key and text, and
    // under it one with the bare name.
    QVERIFY(tree.contains(QStringLiteral("%1/note.txt > note.txt: note.txt (1)").arg(root)));
    QVERIFY(tree.contains("- > R?: New batch upload2 (1)"));
    QVERIFY(tree.contains("- > R?: New batch upload3 (1)"));
    // The folders' contents come from the walk, under their item nodes.
    QVERIFY(TextsBelow(root + "/first").contains("deeper"));
    QVERIFY(TextsBelow(root + "/first").contains("inner.txt"));
    QVERIFY(TextsBelow(root + "/second").contains("other.txt"));
    QVERIFY(!TextsBelow(root + "/second").contains("inner.txt"));
    QVERIFY(frmBatch::Default()->Visible());
}

void TestBatches::theHourglassWhileItWorks() {
    QTemporaryDir local;
    const QString root = local.path();
    QDir(root).mkpath("folder/deeper");
    WriteFile(root + "/folder/inner.txt");
    frmClient* client = frmClient::Default();
    client->Dir1->setPath(root);
    FillPane(*client->ListView1, {"a.txt", "folder/", "b.txt"});
    Select(*client->ListView1, {1, 2, 3});
    ActivePane = 1;
    // The pointer as each node comes into the tree, by the routine or by the walk, and as the batch window opens.
    QStringList pointers;
    connect(client->tvwAdd->model(), &QAbstractItemModel::rowsInserted, this,
            [&pointers, client] { pointers << QStringLiteral("node %1").arg(client->MousePointer()); });
    struct ShowWatch : QObject {
        QStringList* pointers;
        frmClient* client;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                *pointers << QStringLiteral("window %1").arg(client->MousePointer());
            }
            return false;
        }
    } watch;
    watch.pointers = &pointers;
    watch.client = client;
    frmBatch::Default()->installEventFilter(&watch);
    NewBatch();
    frmBatch::Default()->removeEventFilter(&watch);
    QVERIFY(messages_.isEmpty());
    QVERIFY(pointers.contains("window 11"));
    QVERIFY(pointers.contains("node 11"));
    QVERIFY2(pointers.filter(QRegularExpression(" (?!11$)")).isEmpty(), qPrintable(pointers.join(", ")));
    QCOMPARE(client->MousePointer(), Pointer::Default);
}

void TestBatches::batchTextsCount_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("texts");
    // An upload batch is numbered by its place among the selected items: positions 2, 5 and 7 give
    // 1, 2 and 3. Download batches take the position itself.
    QTest::newRow("uploads count the selected items")
        << QList<int>{2, 5, 7} << QStringList{"New batch upload1", "New batch upload2", "New batch upload3"};
    QTest::newRow("nothing selected") << QList<int>{} << QStringList{};
}

void TestBatches::batchTextsCount() {
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, texts);
    frmClient* client = frmClient::Default();
    QTemporaryDir local;
    client->Dir1->setPath(local.path());
    FillPane(*client->ListView1, {"a", "b", "c", "d", "e", "f", "g", "h"});
    Select(*client->ListView1, selected);
    ActivePane = 1;
    NewBatch();
    QStringList made;
    for (int i = 1; i <= client->tvwAdd->Nodes().Count(); ++i) {
        // Batches are the nodes without a parent, apart from the first node, which init added.
        if (!client->tvwAdd->Nodes().Item(i).Parent() && i > 1) {
            made << client->tvwAdd->Nodes().Item(i).Text();
        }
    }
    QCOMPARE(made, texts);
    // The batch window comes up even when nothing was selected: the pane lists items.
    QVERIFY(frmBatch::HasDefault() && frmBatch::Default()->Visible());
    QCOMPARE(client->MousePointer(), Pointer::Default);
}

void TestBatches::localFullPaths_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("a folder") << "/x"
                              << "/x/a.txt";
    // The root already ends in a slash, so none is put between it and the name: "/a.txt", not
    // "//a.txt" as on the remote side.
    QTest::newRow("the root") << "/"
                              << "/a.txt";
}

void TestBatches::localFullPaths() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QTemporaryDir local;
    QDir(local.path()).mkpath(folder.mid(1));
    frmClient* client = frmClient::Default();
    // The folder list takes the test's folder as "/"; a file item needs nothing of the disk.
    client->Dir1->setPath(folder == "/" ? QString("/") : local.path() + folder);
    const QString kept = client->Dir1->Path();
    FillPane(*client->ListView1, {"a.txt"});
    Select(*client->ListView1, {1});
    ActivePane = 1;
    NewBatch();
    const QString full = folder == "/" ? path : local.path() + path;
    QCOMPARE(TreeWithBatchKeys().mid(1),
             (QStringList{"- > R?: New batch upload1 (1)", "R? > " + full + ": " + full + " (1)",
                          full + " > a.txt: a.txt (1)"}));
    QCOMPARE(client->Dir1->Path(), kept);
    QVERIFY(client->tvwAdd->Nodes().Item(2).Expanded());         // a new batch shows what it holds
    QVERIFY(!client->tvwAdd->topLevelItem(1)->icon(0).isNull()); // and its picture while it is open
}

void TestBatches::theFolderInViewAfterAWalkedLastItem() {
    QTemporaryDir local;
    const QString root = local.path();
    QDir(root).mkpath("last/deeper");
    frmClient* client = frmClient::Default();
    client->Dir1->setPath(root);
    // The folder is put last by hand, since a pane filled from the disk lists folders before
    // files. With the walked item last, no later item can bring the folder list back.
    FillPane(*client->ListView1, {"a.txt", "last/"});
    Select(*client->ListView1, {2});
    ActivePane = 1;
    NewBatch();
    QVERIFY(messages_.isEmpty());
    QVERIFY(TextsBelow(root + "/last").contains("deeper"));
    // The walk of the last item left the folder list in that folder; the one in view when it began is back.
    QCOMPARE(client->Dir1->Path(), root);
}

void TestBatches::noPaneNoBatch() {
    frmClient* client = frmClient::Default();
    FillPane(*client->ListView1, {"a.txt"});
    FillPane(*client->ListView2, {"b.txt"});
    Select(*client->ListView1, {1});
    Select(*client->ListView2, {1});
    // Neither 0 nor 3 is a pane. Both lists have a selected item, so it is the pane number alone
    // that keeps NewBatch from adding nodes.
    for (int pane : {0, 3}) {
        ActivePane = pane;
        NewBatch();
        QCOMPARE(client->tvwAdd->Nodes().Count(), 1);
        QVERIFY(!frmBatch::HasDefault() || !frmBatch::Default()->Visible());
        QCOMPARE(client->MousePointer(), Pointer::Default);
    }
}

void TestBatches::anEmptyPaneShowsNoBatchWindow() {
    // The batch window comes after each item of the pane: a pane without items brings none.
    frmClient* client = frmClient::Default();
    QTemporaryDir local;
    client->Dir1->setPath(local.path());
    FillPane(*client->ListView1, {});
    ActivePane = 1;
    NewBatch();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(client->tvwAdd->Nodes().Count(), 1);
    QVERIFY(!frmBatch::HasDefault() || !frmBatch::Default()->Visible());
    QCOMPARE(client->MousePointer(), Pointer::Default);
    QCOMPARE(client->Dir1->Path(), local.path());
}

void TestBatches::aKeyAlreadyInTheTreeEndsIt_data() {
    QTest::addColumn<QString>("secondFolder");
    QTest::addColumn<QStringList>("secondBatch"); // the nodes the second call leaves
    // Keys are unique in the whole tree, and the call ends at the first one already there. Here
    // the batch node goes in under its new random key, then the full path is refused, so one node
    // is left.
    QTest::newRow("the same item twice") << "x" << QStringList{"- > R?: New batch upload1 (1)"};
    // The full path under "y" is a new key and goes in. The name node below it would have the key
    // "a.txt", which the first batch already holds, so the call ends one node later. "{root}"
    // stands for the temporary folder, which does not exist yet when the rows are built.
    QTest::newRow("the same name from another folder")
        << "y" << QStringList{"- > R?: New batch upload1 (1)", "R? > {root}/y/a.txt: {root}/y/a.txt (1)"};
}

void TestBatches::aKeyAlreadyInTheTreeEndsIt() {
    QFETCH(QString, secondFolder);
    QFETCH(QStringList, secondBatch);
    QTemporaryDir local;
    const QString root = local.path();
    QDir(root).mkpath("x");
    QDir(root).mkpath("y");
    frmClient* client = frmClient::Default();
    ActivePane = 1;
    client->Dir1->setPath(root + "/x");
    FillPane(*client->ListView1, {"a.txt"});
    Select(*client->ListView1, {1});
    NewBatch();
    const QStringList first = TreeWithBatchKeys();
    QCOMPARE(first.size(), 4);
    QVERIFY(messages_.isEmpty());

    // Only the folder changes. The pane still lists "a.txt" as selected, so the second call forms
    // its path from the same item and the new folder.
    client->Dir1->setPath(root + "/" + secondFolder);
    NewBatch();
    QCOMPARE(messages_, QStringList{"Directory exists."});
    for (QString& line : secondBatch) {
        line.replace("{root}", root);
    }
    // What the second call added before it ended stays in the tree; nothing is taken back.
    QCOMPARE(TreeWithBatchKeys(), first + secondBatch);
    QCOMPARE(BatchMode, false);
    QCOMPARE(client->MousePointer(), Pointer::Default);
}

void TestBatches::downloadBatchesFromTheServer() {
    VsftpdServer server;
    VORLICK_START_REAL_FTP_SERVER(server);
    QDir(server.rootPath()).mkpath("sub/deeper");
    WriteFile(server.filePath("sub/inside.txt"));
    frmClient* client = frmClient::Default();
    Connect(*client->FtpClient1, server);
    QCOMPARE(client->FtpClient1->RemoteDir(), QString("/"));
    // An empty remote pane: nothing is added and no batch window comes up.
    FillPane(*client->ListView2, {});
    ActivePane = 2;
    NewBatch();
    QVERIFY(messages_.isEmpty());
    QCOMPARE(client->tvwAdd->Nodes().Count(), 1);
    QVERIFY(!frmBatch::HasDefault() || !frmBatch::Default()->Visible());
    // Positions 2, 5 and 7 selected; the folder "sub" at 5 is walked. A remote path always gets its "/", also
    // after the root's.
    FillPane(*client->ListView2, {"a.txt", "b.txt", "c.txt", "d.txt", "sub/", "e.txt", "f.txt"});
    Select(*client->ListView2, {2, 5, 7});
    ActivePane = 2;
    NewBatch();
    QVERIFY(messages_.isEmpty());
    const QStringList tree = TreeWithBatchKeys();
    QCOMPARE(tree.mid(1, 3), (QStringList{"- > R?: New batch download2 (1)", "R? > //b.txt: //b.txt (1)",
                                          "//b.txt > b.txt: b.txt (1)"}));
    QVERIFY(tree.contains("- > R?: New batch download5 (1)"));
    QVERIFY(tree.contains("R? > //sub: //sub (1)"));
    QVERIFY(tree.contains("- > R?: New batch download7 (1)"));
    QVERIFY(tree.contains("//f.txt > f.txt: f.txt (1)"));
    QVERIFY(TextsBelow("//sub").contains("inside.txt"));
    QVERIFY(TextsBelow("//sub").contains("deeper"));
    // The walk went into the folder; the server's folder in view is current again.
    QCOMPARE(client->FtpClient1->RemoteDir(), QString("/"));
    QCOMPARE(BatchMode, false);
    client->FtpClient1->Disconnect();
}

void TestBatches::removeBatch_data() {
    QTest::addColumn<QString>("selected"); // key; empty: none
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    // These are the keys in the order in which removeBatch adds the nodes below, after the one
    // from init. A change to that tree has to be made here too.
    const QStringList all{"Add batch directories here", "R1", "/x/a.txt", "a.txt", "R2", "/x/b", "/x/b/c"};
    QTest::newRow("a batch with all it holds")
        << "R1" << int(Answer::Yes) << QStringList{"Add batch directories here", "R2", "/x/b", "/x/b/c"};
    // Removal works on the selected node, not on the batch around it: "/x/b" goes with its child
    // "/x/b/c", and "R2" stays without content.
    QTest::newRow("a node inside a batch")
        << "/x/b" << int(Answer::Yes) << QStringList{"Add batch directories here", "R1", "/x/a.txt", "a.txt", "R2"};
    QTest::newRow("the first node") << "Add batch directories here" << int(Answer::Yes) << all.mid(1);
    QTest::newRow("answered No") << "R1" << int(Answer::No) << all;
    // The question comes even with nothing selected, as the check for one question below holds for
    // this row too; a Yes then removes nothing.
    QTest::newRow("nothing selected") << "" << int(Answer::Yes) << all;
}

void TestBatches::removeBatch() {
    QFETCH(QString, selected);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    TreeView* tree = frmClient::Default()->tvwAdd;
    tree->Nodes().Add("R1", "New batch upload1");
    tree->Nodes().Add("R1", TreeRelationship::Child, "/x/a.txt", "/x/a.txt");
    tree->Nodes().Add("/x/a.txt", TreeRelationship::Child, "a.txt", "a.txt");
    tree->Nodes().Add("R2", "New batch upload2");
    tree->Nodes().Add("R2", TreeRelationship::Child, "/x/b", "/x/b");
    tree->Nodes().Add("/x/b", TreeRelationship::Child, "/x/b/c", "c");
    // The row with an empty key needs a tree without a selected node, whatever adding the nodes
    // did to the selection.
    tree->clearSelection();
    if (!selected.isEmpty()) {
        tree->setSelectedItem(tree->Nodes().Item(selected));
    }
    QList<Question> asked;
    // The hook refers to locals of this function, so it must not be called once the function has
    // returned; cleanup takes it out.
    QuestionAnswerForTests = [&](const Question& question) {
        asked << question;
        return Answer(answer);
    };
    RemoveBatch();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QString("Remove batch?"));
    QCOMPARE(asked[0].title, QString("Mirtle - Remove Batch"));
    QVERIFY(asked[0].buttons == QuestionButtons::YesNo);
    QStringList keys;
    for (int i = 1; i <= tree->Nodes().Count(); ++i) {
        keys << tree->Nodes().Item(i).Key();
    }
    QCOMPARE(keys, left);
}

QTEST_MAIN(TestBatches)
#include "TestBatches.moc"
