// The local file layer of the walks, transfers and deletes: what an entry is, lengths past 32 bits, and removals and
// rights that never pass through a symbolic link.
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "support/RaisedFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vorlick;
using vorlick::test::FailureOf;

// Registers the enum so that the "kind" column can hold it.
Q_DECLARE_METATYPE(LocalEntryKind)

namespace {

// A folder holding one entry of every kind, each under its kind's name; "special:null" names /dev/null.
struct Entries {
    // The folder and its contents go when this member is destroyed, which is after the
    // destructor's body has closed the socket.
    QTemporaryDir dir;
    int socketFd = -1;

    Entries() {
        // The lengths test counts on these four bytes.
        writeFile("file", "four");
        QDir(dir.path()).mkpath("folder");
        writeFile("folder/inner.txt", "inside");
        // QFile::link takes the target first and the new link's name second.
        QFile::link(path("file"), path("linkToFile"));
        QFile::link(path("folder"), path("linkToFolder"));
        // The target is not created anywhere, so the link dangles; the tests also use "nothing" as
        // the name of a missing entry.
        QFile::link(path("nothing"), path("dangling"));
        ::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644);
        ::mkfifo(QFile::encodeName(path("fifoTarget")).constData(), 0644);
        QFile::link(path("fifoTarget"), path("linkToFifo"));
        // Binding a local socket to a path is what creates the socket's entry in the folder;
        // nobody listens on it.
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(path("socket"));
        // qstrncpy ends the text with a zero and cuts what does not fit. sun_path is a small fixed
        // array, so the temporary folder's path has to be short enough for the entry to appear
        // under the expected name.
        qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
        ::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~Entries() {
        if (socketFd >= 0)
            ::close(socketFd);
        // The hook is global and may hold references to a test's local variables. A failed
        // QCOMPARE leaves the test function at once, so the reset is done here, where every way
        // out passes.
        SetLocalRemovalHook({});
    }
    QString path(const QString& name) const {
        return name == QLatin1String("special:null") ? QStringLiteral("/dev/null") : dir.filePath(name);
    }
    // A failed QVERIFY here returns from this helper only; the calling test is marked as failed
    // but goes on.
    void writeFile(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Whether the entry itself is there, a dangling link too.
    bool there(const QString& name) const { return LocalEntryKindOf(path(name)) != LocalEntryKind::Missing; }
};

// lstat looks at the entry itself and not at a link's target. The mask keeps the sticky, setuid
// and setgid bits along with the nine rights; -1 means the entry could not be read and equals no
// mode.
int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestLocalFiles : public QObject {
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void lengths();
    void removeFile_data();
    void removeFile();
    void removeFolder_data();
    void removeFolder();
    void hookMakesARemovalFail_data();
    void hookMakesARemovalFail();
    void folderMadeWritable();
    void linkedFolderKeepsItsRights();
};

// The two expectations differ on links: the kind describes the entry itself, while "regular"
// follows the link to its target. A link to a file is therefore Link and regular, a link to a fifo
// Link and not regular.
void TestLocalFiles::kinds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<LocalEntryKind>("kind");
    QTest::addColumn<bool>("regular");
    QTest::newRow("missing") << "nothing" << LocalEntryKind::Missing << false;
    QTest::newRow("file") << "file" << LocalEntryKind::File << true;
    QTest::newRow("folder") << "folder" << LocalEntryKind::Folder << false;
    QTest::newRow("link to a file") << "linkToFile" << LocalEntryKind::Link << true;
    QTest::newRow("link to a folder") << "linkToFolder" << LocalEntryKind::Link << false;
    QTest::newRow("dangling link") << "dangling" << LocalEntryKind::Link << false;
    QTest::newRow("fifo") << "fifo" << LocalEntryKind::Special << false;
    QTest::newRow("link to a fifo") << "linkToFifo" << LocalEntryKind::Link << false;
    QTest::newRow("socket") << "socket" << LocalEntryKind::Special << false;
    QTest::newRow("device") << "special:null" << LocalEntryKind::Special << false;
    QTest::newRow("empty name") << "" << LocalEntryKind::Missing << false;
}

void TestLocalFiles::kinds() {
    QFETCH(QString, name);
    QFETCH(LocalEntryKind, kind);
    QFETCH(bool, regular);
    Entries entries;
    // path("") would name the temporary folder itself, so the row for an empty name passes an
    // empty string directly.
    const QString path = name.isEmpty() ? QString() : entries.path(name);
    QCOMPARE(LocalEntryKindOf(path), kind);
    QCOMPARE(IsRegularFile(path), regular);
}

void TestLocalFiles::lengths() {
    Entries entries;
    QCOMPARE(LocalFileLength(entries.path("file")), qint64(4));
    QCOMPARE(LocalFileLength(entries.path("linkToFile")), qint64(4));
    // A sparse file past 32 bits takes no room but has its length.
    const QString big = entries.path("big");
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 3,000,000,000 is above 2,147,483,647, the largest signed 32-bit value. The first factor is a
    // qint64 so that the product is worked out in 64 bits; in int it would overflow.
    QVERIFY(file.resize(qint64(3) * 1000 * 1000 * 1000));
    file.close();
    QCOMPARE(LocalFileLength(big), qint64(3) * 1000 * 1000 * 1000);
    // FailureOf runs the call and gives the number of the failure it raised; the tables below use
    // 0 for a call that succeeds.
    QCOMPARE(FailureOf([&] { LocalFileLength(entries.path("nothing")); }), Failure::FileNotFound);
    QCOMPARE(FailureOf([&] { LocalFileLength(entries.path("dangling")); }), Failure::FileNotFound);
    // A folder is there but has no file length, so the failure differs from that of a missing
    // file.
    QCOMPARE(FailureOf([&] { LocalFileLength(entries.path("folder")); }), Failure::PathFileAccess);
}

void TestLocalFiles::removeFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    // Once the file is gone linkToFile dangles, yet it counts as kept because the check looks at
    // the link itself.
    QTest::newRow("file") << "file" << 0 << QStringList{"file"} << QStringList{"linkToFile"};
    QTest::newRow("link to a file: the file stays")
        << "linkToFile" << 0 << QStringList{"linkToFile"} << QStringList{"file"};
    QTest::newRow("link to a folder: the folder and its files stay")
        << "linkToFolder" << 0 << QStringList{"linkToFolder"} << QStringList{"folder", "folder/inner.txt"};
    QTest::newRow("dangling link") << "dangling" << 0 << QStringList{"dangling"} << QStringList{};
    QTest::newRow("fifo") << "fifo" << 0 << QStringList{"fifo"} << QStringList{};
    QTest::newRow("folder is no file") << "folder" << Failure::PathFileAccess << QStringList{}
                                       << QStringList{"folder", "folder/inner.txt"};
    // A missing file gives FileNotFound, whereas removeFolder expects PathNotFound for a missing
    // folder.
    QTest::newRow("missing") << "nothing" << Failure::FileNotFound << QStringList{} << QStringList{};
}

void TestLocalFiles::removeFile() {
    QFETCH(QString, name);
    QFETCH(int, failure);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    // Each row builds its own set of entries, so a removal in one row cannot affect the next.
    Entries entries;
    QCOMPARE(FailureOf([&] { RemoveLocalFile(entries.path(name)); }), failure);
    for (const QString& entry : gone)
        QVERIFY2(!entries.there(entry), qPrintable(entry));
    for (const QString& entry : kept)
        QVERIFY2(entries.there(entry), qPrintable(entry));
}

void TestLocalFiles::removeFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("empty folder") << "empty" << 0 << QStringList{};
    // The removal does not reach into a folder: one that still holds a file is refused and the
    // file stays.
    QTest::newRow("folder with a file") << "folder" << Failure::PathFileAccess << QStringList{"folder/inner.txt"};
    QTest::newRow("link to a folder is no folder")
        << "linkToFolder" << Failure::PathFileAccess << QStringList{"linkToFolder", "folder/inner.txt"};
    QTest::newRow("file is no folder") << "file" << Failure::PathFileAccess << QStringList{"file"};
    QTest::newRow("missing") << "nothing" << Failure::PathNotFound << QStringList{};
}

void TestLocalFiles::removeFolder() {
    QFETCH(QString, name);
    QFETCH(int, failure);
    QFETCH(QStringList, kept);
    Entries entries;
    QDir(entries.dir.path()).mkdir("empty");
    QCOMPARE(FailureOf([&] { RemoveLocalFolder(entries.path(name)); }), failure);
    // Covers every row in one check: the entry is left only if the removal failed and there was an
    // entry to begin with. "empty" succeeds and is gone, "file" fails and stays, "nothing" fails
    // and still is not there.
    QCOMPARE(entries.there(name), failure != 0 && name != QLatin1String("nothing"));
    for (const QString& entry : kept)
        QVERIFY2(entries.there(entry), qPrintable(entry));
}

// EACCES, EPERM and EROFS are reported as PermissionDenied, EBUSY as PathFileAccess, for errors
// that are hard to bring about with real files.
void TestLocalFiles::hookMakesARemovalFail_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("failure");
    QTest::newRow("file, no rights") << false << EACCES << Failure::PermissionDenied;
    QTest::newRow("file, busy") << false << EBUSY << Failure::PathFileAccess;
    QTest::newRow("folder, not permitted") << true << EPERM << Failure::PermissionDenied;
    QTest::newRow("folder, read-only file system") << true << EROFS << Failure::PermissionDenied;
}

void TestLocalFiles::hookMakesARemovalFail() {
    QFETCH(bool, folder);
    QFETCH(int, error);
    QFETCH(int, failure);
    Entries entries;
    QDir(entries.dir.path()).mkdir("empty");
    entries.writeFile("other", "x");
    const QString target = entries.path(folder ? "empty" : "file");
    QStringList seen;
    // The hook is asked with the path before a removal: an error number makes that removal fail, 0
    // lets it go on. It captures by reference, so it must be taken out before seen and target are
    // used no more.
    SetLocalRemovalHook([&](const QString& path) {
        seen << path;
        return path == target ? error : 0;
    });
    QCOMPARE(FailureOf([&] { folder ? RemoveLocalFolder(target) : RemoveLocalFile(target); }), failure);
    QVERIFY(QFileInfo::exists(target));
    // Every other removal still goes through.
    RemoveLocalFile(entries.path("other"));
    QVERIFY(!QFileInfo::exists(entries.path("other")));
    // The refused removal and the one let through both asked the hook, once each and in this
    // order, with the full path.
    QCOMPARE(seen, (QStringList{target, entries.path("other")}));
    SetLocalRemovalHook({});
    // With the hook gone the same removal succeeds, so the failure above came from the hook and
    // not from the entry.
    folder ? RemoveLocalFolder(target) : RemoveLocalFile(target);
    QVERIFY(!QFileInfo::exists(target));
}

void TestLocalFiles::folderMadeWritable() {
    Entries entries;
    const QString folder = entries.path("folder");
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    MakeFolderWritableByOwner(folder);
    // The owner's three rights are added and the others stay: 0555 with 0700 gives 0755.
    QCOMPARE(modeOf(folder), 0755);
    // Only the sticky bit is set here; it has to survive, so the result is 01700 and not 0700.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01000) == 0);
    MakeFolderWritableByOwner(folder);
    QCOMPARE(modeOf(folder), 01700);
    QCOMPARE(FailureOf([&] { MakeFolderWritableByOwner(entries.path("nothing")); }), Failure::PathNotFound);
}

void TestLocalFiles::linkedFolderKeepsItsRights() {
    Entries entries;
    const QString folder = entries.path("folder");
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
    MakeFolderWritableByOwner(entries.path("linkToFolder"));
    // Had the link been followed, the folder would now have 0700.
    QCOMPARE(modeOf(folder), 0500);
    // A file is no folder either: its rights stay.
    QVERIFY(::chmod(QFile::encodeName(entries.path("file")).constData(), 0400) == 0);
    MakeFolderWritableByOwner(entries.path("file"));
    QCOMPARE(modeOf(entries.path("file")), 0400);
}

// Files and folders need no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestLocalFiles)
#include "TestLocalFiles.moc"
