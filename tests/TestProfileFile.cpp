// The settings file on disk: how entries are found, and that a write changes only what it must and never leaves
// a damaged file behind.
#include "app/core/Settings.h"
#include "platform/core/ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorlick;

namespace {

// A failed check in here only leaves this helper, and the calling test runs on. The file is opened
// without text translation, so "\n" and "\r\n" reach the disk exactly as the test spells them.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), content.size());
}

// Runs the step in a child process as an unprivileged user when the test runs as root, since root may write into
// read-only files and folders alike. Returns false when the step could not be run.
bool RunUnprivileged(const std::function<void()>& step) {
    // Without root the step runs in this very process. As root it runs in a child, so what it
    // changes in memory is lost and the parent sees only its effect on the disk.
    if (geteuid() != 0) {
        step();
        return true;
    }
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // The group has to go first: once setuid has given up root, setgid would no longer be
        // permitted. Exit code 2 tells the parent that the step never ran.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        // The forked child has its own copy of SettingsPath and of the test object, so the step
        // finds the same file as the parent. A failed check inside the step would be recorded in
        // the child alone, so checks belong after the call.
        step();
        // _exit skips the exit handlers and the buffered output inherited from the parent, and
        // keeps the child from returning into the test run and executing the remaining tests a
        // second time.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code means something only after a normal exit, so WIFEXITED is asked first. A child
    // killed by a signal counts as a step that did not run.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestProfileFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void read_data();
    void read();
    void readLongValue();
    void readMissingFile();
    void readFifoAsMissing();
    void write_data();
    void write();
    void writeCreatesPrivateFile();
    void writeKeepsModeOfExistingFile();
    void writeEmptyValueKeepsKey();
    void writeIntoReadOnlyFolder();
    void writeReadOnlyFile();
    void writeRefusesLineBreaks();
    void settingsPathReadAtEachCall();

private:
    // The folder and what is left in it are deleted together with the test object.
    QTemporaryDir dir;
    QString path;
};

// QtTest calls this before each test function and each data row. It removes the settings file and
// points the global SettingsPath back at it, because some tests direct it elsewhere.
void TestProfileFile::init() {
    QVERIFY(dir.isValid());
    path = dir.filePath("vorlick.ini");
    QFile::remove(path);
    SettingsPath = path;
}

// The column names and types must match the QFETCH lines in read(), which runs once for each row.
void TestProfileFile::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QByteArray("[Options]\nCycle=5\n") << "Options"
                           << "Cycle"
                           << "5";
    // Section and key are both found whatever their letter case.
    QTest::newRow("names in other cases") << QByteArray("[OPTIONS]\ncycle=7\n") << "Options"
                                          << "Cycle"
                                          << "7";
    QTest::newRow("CR LF") << QByteArray("[Options]\r\nHost=ftp.example\r\nUser=me\r\n") << "Options"
                           << "Host"
                           << "ftp.example";
    QTest::newRow("blanks at both ends") << QByteArray("[Options]\n  User =  bob  \t\n") << "Options"
                                         << "User"
                                         << "bob";
    // Quotes protect the blanks inside them: only the quotes go, while blanks outside quotes are
    // trimmed as in the row above.
    QTest::newRow("quotes dropped") << QByteArray("[Options]\nFile=\" /DATA/a b.txt \"\n") << "Options"
                                    << "File"
                                    << " /DATA/a b.txt ";
    // Of ""x"" only the outer pair goes, which leaves "x" with one quote at each end.
    QTest::newRow("only one pair of quotes") << QByteArray("[Options]\nFile=\"\"x\"\"\n") << "Options"
                                             << "File"
                                             << "\"x\"";
    QTest::newRow("lone quote kept") << QByteArray("[Options]\nFile=\"x\n") << "Options"
                                     << "File"
                                     << "\"x";
    // The lookup must stay inside its section: Cycle=9 belongs to Other, so for Options the key
    // counts as absent.
    QTest::newRow("key in another section") << QByteArray("[Other]\nCycle=9\n[Options]\nHost=h\n") << "Options"
                                            << "Cycle"
                                            << "";
    QTest::newRow("first section of the name") << QByteArray("[Options]\nCycle=1\n[Options]\nCycle=2\n") << "Options"
                                               << "Cycle"
                                               << "1";
    // The line is split at its first equals sign, so the key is Password and the value a=b.
    QTest::newRow("equals in value") << QByteArray("[Options]\nPassword=a=b\n") << "Options"
                                     << "Password"
                                     << "a=b";
    QTest::newRow("last line without end") << QByteArray("[Options]\nUnits=days") << "Options"
                                           << "Units"
                                           << "days";
    // An empty value compares equal to the null string of an absent key, so callers of ReadSetting
    // that compare like this cannot tell the two apart.
    QTest::newRow("empty value") << QByteArray("[Options]\nRemote=\n") << "Options"
                                 << "Remote"
                                 << "";
    // A key above the first section header belongs to no section and is not found.
    QTest::newRow("missing section") << QByteArray("Cycle=5\n") << "Options"
                                     << "Cycle"
                                     << "";
    QTest::newRow("UTF-8") << QByteArray("[Options]\nUser=j\xc3\xb6rg\n") << "Options"
                           << "User" << QString::fromUtf8("jörg");
}

void TestProfileFile::read() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    WriteFile(path, content);
    QCOMPARE(ReadSetting(section, key), value);
}

void TestProfileFile::readLongValue() {
    // The program itself writes values this long (a scrambled password, a deep path): they must read back whole.
    const QByteArray longValue = QByteArray(300, 'x') + "end";
    // The value is 303 characters long. Its last three differ from the rest, so a value cut at the
    // end cannot pass for the whole.
    WriteFile(path, "[Options]\nFile=" + longValue + "\n");
    QCOMPARE(ReadSetting("Options", "File"), QString::fromLatin1(longValue));
}

// Neither a missing file nor an unreadable path is an error to the caller: both give an empty
// string.
void TestProfileFile::readMissingFile() {
    QCOMPARE(ReadSetting("Options", "Cycle"), QString());
    SettingsPath = dir.path(); // a folder cannot be read as a file
    QCOMPARE(ReadSetting("Options", "Cycle"), QString());
}

void TestProfileFile::readFifoAsMissing() {
    // A FIFO at the settings path holds no settings, and nobody will ever write to it: reading it must not wait.
    const QString fifo = dir.filePath("fifo.ini");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SettingsPath = fifo;
    auto reading = std::async(std::launch::async, [] { return ReadSetting("Options", "Cycle"); });
    const bool ended = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!ended) {
        // A writer that comes and goes lets the stuck read end, so the test can report it.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    QVERIFY2(ended, "the read waited for a writer");
    QCOMPARE(reading.get(), QString());
    QVERIFY(!ProfileFile::write(fifo, "Options", "Cycle", "5"));
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

void TestProfileFile::write_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Comments, blank lines, blanks around an equals sign and a second section are all here so
    // that a write disturbing any of them shows in the comparison.
    const QByteArray commented("; settings\n[Options]\n\n# note\nCycle = 5 \nHost=old\n\n[Other]\nx=1\n");
    QTest::newRow("replace where it stands")
        << commented << "Options"
        << "Host"
        << "new" << QByteArray("; settings\n[Options]\n\n# note\nCycle = 5 \nHost=new\n\n[Other]\nx=1\n");
    // Everything up to and including the equals sign stays, and the rest of the line is replaced:
    // "Cycle = 5 " becomes "Cycle =7", losing the blanks on both sides of the old value.
    QTest::newRow("replace keeps the key's own spelling")
        << commented << "options"
        << "CYCLE"
        << "7" << QByteArray("; settings\n[Options]\n\n# note\nCycle =7\nHost=old\n\n[Other]\nx=1\n");
    // The new line goes after the last line of the section that is not blank, so the empty line
    // before [Other] still separates the two sections.
    QTest::newRow("missing key at the end of its section")
        << commented << "Options"
        << "User"
        << "bob" << QByteArray("; settings\n[Options]\n\n# note\nCycle = 5 \nHost=old\nUser=bob\n\n[Other]\nx=1\n");
    QTest::newRow("missing section at the end of the file") << commented << "Extra"
                                                            << "Key"
                                                            << "v" << QByteArray(commented + "[Extra]\nKey=v\n");
    // The added line takes over the line end the file already uses.
    QTest::newRow("CR LF kept") << QByteArray("[Options]\r\nCycle=5\r\n") << "Options"
                                << "Host"
                                << "h" << QByteArray("[Options]\r\nCycle=5\r\nHost=h\r\n");
    // The unfinished last line must be ended first, or the result would be the single line
    // "Cycle=5Host=h".
    QTest::newRow("last line without end") << QByteArray("[Options]\nCycle=5") << "Options"
                                           << "Host"
                                           << "h" << QByteArray("[Options]\nCycle=5\nHost=h\n");
    QTest::newRow("empty section header line") << QByteArray("[Options]\n") << "Options"
                                               << "Cycle"
                                               << "5" << QByteArray("[Options]\nCycle=5\n");
    // A null array, unlike an empty one, tells write() not to create the file beforehand.
    QTest::newRow("new file") << QByteArray() << "Options"
                              << "Cycle"
                              << "5" << QByteArray("[Options]\nCycle=5\n");
}

void TestProfileFile::write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    if (!before.isNull()) {
        WriteFile(path, before);
    }
    WriteSetting(section, key, value);
    QCOMPARE(ReadFile(path), after);
    // Reading strips blanks at both ends, hence the trimmed value on the expected side.
    QCOMPARE(ReadSetting(section, key), value.trimmed());
    // Nothing is left beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"vorlick.ini"});
}

void TestProfileFile::writeCreatesPrivateFile() {
    // With no umask the file shows the mode the writer itself asked for. Under a umask of 077 even
    // a file requested with 0666 would end up as 0600 and pass.
    const mode_t old = umask(0);
    WriteSetting("Options", "Password", "49,23");
    // The umask belongs to the whole process, so it is restored before the first check that could
    // leave the function.
    umask(old);
    struct stat st {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void TestProfileFile::writeKeepsModeOfExistingFile() {
    WriteFile(path, "[Options]\nCycle=5\n");
    // 0640 differs from the 0600 of a newly created file, so a replacement that does not take over
    // the old mode is noticed.
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0640) == 0);
    WriteSetting("Options", "Cycle", "6");
    struct stat st {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640));
}

// An empty value is stored, not treated as a deletion: an existing key keeps its line as
// "Password=", and a missing key is still added as "User=".
void TestProfileFile::writeEmptyValueKeepsKey() {
    WriteFile(path, "[Options]\nPassword=49,23\nRemote=/pub\n");
    WriteSetting("Options", "Password", "");
    QCOMPARE(ReadFile(path), QByteArray("[Options]\nPassword=\nRemote=/pub\n"));
    WriteSetting("Options", "User", "");
    QCOMPARE(ReadFile(path), QByteArray("[Options]\nPassword=\nRemote=/pub\nUser=\n"));
}

void TestProfileFile::writeIntoReadOnlyFolder() {
    const QByteArray before("[Options]\nCycle=5\n");
    WriteFile(path, before);
    // Without write permission on the folder no second file can be created beside the settings.
    // The file itself stays writable, so unchanged content proves that the writer does not fall
    // back to overwriting it in place.
    QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0666) == 0); // the file itself may be written
    const bool ran = RunUnprivileged([this] { WriteSetting("Options", "Cycle", "9"); });
    // The mode is restored before the result is checked, since a failed check returns at once and
    // would leave a folder in which nothing can be created or deleted.
    QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0700) == 0);
    QVERIFY(ran);
    QCOMPARE(ReadFile(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"vorlick.ini"});
}

void TestProfileFile::writeReadOnlyFile() {
    // The new file is renamed over the old one, which would replace even a file its owner made read-only.
    const QByteArray before("[Options]\nCycle=5\n");
    WriteFile(path, before);
    // The folder is opened to everyone so that the unprivileged user could create and rename files
    // in it. That leaves the file's own 0444 as the only obstacle.
    QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0444) == 0);
    const bool ran = RunUnprivileged([this] { WriteSetting("Options", "Cycle", "9"); });
    QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0700) == 0);
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0600) == 0);
    QVERIFY(ran);
    QCOMPARE(ReadFile(path), before);
}

void TestProfileFile::writeRefusesLineBreaks() {
    const QByteArray before("[Options]\nHost=h\n");
    WriteFile(path, before);
    // Written as it is, this value would add a section header and a Password line of its own. The
    // whole write is dropped, so even the part before the line break does not replace the old
    // host.
    WriteSetting("Options", "Host", "evil\n[Options]\nPassword=x");
    QCOMPARE(ReadFile(path), before);
}

// Each call uses the SettingsPath of that moment, so neither path nor content may be cached
// between calls. This test leaves mirtle.ini in the shared folder, which init() does not remove,
// so it has to stay behind write(), which expects a single file there.
void TestProfileFile::settingsPathReadAtEachCall() {
    WriteSetting("Options", "Cycle", "1");
    SettingsPath = dir.filePath("mirtle.ini");
    WriteSetting("Options", "Cycle", "2");
    QCOMPARE(ReadSetting("Options", "Cycle"), QString("2"));
    SettingsPath = path;
    QCOMPARE(ReadSetting("Options", "Cycle"), QString("1"));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "TestProfileFile.moc"
