/*
 * Checks the disk on each call; a link to a folder counts, since isDir follows it.
 */
#include "platform/core/SystemFolder.h"

#include <QFileInfo>

namespace vorlick {

namespace {
const QString SystemFolderPath = QStringLiteral("/etc");
}

std::optional<QString> SystemFolder() {
    if (!QFileInfo(SystemFolderPath).isDir()) {
        return std::nullopt;
    }
    return SystemFolderPath;
}

} // namespace vorlick
