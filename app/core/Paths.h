#pragma once

#include <QString>

namespace vorlick {

// The separator of local paths on this platform. Remote paths always use '/'.
inline constexpr QChar LocalSeparator = QLatin1Char('/');

// Directory and name with exactly one separator between them (only D's last and N's first character are looked at).
QString JoinPath(const QString& directory, const QString& name);

// The part of a local path after its last separator.
QString FileNameOf(const QString& path);

// Position (from 1) of the last occurrence of `search` that begins at or before `start`; 0 when there is none.
// A start of 0 searches from the last position at which `search` fits.
int InStrRevFrom(int start, const QString& text, const QString& search);

// The text without its last `count` characters; empty when it is not longer than that; whole for a count <= 0.
QString DropRight(const QString& text, int count);

// True only for an existing file that can be opened for reading; false for an empty name, a folder or a missing file.
bool FileExists(const QString& fileName);

} // namespace vorlick
