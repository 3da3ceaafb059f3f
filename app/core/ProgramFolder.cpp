/*
 * Answers with the override while one is set, and otherwise works the folder out afresh on each
 * call.
 */
#include "app/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vorlick {

namespace {
QString& folderInPlace() {
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder() {
    if (!folderInPlace().isEmpty())
        return folderInPlace();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString resolved = program.canonicalPath();
    // canonicalPath is empty when the file does not exist; the unresolved folder then stands in.
    return resolved.isEmpty() ? QCoreApplication::applicationDirPath() : resolved;
}

void SetProgramFolder(const QString& folder) { folderInPlace() = folder; }

} // namespace vorlick
