#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace vorlick {

// Cutting and rebuilding paths and texts for the site and batch routines. Local paths use LocalSeparator
// (app/core/Paths.h), remote paths "/". There are no drives: a path's root is "/". Texts of any length work.
// None of these keeps state or touches a window.

// The text before the first TAB; the whole text when it holds none.
QString FirstTabField(const QString& text);
// The text before the first "."; the whole text when it holds none.
QString BeforeFirstDot(const QString& text);
// The text after the first "."; empty when there is none.
QString AfterFirstDot(const QString& text);

// Turns every "/" of the path into the local separator, in the caller's variable too, and returns it. On this
// platform the separator is "/" already, so it changes nothing; it stays for the routines that call it.
QString SlashesToBackslashes(QString& path);

// The text before the last separator (the trailing one too); no value when the path holds none.
std::optional<QString> ParentPath(const QString& path);
// The text after the last separator; empty when the path holds none or ends with one.
QString LastPathPart(const QString& path);

// The last part of a remote path. One trailing "/" is removed from the caller's variable; the result is the text
// after the last "/" that is left, or, when none is left, the path as it was passed (its trailing "/" included).
QString LastRemotePathPart(QString& path);

// "977KB (999,999 bytes)", ".95MB (1,000,000 bytes)": kilobytes below 1,000,000 bytes, else megabytes to at most
// two decimals; no leading zeros (so 300 bytes are "KB (300 bytes)"), halves rounded away from zero.
QString FormatByteCount(qint64 count);

// The folder part of a path: an existing folder itself (without its trailing separator, or before a "/*"
// pattern), otherwise the text before its last separator; the root "/" where that leaves nothing of a path that
// begins with "/"; empty for a bare name.
QString DirectoryPart(const QString& path);

// The target written relative to the folder of the base (the base's last part is its file name and is not used):
// "../" for each of the base's folders that the target does not share, then the target's own parts. Parts are
// compared exactly. Empty when the two are the same.
QString RelativePath(const QString& target, const QString& base);

// Whether the path names anything: an existing file, folder or link, or, when its last part holds the wildcards
// "*" or "?", at least one entry of its folder that the pattern matches ("*.*" matches every name, with a dot or
// without). A path that ends with a separator asks whether that folder exists. False for the empty text.
bool PathExists(const QString& path);

// The greater (MaxOf) or smaller (MinOf) of two values: numbers by value, texts character by character. On a
// tie MaxOf gives the second and MinOf the first; two values that cannot be compared give MaxOf's first and
// MinOf's second.
QVariant MaxOf(const QVariant& first, const QVariant& second);
QVariant MinOf(const QVariant& first, const QVariant& second);

} // namespace vorlick
