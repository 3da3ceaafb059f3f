#include "app/core/Scrambler.h"

#include "ScrambleKeyBytes.h"
#include "app/core/LeadingNumber.h"
#include "app/core/Paths.h"

#include <QStringList>

namespace vorlick {

namespace {
// A piece that decodes to no character. A one-byte password would otherwise be stored as one number without a
// comma, which reads back as plain text; a second piece outside the byte range keeps it a stored form and is
// skipped on reading, so every reader of the stored form gets the one byte back.
constexpr int NoCharacterPiece = 256;
} // namespace

QByteArray ScrambleKey() {
    using generated::ScrambleKeyBytes;
    return QByteArray(reinterpret_cast<const char*>(ScrambleKeyBytes), sizeof ScrambleKeyBytes);
}

QByteArray XorWithKey(const QByteArray& text) {
    const QByteArray key = ScrambleKey();
    QByteArray out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        out[i] =
            static_cast<char>(static_cast<unsigned char>(out[i]) ^ static_cast<unsigned char>(key[i % key.size()]));
    }
    return out;
}

QString ScramblePassword(const QString& text, const QString& mode) {
    if (mode == QLatin1String("ENC")) {
        const QByteArray mixed = XorWithKey(text.toUtf8());
        QString stored;
        for (char c : mixed) {
            stored += QString::number(static_cast<unsigned char>(c)) + u',';
        }
        if (mixed.size() == 1) {
            stored += QString::number(NoCharacterPiece) + u',';
        }
        return DropRight(stored, 1);
    }

    if (!text.contains(u',')) {
        return text; // typed into the file by hand: plain text
    }
    QByteArray collected;
    const QStringList pieces = text.split(u',');
    for (const QString& piece : pieces) {
        const double code = RoundHalfEven(LeadingNumber(piece));
        if (code < 0 || code > 255) {
            continue;
        }
        collected.append(static_cast<char>(static_cast<int>(code)));
    }
    return QString::fromUtf8(XorWithKey(collected));
}

} // namespace vorlick
