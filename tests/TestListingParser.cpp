#include "sites/core/ListingParser.h"

#include <QtTest>

using namespace vorlick;

// Test columns keep their values as QVariant, so the optional entry has to be a registered
// metatype before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(std::optional<vorlick::ListingEntry>)

namespace {

std::optional<ListingEntry> folder(const QString& name, const QString& size, const QString& date, char kind = 'd') {
    return ListingEntry{true, name, size, date, kind};
}

std::optional<ListingEntry> link(const QString& name, const QString& size, const QString& date) {
    return folder(name, size, date, 'l');
}

std::optional<ListingEntry> file(const QString& name, const QString& size, const QString& date, char kind = '-') {
    return ListingEntry{false, name, size, date, kind};
}

// A row has to stream a value of exactly the column's type, which std::nullopt is not; this empty
// optional is.
const std::optional<ListingEntry> none;

QString shown(const std::optional<ListingEntry>& entry) {
    if (!entry)
        return QStringLiteral("(no entry)");
    return QStringLiteral("%1 %2 name[%3] size[%4] date[%5]")
        .arg(entry->folder ? QStringLiteral("folder") : QStringLiteral("file"), QString(QLatin1Char(entry->kind)),
             entry->name, entry->size, entry->date);
}

} // namespace

class TestListingParser : public QObject {
    Q_OBJECT
private slots:
    void linesGiveTheirEntries_data();
    void linesGiveTheirEntries();
    void pieceIsCutAtItsFirstLineEnd_data();
    void pieceIsCutAtItsFirstLineEnd();
    void piecesAreJoinedIntoLines_data();
    void piecesAreJoinedIntoLines();
};

void TestListingParser::linesGiveTheirEntries_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<ListingEntry>>("entry");

    // vsftpd 3.0.3 (numeric owner and group, eight-character columns).
    QTest::newRow("vsftpd file with a time")
        << "-rw-r--r--    1 0        0            1234 Dec 21 23:40 a.txt" << file("a.txt", " 1234", "Dec 21 23:40");
    QTest::newRow("vsftpd folder with a year")
        << "drwxr-xr-x    2 0        0            4096 Nov 30  2020 docs" << folder("docs", " 4096", "Nov 30  2020");
    QTest::newRow("vsftpd file with a year")
        << "-rw-r--r--    1 0        0               2 Mar 05  2020 old.txt" << file("old.txt", " 2", "Mar 05  2020");
    QTest::newRow("vsftpd symbolic link") << "lrwxrwxrwx    1 0        0               4 Dec 21 23:40 latest -> docs"
                                          << link("latest -> docs", " 4", "Dec 21 23:40");
    QTest::newRow("vsftpd name with blanks") << "-rw-r--r--    1 0        0               3 Dec 21 23:40 my file.txt"
                                             << file("my file.txt", " 3", "Dec 21 23:40");
    QTest::newRow("vsftpd named pipe") << "prw-r--r--    1 0        0               0 Dec 21 23:40 pipe1"
                                       << file("pipe1", " 0", "Dec 21 23:40", 'p');
    // Ten digits: the nine before the month's blank are all that is read.
    QTest::newRow("vsftpd 3 GiB file") << "-rw-r--r--    1 0        0        3221225472 Dec 21 23:40 big.iso"
                                       << file("big.iso", " 221225472", "Dec 21 23:40");
    QTest::newRow("vsftpd 4 GiB file") << "-rw-r--r--    1 0        0        4294967296 Dec 21 23:40 four.img"
                                       << file("four.img", " 294967296", "Dec 21 23:40");
    // January comes first in calendar order, so the name's " Jan " is taken for the month.
    QTest::newRow("vsftpd name holding a month")
        << "-rw-r--r--    1 0        0               2 Dec 21 23:40 report Jan 2024.txt"
        << file("", " 40", "Jan 2024.txt");

    // The winning month stands in the name as well: its first occurrence, the date's, places the fields.
    QTest::newRow("vsftpd name holding the date's month")
        << "-rw-r--r--    1 0        0            1234 Mar 21 10:00 Budget Mar 2024.xls"
        << file("Budget Mar 2024.xls", " 1234", "Mar 21 10:00");
    QTest::newRow("vsftpd folder name holding the date's month")
        << "drwxr-xr-x    2 0        0            4096 Dec  9  2023 Photos Dec 2023"
        << folder("Photos Dec 2023", " 4096", "Dec  9  2023");

    // pyftpdlib 1.5.7 (owner and group by name).
    QTest::newRow("pyftpdlib file with a time")
        << "-rw-r--r--   1 root     root         1234 Dec 21 23:40 a.txt" << file("a.txt", " 1234", "Dec 21 23:40");
    QTest::newRow("pyftpdlib folder with a year")
        << "drwxr-xr-x   2 root     root         4096 Nov 30  2020 docs" << folder("docs", " 4096", "Nov 30  2020");
    // Only the kind letter makes a link; a folder may carry an arrow in its name.
    QTest::newRow("folder named with an arrow") << "drwxr-xr-x   2 root     root         4096 Dec 21 23:40 rep -> old"
                                                << folder("rep -> old", " 4096", "Dec 21 23:40");
    QTest::newRow("file named with an arrow")
        << "-rw-r--r--   1 root     root            3 Dec 21 23:40 a -> b" << file("a -> b", " 3", "Dec 21 23:40");
    QTest::newRow("pyftpdlib dot folder") << "drwxr-xr-x   2 root     root         4096 Dec 21 23:40 .hidden"
                                          << folder(".hidden", " 4096", "Dec 21 23:40");
    QTest::newRow("pyftpdlib symbolic link") << "lrwxrwxrwx   1 root     root            4 Dec 21 23:40 latest -> docs"
                                             << link("latest -> docs", " 4", "Dec 21 23:40");
    QTest::newRow("pyftpdlib 3 GiB file, size reaching the group")
        << "-rw-r--r--   1 root     root     3221225472 Dec 21 23:40 big.iso"
        << file("big.iso", " 221225472", "Dec 21 23:40");
    QTest::newRow("pyftpdlib name with blanks") << "-rw-r--r--   1 root     root            3 Dec 21 23:40 my file.txt"
                                                << file("my file.txt", " 3", "Dec 21 23:40");
    QTest::newRow("pyftpdlib name holding a month")
        << "-rw-r--r--   1 root     root            2 Dec 21 23:40 report Jan 2024.txt"
        << file("", " 40", "Jan 2024.txt");

    // Other kinds.
    // A device shows its numbers where the size stands: the number read is the major one.
    QTest::newRow("block device") << "brw-rw----   1 root disk     8,   0 Dec 21 09:01 sda"
                                  << file("sda", " 8", "Dec 21 09:01", 'b');
    QTest::newRow("character device") << "crw-rw-rw-   1 root root     1,   3 Dec 21 09:01 null"
                                      << file("null", " 1", "Dec 21 09:01", 'c');
    QTest::newRow("total line") << "total 40" << none;
    QTest::newRow("empty line") << "" << none;
    QTest::newRow("capital D") << "Drwxr-xr-x    2 0        0            4096 Nov 30  2020 docs" << none;
    QTest::newRow("capital L") << "Lrwxrwxrwx    1 0        0               4 Dec 21 23:40 latest -> docs" << none;
    QTest::newRow("another style") << "03-21-24  10:00AM       <DIR>          docs" << none;

    // The month, in any letter case, decides where every field is.
    QTest::newRow("month in capitals") << "-rw-r--r--    1 0        0            1234 DEC 21 23:40 a.txt"
                                       << file("a.txt", " 1234", "DEC 21 23:40");
    QTest::newRow("month in small letters")
        << "-rw-r--r--    1 0        0            1234 dec 21 23:40 a.txt" << file("a.txt", " 1234", "dec 21 23:40");
    QTest::newRow("owner called like an earlier month")
        << "-rw-r--r-- 1 feb staff 5 Mar 01 10:00 f" << file("ar 01 10:00 f", " 0", "feb staff 5 ");
    QTest::newRow("group name reaching the size window")
        << "-rw-r--r-- 1 owner longgroupname 1234 Mar 21 10:00 g.txt" << file("g.txt", " 0", "Mar 21 10:00");
    QTest::newRow("numeric group reaching the size window")
        << "-rw-r--r-- 1 owner 1001 1234 Mar 21 10:00 n.txt" << file("n.txt", " 10011234", "Mar 21 10:00");
    // The size window is read as a decimal number and nothing else: no other base, no exponent, no tab skipped.
    QTest::newRow("group named like a hexadecimal number")
        << "-rw-r--r-- 1 owner &HFF   12 Mar 21 10:00 h.txt" << file("h.txt", " 0", "Mar 21 10:00");
    QTest::newRow("group named like an octal number")
        << "-rw-r--r-- 1 owner &O17    5 Mar 21 10:00 o.txt" << file("o.txt", " 0", "Mar 21 10:00");
    QTest::newRow("group named like an exponent")
        << "-rw-r--r-- 1 owner 9e99 1234 Mar 21 10:00 e.txt" << file("e.txt", " 9", "Mar 21 10:00");
    QTest::newRow("exponent in the column")
        << "-rw-r--r-- 1 owner group       1e3 Mar 21 10:00 e.txt" << file("e.txt", " 1", "Mar 21 10:00");
    QTest::newRow("tab before the size") << "-rw-r--r-- 1 owner group\t    1234 Mar 01 10:00 t.txt"
                                         << file("t.txt", " 0", "Mar 01 10:00");
    QTest::newRow("tab inside the size") << "-rw-r--r-- 1 owner group    12\t345 Mar 01 10:00 t.txt"
                                         << file("t.txt", " 12", "Mar 01 10:00");
    QTest::newRow("digits of another script")
        << QStringLiteral("-rw-r--r-- 1 owner group       \u0661\u0662 Mar 01 10:00 a")
        << file("a", " 0", "Mar 01 10:00");
    QTest::newRow("negative size") << "-rw-r--r-- 1 owner group       -5 Mar 01 10:00 n.txt"
                                   << file("n.txt", "-5", "Mar 01 10:00");
    QTest::newRow("plus sign") << "-rw-r--r-- 1 owner group      +12 Mar 01 10:00 p.txt"
                               << file("p.txt", " 12", "Mar 01 10:00");
    QTest::newRow("sign alone") << "-rw-r--r-- 1 owner group        - Mar 01 10:00 s.txt"
                                << file("s.txt", " 0", "Mar 01 10:00");
    QTest::newRow("half rounds to even, down")
        << "-rw-r--r-- 1 owner group      2.5 Mar 01 10:00 r.txt" << file("r.txt", " 2", "Mar 01 10:00");
    QTest::newRow("half rounds to even, up")
        << "-rw-r--r-- 1 owner group      3.5 Mar 01 10:00 r.txt" << file("r.txt", " 4", "Mar 01 10:00");
    QTest::newRow("fraction rounds to nearest")
        << "-rw-r--r-- 1 owner group     12.7 Mar 01 10:00 r.txt" << file("r.txt", " 13", "Mar 01 10:00");
    QTest::newRow("point first") << "-rw-r--r-- 1 owner group      .75 Mar 01 10:00 r.txt"
                                 << file("r.txt", " 1", "Mar 01 10:00");
    QTest::newRow("second point ends the number")
        << "-rw-r--r-- 1 owner group    1.6.9 Mar 01 10:00 r.txt" << file("r.txt", " 2", "Mar 01 10:00");
    QTest::newRow("blanks between the digits")
        << "-rw-r--r-- 1 owner group    1 2 3 Mar 01 10:00 b.txt" << file("b.txt", " 123", "Mar 01 10:00");
    QTest::newRow("line ending at the date")
        << "-rw-r--r--    1 0        0            1234 Dec 21 23:40" << file("", " 1234", "Dec 21 23:40");

    // Lines whose fields cannot be placed name nothing.
    QTest::newRow("no month") << "-rw-r--r-- 1 owner group 1234 2024-03-21 10:00 iso.txt" << none;
    QTest::newRow("month too far left") << "-rw Jan 01 10:00 x" << none;
    QTest::newRow("month at the tenth character") << "-rwxrwxr Jan 01 10:00 x" << none;
    QTest::newRow("month at the eleventh character") << "-rwxrwxrw Jan 01 10:00 x" << file("x", " 0", "Jan 01 10:00");
}

void TestListingParser::linesGiveTheirEntries() {
    QFETCH(QString, line);
    QFETCH(std::optional<ListingEntry>, entry);
    QCOMPARE(shown(ParseListingLine(line)), shown(entry));
}

// The cut is made at the first CR anywhere in the piece; only without a CR does the first LF
// count, and without either the whole piece is the line.
void TestListingParser::pieceIsCutAtItsFirstLineEnd_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("line");
    QTest::newRow("CR LF") << "abc def\r\n"
                           << "abc def";
    QTest::newRow("LF alone") << "abc def\n"
                              << "abc def";
    QTest::newRow("CR before the LF") << "abc\rdef\n"
                                      << "abc";
    // The LF comes first but stays inside the line, because the CR decides.
    QTest::newRow("a CR anywhere wins over an LF") << "ab\ncd\r"
                                                   << "ab\ncd";
    QTest::newRow("no line end") << "abc"
                                 << "abc";
    QTest::newRow("only a line end") << "\r\n"
                                     << "";
}

void TestListingParser::pieceIsCutAtItsFirstLineEnd() {
    QFETCH(QString, piece);
    QFETCH(QString, line);
    QCOMPARE(ListingLineOf(piece), line);
}

// A line is complete when its LF arrives, whatever the number of pieces it took.
void TestListingParser::piecesAreJoinedIntoLines_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one line per piece") << QStringList{"total 2\r\n", "-rw a\r\n"} << QStringList{"total 2", "-rw a"};
    QTest::newRow("a line longer than one read")
        << QStringList{"-rw-r--r-- 1 0 0 5 Mar 01 10:00 ", "long", " name\r\n", "next\n"}
        << QStringList{"-rw-r--r-- 1 0 0 5 Mar 01 10:00 long name", "next"};
    QTest::newRow("last line without a line end") << QStringList{"first\r\n", "last"} << QStringList{"first", "last"};
    // The CR does not end the line for the joiner: the text up to the LF still belongs to it and
    // is cut off, so "rest of the same line" does not appear as a line of its own.
    QTest::newRow("a CR without its LF in the piece")
        << QStringList{"first\rrest of the", " same line\n", "second\n"} << QStringList{"first", "second"};
    // One character past the limit. Its line end comes in a piece of its own, and the dropped line
    // must not leave even an empty line behind.
    const QString tooLong(ListingLineJoiner::MaxLineLength + 1, QLatin1Char('x'));
    QTest::newRow("a line past the limit is dropped, the next is read")
        << QStringList{tooLong.left(9000), tooLong.mid(9000), "\r\n", "after\r\n"} << QStringList{"after"};
    QTest::newRow("an unended line past the limit at the end")
        << QStringList{"first\n", tooLong} << QStringList{"first"};
    // The line end does not count towards the limit: with its LF this text is one character longer
    // than the limit and is still kept.
    const QString longest(ListingLineJoiner::MaxLineLength, QLatin1Char('y'));
    QTest::newRow("a line at the limit is kept")
        << QStringList{longest.left(100), longest.mid(100) + "\n"} << QStringList{longest};
}

void TestListingParser::piecesAreJoinedIntoLines() {
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, lines);
    ListingLineJoiner joiner;
    QStringList got;
    // A piece gives at most one line, since addPiece returns a single optional.
    for (const QString& piece : pieces) {
        if (const std::optional<QString> line = joiner.addPiece(piece))
            got << *line;
    }
    // finish hands over a last line that had no line end. After an ended line it must give
    // nothing, or the other rows would receive a surplus entry.
    if (const std::optional<QString> line = joiner.finish())
        got << *line;
    QCOMPARE(got, lines);
}

// The parser needs no window system, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestListingParser)
#include "TestListingParser.moc"
