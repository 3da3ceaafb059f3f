// Cutting and rebuilding paths and texts.
#include "sites/core/PathText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace vorlick;

// Pins down how paths and texts are cut, formatted and compared, with tables of inputs and exact
// results. The tests of DirectoryPart and PathExists need real entries on the disk, so
// initTestCase builds a small tree once, before the first test, and their tables name it by
// placeholders that the test functions replace. No test changes the tree, so the tests do not
// depend on their order. The edge rows matter most to callers: a missing separator, a trailing one
// and an empty text each have their own result.
class TestPathText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void fieldsAndDots_data();
    void fieldsAndDots();
    void parentAndLastPart_data();
    void parentAndLastPart();
    void slashesAreTheSeparatorAlready();
    void lastRemotePathPart_data();
    void lastRemotePathPart();
    void formatByteCount_data();
    void formatByteCount();
    void directoryPart_data();
    void directoryPart();
    void relativePath_data();
    void relativePath();
    void pathExists_data();
    void pathExists();
    void maxAndMin_data();
    void maxAndMin();

private:
    QTemporaryDir root_;
    QString dir_; // holds sub/, file.txt, .hidden, noext and a dangling link; beside it empty/ and plain/README
};

// The files stay empty, as only their names and existence count. README is alone in plain/, so a
// match of *.* there proves that the pattern also takes names without a dot.
void TestPathText::initTestCase() {
    QVERIFY(root_.isValid());
    dir_ = root_.filePath(QStringLiteral("dir"));
    QVERIFY(QDir().mkpath(dir_ + QStringLiteral("/sub")));
    QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("empty"))));
    QFile plain(root_.filePath(QStringLiteral("plain/README")));
    QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("plain"))));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    for (const char* name : {"file.txt", ".hidden", "noext"}) {
        QFile file(dir_ + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The target comes first, the link's name second. Nothing creates gone, so the link exists but
    // leads nowhere.
    QVERIFY(QFile::link(root_.filePath(QStringLiteral("gone")), dir_ + QStringLiteral("/dangling")));
}

// Only the first tab and the first dot count: "a.b." gives "a" and "b.". The dot cuts ignore tabs.
// Without a dot the whole text is the first piece and the second is empty, so an empty second
// piece does not tell "noext" from a name ending in its dot.
void TestPathText::fieldsAndDots_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstTabField");
    QTest::addColumn<QString>("beforeFirstDot");
    QTest::addColumn<QString>("afterFirstDot");
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("two extensions") << "file.tar.gz"
                                    << "file.tar.gz"
                                    << "file"
                                    << "tar.gz";
    QTest::newRow("dot first") << ".profile"
                               << ".profile"
                               << ""
                               << "profile";
    QTest::newRow("dot last") << "file."
                              << "file."
                              << "file"
                              << "";
    QTest::newRow("two dots, one last") << "a.b."
                                        << "a.b."
                                        << "a"
                                        << "b.";
    QTest::newRow("no dot") << "noext"
                            << "noext"
                            << "noext"
                            << "";
    QTest::newRow("tab-separated line") << "name\t1234\tdate.x"
                                        << "name"
                                        << "name\t1234\tdate"
                                        << "x";
    QTest::newRow("tab first") << "\tb"
                               << ""
                               << "\tb"
                               << "";
}

void TestPathText::fieldsAndDots() {
    QFETCH(QString, text);
    QFETCH(QString, firstTabField);
    QFETCH(QString, beforeFirstDot);
    QFETCH(QString, afterFirstDot);
    QCOMPARE(FirstTabField(text), firstTabField);
    QCOMPARE(BeforeFirstDot(text), beforeFirstDot);
    QCOMPARE(AfterFirstDot(text), afterFirstDot);
}

// Both functions cut at the last separator. Without one, ParentPath has no value and LastPathPart
// is empty instead of the whole name. "/a" does have a parent: the empty text before its slash.
void TestPathText::parentAndLastPart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hasParent");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("lastPart");
    QTest::newRow("file in a folder") << "/dir/file.txt" << true << "/dir"
                                      << "file.txt";
    QTest::newRow("trailing separator") << "/dir/" << true << "/dir"
                                        << "";
    QTest::newRow("folder in the root") << "/a" << true << ""
                                        << "a";
    QTest::newRow("the root") << "/" << true << ""
                              << "";
    QTest::newRow("bare name") << "file.txt" << false << ""
                               << "";
    QTest::newRow("empty") << "" << false << ""
                           << "";
    // 40,005 characters in all. Dropping the last four, "/end", leaves the parent.
    const QString longPath = QStringLiteral("/") + QString(40000, u'x') + QStringLiteral("/end");
    QTest::newRow("longer than 32,767 characters") << longPath << true << longPath.chopped(4) << "end";
}

void TestPathText::parentAndLastPart() {
    QFETCH(QString, path);
    QFETCH(bool, hasParent);
    QFETCH(QString, parent);
    QFETCH(QString, lastPart);
    const std::optional<QString> found = ParentPath(path);
    // Compared apart from the text, because value_or turns a missing parent into the same empty
    // text that "/a" gives.
    QCOMPARE(found.has_value(), hasParent);
    QCOMPARE(found.value_or(QString()), parent);
    QCOMPARE(LastPathPart(path), lastPart);
}

// Where the separator is a slash, the call must change neither its result nor the variable passed
// to it, so both are compared.
void TestPathText::slashesAreTheSeparatorAlready() {
    QString path = QStringLiteral("/a/b\\c/");
    QCOMPARE(SlashesToBackslashes(path), QStringLiteral("/a/b\\c/"));
    QCOMPARE(path, QStringLiteral("/a/b\\c/")); // a backslash is part of a name here
    QString empty;
    QCOMPARE(SlashesToBackslashes(empty), QString());
}

// One call has two outcomes: the variable loses one trailing slash, and the result is what follows
// the last slash still left. "a/b//" becomes "a/b/" and gives "". If no slash is left, the result
// is the text as it was passed in: "name/" gives "name/" while the variable becomes "name".
void TestPathText::lastRemotePathPart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("variable");
    QTest::newRow("trailing slash") << "a/b/c/"
                                    << "c"
                                    << "a/b/c";
    QTest::newRow("no trailing slash") << "a/b"
                                       << "b"
                                       << "a/b";
    QTest::newRow("one part") << "name"
                              << "name"
                              << "name";
    QTest::newRow("one part with its slash") << "name/"
                                             << "name/"
                                             << "name";
    QTest::newRow("only one slash removed") << "a/b//"
                                            << ""
                                            << "a/b/";
    QTest::newRow("absolute") << "/pub/incoming/"
                              << "incoming"
                              << "/pub/incoming";
    QTest::newRow("the root") << "/"
                              << "/"
                              << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestPathText::lastRemotePathPart() {
    QFETCH(QString, path);
    QFETCH(QString, result);
    QFETCH(QString, variable);
    // Must run before path is compared, since it changes path.
    QCOMPARE(LastRemotePathPart(path), result);
    QCOMPARE(path, variable);
}

void TestPathText::formatByteCount_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("1,500") << qint64(1500) << "1KB (1,500 bytes)";
    QTest::newRow("999,999") << qint64(999999) << "977KB (999,999 bytes)";
    QTest::newRow("300") << qint64(300) << "KB (300 bytes)";
    QTest::newRow("0") << qint64(0) << "KB ( bytes)";
    QTest::newRow("half a kilobyte rounds up") << qint64(512) << "1KB (512 bytes)";
    QTest::newRow("2.5 kilobytes") << qint64(2560) << "3KB (2,560 bytes)";
    QTest::newRow("1,000,000") << qint64(1000000) << ".95MB (1,000,000 bytes)";
    QTest::newRow("1,048,576") << qint64(1048576) << "1.MB (1,048,576 bytes)";
    QTest::newRow("1,572,864") << qint64(1572864) << "1.5MB (1,572,864 bytes)";
    QTest::newRow("1.125 MB rounds up") << qint64(1179648) << "1.13MB (1,179,648 bytes)";
    QTest::newRow("just under 10 MB") << qint64(10485759) << "10.MB (10,485,759 bytes)";
    QTest::newRow("past 32 bits") << qint64(5368709120) << "5120.MB (5,368,709,120 bytes)";
    // Near the ends of 64 bits nothing may pass them on the way.
    QTest::newRow("first count whose hundredfold passes 64 bits")
        << qint64(92233720368547759) << "87960930222.08MB (92,233,720,368,547,759 bytes)";
    QTest::newRow("half a megabyte below the largest")
        << qint64(9223372036854251519) << "8796093022207.5MB (9,223,372,036,854,251,519 bytes)";
    QTest::newRow("just below the largest rounds down")
        << qint64(9223372036854770565) << "8796093022207.99MB (9,223,372,036,854,770,565 bytes)";
    QTest::newRow("the largest count") << std::numeric_limits<qint64>::max()
                                       << "8796093022208.MB (9,223,372,036,854,775,807 bytes)";
    QTest::newRow("the smallest count") << std::numeric_limits<qint64>::min()
                                        << "-9,007,199,254,740,992KB (-9,223,372,036,854,775,808 bytes)";
    QTest::newRow("a negative count rounds away from zero") << qint64(-1536) << "-2KB (-1,536 bytes)";
}

void TestPathText::formatByteCount() {
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(FormatByteCount(count), text);
}

// The disk settles the unclear case: "@/sub" exists as a folder and comes back whole, while
// "@/gone.txt" does not exist and is cut to "@". A trailing separator marks a folder even if it is
// missing. The root keeps its slash, which tells it apart from the empty result of a bare name.
void TestPathText::directoryPart_data() {
    QTest::addColumn<QString>("path"); // "@" stands for the test's folder
    QTest::addColumn<QString>("folder");
    QTest::newRow("file in a folder") << "@/file.txt"
                                      << "@";
    QTest::newRow("existing folder with its separator") << "@/"
                                                        << "@";
    QTest::newRow("existing folder without it") << "@/sub"
                                                << "@/sub";
    QTest::newRow("missing folder with its separator") << "@/gone/"
                                                       << "@/gone";
    QTest::newRow("missing file") << "@/gone.txt"
                                  << "@";
    QTest::newRow("pattern that matches") << "@/*.*"
                                          << "@";
    QTest::newRow("pattern that matches nothing") << "@/*.zip"
                                                  << "@";
    QTest::newRow("file in the root") << "/file.txt"
                                      << "/";
    QTest::newRow("the root") << "/"
                              << "/";
    QTest::newRow("bare name") << "file.txt"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPathText::directoryPart() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    path.replace(u'@', dir_);
    folder.replace(u'@', dir_);
    QCOMPARE(DirectoryPart(path), folder);
}

// The base is cut to its folder, the leading parts both paths share are dropped, and each base
// folder left becomes one "../". From "/dir/sub/index.htm" to "/x/y/f.txt", dir and sub are left,
// which gives "../../x/y/f.txt".
void TestPathText::relativePath_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("result");
    QTest::newRow("below the base's folder") << "/dir/sub/file.txt"
                                             << "/dir/index.htm"
                                             << "sub/file.txt";
    QTest::newRow("two folders up") << "/x/y/f.txt"
                                    << "/dir/sub/index.htm"
                                    << "../../x/y/f.txt";
    QTest::newRow("one folder up") << "/dir/f.txt"
                                   << "/dir/sub/index.htm"
                                   << "../f.txt";
    QTest::newRow("same folder") << "/dir/f.txt"
                                 << "/dir/index.htm"
                                 << "f.txt";
    QTest::newRow("base is a folder") << "/dir/sub/f.txt"
                                      << "/dir/"
                                      << "sub/f.txt";
    // The single "../" fits a split at slashes, where the empty part before the base's slash
    // counts as a folder that "x" does not match.
    QTest::newRow("relative against absolute") << "x/f.txt"
                                               << "/q.htm"
                                               << "../x/f.txt";
    QTest::newRow("letter case counts") << "/Dir/f.txt"
                                        << "/dir/index.htm"
                                        << "../Dir/f.txt";
    // Without a trailing slash the base's sub is a file name, so it is not shared with the
    // target's folder sub.
    QTest::newRow("base without separator is a file") << "/dir/sub/f.txt"
                                                      << "/dir/sub"
                                                      << "sub/f.txt";
    // Equal paths give nothing, while two different files in one folder give the target's name.
    QTest::newRow("the same path") << "/dir/f.txt"
                                   << "/dir/f.txt"
                                   << "";
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
}

void TestPathText::relativePath() {
    QFETCH(QString, target);
    QFETCH(QString, base);
    QFETCH(QString, result);
    QCOMPARE(RelativePath(target, base), result);
}

// * and ? are wildcards, brackets are not: read as a set, "[f]*" would match file.txt. A pattern
// needs at least one matching name, so it fails in an empty folder that does exist.
void TestPathText::pathExists_data() {
    QTest::addColumn<QString>("path"); // "@" stands for the test's folder, "~" for its parent
    QTest::addColumn<bool>("exists");
    QTest::newRow("a file") << "@/file.txt" << true;
    QTest::newRow("a hidden file") << "@/.hidden" << true;
    QTest::newRow("a folder") << "@/sub" << true;
    QTest::newRow("a folder with its separator") << "@/sub/" << true;
    QTest::newRow("an empty folder with its separator") << "~/empty/" << true;
    QTest::newRow("a file with a separator after it") << "@/file.txt/" << false;
    // The link itself counts. QFile::exists follows links and would answer false.
    QTest::newRow("a link to nothing") << "@/dangling" << true;
    QTest::newRow("nothing") << "@/gone" << false;
    QTest::newRow("every name") << "@/*.*" << true;
    QTest::newRow("every name, also one without a dot") << "~/plain/*.*" << true;
    QTest::newRow("star") << "@/*.txt" << true;
    QTest::newRow("question mark") << "@/fil?.txt" << true;
    // "fi?" covers "fil", and the "e" before ".txt" is left without a match.
    QTest::newRow("question mark is one character") << "@/fi?.txt" << false;
    QTest::newRow("pattern matching nothing") << "@/*.zip" << false;
    QTest::newRow("letter case counts") << "@/*.TXT" << false;
    QTest::newRow("brackets are plain characters") << "@/[f]*" << false;
    QTest::newRow("pattern in an empty folder") << "~/empty/*.*" << false;
    QTest::newRow("pattern in a missing folder") << "~/gone/*" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPathText::pathExists() {
    QFETCH(QString, path);
    QFETCH(bool, exists);
    path.replace(u'@', dir_).replace(u'~', root_.path());
    QCOMPARE(PathExists(path), exists);
}

// Numbers compare by value, texts character by character: 2 is below 10, but "10" is below "2".
// Upper case sorts before lower case.
void TestPathText::maxAndMin_data() {
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QVariant>("min");
    QTest::newRow("numbers") << QVariant(2) << QVariant(10) << QVariant(10) << QVariant(2);
    QTest::newRow("numbers the other way") << QVariant(10.5) << QVariant(2) << QVariant(10.5) << QVariant(2);
    QTest::newRow("texts by character") << QVariant("10") << QVariant("2") << QVariant("2") << QVariant("10");
    QTest::newRow("upper case first") << QVariant("b") << QVariant("B") << QVariant("b") << QVariant("B");
    // A tie gives MaxOf the second value and MinOf the first: told apart by their kinds.
    QTest::newRow("tie") << QVariant(1) << QVariant(1.0) << QVariant(1.0) << QVariant(1);
    // MaxOf gives the first value and MinOf the second, the reverse of a tie.
    QTest::newRow("cannot be compared") << QVariant("a") << QVariant(1) << QVariant("a") << QVariant(1);
}

void TestPathText::maxAndMin() {
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QVariant, max);
    QFETCH(QVariant, min);
    const QVariant greater = MaxOf(first, second);
    const QVariant smaller = MinOf(first, second);
    QCOMPARE(greater, max);
    // Qt treats an int 1 and a double 1.0 as equal, so in the tie row only the type tells which
    // argument came back.
    QCOMPARE(greater.metaType(), max.metaType());
    QCOMPARE(smaller, min);
    QCOMPARE(smaller.metaType(), min.metaType());
}

// Makes a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestPathText)
#include "TestPathText.moc"
