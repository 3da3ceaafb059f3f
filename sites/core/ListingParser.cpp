#include "sites/core/ListingParser.h"

#include "app/core/LeadingNumber.h"

#include <QByteArrayView>

#include <array>
#include <charconv>

namespace vorlick {

namespace {

// The months in calendar order, in small letters; in a line each stands between two blanks.
constexpr std::array<const char16_t*, 12> Months{u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                 u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

constexpr QLatin1StringView EntryKinds("-dlbcp");
constexpr qsizetype DateLength = 12;
constexpr qsizetype SizeWindow = 9;

// Small letters for A to Z only: every other character stays as it is.
char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The month of three letters (any letter case), its place in the calendar from 0; -1 for any other text.
int monthNumber(char16_t a, char16_t b, char16_t c) {
    a = lowerAscii(a);
    b = lowerAscii(b);
    c = lowerAscii(c);
    for (std::size_t m = 0; m < Months.size(); ++m) {
        if (Months[m][0] == a && Months[m][1] == b && Months[m][2] == c)
            return int(m);
    }
    return -1;
}

// Where the first month in calendar order occurs: the index of its blank, -1 when none does. One pass over the
// line notes where each month first stands between blanks; the earliest month of the calendar that was seen wins.
qsizetype monthBlank(const QString& line) {
    std::array<qsizetype, 12> first;
    first.fill(-1);
    const char16_t* text = reinterpret_cast<const char16_t*>(line.constData());
    for (qsizetype i = 0; i + 4 < line.size(); ++i) {
        // Every month's first letter is a letter: blanks in a row, as in the padding of the columns, start none.
        if (text[i] != u' ' || text[i + 4] != u' ' || text[i + 1] == u' ')
            continue;
        const int month = monthNumber(text[i + 1], text[i + 2], text[i + 3]);
        if (month >= 0 && first[month] < 0)
            first[month] = i;
        if (month == 0)
            break; // nothing comes before January
    }
    for (const qsizetype at : first) {
        if (at >= 0)
            return at;
    }
    return -1;
}

// The number printer's text of a whole number: a blank before a number that is not negative.
QString printedNumber(qint32 number) {
    std::array<char, 16> text{' '};
    const std::to_chars_result end = std::to_chars(text.data() + 1, text.data() + text.size(), number);
    const char* begin = number < 0 ? text.data() + 1 : text.data();
    return QString::fromLatin1(begin, end.ptr - begin);
}

// The size column's number: its blanks removed (nothing else: a tab ends the number like any other character),
// then a sign, decimal digits and one point, rounded half to even; 0 when what is left starts with no digit. Only
// decimal digits count, so a group name such as "&HFF" reaching into the column is no number in another base.
qint32 sizeOf(QStringView window) {
    std::array<char, SizeWindow + 1> text{};
    std::size_t length = 0;
    bool point = false;
    bool digits = false;
    for (const QChar c : window) {
        const char16_t u = c.unicode();
        if (u == u' ')
            continue;
        if (u >= u'0' && u <= u'9') {
            digits = true;
        } else if (u == u'.' && !point) {
            point = true;
        } else if (!((u == u'+' || u == u'-') && length == 0)) {
            break;
        }
        text[length++] = char(u);
    }
    if (!digits)
        return 0;
    // Nine characters hold at most nine digits: the number always fits, and a double holds it exactly.
    return qint32(RoundHalfEven(QByteArrayView(text.data(), qsizetype(length)).toDouble()));
}

} // namespace

QString ListingLineOf(const QString& piece) {
    qsizetype end = piece.indexOf(QLatin1Char('\r'));
    if (end < 0)
        end = piece.indexOf(QLatin1Char('\n'));
    return end < 0 ? piece : piece.left(end);
}

std::optional<ListingEntry> ParseListingLine(const QString& line) {
    if (line.isEmpty() || !EntryKinds.contains(line[0]))
        return std::nullopt;
    const qsizetype blank = monthBlank(line);
    const qsizetype month = blank + 1;
    if (blank < 0 || month - 1 - SizeWindow < 0)
        return std::nullopt;
    ListingEntry entry;
    entry.kind = line[0].toLatin1();
    entry.folder = entry.kind == 'd' || entry.kind == 'l';
    entry.date = line.mid(month, DateLength);
    entry.name = line.mid(month + DateLength + 1);
    entry.size = printedNumber(sizeOf(QStringView(line).mid(month - 1 - SizeWindow, SizeWindow)));
    return entry;
}

std::optional<QString> ListingLineJoiner::addPiece(const QString& piece) {
    const bool lineEnds = piece.contains(QLatin1Char('\n'));
    if (lineEnds && m_pending.isEmpty() && !m_overlong) {
        // The common case, a whole line in one piece.
        QString line = ListingLineOf(piece);
        if (line.size() > MaxLineLength)
            return std::nullopt;
        return line;
    }
    if (!m_overlong)
        m_pending += piece;
    if (!lineEnds) {
        if (m_pending.size() > MaxLineLength) {
            m_overlong = true;
            m_pending.clear();
        }
        return std::nullopt;
    }
    const bool dropped = m_overlong;
    m_overlong = false;
    QString line = ListingLineOf(m_pending);
    m_pending.clear();
    if (dropped || line.size() > MaxLineLength)
        return std::nullopt;
    return line;
}

std::optional<QString> ListingLineJoiner::finish() {
    const bool dropped = m_overlong;
    m_overlong = false;
    QString line;
    line.swap(m_pending);
    if (dropped || line.isEmpty())
        return std::nullopt;
    return ListingLineOf(line);
}

} // namespace vorlick
