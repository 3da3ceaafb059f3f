// The stateless helpers every part of the program leans on: the leading-number rule, the password scrambler and
// the path helpers.
#include "app/core/LeadingNumber.h"
#include "app/core/Paths.h"
#include "app/core/Scrambler.h"
#include "app/gui/CenterForm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vorlick;

class TestSharedHelpers : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void numberText_data();
    void numberText();

    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleStoredForm();
    void scrambleKeyIsTheConfiguredText();
    void scrambleStoredFormUnderTheDefaultKey_data();
    void scrambleStoredFormUnderTheDefaultKey();
    void unscramble_data();
    void unscramble();

    void joinPath_data();
    void joinPath();
    void fileNameOf_data();
    void fileNameOf();
    void inStrRevFrom_data();
    void inStrRevFrom();
    void dropRight_data();
    void dropRight();
    void fileExists();
    void centeredEdge_data();
    void centeredEdge();
};

void TestSharedHelpers::leadingNumber_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("number");
    QTest::newRow("plain") << "5" << 5.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("letters first") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Blanks are skipped even between digits, so the two digits join to 12. Tabs and line feeds
    // are skipped likewise in the next row, but a carriage return ends the number.
    QTest::newRow("blank inside") << "1 2" << 12.0;
    QTest::newRow("tab and line feed") << "\t3\n4" << 34.0;
    QTest::newRow("carriage return ends it") << "3\r4" << 3.0;
    QTest::newRow("negative") << "-7" << -7.0;
    QTest::newRow("sign after blanks") << " - 7" << -7.0;
    QTest::newRow("plus") << "+8x" << 8.0;
    // One sign is accepted. The second is no digit, so the number ends before it has begun and is
    // 0.
    QTest::newRow("two signs") << "+-5" << 0.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    // An exponent counts only with digits behind it; otherwise the number ends before the e.
    QTest::newRow("exponent without digits") << "4e" << 4.0;
    QTest::newRow("exponent sign without digits") << "4e+x" << 4.0;
    // 1 times 16 plus 15 is 31. The letter after the ampersand chooses the base, in either case
    // for hex.
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower case") << "&hff zz" << 255.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // 8 is no octal digit, so only the 7 is read.
    QTest::newRow("octal stops at 8") << "&O78" << 7.0;
    QTest::newRow("bare ampersand") << "&12" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    // A number too large for a double gives 0, neither infinity nor a failure.
    QTest::newRow("overflowing exponent") << "1e999" << 0.0;
    // The decimal sign is the point whatever the language, so reading ends at the comma.
    QTest::newRow("comma is no decimal point") << "2,5" << 2.0;
}

void TestSharedHelpers::leadingNumber() {
    QFETCH(QString, value);
    QFETCH(double, number);
    QCOMPARE(LeadingNumber(value), number);
}

void TestSharedHelpers::numberText_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 5.0 << "5";
    QTest::newRow("fraction") << 2.5 << "2.5";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero loses its sign; otherwise a stored text could read -0.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -12.0 << "-12";
    // Written out in full. Qt's default format with six significant digits would give 1e+06.
    QTest::newRow("large whole") << 1000000.0 << "1000000";
}

void TestSharedHelpers::numberText() {
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(NumberText(number), text);
}

void TestSharedHelpers::scrambleRoundTrip_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("ordinary") << "secret99";
    QTest::newRow("one character") << "x";
    QTest::newRow("equals the key at its place") << QString::fromUtf8(ScrambleKey()); // every code is stored as 0
    QTest::newRow("longer than the key") << "abcdefghijklmnopqrstuvwxyz0123456789";
    // Commas also separate the stored codes. Those of the password are turned into codes
    // themselves, so the two do not mix.
    QTest::newRow("commas and blanks") << "a, b,,c ";
    // These letters take several bytes in UTF-8, two for ä and three for €, and the bytes have to
    // come back together and in order.
    QTest::newRow("beyond ASCII") << QString::fromUtf8("pässwörd€");
}

void TestSharedHelpers::scrambleRoundTrip() {
    QFETCH(QString, password);
    const QString stored = ScramblePassword(password, "ENC");
    QVERIFY(!stored.contains(password));
    // The comma is what marks a text as scrambled: without one, unscrambling hands the text back
    // as it is. Even a single character must therefore be stored with a comma.
    QVERIFY(stored.contains(u','));
    // An empty piece after a last comma would decode to one more character.
    QVERIFY(!stored.endsWith(u','));
    QVERIFY(!stored.contains(u' '));
    QCOMPARE(ScramblePassword(stored, "DEC"), password);
    // Only the exact mode ENC scrambles; any other word unscrambles.
    QCOMPARE(ScramblePassword(stored, "anything but ENC"), password);
}

namespace {

// The key byte that character `place` (counted from 0) of a text meets. Every expected stored form below is worked
// out from the key the build uses, so the tests hold for any key.
int KeyCode(int place) {
    const QByteArray key = ScrambleKey();
    // The cast keeps bytes above 127 positive where char is signed. The remainder makes the key
    // repeat, which requires a key of at least one byte.
    return static_cast<unsigned char>(key[place % key.size()]);
}

// The stored code of character `c` at `place`.
QString StoredCode(char c, int place) {
    // Exclusive or undoes itself, so the same key byte leads both ways. With a key byte of 5, for
    // example, a (97) is stored as 100, and 100 with 5 gives 97 again.
    return QString::number(static_cast<unsigned char>(c) ^ KeyCode(place));
}

} // namespace

void TestSharedHelpers::scrambleStoredForm() {
    QCOMPARE(ScramblePassword("ab", "ENC"), StoredCode('a', 0) + u',' + StoredCode('b', 1));
    QCOMPARE(ScramblePassword("", "ENC"), QString());
    QCOMPARE(ScramblePassword("", "DEC"), QString());
    // The key repeats: the character after the key's length meets the key's first again.
    const qsizetype length = ScrambleKey().size();
    // With an empty key the comparison below would set the first code against itself and prove
    // nothing.
    QVERIFY(length > 0);
    const QStringList codes = ScramblePassword(QString(length + 1, u'a'), "ENC").split(u',');
    QCOMPARE(codes.size(), length + 1);
    // Place length has the remainder 0, so equal letters at both places must give equal codes.
    QCOMPARE(codes[length], codes[0]);
    // A one-character password is kept scrambled too, never as plain digits.
    const QString one = ScramblePassword("a", "ENC");
    // The round trip shows that something stands behind this comma that decodes to nothing, since
    // an empty piece would add a character.
    QVERIFY(one.startsWith(StoredCode('a', 0) + u','));
    QCOMPARE(ScramblePassword(one, "DEC"), QString("a"));
    // The mode is compared exactly.
    QCOMPARE(ScramblePassword("ab", "enc"), QString("ab"));
}

namespace {

// The key text the build was configured with, as the build wrote it down.
QByteArray ConfiguredKeyText() {
    QFile file(QStringLiteral(VORLICK_BUILD_DIR "/generated/ScrambleKeyText.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

void TestSharedHelpers::scrambleKeyIsTheConfiguredText() {
    // Every other expected stored form here is worked out from the key the build uses, so only this comparison sees
    // a key that lost or gained a byte between the configured text and the code.
    QCOMPARE(ScrambleKey(), ConfiguredKeyText());
}

void TestSharedHelpers::scrambleStoredFormUnderTheDefaultKey_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("stored");
    // Worked out by hand from the codes of "Pumice lanterns hum": P 80, u 117, m 109, i 105, c 99, e 101, blank 32,
    // l 108, a 97, n 110, t 116, r 114, s 115, h 104.
    QTest::newRow("two characters") << "ab"
                                    << "49,23"; // 97^80, 98^117
    QTest::newRow("one past the key's length")
        << QString(20, u'a') << "49,20,12,8,2,4,65,13,0,15,21,4,19,15,18,65,9,20,12,49";
    QTest::newRow("letters and digits") << "secret99"
                                        << "35,16,14,27,6,17,25,85";
}

void TestSharedHelpers::scrambleStoredFormUnderTheDefaultKey() {
    // Files written by other installations hold these forms; a build with the default key must read and write them.
    QFETCH(QString, password);
    QFETCH(QString, stored);
    if (ConfiguredKeyText() != "Pumice lanterns hum") {
        QSKIP("built with a key of its own");
    }
    QCOMPARE(ScramblePassword(password, "ENC"), stored);
    QCOMPARE(ScramblePassword(stored, "DEC"), password);
}

void TestSharedHelpers::unscramble_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("password");
    const QString a = StoredCode('a', 0);
    const QString b = StoredCode('b', 1);
    const auto keyByte = [](int place) { return QByteArray(1, char(KeyCode(place))); };
    QTest::newRow("no comma is plain text") << "hunter2" << QByteArray("hunter2");
    QTest::newRow("digits without comma are plain") << "49" << QByteArray("49");
    // An empty piece reads as code 0, which decodes to the key byte at its place.
    QTest::newRow("two commas make an empty piece")
        << a + ",," + StoredCode('z', 2) << QByteArray("a") + keyByte(1) + "z";
    QTest::newRow("comma at the end") << a + "," << QByteArray("a") + keyByte(1);
    // A piece is read by its leading number, so letters behind the digits do no harm; a piece of
    // letters alone reads as 0 in the next row.
    QTest::newRow("piece with letters after digits") << a + "x," + b << QByteArray("ab");
    QTest::newRow("piece of letters reads as 0") << "zz," + b << keyByte(0) + "b";
    // 48.5 goes to 48 and 49.5 in the next row to 50, the even neighbour each time, before the key
    // is applied.
    QTest::newRow("half rounds down to even") << "48.5," + b << QByteArray(1, char(48 ^ KeyCode(0))) + "b";
    QTest::newRow("half rounds up to even") << "49.5," + b << QByteArray(1, char(50 ^ KeyCode(0))) + "b";
    // 300 does not fit in a byte. A skipped piece takes no place in the key either: the code
    // behind it was made for place 0 and still decodes to a.
    QTest::newRow("out of range is skipped") << "300," + a << QByteArray("a");
    QTest::newRow("negative is skipped") << "-5," + a + "," + b << QByteArray("ab");
    QTest::newRow("blanks skipped") << " " + a + " , " + b << QByteArray("ab");
}

void TestSharedHelpers::unscramble() {
    QFETCH(QString, stored);
    QFETCH(QByteArray, password);
    // The bytes come back as text read as UTF-8, whatever bytes the key makes of them.
    QCOMPARE(ScramblePassword(stored, "DEC"), QString::fromUtf8(password));
}

void TestSharedHelpers::joinPath_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("plain") << "/DATA"
                           << "report.txt"
                           << "/DATA/report.txt";
    QTest::newRow("root") << "/"
                          << "vorlick.ini"
                          << "/vorlick.ini";
    // When both sides bring a separator, one of them is dropped.
    QTest::newRow("both separators") << "/DATA/"
                                     << "/report.txt"
                                     << "/DATA/report.txt";
    QTest::newRow("short name after separator") << "/DATA/"
                                                << "/r"
                                                << "/DATA/r";
    QTest::newRow("name is a separator") << "/DATA/"
                                         << "/"
                                         << "/DATA/";
    QTest::newRow("name starts with separator") << "/DATA"
                                                << "/report.txt"
                                                << "/DATA/report.txt";
    // An empty name still gets the separator, so the result names the folder with its slash.
    QTest::newRow("empty name") << "/DATA"
                                << ""
                                << "/DATA/";
    QTest::newRow("empty name after separator") << "/DATA/"
                                                << ""
                                                << "/DATA/";
    // An empty directory adds no separator, which would turn a relative name into one at the root.
    QTest::newRow("empty directory") << ""
                                     << "report.txt"
                                     << "report.txt";
    QTest::newRow("empty directory, rooted name") << ""
                                                  << "/report.txt"
                                                  << "/report.txt";
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
    // At most one separator is dropped: two at the end and two at the start leave three. Runs of
    // them are not tidied up.
    QTest::newRow("only the edges are looked at") << "/DATA//"
                                                  << "//x"
                                                  << "/DATA///x";
}

void TestSharedHelpers::joinPath() {
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QCOMPARE(JoinPath(directory, name), joined);
}

void TestSharedHelpers::fileNameOf_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/DATA/report.txt"
                               << "report.txt";
    QTest::newRow("bare name") << "report.txt"
                               << "report.txt";
    QTest::newRow("rooted") << "/report.txt"
                            << "report.txt";
    // Nothing follows the last separator, so a folder written with its slash has an empty name.
    QTest::newRow("folder") << "/DATA/"
                            << "";
    QTest::newRow("backslash is no separator here") << "C:\\DATA\\report.txt"
                                                    << "C:\\DATA\\report.txt";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSharedHelpers::fileNameOf() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNameOf(path), name);
}

// Positions count from 1 and 0 means not found. A start of 0 searches from the end of the text.
void TestSharedHelpers::inStrRevFrom_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("position");
    QTest::newRow("at the end") << 0 << "abc/"
                                << "/" << 4;
    QTest::newRow("last of two") << 0 << "a/b/c"
                                 << "/" << 4;
    // Searching backwards from position 3 passes over the slash at 4 and finds the one at 2.
    QTest::newRow("from a start") << 3 << "a/b/c"
                                  << "/" << 2;
    // The position is that of the match's first character: the last bc begins at 5.
    QTest::newRow("longer search") << 0 << "abcabc"
                                   << "bc" << 5;
    QTest::newRow("start beyond the end") << 10 << "abc"
                                          << "c" << 3;
    QTest::newRow("none") << 0 << "abc"
                          << "/" << 0;
    QTest::newRow("search longer than text") << 0 << "ab"
                                             << "abc" << 0;
    QTest::newRow("empty text") << 0 << ""
                                << "/" << 0;
    QTest::newRow("case matters") << 0 << "abc"
                                  << "Abc" << 0;
    // An empty search text is found just behind the end, at length plus one, here 4.
    QTest::newRow("empty search") << 0 << "abc"
                                  << "" << 4;
    // A negative start finds nothing, although a is there; it is not treated like 0.
    QTest::newRow("negative start") << -1 << "abc"
                                    << "a" << 0;
}

void TestSharedHelpers::inStrRevFrom() {
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(int, position);
    QCOMPARE(InStrRevFrom(start, text, search), position);
}

void TestSharedHelpers::dropRight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::newRow("extension") << "report.txt" << 4 << "report";
    QTest::newRow("whole length") << "ab" << 2 << "";
    // A count beyond the length empties the text, and a negative one below leaves it whole;
    // neither fails.
    QTest::newRow("more than length") << "ab" << 5 << "";
    QTest::newRow("zero") << "ab" << 0 << "ab";
    QTest::newRow("negative") << "ab" << -1 << "ab";
    QTest::newRow("empty") << "" << 0 << "";
}

void TestSharedHelpers::dropRight() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, result);
    QCOMPARE(DropRight(text, count), result);
}

void TestSharedHelpers::fileExists() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("report.txt");
    QVERIFY(!FileExists(""));
    QVERIFY(!FileExists(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(FileExists(file)); // an empty file exists too
    // A folder does not count as a file, even though the path exists.
    QVERIFY(!FileExists(dir.path()));
    if (geteuid() != 0) { // root reads whatever the mode says
        // Only writing is left to the owner, so the file is there but cannot be read. FileExists
        // answers for files that can be read.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        QVERIFY(!FileExists(file));
    }
}

void TestSharedHelpers::centeredEdge_data() {
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("window");
    QTest::addColumn<int>("edge");
    QTest::newRow("left") << 9600.0 << 4200.0 << 2700;
    // Half of 7200 less 4815 is 1192.5, which goes to the even 1192.
    QTest::newRow("top") << 7200.0 << 4815.0 << 1192;
    // A window wider than the screen gets a negative edge and sticks out on both sides: -500.5
    // goes to the even -500.
    QTest::newRow("wider than the screen") << 12000.0 << 13001.0 << -500;
    // Half of 99.5 is 49.75, so the edge is 50.
    QTest::newRow("half rounds to even") << 100.0 << 0.5 << 50;
}

void TestSharedHelpers::centeredEdge() {
    QFETCH(double, screen);
    QFETCH(double, window);
    QFETCH(int, edge);
    QCOMPARE(CenteredEdgeTwips(screen, window), edge);
}

// No window is opened here, even for the centring helper, which works on plain numbers; an
// application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestSharedHelpers)
#include "TestSharedHelpers.moc"
