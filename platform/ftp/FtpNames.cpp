#include "platform/ftp/FtpNames.h"

#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpErrors.h"

#include <algorithm>

namespace vorlick {

namespace {

constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t FirstEscape = 0xDC80;
constexpr char16_t LastEscape = 0xDCFF;

bool isContinuation(uchar byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, with its code point, or 0 when the byte there starts none.
int validSequence(QByteArrayView bytes, qsizetype at, char32_t* codePoint) {
    const uchar lead = uchar(bytes[at]);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the input counts as invalid, so the caller escapes its
    // bytes one at a time.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const uchar next = uchar(bytes[at + i]);
        if (!isContinuation(next))
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // E0 80 80 gives 0, below 0x800, an overlong form; ED A0 80 gives 0xD800, a surrogate; F4 90
    // 80 80 gives 0x110000, past the last code point. Taking an overlong form would break the
    // round trip, as 0 is sent back as one byte, not three.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

void appendUtf8(QByteArray& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.append(char(codePoint));
    } else if (codePoint < 0x800) {
        out.append(char(0xC0 | (codePoint >> 6)));
        out.append(char(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.append(char(0xE0 | (codePoint >> 12)));
        out.append(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.append(char(0x80 | (codePoint & 0x3F)));
    } else {
        out.append(char(0xF0 | (codePoint >> 18)));
        out.append(char(0x80 | ((codePoint >> 12) & 0x3F)));
        out.append(char(0x80 | ((codePoint >> 6) & 0x3F)));
        out.append(char(0x80 | (codePoint & 0x3F)));
    }
}

bool holdsSurrogate(QStringView text) {
    for (const QChar c : text) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

QString FtpTextFromWire(QByteArrayView bytes) {
    // Most of what servers send is ASCII, which is text as it stands.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, &codePoint);
        if (length == 0) {
            // Byte E9 becomes U+DCE9. Only this byte is used up, so a valid sequence starting
            // right after it is still found.
            text.append(QChar(char16_t(EscapeBase + uchar(bytes[at]))));
            ++at;
            continue;
        }
        if (codePoint < 0x10000) {
            text.append(QChar(char16_t(codePoint)));
        } else {
            text.append(QChar(QChar::highSurrogate(codePoint)));
            text.append(QChar(QChar::lowSurrogate(codePoint)));
        }
        at += length;
    }
    return text;
}

QByteArray FtpTextToWire(QStringView text) {
    // toUtf8 does not know the escapes, so it serves only text without surrogates.
    if (!holdsSurrogate(text))
        return text.toUtf8();
    QByteArray out;
    // Three bytes per unit is the most that can be needed: a surrogate pair takes four bytes for
    // its two units.
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Pairs must be tested before escapes: U+1F480 is D83D DC80, and its low half alone would
        // pass for the escaped byte 80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= FirstEscape && unit <= LastEscape) {
            out.append(char(unit - EscapeBase));
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(out, QChar::ReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

QString FtpLocalName(const QString& remoteName) {
    QString local = remoteName;
    // One unit replaces one unit, U+DCE9 becoming U+00E9, so the length and the later indexes stay
    // valid.
    for (qsizetype i = 0; i < local.size(); ++i) {
        const char16_t unit = local[i].unicode();
        // The low half of a character beyond U+FFFF may fall in the escape range; it stays with its high half.
        if (QChar::isHighSurrogate(unit) && i + 1 < local.size() && local[i + 1].isLowSurrogate())
            ++i;
        else if (unit >= FirstEscape && unit <= LastEscape)
            local[i] = QChar(char16_t(unit - EscapeBase));
    }
    return local;
}

bool NamesOneEntry(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

QString LocalNameOf(const QString& remoteName) {
    if (!NamesOneEntry(remoteName))
        RaiseFailure(int(FtpError::LocalNameRefused), ftpErrorText(FtpError::LocalNameRefused));
    return FtpLocalName(remoteName);
}

} // namespace vorlick
