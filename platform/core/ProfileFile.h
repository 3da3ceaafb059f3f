#pragma once

#include <QByteArray>
#include <QString>

namespace vorlick {

// Our reader and writer of profile files (section headers in brackets, key=value lines). Section and key names
// match without regard to case; every line the write does not concern stays as it was, byte for byte.
namespace ProfileFile {

// The value of the entry, blanks at both ends and one enclosing pair of quotation marks dropped; `found` tells
// whether the entry was there. A file that cannot be read reads as missing.
QByteArray read(const QString& path, const QByteArray& section, const QByteArray& key, bool* found = nullptr);

// Replaces the value of an existing entry where it stands, adds a missing key at the end of its section and a
// missing section at the end of the file, and creates a missing file (readable by its owner only). The new file
// is written beside the old one and renamed over it, so the old file survives any failure. Returns false on failure.
bool write(const QString& path, const QByteArray& section, const QByteArray& key, const QByteArray& value);

} // namespace ProfileFile
} // namespace vorlick
