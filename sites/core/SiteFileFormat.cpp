/*
 * Turns tree nodes into four-line records and reads such files back. Record scrambles the key
 * itself, but Reader only hands out raw lines, decoded in one go when it is built: the third line
 * of a record still needs KeyFromStored and the fourth ImageOf.
 */
#include "sites/core/SiteFileFormat.h"

#include "app/core/LeadingNumber.h"
#include "app/core/Scrambler.h"
#include "platform/core/RoutineFailure.h"
#include "platform/core/WholeFile.h"

#include <QStringDecoder>

#include <limits>

namespace vorlick::SiteFileFormat {

namespace {
constexpr const char* LineEnd = "\r\n";
constexpr int InputPastEnd = 62; // reading on after the last line
} // namespace

QByteArray Record(const QString& text, const std::optional<QString>& parentKey, const QString& key, int image) {
    QByteArray record;
    record += text.toUtf8() + LineEnd;
    record += (parentKey ? parentKey->toUtf8() : QByteArray(RootMarker)) + LineEnd;
    record += StoredKey(key).toUtf8() + LineEnd;
    record += ' ' + QByteArray::number(image) + ' ' + LineEnd;
    return record;
}

QString StoredKey(const QString& key) {
    const qsizetype hash = key.indexOf(u'#');
    if (hash < 0) {
        return key;
    }
    // The first "#" stays in clear, with nothing before it changed, so KeyFromStored splits the
    // stored key at the same place.
    return key.left(hash + 1) + ScramblePassword(key.mid(hash + 1), QStringLiteral("ENC"));
}

QString KeyFromStored(const QString& stored) {
    const qsizetype hash = stored.indexOf(u'#');
    if (hash < 0) {
        return stored;
    }
    return stored.left(hash + 1) + ScramblePassword(stored.mid(hash + 1), QStringLiteral("DEC"));
}

int ImageOf(const QString& line) {
    QString digits = line;
    digits.remove(u' ');
    // Inner blanks are gone too by now, so " 1 2 " reads as 12.
    const double number = RoundHalfEven(LeadingNumber(digits));
    // The loader gives the node the next number as its open picture, so the largest int is no position either.
    constexpr int Largest = std::numeric_limits<int>::max();
    // Checked before the cast, which is undefined for a double outside int. 2147483646 passes,
    // 2147483647 does not; the negated form also refuses NaN.
    if (!(number >= -Largest && number < Largest)) {
        RaiseFailure(Failure::Overflow, QStringLiteral("\"%1\" is no picture number.").arg(line));
    }
    return static_cast<int>(number);
}

Reader::Reader(const QString& path) {
    const std::optional<QByteArray> content = ReadRegularFile(path);
    if (!content) {
        RaiseFailure(Failure::FileNotFound, QStringLiteral("Cannot open the site file \"%1\".").arg(path));
    }
    // Stateless makes a sequence cut off at the end of the file count as an error, instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text_ = utf8.decode(*content);
    if (utf8.hasError()) {
        text_ = QString::fromLatin1(*content);
    }
}

bool Reader::atEnd() const {
    return position_ >= text_.size();
}

QString Reader::readLine() {
    if (atEnd()) {
        RaiseFailure(InputPastEnd, QStringLiteral("The site file ends in the middle of a record."));
    }
    qsizetype end = position_;
    while (end < text_.size() && text_[end] != u'\r' && text_[end] != u'\n') {
        ++end;
    }
    const QString line = text_.mid(position_, end - position_);
    position_ = end;
    // CR LF is passed as one end; otherwise each would yield an extra empty line. A last line
    // without any end is returned whole.
    if (position_ < text_.size() && text_[position_] == u'\r') {
        ++position_;
        if (position_ < text_.size() && text_[position_] == u'\n') {
            ++position_;
        }
    } else if (position_ < text_.size()) {
        ++position_; // an LF alone
    }
    return line;
}

} // namespace vorlick::SiteFileFormat
