#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vorlick {

// The site file: four lines for each node of the site tree, root first: the text, the parent's key (the marker
// for the root), the key with the part after its first "#" scrambled, and the image number between two blanks.
// Lines are written with CR LF; text is UTF-8. A file that is not valid UTF-8 comes from an older build, which
// wrote the single-byte character set: it is read as Latin-1, each byte the character of its code, so that nothing
// in it is lost, and the next save writes it as UTF-8.
namespace SiteFileFormat {

inline constexpr const char* RootMarker = "! Mirtle tree !";

// A node's four lines, each with its CR LF; no parent key for the root.
QByteArray Record(const QString& text, const std::optional<QString>& parentKey, const QString& key, int image);

// The key as stored and the key as read back: the part after the first "#" scrambled and unscrambled.
QString StoredKey(const QString& key);
QString KeyFromStored(const QString& stored);

// The image number of an image line: its blanks removed, its leading number read; 0 when there is none. Raises
// Overflow for a number that no image position can be, or whose next number, the open picture, cannot be.
int ImageOf(const QString& line);

// Reads a site file line by line. A line ends at CR, at CR LF or at LF alone (a file edited on this platform).
class Reader {
public:
    // Raises FileNotFound when the path names no regular file that can be read: a folder, a FIFO, a socket or a
    // device is no site file.
    explicit Reader(const QString& path);
    bool atEnd() const;
    // The next line; raises InputPastEnd once the file is read to its end.
    QString readLine();

private:
    QString text_;
    qsizetype position_ = 0;
};

} // namespace SiteFileFormat
} // namespace vorlick
