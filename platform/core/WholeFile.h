#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <optional>

namespace vorlick {

// Replaces the file's whole content. The new content is written beside the file, handed to the disk and only then
// renamed over it, so a failure at any point leaves the old file as it was. A new file is readable and writable
// by its owner only; an existing one keeps its permissions. A link, or a chain of links, is written through to the
// file at its end, and the links stay as they are; a chain that loops is a failure. A failure raises PathFileAccess
// (or PermissionDenied when the folder refuses the new file).
void ReplaceWholeFile(const QString& path, const QByteArray& content);

// The whole content of the regular file of that path (through links). No value when there is none, or when the
// path names a folder, a FIFO, a socket or a device, whose read may wait for ever or never end; such a path is
// opened without waiting, so a FIFO without a writer does not hold the caller up either.
std::optional<QByteArray> ReadRegularFile(const QString& path);

// How WriteBesideAndRename ended: NotCreated when the folder took no fresh file, Failed at any later step.
enum class BesideWrite { Renamed, NotCreated, Failed };

// The step that every whole-file replacement ends with: `content` is written under a fresh name in the folder of
// `target`, handed to the disk and only then renamed over `target` itself (a link there is replaced, not written
// through: a caller resolves links first), so a failure at any point leaves the old file as it was and no fresh
// file behind. The new file is readable and writable by its owner only, or takes the permissions of an existing
// `target`.
BesideWrite WriteBesideAndRename(const QFileInfo& target, const QByteArray& content);

} // namespace vorlick
