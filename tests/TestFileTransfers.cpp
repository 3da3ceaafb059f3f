// The single-file transfers and the transfers of a pane's selection: log lines, the progress display, drop targets,
// the order of visits and the failure handling of each, 64-bit sizes, and what is refused before anything is sent.
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Timer.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/FileTransfers.h"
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

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// Notes whether the progress timer runs while the server takes the transfer command.
struct TimerWatch {
    // Kept apart from the timer's state, so that "the timer was off" is not mixed up with "no
    // transfer command came".
    bool sawTransfer = false;
    bool enabledDuringTransfer = false;

    // The connected lambda writes through this, the address of one object. A copy would receive
    // nothing while looking like a working watch.
    TimerWatch(const TimerWatch&) = delete;
    TimerWatch& operator=(const TimerWatch&) = delete;
    // For a test that makes two transfers: without it, what the first one noted would satisfy the
    // checks on the second.
    void reset() { sawTransfer = enabledDuringTransfer = false; }

    explicit TimerWatch(ScriptedFtpServer& server) {
        QObject::connect(&server, &ScriptedFtpServer::commandReceived, [this](const QString& line) {
            // STOR is the command that sends a file to the server and RETR the one that fetches
            // it. Listings and changes of folder do not count as transfers here.
            if (line.startsWith(QLatin1String("STOR")) || line.startsWith(QLatin1String("RETR"))) {
                sawTransfer = true;
                enabledDuringTransfer = frmClient::Default()->tmrCount->Enabled();
            }
        });
    }
};

// Puts something in the progress display, so that a test sees it cleared.
void FillDisplay() {
    // The values only have to differ from the cleared state, which is an empty caption and 0. A
    // display that was empty from the start would pass the later check even if no routine had
    // touched it.
    frmClient& client = *frmClient::Default();
    client.lblStatus->setCaption(QStringLiteral("12 KB of 40"));
    client.ProgressBar1->setValue(40);
    BytesTransferred = 12345;
}

// The state in which a transfer has to leave the window, whether it succeeded or failed. A QVERIFY
// that fails here marks the test as failed but returns only from this function, so the caller runs
// on. BytesTransferred is not looked at; singleTransfers() checks it itself.
void VerifyDisplayCleared() {
    frmClient& client = *frmClient::Default();
    QVERIFY(!client.tmrCount->Enabled());
    QCOMPARE(client.lblStatus->Caption(), QString());
    QCOMPARE(client.ProgressBar1->Value(), 0);
    QCOMPARE(client.MousePointer(), Pointer::Default);
}

// The blank after the verb is part of the match, so a longer word with the same beginning is not
// taken. The order of the commands is kept, and a command without an argument is not found.
QStringList CommandsStartingWith(const QStringList& commands, const QString& verb) {
    QStringList found;
    for (const QString& command : commands) {
        if (command.startsWith(verb + QLatin1Char(' ')))
            found << command;
    }
    return found;
}

// Only the length is set and no content written, so on a file system with sparse files even
// 3000000000 bytes take next to no room.
void MakeSparseFile(const QString& path, qint64 size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

} // namespace

// Two kinds of sessions are used. ScriptedClientSession lets a test choose listings, stored files
// and lost connections, while MakeServer() gives a real server whose folder tree can be compared
// on disk. In the test bodies FreshClientWindow is declared ahead of the session, the servers and
// the temporary folder, so it is destroyed after them.
class TestFileTransfers : public QObject {
    Q_OBJECT
private slots:
    void singleTransfers_data();
    void singleTransfers();
    void logLinesNameTheFileAsItIs_data();
    void logLinesNameTheFileAsItIs();
    void failedTransferClearsTheDisplay_data();
    void failedTransferClearsTheDisplay();
    void uploadRefusesWhatIsNoRegularFile_data();
    void uploadRefusesWhatIsNoRegularFile();
    void downloadRefusesNamesNoLocalFileMayHave_data();
    void downloadRefusesNamesNoLocalFileMayHave();
    void downloadReplacesALocalLink_data();
    void downloadReplacesALocalLink();
    void uploadSelectionIntoTheDroppedOnFolder_data() { addServerRows(); }
    void uploadSelectionIntoTheDroppedOnFolder();
    void downloadSelectionIntoTheDroppedOnFolder_data() { addServerRows(); }
    void downloadSelectionIntoTheDroppedOnFolder();
    void uploadSelectionStopsAtTheFirstFailure();
    void downloadSelectionSkipsFailedSteps();
    void nothingMovesOutsideItsPane_data();
    void nothingMovesOutsideItsPane();
    void threeGigabyteFiles();
    void twoSelectedFoldersLandSideBySide_data();
    void twoSelectedFoldersLandSideBySide();
    void selectedLinksAreSentThroughTheLink_data() { addServerRows(); }
    void selectedLinksAreSentThroughTheLink();
    void dropTargetThatCannotBeEnteredStopsTheTransfer_data();
    void dropTargetThatCannotBeEnteredStopsTheTransfer();
    void transfersActOnlyInThePanesFolders_data();
    void transfersActOnlyInThePanesFolders();
    void downloadPassesOverItemsNamingNoEntry();
    void downloadPassesOverSelectedLinks();
    void downloadCarriesOnBesideAFailedWalk();

private:
    // Shared by the data slots that need nothing but the server. It stands outside the slots
    // section because Qt Test would otherwise run it as a test of its own.
    void addServerRows() {
        QTest::addColumn<Server>("server");
        QTest::newRow("vsftpd") << Server::Vsftpd;
        QTest::newRow("pyftpdlib") << Server::Pyftpdlib;
    }
};

// The size in a row is only the argument of the call; the file itself holds 1024 bytes in all
// rows. The expected lines differ in one blank: the upload writes "readme.txt(0)" and the download
// "readme.txt (0)".
void TestFileTransfers::singleTransfers_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("uploadLine");
    QTest::addColumn<QString>("downloadLine");
    QTest::newRow("its size") << qint64(1024) << "Uploading readme.txt(1024)"
                              << "Downloading readme.txt (1024)";
    QTest::newRow("size 0") << qint64(0) << "Uploading readme.txt(0)"
                            << "Downloading readme.txt (0)";
    // The largest signed 32-bit number is 2147483647. Held in such a type, 3000000000 would show
    // up in the log line as -1294967296.
    QTest::newRow("past 32 bits") << qint64(3000000000) << "Uploading readme.txt(3000000000)"
                                  << "Downloading readme.txt (3000000000)";
    QTest::newRow("negative") << qint64(-5) << "Uploading readme.txt(-5)"
                              << "Downloading readme.txt (-5)";
}

void TestFileTransfers::singleTransfers() {
    QFETCH(qint64, size);
    QFETCH(QString, uploadLine);
    QFETCH(QString, downloadLine);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    TimerWatch watch(session.server);
    QTemporaryDir dir;
    const QByteArray content = NamedBytes("readme.txt", 1024);
    WriteTree(dir.path(), {{"readme.txt", content}});
    frmClient& client = *frmClient::Default();
    // Setting Dir1 is enough for the single-file routines, which need no listed pane. The
    // transfers of a selection also need the folders that the panes remember.
    client.Dir1->setPath(dir.path());

    FillDisplay();
    UploadFile(QStringLiteral("readme.txt"), size);
    // All 1024 bytes arrive even in the rows that pass 0 or -5, so the given size does not limit
    // what is sent.
    QCOMPARE(session.server.stored(QStringLiteral("readme.txt")), content);
    QVERIFY(watch.sawTransfer && watch.enabledDuringTransfer);
    VerifyDisplayCleared();
    // FillDisplay() had set it to 12345.
    QCOMPARE(BytesTransferred, qint64(0));

    // With the local file gone, the content compared below can only come from the download.
    QVERIFY(QFile::remove(dir.filePath("readme.txt")));
    watch.reset();
    FillDisplay();
    // A value that no row uses. Afterwards the total equals size exactly, which shows that it is
    // assigned and neither kept nor added to: for 1024 the result is 1024, not 1101.
    DownloadTotal = 77;
    DownloadFile(QStringLiteral("readme.txt"), size);
    QCOMPARE(ReadTree(dir.path()).value("readme.txt"), content);
    // The flag is written only when a transfer command arrives, so after the reset true also
    // proves that RETR was seen.
    QVERIFY(watch.enabledDuringTransfer);
    VerifyDisplayCleared();
    QCOMPARE(BytesTransferred, qint64(0));
    QCOMPARE(DownloadTotal, size);
    // One line for each transfer, in the order of the calls.
    QCOMPARE(LogLines(), (QStringList{uploadLine, downloadLine}));
}

void TestFileTransfers::logLinesNameTheFileAsItIs_data() {
    QTest::addColumn<QString>("name");
    // Texts that a placeholder-filling of the line would read as its own markers.
    QTest::newRow("percent one") << "100%1 done.txt";
    QTest::newRow("percent two") << "50%2 off.txt";
    // "%L1" is the form of the marker that QString fills with a number in the style of the locale,
    // so it is as open to replacement as "%1".
    QTest::newRow("percent L one") << "%L1.txt";
}

void TestFileTransfers::logLinesNameTheFileAsItIs() {
    QFETCH(QString, name);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    QTemporaryDir dir;
    WriteTree(dir.path(), {{name, "12345"}});
    frmClient::Default()->Dir1->setPath(dir.path());

    UploadFile(name, 5);
    DownloadFile(name, 5);

    // Filling "Uploading %1(%2)" with the name first and the size second would go wrong: the name
    // "100%1 done.txt" brings in a new "%1", the 5 lands there, and the line reads "Uploading 1005
    // done.txt(%2)". The expected text is therefore put together by plain concatenation.
    QCOMPARE(LogLines(), (QStringList{"Uploading " + name + "(5)", "Downloading " + name + " (5)"}));
}

void TestFileTransfers::failedTransferClearsTheDisplay_data() {
    QTest::addColumn<bool>("upload");
    QTest::newRow("upload, connection lost") << true;
    QTest::newRow("download, local file cannot be written") << false;
}

void TestFileTransfers::failedTransferClearsTheDisplay() {
    QFETCH(bool, upload);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    TimerWatch watch(session.server);
    QTemporaryDir dir;
    // The download's local name is taken by a folder.
    WriteTree(dir.path(), {{"up.txt", "up"}, {"down.txt/", {}}});
    // The server does have the file, so the download cannot fail for want of it.
    session.server.setFile(QStringLiteral("down.txt"), "down");
    // The upload has two bytes to send, so the connection goes while the transfer is under way and
    // not before it.
    session.server.setCloseAfterBytes(1);
    frmClient::Default()->Dir1->setPath(dir.path());
    FillDisplay();

    // The failure is caught here so that the display can be checked after it. Its number is left
    // open, because the two rows fail for different reasons.
    const int failure = FailureOf(
        [&] { upload ? UploadFile(QStringLiteral("up.txt"), 2) : DownloadFile(QStringLiteral("down.txt"), 4); });

    QVERIFY(failure != 0);
    // Only the upload has to have been seen with the timer running. Nothing is asked of the
    // download, which fails over its local file.
    QVERIFY(watch.enabledDuringTransfer || !upload);
    VerifyDisplayCleared();
}

void TestFileTransfers::uploadRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failure");
    // What exists but is no regular file gives PathFileAccess, and only a name with nothing behind
    // it gives FileNotFound. A link is judged by what it points to, so the link to the FIFO is
    // refused like the FIFO itself.
    QTest::newRow("fifo") << "pipe" << Failure::PathFileAccess;
    QTest::newRow("link to a fifo") << "pipeLink" << Failure::PathFileAccess;
    QTest::newRow("socket") << "socket" << Failure::PathFileAccess;
    QTest::newRow("device") << "null" << Failure::PathFileAccess;
    QTest::newRow("folder") << "folder" << Failure::PathFileAccess;
    QTest::newRow("missing") << "missing" << Failure::FileNotFound;
}

void TestFileTransfers::uploadRefusesWhatIsNoRegularFile() {
    QFETCH(QString, name);
    QFETCH(int, failure);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    TimerWatch watch(session.server);
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"folder/", {}}});
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0644) == 0);
    // Both links lead to something that can be opened, so a check that merely asks whether the
    // path exists would let them through.
    QVERIFY(QFile::link(dir.filePath("pipe"), dir.filePath("pipeLink")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath("null")));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array. qstrncpy writes no more than its size and ends the text
    // with a zero byte.
    qstrncpy(address.sun_path, QFile::encodeName(dir.filePath("socket")).constData(), sizeof address.sun_path);
    // It is bind that creates the entry named "socket" in the folder; the call to socket alone
    // leaves nothing there to upload.
    QVERIFY(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    frmClient::Default()->Dir1->setPath(dir.path());

    // Nothing ever writes to the FIFO: an upload that opened it would wait for ever.
    QCOMPARE(FailureOf([&] { UploadFile(name, 0); }), failure);
    ::close(socket);
    // The refusal comes before the log line, so a file that is not sent is not announced either.
    QCOMPARE(LogLines(), QStringList());
    QVERIFY(!watch.sawTransfer);
}

// Three of the names lead out of the folder or into another one, and the other three name no file
// of their own: the empty text, the folder itself and its parent.
void TestFileTransfers::downloadRefusesNamesNoLocalFileMayHave_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent's file") << "../evil";
    QTest::newRow("in a subfolder") << "a/b";
    QTest::newRow("absolute") << "/tmp/evil";
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
}

void TestFileTransfers::downloadRefusesNamesNoLocalFileMayHave() {
    QFETCH(QString, name);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    // The scripted server holds a file under just this name, so the refusal has to come from the
    // client and not from a missing file.
    session.server.setFile(name, "evil");
    QTemporaryDir dir;
    // One level below the temporary folder, so that "../evil" would land inside dir, where the
    // tree compared below would show it. The folder "a" exists for the same reason: "a/b" could
    // really be written.
    const QString local = dir.filePath("local");
    WriteTree(local, {{"a/", {}}});
    frmClient::Default()->Dir1->setPath(local);

    QCOMPARE(FailureOf([&] { DownloadFile(name, 4); }), int(FtpError::LocalNameRefused));
    QCOMPARE(ReadTree(dir.path()), (FileTree{{"local/", {}}, {"local/a/", {}}}));
    QCOMPARE(LogLines(), QStringList());
    // Nothing was asked of the server. This also covers "/tmp/evil", whose target lies outside the
    // compared tree.
    QCOMPARE(CommandsStartingWith(session.server.transcript(), "RETR"), QStringList());
}

// The link must be replaced on both ways to a download, the direct call and the selection, so each
// server is tried with each.
void TestFileTransfers::downloadReplacesALocalLink_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<bool>("selection");
    QTest::newRow("vsftpd, one file") << Server::Vsftpd << false;
    QTest::newRow("vsftpd, the selection") << Server::Vsftpd << true;
    QTest::newRow("pyftpdlib, one file") << Server::Pyftpdlib << false;
    QTest::newRow("pyftpdlib, the selection") << Server::Pyftpdlib << true;
}

void TestFileTransfers::downloadReplacesALocalLink() {
    QFETCH(Server, server);
    QFETCH(bool, selection);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // The second text has 15 characters, the size given in its single download below.
    const FileTree remote{{"readme.txt", NamedBytes("server readme", 3000)}, {"dangling.txt", "server dangling"}};
    WriteTree(ftpd->rootPath(), remote);
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    WriteTree(dir.path(), {{"outside/target.txt", "outside, not to be touched"}, {"lp/keep.txt", "keep"}});
    // The first link leads to an existing file, which a write through the link would overwrite.
    // The second leads to a name that does not exist, and a write through it would create
    // outside/created.txt.
    QVERIFY(QFile::link("../outside/target.txt", lp + "/readme.txt"));
    QVERIFY(QFile::link("../outside/created.txt", lp + "/dangling.txt"));
    // Taken after the links are made and before the first transfer, and without lp, where changes
    // are expected.
    const FileTree outsideBefore = ReadTreeOutside(dir.path(), {"lp"});
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));

    if (selection) {
        // SelectOnly is checked because a name missing from the pane would leave nothing to
        // transfer, and the failure would then show up far from its cause.
        QVERIFY(SelectOnly(*client.ListView2, {"readme.txt", "dangling.txt"}));
        ActivePane = 2;
        DownloadSelection();
    } else {
        DownloadFile(QStringLiteral("readme.txt"), 3000);
        DownloadFile(QStringLiteral("dangling.txt"), 15);
    }

    // The links' own names hold the server's files now; what they pointed to, and nothing else, changed.
    QCOMPARE(Digest(ReadTreeOutside(dir.path(), {"lp"})), Digest(outsideBefore));
    // The result is the server's two files plus keep.txt, which was there before and must survive.
    FileTree expected = remote;
    expected.insert("keep.txt", "keep");
    QCOMPARE(Digest(ReadTree(lp)), Digest(expected));
    // Equal content alone would not tell a new file from a link to a file with the same bytes; the
    // kind of the entry does.
    QCOMPARE(LocalEntryKindOf(lp + "/readme.txt"), LocalEntryKind::File);
}

void TestFileTransfers::uploadSelectionIntoTheDroppedOnFolder() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    WriteTree(ftpd->rootPath(), {{"dest/", {}}, {"in-view.txt", "v"}});
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    // Covers a hidden file, two levels of subfolders and an empty folder, none of which may get
    // lost on the way.
    const FileTree up{{"up/u1.txt", NamedBytes("u1", 500)},
                      {"up/.hidden", "h"},
                      {"up/l2/u2.bin", NamedBytes("u2", 70000)},
                      {"up/l2/l3/u3.txt", NamedBytes("u3", 30)},
                      {"up/empty/", {}}};
    WriteTree(lp, up);
    WriteTree(lp, {{"single.txt", NamedBytes("single", 1234)}, {"other.txt", "not sent"}});
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView1, {"up", "single.txt"}));
    // Stands for the folder under the pointer at the drop. The target belongs to the remote pane,
    // while the selection is in the local one.
    client.ListView2->setDropHighlight(PaneItem(*client.ListView2, "dest"));
    ActivePane = 1;

    UploadSelection();

    // ReadTree lists folders as entries of their own, while most folders in up are only implied by
    // the paths of their files. WithFolders adds those, so that both sides can be equal.
    FileTree expected = WithFolders(up);
    expected.insert("single.txt", NamedBytes("single", 1234));
    QCOMPARE(Digest(ReadTree(ftpd->filePath("dest"))), Digest(expected));
    QCOMPARE(ReadTree(ftpd->rootPath()).value("in-view.txt"), QByteArray("v"));
    // The server stays in the folder dropped on, and the remote pane now lists that folder. The
    // local side is back at lp, although the walk went down into up.
    QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/dest"));
    QCOMPARE(client.Dir1->Path(), lp);
    QCOMPARE(PaneTexts(*client.ListView2), (QStringList{"up", "single.txt"}));
    // Files inside a walked folder go without a log line.
    QCOMPARE(LogLines(), QStringList{"Uploading single.txt(1234)"});
    // The pane lists its folders first and is visited from the last item: the file went before the folder.
    const QStringList commands = ftpd->commands();
    // indexOf gives -1 for a command that was not sent, and -1 is smaller than any position.
    // Without this check the comparison of the order would pass for a file that never went.
    QVERIFY(commands.indexOf("STOR single.txt") >= 0);
    QVERIFY(commands.indexOf("STOR single.txt") < commands.indexOf("MKD up"));
    // The routine deselects a file when it takes it up but leaves a walked folder selected.
    QVERIFY(PaneItem(*client.ListView1, "up").Selected());
    QVERIFY(!PaneItem(*client.ListView1, "single.txt").Selected());
    QCOMPARE(client.MousePointer(), Pointer::Default);
}

void TestFileTransfers::downloadSelectionIntoTheDroppedOnFolder() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    const FileTree down{{"down/d1.txt", NamedBytes("d1", 900)},
                        {"down/l2/d2.bin", NamedBytes("d2", 90000)},
                        {"down/l2/l3/d3.txt", NamedBytes("d3", 3)},
                        {"down/empty/", {}}};
    WriteTree(ftpd->rootPath(), down);
    WriteTree(ftpd->rootPath(), {{"one.txt", NamedBytes("one", 4321)}, {"two.txt", "not fetched"}});
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    WriteTree(lp, {{"into/", {}}});
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView2, {"down", "one.txt"}));
    // The mirror image of the upload: here the local folder is the target, and the selection is in
    // the remote pane.
    client.ListView1->setDropHighlight(PaneItem(*client.ListView1, "into"));
    ActivePane = 2;

    DownloadSelection();

    FileTree expected = WithFolders(down);
    expected.insert("one.txt", NamedBytes("one", 4321));
    QCOMPARE(Digest(ReadTree(lp + "/into")), Digest(expected));
    // The local side stays in the folder dropped on, while the server is back at "/" after the
    // walk through down.
    QCOMPARE(client.Dir1->Path(), lp + "/into");
    QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/"));
    QCOMPARE(PaneTexts(*client.ListView1), (QStringList{"down", "one.txt"}));
    QCOMPARE(LogLines(), QStringList{"Downloading one.txt (4321)"});
    // The size of one.txt alone. The files of down were fetched after it, for instance d2.bin with
    // 90000 bytes, and did not change the total.
    QCOMPARE(DownloadTotal, qint64(4321));
    const QStringList commands = ftpd->commands();
    // Ensures that a file which was not fetched at all, with position -1, cannot pass as the
    // earlier one below.
    QVERIFY(commands.indexOf("RETR one.txt") >= 0);
    QVERIFY(commands.indexOf("RETR one.txt") < commands.indexOf("RETR d1.txt"));
    QVERIFY(!PaneItem(*client.ListView2, "one.txt").Selected());
    QVERIFY(PaneItem(*client.ListView2, "down").Selected());
    QCOMPARE(client.MousePointer(), Pointer::Default);
}

void TestFileTransfers::uploadSelectionStopsAtTheFirstFailure() {
    FreshClientWindow fresh;
    ScriptedClientSession session;
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView1, {"a.txt", "b.txt", "c.txt"}));
    // The pane still shows the name, so the failure comes up in the middle of the run: the visits
    // go c, b, a, and b is the second.
    QVERIFY(QFile::remove(dir.filePath("b.txt"))); // gone since the pane was listed
    ActivePane = 1;

    QCOMPARE(FailureOf([] { UploadSelection(); }), Failure::FileNotFound);

    // c.txt had gone before the failure and stays on the server. a.txt was not reached, so it is
    // neither sent nor deselected, which leaves the user a selection of what is still to do.
    QVERIFY(session.server.hasFile("c.txt"));
    QVERIFY(!session.server.hasFile("a.txt"));
    QVERIFY(!PaneItem(*client.ListView1, "c.txt").Selected());
    QVERIFY(!PaneItem(*client.ListView1, "b.txt").Selected()); // deselected before its length was read
    QVERIFY(PaneItem(*client.ListView1, "a.txt").Selected());
    QCOMPARE(LogLines(), QStringList{"Uploading c.txt(1)"});
}

// The counterpart of the upload that stops: a failed download is passed over and the next item is
// taken.
void TestFileTransfers::downloadSelectionSkipsFailedSteps() {
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing("total 3\r\n"
                              "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 a.txt\r\n"
                              "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 b.txt\r\n"
                              "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 c.txt\r\n");
    // Each file holds the first letter of its name, one byte, to agree with the size 1 in the
    // listing.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        session.server.setFile(QString::fromLatin1(name), QByteArray(name).left(1));
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"b.txt/", {}}}); // b.txt cannot be written: a folder has its name
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView2, {"a.txt", "b.txt", "c.txt"}));
    ActivePane = 2;

    // Called without FailureOf, because the failure over b.txt must not reach the caller.
    DownloadSelection();

    QCOMPARE(ReadTree(dir.path()), (FileTree{{"a.txt", "a"}, {"b.txt/", {}}, {"c.txt", "c"}}));
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY2(!PaneItem(*client.ListView2, name).Selected(), name);
    // From the last item to the first. The failed b.txt has its line too, since the line is
    // written before the transfer is tried.
    QCOMPARE(LogLines(), (QStringList{"Downloading c.txt (1)", "Downloading b.txt (1)", "Downloading a.txt (1)"}));
    QCOMPARE(client.MousePointer(), Pointer::Default);
    // The local pane was listed anew after the run: the folder b.txt first, then the two files
    // that arrived.
    QCOMPARE(PaneTexts(*client.ListView1), (QStringList{"b.txt", "a.txt", "c.txt"}));
}

void TestFileTransfers::nothingMovesOutsideItsPane_data() {
    QTest::addColumn<bool>("upload");
    QTest::addColumn<int>("pane");
    QTest::newRow("upload, remote pane active") << true << 2;
    QTest::newRow("upload, no pane active") << true << 0;
    QTest::newRow("download, local pane active") << false << 1;
    // A pane number other than 1 and 2 counts as no active pane, just as 0 does in the upload row.
    QTest::newRow("download, no pane active") << false << 3;
}

void TestFileTransfers::nothingMovesOutsideItsPane() {
    QFETCH(bool, upload);
    QFETCH(int, pane);
    FreshClientWindow fresh;
    ScriptedClientSession session;
    session.server.setListing("total 2\r\n"
                              "drwxr-xr-x    2 ftp      ftp          4096 Mar 03 10:00 dest\r\n"
                              "-rw-r--r--    1 ftp      ftp             1 Mar 03 10:00 r.txt\r\n");
    session.server.setFile(QStringLiteral("r.txt"), "r");
    QTemporaryDir dir;
    WriteTree(dir.path(), {{"into/", {}}, {"l.txt", "l"}});
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    // Both panes have a selected file, so a routine that ignored ActivePane would find something
    // to move.
    QVERIFY(SelectOnly(*client.ListView1, {"l.txt"}));
    QVERIFY(SelectOnly(*client.ListView2, {"r.txt"}));
    client.ListView1->setDropHighlight(PaneItem(*client.ListView1, "into"));
    client.ListView2->setDropHighlight(PaneItem(*client.ListView2, "dest"));
    ActivePane = pane;

    // Neither call raises a failure; a pane that does not fit means that there is simply nothing
    // to transfer.
    upload ? UploadSelection() : DownloadSelection();

    QCOMPARE(CommandsStartingWith(session.server.transcript(), "STOR"), QStringList());
    QCOMPARE(CommandsStartingWith(session.server.transcript(), "RETR"), QStringList());
    // The drop target is still entered.
    if (upload)
        QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/dest"));
    else
        QCOMPARE(client.Dir1->Path(), dir.filePath("into"));
    QCOMPARE(client.MousePointer(), Pointer::Default);
    QCOMPARE(LogLines(), QStringList());
}

void TestFileTransfers::threeGigabyteFiles() {
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(Server::Vsftpd);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // More than 2147483647, the largest signed 32-bit number, so a size held in 32 bits anywhere
    // on the way would show.
    const qint64 size = 3000000000;
    QTemporaryDir dir;
    // Sparse: it takes no room, and reads as zeros.
    MakeSparseFile(dir.filePath("big.bin"), size);
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView1, {"big.bin"}));
    ActivePane = 1;

    UploadSelection();
    QCOMPARE(QFileInfo(ftpd->filePath("big.bin")).size(), size);
    // Otherwise the size checked after the download could be that of the file made at the start.
    QVERIFY(QFile::remove(dir.filePath("big.bin")));

    DownloadFile(QStringLiteral("big.bin"), size);
    QCOMPARE(QFileInfo(dir.filePath("big.bin")).size(), size);
    QCOMPARE(DownloadTotal, size);
    // The selection takes the size for its line from the file itself, while the single download
    // gets it as an argument. Both have to write it in full.
    QCOMPARE(LogLines(), (QStringList{"Uploading big.bin(3000000000)", "Downloading big.bin (3000000000)"}));
    QFile::remove(ftpd->filePath("big.bin"));
}

void TestFileTransfers::twoSelectedFoldersLandSideBySide_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<bool>("upload");
    QTest::newRow("vsftpd, upload") << Server::Vsftpd << true;
    QTest::newRow("vsftpd, download") << Server::Vsftpd << false;
    QTest::newRow("pyftpdlib, upload") << Server::Pyftpdlib << true;
    QTest::newRow("pyftpdlib, download") << Server::Pyftpdlib << false;
}

void TestFileTransfers::twoSelectedFoldersLandSideBySide() {
    QFETCH(Server, server);
    QFETCH(bool, upload);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // The second folder has a level more than the first, so the walk has further to come back
    // before the next item is handled.
    const FileTree folders{{"one/x.txt", NamedBytes("x", 300)}, {"two/sub/y.txt", NamedBytes("y", 70)}};
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    // In the download rows nothing else makes lp, since the tree is then written on the server's
    // side.
    QDir().mkpath(lp);
    WriteTree(upload ? lp : ftpd->rootPath(), folders);
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(upload ? *client.ListView1 : *client.ListView2, {"one", "two"}));
    ActivePane = upload ? 1 : 2;

    upload ? UploadSelection() : DownloadSelection();

    // The second folder beside the first, not inside the copy of the one walked before it.
    QCOMPARE(Digest(ReadTree(upload ? ftpd->rootPath() : lp)), Digest(WithFolders(folders)));
    // Each walk goes down and has to come back up on both sides. If one side stayed below, the
    // folder visited next would be created inside the one before it.
    QCOMPARE(client.Dir1->Path(), lp);
    QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/"));
}

void TestFileTransfers::selectedLinksAreSentThroughTheLink() {
    QFETCH(Server, server);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    // The targets lie outside lp, so their content can reach the server only through the two
    // links.
    WriteTree(dir.path(), {{"outside/k.txt", NamedBytes("k", 900)}, {"outside/deep/d.txt", "d"}, {"lp/", {}}});
    // Below a chosen folder a link is passed over as always.
    QVERIFY(QFile::link("k.txt", dir.filePath("outside/deep/inner-link")));
    QVERIFY(QFile::link("../outside", lp + "/linkdir"));
    QVERIFY(QFile::link("../outside/k.txt", lp + "/keylink"));
    const FileTree localBefore = ReadTree(dir.path());
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView1, {"linkdir", "keylink"}));
    ActivePane = 1;

    UploadSelection();

    // On the server linkdir is a real folder and keylink a file with the 900 bytes of k.txt. There
    // is no entry for inner-link, which lies below the chosen folder.
    QCOMPARE(Digest(ReadTree(ftpd->rootPath())), Digest(FileTree{{"keylink", NamedBytes("k", 900)},
                                                                 {"linkdir/", {}},
                                                                 {"linkdir/k.txt", NamedBytes("k", 900)},
                                                                 {"linkdir/deep/", {}},
                                                                 {"linkdir/deep/d.txt", "d"}}));
    // Sending through the links changes neither them nor what they point to.
    QCOMPARE(Digest(ReadTree(dir.path())), Digest(localBefore));
}

void TestFileTransfers::dropTargetThatCannotBeEnteredStopsTheTransfer_data() {
    QTest::addColumn<bool>("upload");
    QTest::newRow("upload, the server refuses the folder") << true;
    QTest::newRow("download, the local folder is gone") << false;
}

void TestFileTransfers::dropTargetThatCannotBeEnteredStopsTheTransfer() {
    QFETCH(bool, upload);
    FreshClientWindow fresh;
    FtpServerOptions options;
    // The server lists dest but does not let the client enter it, so the item can be dropped on
    // and the refusal comes only with the transfer.
    options.noEnter = QStringList{"dest"};
    const auto ftpd = MakeServer(Server::Pyftpdlib, options);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // Each side has a file of the name that goes, which a transfer into the folder in view would replace.
    WriteTree(ftpd->rootPath(), {{"dest/", {}}, {"same.txt", "the server's"}});
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    WriteTree(lp, {{"into/", {}}, {"same.txt", "the local one"}});
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(upload ? *client.ListView1 : *client.ListView2, {"same.txt"}));
    if (upload) {
        client.ListView2->setDropHighlight(PaneItem(*client.ListView2, "dest"));
    } else {
        client.ListView1->setDropHighlight(PaneItem(*client.ListView1, "into"));
        QVERIFY(QDir(lp).rmdir("into")); // between the drag and the drop
    }
    // Taken after the target was removed, so that this change by the test itself does not count as
    // a difference.
    const FileTree serverBefore = ReadTree(ftpd->rootPath());
    const FileTree localBefore = ReadTree(lp);
    ActivePane = upload ? 1 : 2;

    // The same failure for both directions, whether the server refuses the folder or the local one
    // no longer exists.
    QCOMPARE(FailureOf([&] { upload ? UploadSelection() : DownloadSelection(); }), Failure::PathNotFound);

    // Both files named same.txt keep their own content. Had the transfer gone on in the folder in
    // view, one would have replaced the other.
    QCOMPARE(ReadTree(ftpd->rootPath()), serverBefore);
    QCOMPARE(ReadTree(lp), localBefore);
    // The blank and the anchor limit the match to the two transfer commands; the listing commands
    // sent before are of no interest.
    QCOMPARE(ftpd->commands().filter(QRegularExpression("^(STOR|RETR) ")), QStringList());
    QCOMPARE(LogLines(), QStringList());
    // A download sets the pointer back however it ends.
    if (!upload)
        QCOMPARE(client.MousePointer(), Pointer::Default);
}

// Covers both directions with either side out of step. The side that is only written to matters as
// well: a download with the local folder elsewhere would put the file in the wrong place.
void TestFileTransfers::transfersActOnlyInThePanesFolders_data() {
    QTest::addColumn<Server>("server");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<bool>("localMoved"); // else the server's folder moved
    QTest::newRow("upload, folder list elsewhere") << Server::Vsftpd << true << true;
    QTest::newRow("upload, server elsewhere") << Server::Pyftpdlib << true << false;
    QTest::newRow("download, folder list elsewhere") << Server::Pyftpdlib << false << true;
    QTest::newRow("download, server elsewhere") << Server::Vsftpd << false << false;
}

void TestFileTransfers::transfersActOnlyInThePanesFolders() {
    QFETCH(Server, server);
    QFETCH(bool, upload);
    QFETCH(bool, localMoved);
    FreshClientWindow fresh;
    const auto ftpd = MakeServer(server);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // The same names one folder down on both sides: acting there would send, fetch or replace the wrong files.
    const FileTree files{{"a.txt", "a, listed"}, {"sub/a.txt", "a, one folder down"}};
    WriteTree(ftpd->rootPath(), files);
    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    WriteTree(lp, {{"a.txt", "local a, listed"}, {"sub/a.txt", "local a, one folder down"}});
    QVERIFY(LogInTo(*ftpd));
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(lp);
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(upload ? *client.ListView1 : *client.ListView2, {"a.txt"}));
    // What a routine that failed inside a walk, or a handler run meanwhile, would leave.
    if (localMoved)
        client.Dir1->setPath(lp + "/sub");
    else
        client.FtpClient1->ChangeDirectory(QStringLiteral("/sub"));
    // Moving Dir1 or the server's folder changes no files, so these trees are what both sides must
    // still hold after the refusal.
    const FileTree serverBefore = ReadTree(ftpd->rootPath());
    const FileTree localBefore = ReadTree(lp);
    ActivePane = upload ? 1 : 2;

    // The routine does not move back to the folder the pane lists and carry on; it fails with
    // PathNotFound before any file goes.
    QCOMPARE(FailureOf([&] { upload ? UploadSelection() : DownloadSelection(); }), Failure::PathNotFound);

    QCOMPARE(ReadTree(ftpd->rootPath()), serverBefore);
    QCOMPARE(ReadTree(lp), localBefore);
    QCOMPARE(ftpd->commands().filter(QRegularExpression("^(STOR|RETR) ")), QStringList());
}

void TestFileTransfers::downloadPassesOverItemsNamingNoEntry() {
    FreshClientWindow fresh;
    ScriptedClientSession session;
    // Names that would have the walk copy the folder in view itself, its parent, or a folder elsewhere.
    session.server.setListing("total 5\r\n"
                              "drwxr-xr-x    2 ftp      ftp          4096 Mar 03 10:00 \r\n"
                              "drwxr-xr-x    2 ftp      ftp          4096 Mar 03 10:00 .\r\n"
                              "drwxr-xr-x    2 ftp      ftp          4096 Mar 03 10:00 ..\r\n"
                              "drwxr-xr-x    2 ftp      ftp          4096 Mar 03 10:00 a/b\r\n"
                              "-rw-r--r--    1 ftp      ftp             2 Mar 03 10:00 ok.txt\r\n");
    // The one usable item. It shows that the odd names are passed over singly and do not end the
    // run.
    session.server.setFile(QStringLiteral("ok.txt"), "ok");
    QTemporaryDir dir;
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/pub"));
    // Makes sure that the odd names really reach the pane, the empty one included. If the listing
    // had dropped them, the rest of the test would prove nothing.
    QCOMPARE(PaneTexts(*client.ListView2), (QStringList{"", ".", "..", "a/b", "ok.txt"}));
    for (int position = 1; position <= 5; ++position)
        client.ListView2->ListItems().Item(position).setSelected(true);
    ActivePane = 2;

    DownloadSelection();

    // Only ok.txt arrived: no folder was made for any of the four other items.
    QCOMPARE(ReadTree(dir.path()), (FileTree{{"ok.txt", "ok"}}));
    // The only change of folder is the one from ShowRemoteFolder. A walk into ".." or "a/b" would
    // have sent a CWD of its own, even if it had copied nothing.
    for (const QString& line : session.server.transcript())
        QVERIFY2(!line.startsWith("CWD ") || line == "CWD /pub", qPrintable(line));
}

void TestFileTransfers::downloadPassesOverSelectedLinks() {
    FreshClientWindow fresh;
    ScriptedClientSession session;
    // The server takes any folder and lists the same for each, so a walk of the link would copy a folder with a file.
    session.server.setListing("total 2\r\n"
                              "lrwxrwxrwx    1 ftp      ftp             4 Mar 03 10:00 ln -> docs\r\n"
                              "-rw-r--r--    1 ftp      ftp             2 Mar 03 10:00 f.txt\r\n");
    session.server.setFile(QStringLiteral("f.txt"), "ff");
    QTemporaryDir dir;
    frmClient& client = *frmClient::Default();
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/pub"));
    // The pane shows a link with its target, so the text of the item is "ln -> docs" and not "ln".
    // The file f.txt is left unselected, which is why nothing at all may be fetched.
    QVERIFY(SelectOnly(*client.ListView2, {"ln -> docs"}));
    ActivePane = 2;

    DownloadSelection();

    // What a link points to may be anywhere on the server: nothing is fetched and nothing made.
    QCOMPARE(ReadTree(dir.path()), FileTree());
    QCOMPARE(CommandsStartingWith(session.server.transcript(), "RETR"), QStringList());
    // Shows that the link was not even tried as a folder; /pub is entered only for the listing.
    for (const QString& line : session.server.transcript())
        QVERIFY2(!line.startsWith("CWD ") || line == "CWD /pub", qPrintable(line));
}

void TestFileTransfers::downloadCarriesOnBesideAFailedWalk() {
    FreshClientWindow fresh;
    FtpServerOptions options;
    // The folder b itself can be entered, so its walk begins and fails one level down, with both
    // sides already inside b.
    options.noEnter = QStringList{"b/closed"};
    const auto ftpd = MakeServer(Server::Pyftpdlib, options);
    VORLICK_START_REAL_FTP_SERVER(*ftpd);
    // Visited from the last item: b's walk fails at the folder it may not enter, then a is fetched.
    WriteTree(ftpd->rootPath(), {{"a/x.txt", "x"}, {"b/closed/c.txt", "c"}});
    QTemporaryDir dir;
    frmClient& client = *frmClient::Default();
    QVERIFY(LogInTo(*ftpd));
    ShowLocalFolder(dir.path());
    ShowRemoteFolder(QStringLiteral("/"));
    QVERIFY(SelectOnly(*client.ListView2, {"a", "b"}));
    ActivePane = 2;

    // Like the failure of a single file, the failed walk stays inside the routine, and the next
    // item is taken.
    DownloadSelection();

    // a beside b, not inside what was made of b.
    QCOMPARE(ReadTree(dir.path()), (FileTree{{"a/", {}}, {"a/x.txt", "x"}, {"b/", {}}}));
    // Both sides are back where they began although the walk of b broke off halfway. Without that
    // return, a would have been looked for and created inside b.
    QCOMPARE(client.Dir1->Path(), dir.path());
    QCOMPARE(client.FtpClient1->RemoteDir(), QStringLiteral("/"));
}

QTEST_MAIN(TestFileTransfers)
#include "TestFileTransfers.moc"
