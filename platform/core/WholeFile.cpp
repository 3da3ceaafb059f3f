/*
 * Resolves a link, checks the target, then fills, syncs and renames a temporary file; a failed
 * step throws through one lambda, so no later step runs.
 */
#include "platform/core/WholeFile.h"

#include "platform/core/RoutineFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace vorlick {

void ReplaceWholeFile(const QString& path, const QByteArray& content) {
    const auto fail = [&](int number) { RaiseFailure(number, QStringLiteral("Cannot write \"%1\".").arg(path)); };
    if (path.isEmpty()) {
        fail(Failure::PathFileAccess);
    }
    QString target = path;
    const QFileInfo linkInfo(path);
    // Renaming over the link itself would replace it with a plain file.
    if (linkInfo.isSymLink()) {
        target = linkInfo.symLinkTarget();
    }
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) {
        fail(Failure::PathFileAccess);
    }

    // QTemporaryFile makes the file readable and writable by its owner only.
    QTemporaryFile temp(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open()) {
        fail(info.absoluteDir().exists() ? Failure::PermissionDenied : Failure::PathFileAccess);
    }
    if (info.exists() && !temp.setPermissions(info.permissions())) {
        fail(Failure::PathFileAccess);
    }
    // A short write counts as failure. The flush must precede fsync, which cannot see bytes still
    // in Qt's buffer.
    if (temp.write(content) != content.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
        fail(Failure::PathFileAccess);
    }
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        fail(Failure::PathFileAccess);
    }
    // Until this point, a throw lets the destructor delete the temporary file; after the rename
    // its name is gone.
    temp.setAutoRemove(false);
}

} // namespace vorlick
