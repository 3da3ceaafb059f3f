#pragma once

#include <QString>

#include <optional>

namespace vorlick {

// One entry of a server's long listing, as the remote lists keep it.
struct ListingEntry {
    bool folder = false; // kinds "d" and "l"; the kinds "-", "b", "c" and "p" are files
    QString name;        // the rest of the line after the date, unchanged (a link keeps its arrow and target)
    QString size;        // the number before the month, in the printer's form: " 1234", or "-5" below zero
    QString date;        // the twelve characters from the month on: "Mar 21 10:00", "Mar 21  2024"
    char kind = 0;       // the line's first letter, one of "-dlbcp": only "l" is a link, whatever its name holds

    bool operator==(const ListingEntry&) const = default;
};

// Whether a kind letter, as a text, is that of a symbolic link: the only kind whose name is a link's.
inline bool IsLinkKind(QStringView kind) {
    return kind == u"l";
}

// The line that one read of a listing holds: up to its first CR, or when it has none up to its first LF, or all of
// it; what follows is not part of the line.
QString ListingLineOf(const QString& piece);

// The entry of one line of the common Unix long form (permissions, links, owner, group, size, date, name). Its
// fields are found by the month: the first of " Jan " ... " Dec " in calendar order that occurs anywhere in the line,
// in any letter case, wins, even when it stands in the name or in the owner's name. The date is the twelve
// characters from the month on, the name begins thirteen characters after it, and the size is the number in the
// nine characters before the month's blank, read as a decimal (blanks removed; sign, digits, one point, halves to
// even; 0 when they start with no digit, as with a group name "&HFF" reaching in; only nine characters, so a
// size of ten digits loses its first ones). Nothing for a line whose kind is none of "-dlbcp" (total lines, empty
// lines, other styles), and nothing for one whose fields cannot be placed: no month in it, or a month so far left
// that no size column stands before it; such a line names no entry the routines could act on.
std::optional<ListingEntry> ParseListingLine(const QString& line);

// Puts the pieces of a listing back into lines. A read returns at most its limit of bytes and ends at the first
// line end within that, so a piece without LF is the start of a longer line (or the listing's last line, which has
// no line end): the pieces are joined until an LF comes or the listing ends. A line longer than MaxLineBytes
// characters is no listing line any server writes; it is dropped whole rather than held without end.
class ListingLineJoiner {
public:
    static constexpr qsizetype MaxLineLength = 16 * 1024;

    // The line that this piece completes, cut as ListingLineOf cuts it.
    std::optional<QString> addPiece(const QString& piece);
    // At the end of the listing: the last line, when it had no line end.
    std::optional<QString> finish();

private:
    QString m_pending;
    bool m_overlong = false;
};

} // namespace vorlick
