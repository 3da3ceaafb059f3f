#include "platform/core/LocalFiles.h"

#include "platform/core/RoutineFailure.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlick {

namespace {

LocalRemovalHook& removalHook() {
    static LocalRemovalHook hook;
    return hook;
}

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

[[noreturn]] void raiseErrno(int error, const QString& what, const QString& path, bool folder) {
    int number = Failure::PathFileAccess;
    if (error == ENOENT)
        number = folder ? Failure::PathNotFound : Failure::FileNotFound;
    else if (error == EACCES || error == EPERM || error == EROFS)
        number = Failure::PermissionDenied;
    RaiseFailure(number, QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error))));
}

// The hook's answer first, then the call itself; errno of whichever failed, 0 when the removal went through.
template <class Removal> int removeWith(const QString& path, Removal removal) {
    if (const LocalRemovalHook& hook = removalHook()) {
        if (const int refused = hook(path))
            return refused;
    }
    return removal(nativePath(path).constData()) == 0 ? 0 : errno;
}

} // namespace

LocalEntryKind LocalEntryKindOf(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(nativePath(path).constData(), &info) != 0)
        return LocalEntryKind::Missing;
    if (S_ISLNK(info.st_mode))
        return LocalEntryKind::Link;
    if (S_ISDIR(info.st_mode))
        return LocalEntryKind::Folder;
    if (S_ISREG(info.st_mode))
        return LocalEntryKind::File;
    return LocalEntryKind::Special;
}

bool IsRegularFile(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsReadOnlyFile(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(nativePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & S_IWUSR) == 0;
}

qint64 LocalFileLength(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(nativePath(path).constData(), &info) != 0)
        raiseErrno(path.isEmpty() ? ENOENT : errno, QStringLiteral("Cannot read the length of"), path, false);
    if (S_ISDIR(info.st_mode))
        raiseErrno(EISDIR, QStringLiteral("Cannot read the length of"), path, false);
    return qint64(info.st_size);
}

void RemoveLocalFile(const QString& path) {
    // unlink never takes a folder, and removes a link without looking at what it points to.
    if (const int error = path.isEmpty() ? ENOENT : removeWith(path, ::unlink))
        raiseErrno(error, QStringLiteral("Cannot delete"), path, false);
}

void RemoveLocalFolder(const QString& path) {
    // rmdir refuses a link to a folder (ENOTDIR), so only a real, empty folder goes.
    if (const int error = path.isEmpty() ? ENOENT : removeWith(path, ::rmdir))
        raiseErrno(error, QStringLiteral("Cannot remove the folder"), path, true);
}

void CheckFolderReadable(const QString& path) {
    const int descriptor =
        path.isEmpty() ? -1 : ::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        raiseErrno(path.isEmpty() ? ENOENT : errno, QStringLiteral("Cannot read the folder"), path, true);
    ::close(descriptor);
}

void MakeFolderWritableByOwner(const QString& path) {
    const QByteArray native = nativePath(path);
    struct stat info {};
    if (path.isEmpty() || ::lstat(native.constData(), &info) != 0)
        raiseErrno(path.isEmpty() ? ENOENT : errno, QStringLiteral("Cannot change the rights of"), path, true);
    if (!S_ISDIR(info.st_mode) || (info.st_mode & S_IRWXU) == S_IRWXU)
        return;
    // AT_SYMLINK_NOFOLLOW: should the name have become a link since it was looked at, the change fails rather than
    // reach what the link points to.
    if (::fchmodat(AT_FDCWD, native.constData(), (info.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) != 0)
        raiseErrno(errno, QStringLiteral("Cannot change the rights of"), path, true);
}

void SetLocalRemovalHook(LocalRemovalHook hook) {
    removalHook() = std::move(hook);
}

} // namespace vorlick
