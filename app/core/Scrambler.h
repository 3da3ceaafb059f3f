#pragma once

#include <QByteArray>
#include <QString>

namespace vorlick {

// The key text the scrambler was built with (never empty).
QByteArray ScrambleKey();

// Combines every byte of the text with the key byte at the same place, the key repeated as often as needed.
// Applying it twice gives the text back.
QByteArray XorWithKey(const QByteArray& text);

// "ENC": the stored form of a password (decimal byte codes joined by commas). Any other mode decodes a stored form;
// a stored text without a comma is plain text and comes back unchanged.
QString ScramblePassword(const QString& text, const QString& mode);

} // namespace vorlick
