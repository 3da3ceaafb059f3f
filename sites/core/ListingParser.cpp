#include "sites/core/ListingParser.h"

#include "app/core/LeadingNumber.h"

#include <array>
#include <cmath>
#include <limits>

namespace vorlick {

namespace {

constexpr std::array<QLatin1StringView, 12> Months{
    QLatin1StringView(" jan "), QLatin1StringView(" feb "), QLatin1StringView(" mar "), QLatin1StringView(" apr "),
    QLatin1StringView(" may "), QLatin1StringView(" jun "), QLatin1StringView(" jul "), QLatin1StringView(" aug "),
    QLatin1StringView(" sep "), QLatin1StringView(" oct "), QLatin1StringView(" nov "), QLatin1StringView(" dec "),
};

constexpr QLatin1StringView EntryKinds("-dlbcp");
constexpr qsizetype DateLength = 12;
constexpr qsizetype SizeWindow = 9;

// Small letters for A to Z only: every other character keeps its place, so positions found in the lowered line
// are positions in the line.
QString lowerAscii(const QString& line) {
    QString lowered = line;
    for (QChar& c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

// Where the first month in calendar order occurs: the index of its blank, -1 when none does.
qsizetype monthBlank(const QString& line) {
    const QString lowered = lowerAscii(line);
    for (const QLatin1StringView month : Months) {
        const qsizetype at = lowered.indexOf(month);
        if (at >= 0)
            return at;
    }
    return -1;
}

// The number printer's text of a whole number: a blank before a number that is not negative.
QString printedNumber(qint32 number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

qint32 sizeOf(const QString& window) {
    QString digits = window;
    digits.remove(QLatin1Char(' '));
    const double number = RoundHalfEven(LeadingNumber(digits));
    // Nine characters of digits always fit; a window that reads as a larger number (an exponent) is no size.
    if (!std::isfinite(number) || number > std::numeric_limits<qint32>::max() ||
        number < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(number);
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
    entry.folder = line[0] == QLatin1Char('d') || line[0] == QLatin1Char('l');
    entry.date = line.mid(month, DateLength);
    entry.name = line.mid(month + DateLength + 1);
    entry.size = printedNumber(sizeOf(line.mid(month - 1 - SizeWindow, SizeWindow)));
    return entry;
}

std::optional<QString> ListingLineJoiner::addPiece(const QString& piece) {
    const bool lineEnds = piece.contains(QLatin1Char('\n'));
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
