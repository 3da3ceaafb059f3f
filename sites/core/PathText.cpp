#include "sites/core/PathText.h"

#include "app/core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <compare>

namespace vorlick {

QString FirstTabField(const QString& text) {
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? text : text.left(tab);
}

QString BeforeFirstDot(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? text : text.left(dot);
}

QString AfterFirstDot(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? QString() : text.mid(dot + 1);
}

QString SlashesToBackslashes(QString& path) {
    path.replace(u'/', LocalSeparator);
    return path;
}

// An item directly under a leading separator gives an empty text, while a path without any
// separator gives no value, so callers can tell the two apart.
std::optional<QString> ParentPath(const QString& path) {
    const qsizetype separator = path.lastIndexOf(LocalSeparator);
    if (separator < 0) {
        return std::nullopt;
    }
    return path.left(separator);
}

QString LastPathPart(const QString& path) {
    const qsizetype separator = path.lastIndexOf(LocalSeparator);
    return separator < 0 ? QString() : path.mid(separator + 1);
}

// The caller's path loses one trailing slash: "/pub/docs/" becomes "/pub/docs" and gives "docs".
// When no slash is left after that, the text comes back as passed, so "docs/" gives "docs/".
QString LastRemotePathPart(QString& path) {
    const QString passed = path;
    if (path.endsWith(u'/')) {
        path.chop(1);
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? passed : path.mid(slash + 1);
}

namespace {

// Digits in groups of three joined by commas; no digits at all for 0.
QString GroupedDigits(qint64 number) {
    if (number == 0) {
        return QString();
    }
    const bool negative = number < 0;
    // Negating as unsigned gives the lowest qint64 a magnitude too, which a signed negation could
    // not hold.
    QString digits = QString::number(negative ? -static_cast<quint64>(number) : static_cast<quint64>(number));
    // Working from the right keeps the places still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, u',');
    }
    return negative ? u'-' + digits : digits;
}

// numerator / denominator (above 0) rounded to the nearest whole number, halves away from zero. The remainder is
// rounded on its own, so nothing is added to the numerator or negated that could pass the ends of 64 bits.
qint64 RoundedQuotient(qint64 numerator, qint64 denominator) {
    const qint64 whole = numerator / denominator;
    const qint64 rest = numerator % denominator; // the numerator's sign, smaller than the denominator
    if (rest >= 0) {
        return rest >= denominator - rest ? whole + 1 : whole;
    }
    return -rest >= denominator + rest ? whole - 1 : whole;
}

constexpr qint64 KilobyteBytes = 1024;
constexpr qint64 MegabyteBytes = 1048576;
constexpr qint64 MegabyteFrom = 1000000;

} // namespace

QString FormatByteCount(qint64 count) {
    QString size;
    if (count < MegabyteFrom) {
        size = GroupedDigits(RoundedQuotient(count, KilobyteBytes)) + QStringLiteral("KB");
    } else {
        // Hundredths of a megabyte, worked in whole numbers so that no half is lost to binary fractions; the whole
        // megabytes apart from the rest, since count * 100 would pass 64 bits from about 2^56 on.
        const qint64 hundredths =
            count / MegabyteBytes * 100 + RoundedQuotient(count % MegabyteBytes * 100, MegabyteBytes);
        const qint64 whole = hundredths / 100;
        QString decimals = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
        while (decimals.endsWith(u'0')) {
            decimals.chop(1);
        }
        size = (whole == 0 ? QString() : QString::number(whole)) + u'.' + decimals + QStringLiteral("MB");
    }
    return size + QStringLiteral(" (") + GroupedDigits(count) + QStringLiteral(" bytes)");
}

QString DirectoryPart(const QString& path) {
    const QString separator(LocalSeparator);
    QString result;
    const int last = InStrRevFrom(0, path, separator);
    if (last > 0) {
        const bool isFile = FileExists(path);
        const bool exists = PathExists(path);
        // Something that exists but is no file is a folder, or a wildcard pattern with a match,
        // and is kept up to its trailing separator or its wildcard part. A file, or a path with
        // nothing there, is cut at its last separator instead.
        if (!isFile && exists) {
            const QString pattern = separator + u'*';
            if (path.endsWith(LocalSeparator)) {
                result = DropRight(path, 1);
            } else if (path.contains(pattern)) {
                result = path.left(path.indexOf(pattern));
            } else {
                result = path;
            }
        } else {
            // The position counts from 1, so one less leaves the separator out.
            result = path.left(last - 1);
        }
    }
    // The cuts above leave nothing of the root folder itself either, so it also gets its separator
    // back here.
    if (result.isEmpty() && path.startsWith(LocalSeparator)) {
        result = separator; // a path in the root folder
    }
    return result;
}

namespace {

// C-style parts: every part but the last keeps its trailing separator; the last is the text after the last one.
QStringList PathParts(const QString& path) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype at = path.indexOf(LocalSeparator); at >= 0; at = path.indexOf(LocalSeparator, start)) {
        parts << path.mid(start, at + 1 - start);
        start = at + 1;
    }
    parts << path.mid(start);
    return parts;
}

} // namespace

// The last part of the base counts as a file name, or is empty after a trailing separator, and
// never adds a step up. Only the target's slashes are converted; the base must already use the
// local separator.
QString RelativePath(const QString& target, const QString& base) {
    QString targetCopy = target;
    SlashesToBackslashes(targetCopy);
    const QStringList targetParts = PathParts(targetCopy);
    const QStringList baseParts = PathParts(base);
    const qsizetype baseFolders = baseParts.size() - 1;

    // The target lies below the base's folder: with "/" as separator, a/b/c/d against a/b/x gives
    // c/d.
    if (targetParts.size() > baseParts.size() && targetParts.mid(0, baseFolders) == baseParts.mid(0, baseFolders)) {
        return targetParts.mid(baseFolders).join(QString());
    }
    const qsizetype shorter = qMin(targetParts.size(), baseParts.size());
    for (qsizetype place = 0; place < shorter; ++place) {
        if (targetParts[place] != baseParts[place]) {
            QString up;
            // One step up for each base folder from the first difference on: a/c/f against a/b/x
            // differs at place 1 of 2 folders and gives ../c/f.
            for (qsizetype folder = place; folder < baseFolders; ++folder) {
                up += QStringLiteral("..") + LocalSeparator;
            }
            return up + targetParts.mid(place).join(QString());
        }
    }
    // Only equal paths get here, since a shorter path's last part has no separator and so differs
    // from the longer one's part at that place.
    return QString();
}

namespace {

bool HasWildcards(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

// "*" any run of characters, "?" any one character; everything else stands for itself, letter case included.
QRegularExpression NamePattern(const QString& pattern) {
    if (pattern == QLatin1String("*.*")) {
        return QRegularExpression(QStringLiteral("^.*$")); // the old platform's "every name"
    }
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'*') {
            expression += QStringLiteral(".*");
        } else if (c == u'?') {
            expression += u'.';
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QStringLiteral("^(?:%1)$").arg(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

bool PathExists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    if (path.endsWith(LocalSeparator)) {
        return info.isDir();
    }
    // exists() follows a link to its target, so the second test is what lets a broken link count
    // as present.
    if (info.exists() || info.isSymLink()) {
        return true;
    }
    // Wildcards work in the last part only; the folder before it is taken literally. The test
    // above has already found a name that really contains "*" or "?".
    const QString name = info.fileName();
    if (!HasWildcards(name)) {
        return false;
    }
    const QRegularExpression pattern = NamePattern(name);
    const QDir folder = info.dir();
    // Leaving out "." and ".." keeps "*" from matching in an empty folder.
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        if (pattern.match(entry).hasMatch()) {
            return true;
        }
    }
    return false;
}

namespace {

// The order of two values, or none when they cannot be compared.
std::optional<int> OrderOf(const QVariant& first, const QVariant& second) {
    const QPartialOrdering order = QVariant::compare(first, second);
    if (order == QPartialOrdering::Less) {
        return -1;
    }
    if (order == QPartialOrdering::Greater) {
        return 1;
    }
    if (order == QPartialOrdering::Equivalent) {
        return 0;
    }
    return std::nullopt;
}

} // namespace

// MaxOf and MinOf complement each other: for equal values MaxOf gives the second and MinOf the
// first, and for values without an order it is the other way round, so together they always return
// both arguments.
QVariant MaxOf(const QVariant& first, const QVariant& second) {
    const std::optional<int> order = OrderOf(first, second);
    if (!order) {
        return first;
    }
    return *order > 0 ? first : second;
}

QVariant MinOf(const QVariant& first, const QVariant& second) {
    const std::optional<int> order = OrderOf(first, second);
    if (!order) {
        return second;
    }
    return *order > 0 ? second : first;
}

} // namespace vorlick
