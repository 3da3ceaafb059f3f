#pragma once

#include <QString>

namespace vorlick {

// Every occurrence of `find`, upper and lower case alike, replaced by `replacement`. The search goes on after each
// inserted replacement, so a replacement that holds the find text is never searched again. An empty find text
// changes nothing. The screen shows the hourglass meanwhile and its pointer is put back afterwards.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);

// The same on the caller's text, with a compare mode: 0 exact, 1 upper and lower case alike, -1 taken as 1 (and
// left as 1 in the caller's variable); any other mode replaces nothing. An empty find text returns at once.
void ReplaceInPlace(QString& text, const QString& find, const QString& replacement, short& compareMode);

} // namespace vorlick
