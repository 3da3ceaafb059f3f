// The deletes of a pane's selection: the one question, Cancel, local folders with read-only and hidden files and
// links inside, a file that cannot go, and remote folders at the server's root and below it.
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/Deletes.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/frmClient.h"
#include "support/ClientWindow.h"
#include "support/FileTree.h"
#include "support/RaisedFailure.h"
#include "support/RealFtpServers.h"
#include "support/ScriptedClientSession.h"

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
    QList<Question> asked;
    explicit QuestionRecorder(Answer answer) {
        QuestionAnswerForTests = [this, answer](const Question& question) {
            asked << question;
            return answer;
        };
    }
    ~QuestionRecorder() { QuestionAnswerForTests = nullptr; }
    QuestionRecorder(const QuestionRecorder&) = delete;
    QuestionRecorder& operator=(const QuestionRecorder&) = delete;
};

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
};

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
    const FileTree local{{"sel/inner.txt", "i"}, {"a.txt", "a"}, {"b.txt", "b"}, {"keep.txt", "k"}};
    WriteTree(dir.path(), local);
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    // Folders and files are counted alike.
    QVERIFY(SelectOnly(*client.ListView1, {"sel", "a.txt", "b.txt"}));
    QVERIFY(SelectOnly(*client.ListView2, {"sel -> /elsewhere", "a.txt", "b.txt"}));
    const QStringList localPane = PaneTexts(*client.ListView1);
    const QStringList remotePane = PaneTexts(*client.ListView2);
    ActivePane = pane;
    QuestionRecorder questions(answer);

    DeleteSelection();

    QCOMPARE(questions.asked.size(), 1);
    QCOMPARE(questions.asked[0].text, text);
    QCOMPARE(questions.asked[0].title, QStringLiteral("Delete"));
    QVERIFY(questions.asked[0].buttons == QuestionButtons::OkCancel);
    QVERIFY(!DeleteMode);
    const bool localDeleted = answer == Answer::Ok && pane == 1;
    const bool remoteDeleted = answer == Answer::Ok && pane == 2;
    QCOMPARE(ReadTree(dir.path()), (localDeleted ? FileTree{{"keep.txt", "k"}} : WithFolders(local)));
    QCOMPARE(SentAny(session.server.transcript(), {"DELE", "RMD"}), remoteDeleted);
    if (remoteDeleted) {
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
    QCOMPARE(ReadTree(dir.filePath("outside")), (FileTree{{"k.txt", "k"}, {"deep/", {}}, {"deep/l.txt", "l"}}));
    QCOMPARE(PaneTexts(*client.ListView1), QStringList{"keepme.txt"});
    QCOMPARE(client.Dir1->Path(), lp);
    QVERIFY(!DeleteMode);
}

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
    const QStringList listed = PaneTexts(*client.ListView1);
    QVERIFY(SelectOnly(*client.ListView1, failing.startsWith("z/") ? QStringList{"z"} + QStringList{"a.txt"}
                                                                   : QStringList{"a.txt", "b.txt", "c.txt"}));
    if (failing.startsWith("z/")) {
        // the folder is listed first: nothing else goes
        left.insert("a.txt", "a");
        left.insert("b.txt", "b");
        left.insert("c.txt", "c");
    }
    const QString failingPath = dir.filePath(failing);
    // As root nothing is undeletable: the file layer's seam makes this one so.
    SetLocalRemovalHook([&](const QString& path) { return path == failingPath ? EPERM : 0; });
    ActivePane = 1;
    QuestionRecorder questions(Answer::Ok);

    QCOMPARE(FailureOf([] { DeleteSelection(); }), Failure::PermissionDenied);

    QCOMPARE(ReadTree(dir.path()), left);
    QVERIFY(!DeleteMode);
    QCOMPARE(PaneTexts(*client.ListView1), listed); // not listed again
}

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
    const QString base = folder == "/" ? ftpd->rootPath() : ftpd->rootPath() + folder;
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
    QCOMPARE(client.FtpClient1->RemoteDir(), folder);
    QCOMPARE(PaneTexts(*client.ListView2), (QStringList{"keepdir", "keep.txt"}));
    QVERIFY(!DeleteMode);
}

QTEST_MAIN(TestDeletes)
#include "TestDeletes.moc"
