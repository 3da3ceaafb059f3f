// The site file and the site tree of the site manager.
#include "app/core/ProgramFolder.h"
#include "app/core/Scrambler.h"
#include "app/core/Settings.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/TreeView.h"
#include "sites/core/SiteFileFormat.h"
#include "sites/gui/SiteFile.h"
#include "sites/gui/frmSites.h"

#include "support/CurrentFolder.h"
#include "support/RaisedFailure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vorlick;
using vorlick::test::FailureOf;

namespace {

// One node as the file keeps it: text, parent key ("" for the root), key, image, expanded image.
struct NodeRecord {
    QString text;
    QString parent;
    QString key;
    int image;
    int expandedImage;
    // Equality takes in all five fields, so comparing two lists also checks parent links, image
    // numbers and order.
    bool operator==(const NodeRecord&) const = default;
};

// Walks the collection by its index, which starts at 1, so the list keeps the collection's order.
// A node without a parent gets a null string, which Qt compares equal to "".
QList<NodeRecord> RecordsOf(TreeView* tree) {
    QList<NodeRecord> records;
    for (int i = 1; i <= tree->Nodes().Count(); ++i) {
        const TreeNode node = tree->Nodes().Item(i);
        const std::optional<TreeNode> parent = node.Parent();
        records.append(
            {node.Text(), parent ? parent->Key() : QString(), node.Key(), node.Image(), node.ExpandedImage()});
    }
    return records;
}

// Follows the same order as RecordsOf but keeps the keys alone, for tests that ask which records
// got in and not what they hold.
QStringList KeysOf(TreeView* tree) {
    QStringList keys;
    for (int i = 1; i <= tree->Nodes().Count(); ++i) {
        keys << tree->Nodes().Item(i).Key();
    }
    return keys;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper: the test is marked as failed, but its caller goes on.
// The file is closed on return, so the code under test sees the whole content.
void WriteWhole(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The four lines of a record are text, parent key, key and image, each ended by CR LF. The root
// has no parent, so a marker stands in that line. The number has a blank on either side.
const QByteArray RootRecord = "FTP Sites\r\n! Mirtle tree !\r\nROO\r\n 31 \r\n";

// Waits at the writing end of a FIFO: once a reader has it open, writes the content into it and closes it. A
// loader that opened the FIFO and read it would load what it says; without a writer it would wait for ever.
class FifoWriter {
public:
    // The lambda takes its own copies of name and content, since the caller's temporaries are gone
    // while the thread still runs. It also holds this, so the object must not be copied.
    FifoWriter(const QString& path, const QByteArray& content)
        : thread_([this, name = QFile::encodeName(path), content] { run(name, content); }) {}
    // The flag has to be set before the join: with no reader the loop in run ends only by it, and
    // the join would wait for ever.
    ~FifoWriter() {
        stop_ = true;
        thread_.join();
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

private:
    void run(const QByteArray& name, const QByteArray& content) {
        // A reader that closes at once must not end the test with SIGPIPE: the write then just fails.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // The mask applies to this thread alone, and a SIGPIPE raised by write goes to the thread
        // that wrote, so the rest of the process keeps its handling.
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!stop_) {
            // Without a reader a write-only open that does not wait fails at once.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // A descriptor means that a reader has the FIFO open. The content is written once and
            // the thread ends, so a second reader would get nothing.
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, content.constData(), size_t(content.size()));
                ::close(fd);
                return;
            }
            // The pause keeps the loop from using a whole core and is short enough that the
            // destructor hardly waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Atomic because the destroying thread sets it while the other reads it. It must stay declared
    // before thread_: members are built in that order, and the thread reads the flag as soon as it
    // starts.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A listening Unix socket at the path, closed with the object.
class SocketFile {
public:
    explicit SocketFile(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The name must be shorter than sun_path, not just as long: the address was zeroed, so the
        // byte left over ends the copied path.
        if (fd_ < 0 || size_t(name.size()) >= sizeof(address.sun_path))
            qFatal("no socket for %s", name.constData());
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // The bind creates the file at the path and fails if something is already there.
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd_, 1) != 0)
            qFatal("cannot listen at %s", name.constData());
    }
    // Closing does not remove the socket's file from the disk. It goes with the temporary folder.
    ~SocketFile() { ::close(fd_); }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

private:
    int fd_;
};

// While it lives, no file of this process may grow past the limit, as on a disk that fills up: a write beyond it
// fails with EFBIG (SIGXFSZ, which would end the process, is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // The signal is ignored before the limit is set, so no write can meet the limit while
        // SIGXFSZ still ends the process.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without special rights.
        const rlimit limit{bytes, before_.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            qFatal("cannot limit the file size");
    }
    // Undone in reverse order: the old limit is back before the signal gets its old handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

} // namespace

namespace QTest {
// QTest calls this to print a record when a comparison fails and frees the result with delete[],
// so it has to come from qstrdup. The three strings go in with one arg call, so a "%2" inside a
// text is not replaced by the parent key.
template <> char* toString(const NodeRecord& record) {
    return qstrdup(qPrintable(QStringLiteral("{%1 | %2 | %3 | %4 | %5}")
                                  .arg(record.text, record.parent, record.key)
                                  .arg(record.image)
                                  .arg(record.expandedImage)));
}
} // namespace QTest

// QTest runs init and cleanup around each test slot and around each row of a _data slot. The
// settings path, the program folder and the default form are shared by the whole process, so a
// test that changes them relies on cleanup to put them back.
class TestSiteFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savedTreeLoadsTheSame();
    void fileFormatByteForByte();
    void handWrittenFiles_data();
    void handWrittenFiles();
    void singleByteFileReadsWhole();
    void noFileToLoad_data();
    void noFileToLoad();
    void specialFilesLoadAsMissing_data();
    void specialFilesLoadAsMissing();
    void refusedTreesLeaveTheOldFile_data();
    void refusedTreesLeaveTheOldFile();
    void failedWriteReachesTheCaller();
    void writeFailingMidwayKeepsTheOldFile();
    void siteFileReadableByItsOwnerOnly();
    void savingThroughLinksReplacesTheRealFile();
    void relativeSiteFileLivesBesideTheOptions();

private:
    // Asks for the form on each call, because ReleaseDefault drops the one before. Do not keep the
    // pointer across a release.
    TreeView* tree() const { return frmSites::Default()->TreeView1; }
    // A root, a site with settings, a user with a password: what the site manager makes.
    void buildTree();

    // Made anew for each test and removed with its content in cleanup, so the settings and site
    // files of one test cannot reach the next.
    std::unique_ptr<QTemporaryDir> folder_;
    QString sitePath_;
};

// SettingsPath has to be set before WriteSetting, so that the Site entry goes into this test's
// mirtle.ini. That file counts in the tests that list the folder.
void TestSiteFile::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    SettingsPath = folder_->filePath(QStringLiteral("mirtle.ini"));
    sitePath_ = folder_->filePath(QStringLiteral("my sites.dat"));
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), sitePath_);
}

// Runs after a failed test too. The form and the process-wide paths are let go first and the
// folder they refer to is removed last.
void TestSiteFile::cleanup() {
    frmSites::ReleaseDefault();
    SettingsPath.clear();
    SetProgramFolder(QString());
    folder_.reset();
}

// Leaves the tree in the form, unsaved. Where a test has put a loadable file at the site path, as
// writeFailingMidwayKeepsTheOldFile does, the nodes of that file stay in the tree beside the ones
// added here.
void TestSiteFile::buildTree() {
    LoadSiteTree(); // no file yet: the root alone
    TreeNodeCollection nodes = tree()->Nodes();
    // The parent is named by its key, so it has to be added before its children. Only the image is
    // set, not the expanded image, which savedTreeLoadsTheSame must allow for.
    const auto add = [&](const char* parent, const QString& key, const QString& text, int image) {
        nodes.Add(QLatin1String(parent), TreeRelationship::Child, key, text).setImage(image);
    };
    add("ROO", QStringLiteral("S1"), QStringLiteral("ftp.example.org"), 3);
    add("S1", QStringLiteral("LOC1"), QStringLiteral("/home/ann/web site"), 5);
    add("S1", QStringLiteral("POR1"), QStringLiteral("2121"), 5);
    add("S1", QStringLiteral("U1"), QStringLiteral("ann"), 7);
    // A password sits in the key behind the first "#", and the node's text stays empty.
    add("U1", QStringLiteral("PW1#correct horse, battery"), QString(), 9);
    // Outer blanks, quotes, a comma and a letter outside ASCII in one text: all must come back
    // unchanged.
    add("ROO", QStringLiteral("S2"), QStringLiteral("  \"Zürich\", mirror  "), 3);
    add("S2", QStringLiteral("U2"), QStringLiteral("bob"), 7);
    add("U2", QStringLiteral("PW2#x"), QString(), 9); // one character
    add("S2", QStringLiteral("U3"), QStringLiteral("eve"), 7);
    add("U3", QStringLiteral("PW3#"), QString(), 9); // nothing behind the "#"
    add("S2", QStringLiteral("U4"), QStringLiteral("joe"), 7);
    add("U4", QStringLiteral("PW4#a#b#c"), QString(), 9); // "#" more than once
    add("S2", QStringLiteral("U5"), QStringLiteral("kim"), 7);
    add("U5", QStringLiteral("PW5#two\r\nlines \u00e9"), QString(), 9); // stored scrambled: anything goes
    // The hard cases for a plain key: a comma, a trailing blank and an empty text line before it.
    // The image is 0, the lowest in this tree.
    add("ROO", QStringLiteral("REM,odd key "), QStringLiteral(""), 0);
}

void TestSiteFile::savedTreeLoadsTheSame() {
    buildTree();
    const QList<NodeRecord> saved = RecordsOf(tree());
    SaveSiteTree();
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("Mirtle Site Manager - ") + sitePath_);

    // Without the release, nodes left in the old form could pass for loaded ones.
    frmSites::ReleaseDefault();
    LoadSiteTree();
    const QList<NodeRecord> loaded = RecordsOf(tree());
    // Sizes first: the loop below takes loaded[i] for each saved index and must not run past the
    // end.
    QCOMPARE(loaded.size(), saved.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        NodeRecord expected = saved[i];
        // The file holds one image number per node, and the load derives the expanded one from it.
        // S1 with image 3 is expected with 4, a password with 9 is expected with 10, and the root
        // gets 32.
        expected.expandedImage = i == 0 ? 32 : expected.image + 1; // every expanded picture is image + 1
        QCOMPARE(loaded[i], expected);
    }
    // The order of siblings counts too: the children of S1 are LOC1, POR1, U1, so two steps from
    // the first child reach U1.
    QCOMPARE(tree()->Nodes().Item(QStringLiteral("S1")).Child()->Next()->Next()->Key(), QStringLiteral("U1"));
}

void TestSiteFile::fileFormatByteForByte() {
    buildTree();
    SaveSiteTree();
    const QByteArray content = ReadWhole(sitePath_);
    QVERIFY(content.startsWith(RootRecord));
    QVERIFY(content.contains("ftp.example.org\r\nROO\r\nS1\r\n 3 \r\n"));
    QVERIFY(content.contains("2121\r\nS1\r\nPOR1\r\n 5 \r\n"));
    // Only the part behind "#" is scrambled. The prefix "PW1#" stays readable, which lets a load
    // tell where the stored password begins.
    QVERIFY(content.contains(
        "\r\nU1\r\nPW1#" + ScramblePassword(QStringLiteral("correct horse, battery"), QStringLiteral("ENC")).toUtf8() +
        "\r\n 9 \r\n"));
    // An empty password is stored as nothing at all behind the "#".
    QVERIFY(content.contains("\r\nU3\r\nPW3#\r\n"));
    QVERIFY(content.contains(QStringLiteral("  \"Zürich\", mirror  \r\nROO\r\nS2\r\n").toUtf8()));
    // The node added last is written last, and the blank at the end of its key is not trimmed.
    QVERIFY(content.endsWith("\r\nROO\r\nREM,odd key \r\n 0 \r\n"));
    QVERIFY(!content.contains("correct horse"));
    // Equal counts mean that each LF has a CR before it.
    QVERIFY(!content.contains("\n\n") && content.count('\n') == content.count("\r\n")); // CR LF only
    // Four lines a node: buildTree makes the root and 15 more, so 64 line ends. A raw line break
    // from the PW5 password would raise the count.
    QCOMPARE(content.count("\r\n"), 4 * tree()->Nodes().Count());

    // A one-character password is stored in the form that reads back whole, not as one bare number.
    const qsizetype at = content.indexOf("PW2#") + 4;
    // Cuts out what stands between "PW2#", four characters long, and the end of that line.
    const QByteArray stored = content.mid(at, content.indexOf('\r', at) - at);
    // The comma matters on reading: a stored password without one is taken as plain text, as PW2
    // in singleByteFileReadsWhole shows.
    QVERIFY2(stored.contains(','), stored.constData());
    QCOMPARE(SiteFileFormat::KeyFromStored(QStringLiteral("PW2#") + QString::fromLatin1(stored)),
             QStringLiteral("PW2#x"));
}

void TestSiteFile::handWrittenFiles_data() {
    QTest::addColumn<QByteArray>("content"); // after the root's record
    QTest::addColumn<QStringList>("keys");   // after the root's
    const QByteArray site = "ftp.example.org\r\nROO\r\nS1\r\n 3 \r\n";
    const QByteArray user = "ann\r\nS1\r\nU1\r\n 7 \r\n";
    QTest::newRow("records in order") << site + user << QStringList{"S1", "U1"};
    // The load stops at the first record whose parent is not in the tree yet. It does not skip it,
    // so the site after it is lost as well.
    QTest::newRow("parent comes later") << user + site << QStringList{};
    // What was read before the bad record stays. The user after it has a parent in the tree and is
    // still not loaded.
    QTest::newRow("stops at a later record only") << site + "x\r\nU9\r\nU8\r\n 7 \r\n" + user << QStringList{"S1"};
    // The marker stands for a root in the first record only. Later it is an unknown parent key.
    QTest::newRow("root marker again") << site + "x\r\n! Mirtle tree !\r\nR2\r\n 1 \r\n" + user << QStringList{"S1"};
    QTest::newRow("duplicate key") << site + "again\r\nROO\r\nS1\r\n 3 \r\n" + user << QStringList{"S1"};
    QTest::newRow("root key again") << site + "again\r\nS1\r\nROO\r\n 3 \r\n" << QStringList{"S1"};
    QTest::newRow("empty parent line") << site + "x\r\n\r\nU1\r\n 7 \r\n" << QStringList{"S1"};
    QTest::newRow("cut after one line") << site + "ann\r\n" << QStringList{"S1"};
    QTest::newRow("cut after two lines") << site + "ann\r\nS1\r\n" << QStringList{"S1"};
    QTest::newRow("cut after three lines") << site + "ann\r\nS1\r\nU1" << QStringList{"S1"};
    // The blank line counts as the start of a record that never gets its other three lines.
    QTest::newRow("a blank line at the end") << site + "\r\n" << QStringList{"S1"};
    // A last line without its line end is still a line, so this record is complete.
    QTest::newRow("last line without its end") << site + "ann\r\nS1\r\nU1\r\n 7 " << QStringList{"S1", "U1"};
    QTest::newRow("lines ending in LF alone")
        << QByteArray("ftp.example.org\nROO\nS1\n 3 \nann\nS1\nU1\n 7 \n") << QStringList{"S1", "U1"};
    // The load ends at the bad number, yet U1 is in the tree: its node is kept although its image
    // is refused. Only bob, who comes after it, is missing.
    QTest::newRow("an image line no picture can be")
        << site + "ann\r\nS1\r\nU1\r\n 1e99 \r\n" + "bob\r\nS1\r\nU2\r\n 7 \r\n"
        << QStringList{"S1", "U1"};
    // The open picture is the next number: it must be one too. A number that is none ends the load, as above.
    const QByteArray bob = "bob\r\nS1\r\nU2\r\n 7 \r\n";
    // 2147483646 + 1 is 2147483647, the largest int, so both pictures fit and the load goes on to
    // U2.
    QTest::newRow("the largest image line that loads")
        << site + "ann\r\nS1\r\nU1\r\n 2147483646 \r\n" + bob << QStringList{"S1", "U1", "U2"};
    // One more and the expanded picture would overflow an int. U1 stays and the load ends there.
    QTest::newRow("an image line of the largest int")
        << site + "ann\r\nS1\r\nU1\r\n 2147483647 \r\n" + bob << QStringList{"S1", "U1"};
    QTest::newRow("the smallest image line that loads")
        << site + "ann\r\nS1\r\nU1\r\n -2147483647 \r\n" + bob << QStringList{"S1", "U1", "U2"};
    // This number ends the load too, while -2147483647 above loads: the lowest accepted image is
    // one above the smallest int.
    QTest::newRow("an image line of the smallest int")
        << site + "ann\r\nS1\r\nU1\r\n -2147483648 \r\n" + bob << QStringList{"S1", "U1"};
    QTest::newRow("lines ending in CR alone") << QByteArray("ftp.example.org\rROO\rS1\r 3 \r") << QStringList{"S1"};
}

void TestSiteFile::handWrittenFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, keys);
    WriteWhole(sitePath_, RootRecord + content);
    LoadSiteTree();
    // Only keys and their order are compared, so a row here says nothing about texts or images.
    QCOMPARE(KeysOf(tree()), QStringList{QStringLiteral("ROO")} + keys);
}

void TestSiteFile::singleByteFileReadsWhole() {
    // As an older build wrote it: one byte per character, so "\xe4" is an a with two dots and no UTF-8 at all.
    QByteArray everyHighByte;
    // Bytes 0x80 to 0xff, 128 in all. The run opens with a UTF-8 continuation byte that has no
    // lead byte, so the file cannot be read as UTF-8.
    for (int code = 0x80; code <= 0xff; ++code)
        everyHighByte += char(code);
    const QString password = QStringLiteral("gr\u00fcn \u00a7 pass");
    // The key with the byte \xe4 comes back as the parent of U1, so both lines must be decoded
    // alike or the load would stop there.
    WriteWhole(sitePath_, RootRecord + "M\xe4rz-Server\r\nROO\r\nS\xe4\r\n 3 \r\n" + everyHighByte +
                              "\r\nS\xe4\r\nU1\r\n 7 \r\nx\r\nU1\r\nPW1#" +
                              ScramblePassword(password, QStringLiteral("ENC")).toLatin1() + "\r\n 9 \r\n" +
                              "y\r\nU1\r\nPW2#k\xe4se\r\n 9 \r\n"); // written by hand: no comma, plain text
    LoadSiteTree();
    const QList<NodeRecord> expected{
        {QStringLiteral("FTP Sites"), QString(), "ROO", 31, 32},
        {QStringLiteral("M\u00e4rz-Server"), "ROO", QStringLiteral("S\u00e4"), 3, 4},
        {QString::fromLatin1(everyHighByte), QStringLiteral("S\u00e4"), "U1", 7, 8},
        {QStringLiteral("x"), "U1", QStringLiteral("PW1#") + password, 9, 10},
        {QStringLiteral("y"), "U1", QStringLiteral("PW2#k\u00e4se"), 9, 10},
    };
    QCOMPARE(RecordsOf(tree()), expected);

    // Saved again it is UTF-8, and reads back the same.
    SaveSiteTree();
    const QByteArray saved = ReadWhole(sitePath_);
    // The bytes c3 a4 are the UTF-8 form of the letter that was the single byte e4 in the old
    // file.
    QVERIFY(saved.contains("M\xc3\xa4rz-Server\r\nROO\r\nS\xc3\xa4\r\n"));
    QVERIFY(saved.contains(QString::fromLatin1(everyHighByte).toUtf8()));
    // The second load reads UTF-8 and must give the same records as the first, which read single
    // bytes.
    frmSites::ReleaseDefault();
    LoadSiteTree();
    QCOMPARE(RecordsOf(tree()), expected);
}

void TestSiteFile::noFileToLoad_data() {
    QTest::addColumn<QString>("site"); // "@" the test's site file path
    QTest::addColumn<QByteArray>("content");
    // A null array means that no file is written. The row "empty file" passes "", which is empty
    // but not null, so there the file exists with no bytes in it.
    QTest::newRow("no such file") << "@" << QByteArray();
    QTest::newRow("empty Site entry") << "" << QByteArray();
    QTest::newRow("a folder") << "~" << QByteArray();
    QTest::newRow("empty file") << "@" << QByteArray("");
    QTest::newRow("fewer than four lines") << "@" << QByteArray("FTP Sites\r\n! Mirtle tree !\r\nROO\r\n");
    // Four full lines, but neither the other name nor the 7 may show: the root keeps its fixed
    // text and image 31.
    QTest::newRow("the root's record is never read")
        << "@" << QByteArray("Other name\r\n! Mirtle tree !\r\nROO\r\n 7 \r\n");
}

void TestSiteFile::noFileToLoad() {
    QFETCH(QString, site);
    QFETCH(QByteArray, content);
    site.replace(u'@', sitePath_).replace(u'~', folder_->path());
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), site);
    if (!content.isNull()) {
        WriteWhole(site, content);
    }
    // A node from an earlier use of the form. The load has to clear it even when it finds nothing
    // to read.
    frmSites::Default()->TreeView1->Nodes().Add(QStringLiteral("OLD"), QStringLiteral("left from before"));
    LoadSiteTree();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(RecordsOf(tree()), (QList<NodeRecord>{{QStringLiteral("FTP Sites"), QString(), "ROO", 31, 32}}));
    // The caption names the entry even when nothing was loaded. With an empty entry it ends after
    // the dash.
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("Mirtle Site Manager - ") + site);
}

void TestSiteFile::specialFilesLoadAsMissing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO with a writer waiting") << "fifo";
    QTest::newRow("a link to such a FIFO") << "link to fifo";
    QTest::newRow("a socket") << "socket";
    QTest::newRow("a device that never ends") << "device";
}

void TestSiteFile::specialFilesLoadAsMissing() {
    QFETCH(QString, kind);
    const QString fifo = folder_->filePath(QStringLiteral("sites.fifo"));
    // Both helpers are locals, so they end on an early return from a failed check too, and before
    // cleanup removes the folder.
    std::unique_ptr<FifoWriter> writer;
    std::unique_ptr<SocketFile> socket;
    QString site = sitePath_;
    // Matches both "fifo" and "link to fifo": the FIFO and its writer are the same, only the path
    // given to the loader differs.
    if (kind.endsWith(QLatin1String("fifo"))) {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The content is a valid record, so a loader that did read the FIFO would show S1 and fail
        // the comparison instead of hanging.
        writer = std::make_unique<FifoWriter>(fifo, RootRecord + "ftp.example.org\r\nROO\r\nS1\r\n 3 \r\n");
        if (kind == QLatin1String("fifo"))
            site = fifo;
        else
            QVERIFY(QFile::link(fifo, site));
    } else if (kind == QLatin1String("socket")) {
        socket = std::make_unique<SocketFile>(site);
    } else {
        // A read to the end of this device would never return.
        site = QStringLiteral("/dev/zero");
    }
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), site);
    LoadSiteTree();
    QCOMPARE(RecordsOf(tree()), (QList<NodeRecord>{{QStringLiteral("FTP Sites"), QString(), "ROO", 31, 32}}));
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("Mirtle Site Manager - ") + site);
}

void TestSiteFile::refusedTreesLeaveTheOldFile_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The child's record would have to name its parent's key, and so bring in the password a
    // second time.
    QTest::newRow("a node under a password") << "PW1#secret"
                                             << "LEAK"
                                             << "x";
    // A break inside a text would make five lines of four, and each record after it would be read
    // one line off.
    QTest::newRow("a line break in a text") << "S1"
                                            << "U9"
                                            << "two\nlines";
    // A CR alone ends a line on reading, so it is refused like an LF.
    QTest::newRow("a CR in a key") << "S1"
                                   << "U9\r"
                                   << "x";
    // The break stands before the "#", in the part that is not scrambled. Behind the "#" it is
    // allowed, as PW5 in buildTree shows.
    QTest::newRow("a line break before the password") << "S1"
                                                      << "U\n9#pw"
                                                      << "x";
}

void TestSiteFile::refusedTreesLeaveTheOldFile() {
    QFETCH(QString, parent);
    QFETCH(QString, key);
    QFETCH(QString, text);
    const QByteArray old = RootRecord + "old\r\nROO\r\nOLD\r\n 3 \r\n";
    WriteWhole(sitePath_, old);
    LoadSiteTree();
    TreeNodeCollection nodes = tree()->Nodes();
    nodes.Add(QStringLiteral("ROO"), 4, QStringLiteral("S1"), QStringLiteral("host")).setImage(3);
    nodes.Add(QStringLiteral("S1"), 4, QStringLiteral("PW1#secret"), QString());
    // The only node that cannot be saved. The ones before it are fine, so the refusal must come
    // from this one.
    nodes.Add(parent, 4, key, text);
    // A known caption, so that a change made by the refused save would show.
    frmSites::Default()->setCaption(QStringLiteral("before"));
    QCOMPARE(FailureOf([] { SaveSiteTree(); }), Failure::InvalidCall);
    QCOMPARE(ReadWhole(sitePath_), old);
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("before"));
    // The two are mirtle.ini and the old site file.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files).size(), 2); // no new file left beside it
}

void TestSiteFile::failedWriteReachesTheCaller() {
    LoadSiteTree();
    frmSites::Default()->setCaption(QStringLiteral("before"));
    // A file in a folder that does not exist, no path at all, and a path that is itself a folder:
    // all three must raise the same failure.
    for (const QString& site : {folder_->filePath(QStringLiteral("gone/sites.dat")), QString(), folder_->path()}) {
        WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), site);
        QCOMPARE(FailureOf([] { SaveSiteTree(); }), Failure::PathFileAccess);
    }
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("before")); // the caption comes after the write
    QVERIFY(QFileInfo(folder_->path()).isDir());
}

void TestSiteFile::writeFailingMidwayKeepsTheOldFile() {
    const QByteArray old = RootRecord + "old\r\nROO\r\nOLD\r\n 3 \r\n";
    WriteWhole(sitePath_, old);
    buildTree(); // a tree many times the old file's size
    frmSites::Default()->setCaption(QStringLiteral("before"));
    {
        // The old file has 59 bytes, so writes fail past byte 75, long before the new tree is out.
        // The block ends the limit before the checks, so that it covers the save alone.
        const FileSizeLimit full(rlim_t(old.size() + 16));
        QCOMPARE(FailureOf([] { SaveSiteTree(); }), Failure::PathFileAccess);
    }
    QCOMPARE(ReadWhole(sitePath_), old);
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), (QStringList{"mirtle.ini", "my sites.dat"}));
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("before"));
}

void TestSiteFile::siteFileReadableByItsOwnerOnly() {
    buildTree();
    SaveSiteTree();
    // Qt reports the owner's rights twice, as Owner and as User, so both pairs are expected for
    // read and write by the owner alone.
    QCOMPARE(QFile::permissions(sitePath_),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // An existing file keeps the permissions its owner gave it, and a link is written through to its file.
    const QString shared = folder_->filePath(QStringLiteral("shared.dat"));
    WriteWhole(shared, "x");
    // Group read is what a newly made site file does not get, so finding it after the save shows
    // that the old permissions were kept.
    QVERIFY(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser | QFileDevice::ReadGroup));
    const QString link = folder_->filePath(QStringLiteral("link.dat"));
    QVERIFY(QFile::link(shared, link));
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), link);
    SaveSiteTree();
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(ReadWhole(shared).startsWith(RootRecord));
    QVERIFY(QFile::permissions(shared) & QFileDevice::ReadGroup);
}

void TestSiteFile::savingThroughLinksReplacesTheRealFile() {
    // first -> links/second -> ../real/sites.dat, both targets relative to their own link's folder.
    const QDir dir(folder_->path());
    QVERIFY(dir.mkpath(QStringLiteral("real")) && dir.mkpath(QStringLiteral("links")));
    const QString real = dir.filePath(QStringLiteral("real/sites.dat"));
    const QString second = dir.filePath(QStringLiteral("links/second"));
    const QString first = dir.filePath(QStringLiteral("first"));
    // Fewer than four lines, so buildTree still starts from the root alone when it loads through
    // the links.
    WriteWhole(real, "old");
    // The target is stored as written and resolved from the folder links, not from the current
    // folder or from the folder of the first link.
    QCOMPARE(::symlink("../real/sites.dat", QFile::encodeName(second).constData()), 0);
    QCOMPARE(::symlink("links/second", QFile::encodeName(first).constData()), 0);
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), first);
    buildTree();
    SaveSiteTree();
    QVERIFY(ReadWhole(real).startsWith(RootRecord));
    // symLinkTarget gives absolute paths, so the relative targets compare equal to the full names.
    QCOMPARE(QFile::symLinkTarget(first), second);
    QCOMPARE(QFile::symLinkTarget(second), real);
    // No file made in place of a link, nor one left behind by the save.
    QCOMPARE(dir.entryList(QDir::Files | QDir::NoSymLinks), QStringList{"mirtle.ini"});
    QCOMPARE(QDir(dir.filePath(QStringLiteral("links"))).entryList(QDir::Files | QDir::NoSymLinks), QStringList{});
    QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files), QStringList{"sites.dat"});

    // A chain that loops names no file: nothing is written, and the links stay.
    const QString loopA = dir.filePath(QStringLiteral("loop-a"));
    const QString loopB = dir.filePath(QStringLiteral("loop-b"));
    QCOMPARE(::symlink("loop-b", QFile::encodeName(loopA).constData()), 0);
    QCOMPARE(::symlink("loop-a", QFile::encodeName(loopB).constData()), 0);
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), loopA);
    QCOMPARE(FailureOf([] { SaveSiteTree(); }), Failure::PathFileAccess);
    QVERIFY(QFileInfo(loopA).isSymLink() && QFileInfo(loopB).isSymLink());
    QCOMPARE(dir.entryList(QDir::Files | QDir::NoSymLinks), QStringList{"mirtle.ini"});
}

void TestSiteFile::relativeSiteFileLivesBesideTheOptions() {
    // The current folder follows the local pane: a site file taken there would be saved into whatever folder the
    // user browses (and perhaps uploads) and not be found again from another.
    SetProgramFolder(folder_->path());
    const QString relative = QStringLiteral("irtle Site Manager");
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), relative);
    // Two folders, so that the save and the load run with different current folders and neither
    // can find the file by chance.
    QTemporaryDir browsed;
    QTemporaryDir browsedLater;
    buildTree();
    const QList<NodeRecord> saved = RecordsOf(tree());
    {
        const test::CurrentFolder inBrowsed(browsed.path());
        SaveSiteTree();
    }
    // The caption shows the entry as it is written, not the full path it leads to.
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("Mirtle Site Manager - ") + relative);
    QVERIFY(QDir(browsed.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(ReadWhole(folder_->filePath(relative)).startsWith(RootRecord));

    frmSites::ReleaseDefault();
    {
        const test::CurrentFolder inBrowsedLater(browsedLater.path());
        LoadSiteTree();
    }
    // Keys only: the saved nodes have no expanded image set, so whole records would differ after a
    // load.
    QCOMPARE(KeysOf(tree()), [&] {
        QStringList keys;
        for (const NodeRecord& record : saved) {
            keys << record.key;
        }
        return keys;
    }());
    QCOMPARE(frmSites::Default()->Caption(), QStringLiteral("Mirtle Site Manager - ") + relative);
}

// The class with Q_OBJECT is defined in this source, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestSiteFile)
#include "TestSiteFile.moc"
