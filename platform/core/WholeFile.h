#pragma once

#include <QByteArray>
#include <QString>

namespace vorlick {

// Replaces the file's whole content. The new content is written beside the file, handed to the disk and only then
// renamed over it, so a failure at any point leaves the old file as it was. A new file is readable and writable
// by its owner only; an existing one keeps its permissions. A link is written through to the file it names. A
// failure raises PathFileAccess (or PermissionDenied when the folder refuses the new file).
void ReplaceWholeFile(const QString& path, const QByteArray& content);

} // namespace vorlick
