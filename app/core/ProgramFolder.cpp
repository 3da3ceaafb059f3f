#include "app/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vorlick {

QString ProgramFolder() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString resolved = program.canonicalPath();
    return resolved.isEmpty() ? QCoreApplication::applicationDirPath() : resolved;
}

} // namespace vorlick
