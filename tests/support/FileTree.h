#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vorlick::test {

// Folder trees for the tests of walks, transfers and deletes, described as maps from a relative path to the
// bytes of a file; a path ending in "/" is a folder (its content is not used).
using FileTree = QMap<QString, QByteArray>;

// Makes every folder and file of the tree below `root`, which is made too.
void WriteTree(const QString& root, const FileTree& tree);

// What is below `root`, as WriteTree takes it: folders with a trailing "/", files with their bytes, symbolic links
// as "-> target" in place of bytes (never followed), anything else as "<special>". Hidden names included.
FileTree ReadTree(const QString& root);

// The tree below `root` as ReadTree reads it, without the entries at or below the given relative paths: what a
// routine that was given those entries must leave byte for byte as it was.
FileTree ReadTreeOutside(const QString& root, const QStringList& chosen);

// The tree with an entry for every folder its paths pass through, as ReadTree lists them.
FileTree WithFolders(const FileTree& tree);

// The tree with every file's bytes written short, as their length and the start of their hash, so that a
// comparison that fails shows what differs.
FileTree Digest(const FileTree& tree);

// The bytes of a test file whose content tells where it belongs: its name, repeated to the given length.
QByteArray NamedBytes(const QString& name, int length);

} // namespace vorlick::test
