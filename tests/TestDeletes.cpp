// The deletes of a pane's selection: the one question, Cancel, local folders with read-only and hidden files and
// links inside, a file that cannot go, and remote folders at the server's root and below it.
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/Deletes.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/FileTransfers.h"
#include "sites/gui/frmClient.h"
#include "support/ClientWindow.h"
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

#include <cerrno>
#include <sys/stat.h>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// While it lives, every question is answered with `answer` and recorded.
struct QuestionRecorder {
    // Questions in the order they were asked. Tests compare the size with 1 or 0 first, so a
    // second question, or one that should not appear, fails before any text is looked at.
    QList<Question> asked;
    explicit QuestionRecorder(Answer answer) {
        // The handler holds `this` and writes into `asked`, so the recorder has to stay at one
        // address for as long as the handler is set; that is why copying is deleted below. The
        // answer is captured by value.
        QuestionAnswerForTests = [this, answer](const Question& question) {
            asked << question;
            return answer;
        };
    }
    // Clears the global handler rather than restoring an earlier one, so two recorders must not
    // overlap: the end of the inner one would leave the outer one deaf.
    ~QuestionRecorder() { QuestionAnswerForTests = nullptr; }
    QuestionRecorder(const QuestionRecorder&) = delete;
    QuestionRecorder& operator=(const QuestionRecorder&) = delete;
};

// Modes are written in octal, so 0444 is read-only for everyone. QVERIFY returns from the function
// it stands in, which therefore has to return void; a failed chmod marks the test as failed, but
// the calling test runs on.
void SetMode(const QString& path, int mode) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

// The scripted server lists this for every folder, so a folder entry there would be walked without end; "sel" is a
// link, which the deletes remove as a link.
const QByteArray RemoteListing = "total 4\r\n"
                                 "lrwxrwxrwx    1 ftp      ftp             9 Mar 03 10:00 sel -> /elsewhere\r\n"
                                 "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 a.txt\r\n"
                                 "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 b.txt\r\n"
                                 "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 keep.txt\r\n";

// The blank after the verb is part of the match: with the verb "RMD", the command "RMD sel"
// counts, while a bare "RMD" or a longer word starting with those letters does not. Folder changes
// and listings that surround a delete are thus ignored.
bool SentAny(const QStringList& commands, const QStringList& verbs) {
    for (const QString& command : commands) {
        for (const QString& verb : verbs) {
            if (command.startsWith(verb + QLatin1Char(' ')))
                return true;
        }
    }
    return false;
}

} // namespace

// Each test slot opens a fresh client window, fills folders, shows them in the panes, selects
// items, sets ActivePane and calls DeleteSelection, then compares whole trees so that a wrong
// removal anywhere shows up. The recorder has to exist before DeleteSelection runs, since it
// supplies the answer. A slot ending in _data fills the rows for the slot of the same name, which
// Qt Test runs once per row.
class TestDeletes : public QObject {
    Q_OBJECT
private slots:
    void oneQuestionForTheSelection_data();
    void oneQuestionForTheSelection();
    void nothingSelectedAsksNothing_data();
    void nothingSelectedAsksNothing();
    void localSelectionDeleted();
    void localDeleteStopsWhereARemovalFails_data();
    void localDeleteStopsWhereARemovalFails();
    void remoteSelectionDeleted_data();
    void remoteSelectionDeleted();
    void selectedReadOnlyFileStopsTheLocalDelete();
    void selectedFoldersTheirOwnerMayNotEnter_data();
    void selectedFoldersTheirOwnerMayNotEnter();
    void onlyTheListingsKindMakesALink_data();
    void onlyTheListingsKindMakesALink();
    void linksWithoutASingleNameAreRefused_data();
    void linksWithoutASingleNameAreRefused();
    void remoteItemsNamingNoEntryAreRefused_data();
    void remoteItemsNamingNoEntryAreRefused();
    void localItemsNamingNoEntryAreRefused_data();
    void localItemsNamingNoEntryAreRefused();
    void deletesActOnlyInThePanesFolders_data();
    void deletesActOnlyInThePanesFolders();
    void deleteAfterAFailedUploadActsOnThePanesFolder_data();
    void deleteAfterAFailedUploadActsOnThePanesFolder();
    void remoteDeleteFailingInAWalkPutsTheServerBack();
};

// Pane 1 is the local list and pane 2 the remote one. The expected text is the same for both
// answers, since the count is taken from the selection before anything is answered.
void TestDeletes::oneQuestionForTheSelection_data() {
    QTest::addColumn<int>("pane");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("local, Cancel") << 1 << Answer::Cancel << "Delete 3 local items?";
    QTest::newRow("remote, Cancel") << 2 << Answer::Cancel << "Delete 3 remote items?";
    QTest::newRow("local, OK") << 1 << Answer::Ok << "Delete 3 local items?";
    QTest::newRow("remote, OK") << 2 << Answer::Ok << "Delete 3 remote items?";
}

void TestDeletes::oneQuestionForTheSelection() {
    QFETCH(int, pane);
    QFETCH(Answer, answer);
    QFETCH(QString, text);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing(RemoteListing);
    QTemporaryDir dir;
    // The same names as in the scripted remote listing, so both panes can hold matching selections
    // of three and only ActivePane decides which side loses its items. Here "sel" is a real
    // folder; on the server it is a link.
    const FileTree local{{"sel/inner.txt", "i"}, {"a.txt", "a"}, {"b.txt", "b"}, {"keep.txt", "k"}};
    WriteTree(dir.path(), local);
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    // Folders and files are counted alike.
    QVERIFY(SelectOnly(*client.ListView1, {"sel", "a.txt", "b.txt"}));
    QVERIFY(SelectOnly(*client.ListView2, {"sel -> /elsewhere", "a.txt", "b.txt"}));
    // Both panes are noted after selecting and before the delete, for the Cancel rows to compare
    // with.
    const QStringList localPane = PaneTexts(*client.ListView1);
    const QStringList remotePane = PaneTexts(*client.ListView2);
    ActivePane = pane;
    QuestionRecorder questions(answer);

    DeleteSelection();

    QCOMPARE(questions.asked.size(), 1);
    QCOMPARE(questions.asked[0].text, text);
    QCOMPARE(questions.asked[0].title, QStringLiteral("Delete"));
    QVERIFY(questions.asked[0].buttons == QuestionButtons::OkCancel);
    // Checked for Cancel as well as OK: the flag must be down again however the question was
    // answered.
    QVERIFY(!DeleteMode);
    const bool localDeleted = answer == Answer::Ok && pane == 1;
    const bool remoteDeleted = answer == Answer::Ok && pane == 2;
    // ReadTree reports a folder as an entry of its own, such as "sel/", while `local` names only
    // files, so WithFolders adds the folder entries before the comparison. After a local delete
    // only keep.txt is left and there is no folder to add.
    QCOMPARE(ReadTree(dir.path()), (localDeleted ? FileTree{{"keep.txt", "k"}} : WithFolders(local)));
    QCOMPARE(SentAny(session.server.transcript(), {"DELE", "RMD"}), remoteDeleted);
    if (remoteDeleted) {
        // The exact list pins three things: the order follows the listing, the link goes by DELE
        // and not RMD, and its name is sent without the arrow and target, so "sel -> /elsewhere"
        // becomes "DELE sel".
        const QStringList deletes = session.server.transcript().filter(QRegularExpression("^(DELE|RMD) "));
        QCOMPARE(deletes, (QStringList{"DELE sel", "DELE a.txt", "DELE b.txt"}));
    }
    if (answer == Answer::Cancel) {
        // Nothing listed again either.
        QCOMPARE(PaneTexts(*client.ListView1), localPane);
        QCOMPARE(PaneTexts(*client.ListView2), remotePane);
        QCOMPARE(client.Dir1->Path(), dir.path());
    }
}

// The last two rows select items in both panes, so that the silence there can only come from the
// pane number and not from an empty selection.
void TestDeletes::nothingSelectedAsksNothing_data() {
    QTest::addColumn<int>("pane");
    QTest::addColumn<bool>("selected");
    QTest::newRow("local, nothing selected") << 1 << false;
    QTest::newRow("remote, nothing selected") << 2 << false;
    QTest::newRow("no pane, items selected") << 0 << true;
    QTest::newRow("pane 3, items selected") << 3 << true;
}

void TestDeletes::nothingSelectedAsksNothing() {
    QFETCH(int, pane);
    QFETCH(bool, selected);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing(RemoteListing);
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"a.txt", "a"}});
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    SelectOnly(*client.ListView1, selected ? QStringList{"a.txt"} : QStringList{});
    SelectOnly(*client.ListView2, selected ? QStringList{"a.txt"} : QStringList{});
    ActivePane = pane;
    // OK is the prepared answer, so a question asked by mistake would also go on to delete, and
    // the checks on the file and the transcript would show it.
    QuestionRecorder questions(Answer::Ok);

    DeleteSelection();

    QCOMPARE(questions.asked.size(), 0);
    QVERIFY(QFileInfo::exists(dir.filePath("a.txt")));
    QVERIFY(!SentAny(session.server.transcript(), {"DELE", "RMD"}));
}

void TestDeletes::localSelectionDeleted() {
    FreshClientWindow fresh;
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    // This tree lies beside the folder the pane shows. Two links lead to it, one among the
    // selected items and one deep inside a selected folder, and its contents must survive both
    // removals.
    WriteTree(dir.path(), {{"outside/k.txt", "k"}, {"outside/deep/l.txt", "l"}});
    WriteTree(lp, {{"sel/ro.txt", "read-only"},
                   {"sel/.x", "hidden"},
                   {"sel/sub/.y", "hidden too"},
                   {"sel/sub/ro2.txt", "read-only"},
                   {"f.txt", "f"},
                   {"keepme.txt", "stays"}});
    QVERIFY(QFile::link(dir.filePath("outside"), lp + "/sel/sub/into-outside"));
    QVERIFY(QFile::link(dir.filePath("outside"), lp + "/linked"));
    for (const char* readOnly : {"sel/ro.txt", "sel/sub/ro2.txt"})
        SetMode(lp + QLatin1Char('/') + QLatin1String(readOnly), 0444);
    // Has to come after the files and the link in this folder are made, since an ordinary user
    // cannot create entries in a folder with mode 0555. Such a user cannot remove entries from it
    // either, so the delete has to get past the folder's mode and not only those of the files.
    SetMode(lp + "/sel/sub", 0555);
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    // The link to a folder is listed as a folder; deleting it removes the link and walks nothing.
    QVERIFY(SelectOnly(*client.ListView1, {"sel", "linked", "f.txt"}));
    ActivePane = 1;
    QuestionRecorder questions(Answer::Ok);

    DeleteSelection();

    QCOMPARE(questions.asked.size(), 1);
    QCOMPARE(questions.asked[0].text, QStringLiteral("Delete 3 local items?"));
    QCOMPARE(ReadTree(lp), (FileTree{{"keepme.txt", "stays"}}));
    // Still complete, the nested file included: neither link was followed on the way.
    QCOMPARE(ReadTree(dir.filePath("outside")), (FileTree{{"k.txt", "k"}, {"deep/", {}}, {"deep/l.txt", "l"}}));
    QCOMPARE(PaneTexts(*client.ListView1), QStringList{"keepme.txt"});
    QCOMPARE(client.Dir1->Path(), lp);
    QVERIFY(!DeleteMode);
}

// `left` is what remains after the failure. In the second row it lists only the folder's part; the
// test adds the three files beside it, because the folder comes first in the pane and the delete
// ends there.
void TestDeletes::localDeleteStopsWhereARemovalFails_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<FileTree>("left");
    // Items are visited from the first: "a.txt" goes, then the failure ends the delete.
    QTest::newRow("a selected file") << "b.txt"
                                     << FileTree{{"b.txt", "b"}, {"c.txt", "c"}, {"z/", {}}, {"z/in.txt", "i"}};
    QTest::newRow("a file inside a selected folder") << "z/in.txt" << FileTree{{"z/", {}}, {"z/in.txt", "i"}};
}

void TestDeletes::localDeleteStopsWhereARemovalFails() {
    QFETCH(QString, failing);
    QFETCH(FileTree, left);
    FreshClientWindow fresh;
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"z/in.txt", "i"}});
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    // Noted before the delete so that the pane can be shown to keep its old list after the
    // failure, even the line of a.txt when that file has already gone.
    const QStringList listed = PaneTexts(*client.ListView1);
    QVERIFY(SelectOnly(*client.ListView1, failing.startsWith("z/") ? QStringList{"z"} + QStringList{"a.txt"}
                                                                   : QStringList{"a.txt", "b.txt", "c.txt"}));
    if (failing.startsWith("z/")) {
        // the folder is listed first: nothing else goes
        left.insert("a.txt", "a");
        left.insert("b.txt", "b");
        left.insert("c.txt", "c");
    }
    // The hook returns an errno value for each path: EPERM for this one, and 0 for the others,
    // whose removal goes ahead. The failure expected below is PermissionDenied, unlike the
    // PathFileAccess a selected read-only file gives.
    const QString failingPath = dir.filePath(failing);
    // As root nothing is undeletable: the file layer's seam makes this one so.
    SetLocalRemovalHook([&](const QString& path) { return path == failingPath ? EPERM : 0; });
    ActivePane = 1;
    QuestionRecorder questions(Answer::Ok);

    QCOMPARE(FailureOf([] { DeleteSelection(); }), Failure::PermissionDenied);

    QCOMPARE(ReadTree(dir.path()), left);
    QVERIFY(!DeleteMode);
    QCOMPARE(PaneTexts(*client.ListView1), listed); // not listed again
    // Out of the folder the walk was emptying, back at the one the pane shows.
    QCOMPARE(client.Dir1->Path(), dir.path());
}

// The folder's own removal is sent differently by position: at the server's root with an absolute
// path, "RMD /sel", and below the root by its bare name, "RMD sel". Both servers have to accept
// both forms.
void TestDeletes::remoteSelectionDeleted_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("removal");
    QTest::newRow("vsftpd, root") << Server::Vsftpd << "/"
                                  << "RMD /sel";
    QTest::newRow("vsftpd, below the root") << Server::Vsftpd << "/in"
                                            << "RMD sel";
    QTest::newRow("pyftpdlib, root") << Server::Pyftpdlib << "/"
                                     << "RMD /sel";
    QTest::newRow("pyftpdlib, below the root") << Server::Pyftpdlib << "/in"
                                               << "RMD sel";
}

void TestDeletes::remoteSelectionDeleted() {
    QFETCH(Server, server);
    QFETCH(QString, folder);
    QFETCH(QString, removal);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // Where the pane's folder lies on the disk. For "/" nothing is appended; for "/in" the path is
    // the server's root followed by "/in".
    const QString base = folder == "/" ? ftpd->rootPath() : ftpd->rootPath() + folder;
    // RMD works only on an empty folder, so the walk has to go down to sel/sub/deeper and come
    // back up, removing each folder after its contents. The empty folder covers a listing without
    // entries, and keepdir shows that an unselected folder is left alone.
    WriteTree(base, {{"sel/x.txt", "x"},
                     {"sel/sub/y.txt", "y"},
                     {"sel/sub/deeper/z.txt", "z"},
                     {"sel/empty/", {}},
                     {"f.txt", "f"},
                     {"keep.txt", "k"},
                     {"keepdir/k.txt", "k"}});
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowRemoteFolder(folder);
    QVERIFY(SelectOnly(*client.ListView2, {"sel", "f.txt"}));
    ActivePane = 2;
    QuestionRecorder questions(Answer::Ok);

    DeleteSelection();

    QCOMPARE(questions.asked.size(), 1);
    QCOMPARE(questions.asked[0].text, QStringLiteral("Delete 2 remote items?"));
    QCOMPARE(ReadTree(base), (FileTree{{"keep.txt", "k"}, {"keepdir/", {}}, {"keepdir/k.txt", "k"}}));
    QVERIFY(ftpd->commands().contains(removal));
    // The walk changes folders on the server, so the connection must be back in the pane's folder
    // at the end; otherwise the listing that follows would show another one.
    QCOMPARE(client.FtpClient1->RemoteDir(), folder);
    QCOMPARE(PaneTexts(*client.ListView2), (QStringList{"keepdir", "keep.txt"}));
    QVERIFY(!DeleteMode);
}

// Read-only files are treated in two ways: one inside a selected folder goes with the folder,
// while one selected by itself ends the delete with a failure. What was removed before it stays
// removed, and z.txt, though selected, is never reached.
void TestDeletes::selectedReadOnlyFileStopsTheLocalDelete() {
    FreshClientWindow fresh;
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"sel/ro-inside.txt", "goes"}, {"a.txt", "a"}, {"ro.txt", "stays"}, {"z.txt", "z"}});
    SetMode(dir.filePath("sel/ro-inside.txt"), 0444);
    SetMode(dir.filePath("ro.txt"), 0444);
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    // Visited from the first: the folder, a.txt, then the read-only file ends the delete.
    QVERIFY(SelectOnly(*client.ListView1, {"sel", "a.txt", "ro.txt", "z.txt"}));
    ActivePane = 1;
    QuestionRecorder questions(Answer::Ok);

    QCOMPARE(FailureOf([] { DeleteSelection(); }), Failure::PathFileAccess);

    QCOMPARE(ReadTree(dir.path()), (FileTree{{"ro.txt", "stays"}, {"z.txt", "z"}}));
    QCOMPARE(client.Dir1->Path(), dir.path());
    QVERIFY(!DeleteMode);
}

void TestDeletes::selectedFoldersTheirOwnerMayNotEnter_data() {
    QTest::addColumn<int>("selectedMode");
    QTest::addColumn<int>("innerMode");
    // Mode 0600 lets the owner list the folder but not reach anything in it. The inner 0555 can be
    // read and entered, but its entries cannot be removed. Both have to be opened up before the
    // walk can empty them.
    QTest::newRow("cannot be entered, with one inside that cannot be changed") << 0600 << 0555;
    QTest::newRow("no rights at all, inside too") << 0 << 0;
}

void TestDeletes::selectedFoldersTheirOwnerMayNotEnter() {
    // Root passes over these permission bits, so the rows mean something only for an ordinary
    // user.
    VORLICK_RUN_AS_UNPRIVILEGED_USER();
    QFETCH(int, selectedMode);
    QFETCH(int, innerMode);
    FreshClientWindow fresh;
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    WriteTree(dir.path(),
              {{"lp/sel/a.txt", "a"}, {"lp/sel/in/b.txt", "b"}, {"lp/keep.txt", "k"}, {"beside/c.txt", "c"}});
    // The expected end state, read before any mode is changed: all of the tree except lp/sel. It
    // includes "beside", a neighbour of the pane's folder.
    const FileTree untouched = ReadTreeOutside(dir.path(), {"lp/sel"});
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    // The inner folder comes first: once "sel" has lost its search permission, a path through it
    // can no longer be reached, and this chmod would fail.
    SetMode(lp + "/sel/in", innerMode);
    SetMode(lp + "/sel", selectedMode);
    QVERIFY(SelectOnly(*client.ListView1, {"sel"}));
    ActivePane = 1;
    QuestionRecorder questions(Answer::Ok);

    // FailureOf gives 0 when the call raises nothing, so the delete is expected to succeed despite
    // the modes.
    QCOMPARE(FailureOf([] { DeleteSelection(); }), 0);

    QCOMPARE(ReadTree(dir.path()), untouched);
}

void TestDeletes::onlyTheListingsKindMakesALink_data() {
    QTest::addColumn<Server>("server");
    QTest::newRow("vsftpd") << Server::Vsftpd;
    QTest::newRow("pyftpdlib") << Server::Pyftpdlib;
}

// By text alone the folder "rep -> old" cannot be told from a link "rep" to "old"; only the kind
// in the listing line decides. Cutting the folder's name at the arrow would send the delete to the
// file "rep", which exists here so that such a mistake is seen.
void TestDeletes::onlyTheListingsKindMakesALink() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // A folder named like a link, beside a file of the name before its arrow; and a real link.
    WriteTree(ftpd->rootPath(), {{"rep -> old/inside.txt", "i"}, {"rep", "not chosen"}, {"keep/k.txt", "k"}});
    QVERIFY(QFile::link("keep", ftpd->filePath("lnk")));
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView2, {"rep -> old", "lnk -> keep"}));
    ActivePane = 2;
    QuestionRecorder questions(Answer::Ok);

    DeleteSelection();

    // The folder is walked and removed under its whole name, the link removed as a link.
    QCOMPARE(ReadTree(ftpd->rootPath()), (FileTree{{"rep", "not chosen"}, {"keep/", {}}, {"keep/k.txt", "k"}}));
    QVERIFY(ftpd->commands().contains("DELE lnk"));
    QVERIFY(!ftpd->commands().contains("DELE rep"));
}

// The refusal is the same but its code depends on where the link is met: PathFileAccess when it is
// itself selected, LocalNameRefused when the walk of a selected folder comes upon it.
void TestDeletes::linksWithoutASingleNameAreRefused_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<QString>("folder"); // where the link lies, "" for the folder in view
    QTest::addColumn<int>("failure");
    for (const auto& [server, name] :
         {std::pair{Server::Vsftpd, "vsftpd"}, std::pair{Server::Pyftpdlib, "pyftpdlib"}}) {
        QTest::addRow("%s, the link selected", name) << server << QString() << Failure::PathFileAccess;
        QTest::addRow("%s, inside a selected folder", name)
            << server << QStringLiteral("sel") << int(FtpError::LocalNameRefused);
    }
}

void TestDeletes::linksWithoutASingleNameAreRefused() {
    QFETCH(Server, server);
    QFETCH(QString, folder);
    QFETCH(int, failure);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // The link "x -> y" to z is listed as "x -> y -> z", as a link x to "y -> z" would be: cut at its first arrow
    // it names the file x, which nobody chose.
    const QString base = folder.isEmpty() ? ftpd->rootPath() : ftpd->filePath(folder);
    WriteTree(base, {{"x", "not chosen"}, {"z", "the target"}});
    WriteTree(ftpd->rootPath(), {{"keep.txt", "k"}});
    QVERIFY(QFile::link("z", base + "/x -> y"));
    const FileTree before = ReadTree(ftpd->rootPath());
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView2, {folder.isEmpty() ? QStringLiteral("x -> y -> z") : folder}));
    ActivePane = 2;
    QuestionRecorder questions(Answer::Ok);

    QCOMPARE(FailureOf([] { DeleteSelection(); }), failure);

    QCOMPARE(ReadTree(ftpd->rootPath()), before);
    // Inside "sel" the plain files x and z could be deleted by name, yet no DELE is sent for them
    // either, so the refusal comes before the folder loses anything.
    QVERIFY(!SentAny(ftpd->commands(), {"DELE", "RMD"}));
    QVERIFY(!DeleteMode);
}

// `line` is what the server sends and `text` is what the pane then shows for it, which the test
// uses to select the item. In the first row the line stops after the date, so the text is empty.
void TestDeletes::remoteItemsNamingNoEntryAreRefused_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    // Joined to the folder in view these name the folder itself, its parent, or an entry elsewhere.
    const QByteArray folder = "drwxr-xr-x    2 ftp      ftp          4096 Mar 03 10:00 ";
    const QByteArray file = "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 ";
    QTest::newRow("a folder cut to nothing") << folder << "";
    QTest::newRow("dot") << folder + "."
                         << ".";
    QTest::newRow("dot dot") << folder + ".."
                             << "..";
    QTest::newRow("a folder elsewhere") << folder + "x/y"
                                        << "x/y";
    QTest::newRow("a file elsewhere") << file + "../keep.txt"
                                      << "../keep.txt";
    QTest::newRow("a link elsewhere") << QByteArray(
                                             "lrwxrwxrwx    1 ftp      ftp             9 Mar 03 10:00 ../sel -> /x")
                                      << "../sel -> /x";
}

void TestDeletes::remoteItemsNamingNoEntryAreRefused() {
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing("total 2\r\n" + line + "\r\n" +
                              "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 a.txt\r\n");
    session.server.setFile(QStringLiteral("a.txt"), "a");
    frmClient& client = *frmClient::Default();
    // A folder below the root, so that "." and ".." would lead to different places, /pub and /.
    ShowRemoteFolder(QStringLiteral("/pub"));
    QVERIFY(SelectOnly(*client.ListView2, {text, "a.txt"}));
    ActivePane = 2;
    QuestionRecorder questions(Answer::Ok);

    QCOMPARE(FailureOf([] { DeleteSelection(); }), Failure::PathFileAccess);

    // Refused before anything went, the good name too.
    QVERIFY(!SentAny(session.server.transcript(), {"DELE", "RMD"}));
    // No folder may be entered under a bad name either: for "x/y" or ".." a CWD would already have
    // left the pane's folder. Only changes to /pub itself are accepted.
    for (const QString& command : session.server.transcript())
        QVERIFY2(!command.startsWith("CWD ") || command == "CWD /pub", qPrintable(command));
}

// The targets exist on the disk: with lp as the pane's folder, "sub/b.txt" is lp/sub/b.txt and
// "../beside/c.txt" is the file in the neighbouring folder. If a name were acted on, the tree
// would therefore change. Upload and delete share the rows because both build paths from item
// texts.
void TestDeletes::localItemsNamingNoEntryAreRefused_data() {
    QTest::addColumn<bool>("upload"); // else a delete
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("text");
    // A rename in the pane changes the item's text and nothing on the disk. Joined to the pane's folder, these name
    // the folder above it, the folder itself, or an entry of another folder.
    for (const bool upload : {false, true}) {
        const char* routine = upload ? "upload" : "delete";
        QTest::addRow("%s, a folder as ..", routine) << upload << "sub"
                                                     << "..";
        QTest::addRow("%s, a folder as the empty text", routine) << upload << "sub"
                                                                 << "";
        QTest::addRow("%s, a folder as .", routine) << upload << "sub"
                                                    << ".";
        QTest::addRow("%s, a file as one of a subfolder", routine) << upload << "z.txt"
                                                                   << "sub/b.txt";
        QTest::addRow("%s, a file as one beside the folder", routine) << upload << "z.txt"
                                                                      << "../beside/c.txt";
    }
}

void TestDeletes::localItemsNamingNoEntryAreRefused() {
    QFETCH(bool, upload);
    QFETCH(QString, edited);
    QFETCH(QString, text);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing("total 0\r\n");
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    WriteTree(
        dir.path(),
        {{"beside/c.txt", "c"}, {"lp/d1/in.txt", "in"}, {"lp/sub/b.txt", "b"}, {"lp/a.txt", "a"}, {"lp/z.txt", "z"}});
    const FileTree before = ReadTree(dir.path());
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    // The item is looked up by its old text and the selection below uses the new one, so the edit
    // has to come between showing the folder and selecting.
    PaneItem(*client.ListView1, edited).setText(text);
    // Around the edited item, one visited before it by either routine.
    QVERIFY(SelectOnly(*client.ListView1, {"d1", text, "a.txt"}));
    ActivePane = 1;
    QuestionRecorder questions(Answer::Ok);

    QCOMPARE(FailureOf([&] { upload ? UploadSelection() : DeleteSelection(); }), Failure::PathFileAccess);

    QCOMPARE(ReadTree(dir.path()), before);
    // Covers both routines at once. For an upload it also shows that d1, a good folder earlier in
    // the selection, was not created on the server before the bad name was refused.
    QVERIFY(!SentAny(session.server.transcript(), {"STOR", "MKD", "DELE", "RMD"}));
    QCOMPARE(client.Dir1->Path(), lp);
    QVERIFY(!DeleteMode);
}

void TestDeletes::deletesActOnlyInThePanesFolders_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<bool>("local");
    QTest::newRow("local, folder list elsewhere") << Server::Vsftpd << true;
    QTest::newRow("remote, vsftpd elsewhere") << Server::Vsftpd << false;
    QTest::newRow("remote, pyftpdlib elsewhere") << Server::Pyftpdlib << false;
}

// The pane's items belong to the folder it was filled from, while the folder list or the
// connection can move on by itself. When the two disagree the delete has to fail, not act on equal
// names in the other folder.
void TestDeletes::deletesActOnlyInThePanesFolders() {
    QFETCH(Server, server);
    QFETCH(bool, local);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // The same names one folder down: a delete there would remove what nobody chose.
    const FileTree tree{{"a.txt", "a"}, {"d/x.txt", "x"}, {"sub/a.txt", "a below"}, {"sub/d/x.txt", "x below"}};
    WriteTree(ftpd->rootPath(), tree);
    QTemporaryDir dir;
    WriteTree(dir.path(), tree);
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(local ? *client.ListView1 : *client.ListView2, {"a.txt", "d"}));
    // Moves only the folder list or the connection, after the selection was made. "a.txt" and "d"
    // are still the items of the folder above, and sub has entries of the same names.
    if (local)
        client.Dir1->setPath(dir.filePath("sub"));
    else
        client.FtpClient1->ChangeDirectory(QStringLiteral("/sub"));
    ActivePane = local ? 1 : 2;
    QuestionRecorder questions(Answer::Ok);

    QCOMPARE(FailureOf([] { DeleteSelection(); }), Failure::PathNotFound);

    QCOMPARE(ReadTree(dir.path()), WithFolders(tree));
    QCOMPARE(ReadTree(ftpd->rootPath()), WithFolders(tree));
    QVERIFY(!DeleteMode);
}

void TestDeletes::deleteAfterAFailedUploadActsOnThePanesFolder_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<bool>("local");
    QTest::newRow("vsftpd, local") << Server::Vsftpd << true;
    QTest::newRow("vsftpd, remote") << Server::Vsftpd << false;
    QTest::newRow("pyftpdlib, local") << Server::Pyftpdlib << true;
    QTest::newRow("pyftpdlib, remote") << Server::Pyftpdlib << false;
}

void TestDeletes::deleteAfterAFailedUploadActsOnThePanesFolder() {
    QFETCH(Server, server);
    QFETCH(bool, local);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    WriteTree(ftpd->rootPath(), {{"a.txt", "server a"}});
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    WriteTree(lp, {{"a.txt", "local a"}, {"sub/a.txt", "local sub a"}});
    // The upload walk of "sub" sends sub/a.txt and then fails on the FIFO, inside sub on both sides.
    QVERIFY(::mkfifo(QFile::encodeName(lp + "/sub/pipe").constData(), 0644) == 0);
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView1, {"sub"}));
    ActivePane = 1;
    // The failed upload is the setup: it leaves off in the middle of a walk, and what is tested is
    // where the next delete acts.
    QCOMPARE(FailureOf([] { UploadSelection(); }), Failure::PathFileAccess);
    // Shows that the walk had really entered sub on the server before it failed; without that the
    // rest would prove nothing.
    QCOMPARE(ReadTree(ftpd->rootPath()).value("sub/a.txt"), QByteArray("local sub a"));
    // Both trees are read only now, since the upload has already added sub and its file to the
    // server.
    const FileTree localBefore = ReadTree(lp);
    const FileTree serverBefore = ReadTree(ftpd->rootPath());

    QVERIFY(SelectOnly(local ? *client.ListView1 : *client.ListView2, {"a.txt"}));
    ActivePane = local ? 1 : 2;
    QuestionRecorder questions(Answer::Ok);
    QCOMPARE(FailureOf([] { DeleteSelection(); }), 0);

    // The a.txt the pane shows went, the one in sub stayed, and nothing else changed.
    FileTree localAfter = localBefore;
    // Only the side that was deleted from loses an entry. The key "a.txt" is the file at the top;
    // "sub/a.txt" is a separate key and stays in the expected tree.
    FileTree serverAfter = serverBefore;
    (local ? localAfter : serverAfter).remove("a.txt");
    QCOMPARE(ReadTree(lp), localAfter);
    QCOMPARE(ReadTree(ftpd->rootPath()), serverAfter);
}

void TestDeletes::remoteDeleteFailingInAWalkPutsTheServerBack() {
    FreshClientWindow fresh;
    FtpServerOptions options;
    // The server refuses to enter this folder, so the walk of "sel" breaks off one level below the
    // pane's folder, and the delete ends with PathNotFound.
    options.noEnter = QStringList{"sel/closed"};
    const auto ftpd = MakeServer(Server::Pyftpdlib, options);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    WriteTree(ftpd->rootPath(), {{"sel/a.txt", "a below"}, {"sel/closed/c.txt", "c"}, {"a.txt", "a"}});
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView2, {"sel"}));
    ActivePane = 2;
    QuestionRecorder questions(Answer::Ok);
    QCOMPARE(FailureOf([] { DeleteSelection(); }), Failure::PathNotFound);
    QVERIFY(!DeleteMode);
    // Read after the failure, because the broken walk may already have removed part of "sel"; how
    // much is not fixed here. The same recorder answers the second delete too.
    const FileTree before = ReadTree(ftpd->rootPath());

    // The next delete acts on the folder the pane shows, not on the one the walk was in.
    QVERIFY(SelectOnly(*client.ListView2, {"a.txt"}));
    QCOMPARE(FailureOf([] { DeleteSelection(); }), 0);

    FileTree after = before;
    // Removes the entry at the root only. Had the connection stayed in "sel", a plain "DELE a.txt"
    // would have been aimed at sel/a.txt, and the file at the root would still be there.
    after.remove("a.txt");
    QCOMPARE(ReadTree(ftpd->rootPath()), after);
}

// Supplies main, which creates the application object and runs the slots. As the Q_OBJECT class is
// defined in a source file, its generated moc code has to be included below, after the class.
QTEST_MAIN(TestDeletes)
#include "TestDeletes.moc"
