#include "platform/core/WholeFile.h"

#include "platform/core/RoutineFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlick {

namespace {

// As many links in a row as the system itself follows before it calls the chain a loop.
constexpr int MaxLinkHops = 40;

// The file that a write through the path reaches: the end of its chain of links, each relative target taken from
// its own link's folder. Empty for a chain that loops or runs on longer than the system would follow.
QString EndOfLinks(const QString& path) {
    QString target = path;
    for (int hops = 0; QFileInfo(target).isSymLink(); ++hops) {
        if (hops == MaxLinkHops) {
            return QString();
        }
        target = QFileInfo(target).symLinkTarget();
    }
    return target;
}

} // namespace

void ReplaceWholeFile(const QString& path, const QByteArray& content) {
    const auto fail = [&](int number) { RaiseFailure(number, QStringLiteral("Cannot write \"%1\".").arg(path)); };
    const QString target = path.isEmpty() ? QString() : EndOfLinks(path);
    if (target.isEmpty()) {
        fail(Failure::PathFileAccess);
    }
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) {
        fail(Failure::PathFileAccess);
    }
    const BesideWrite written = WriteBesideAndRename(info, content);
    if (written == BesideWrite::NotCreated) {
        fail(info.absoluteDir().exists() ? Failure::PermissionDenied : Failure::PathFileAccess);
    }
    if (written == BesideWrite::Failed) {
        fail(Failure::PathFileAccess);
    }
}

BesideWrite WriteBesideAndRename(const QFileInfo& target, const QByteArray& content) {
    // QTemporaryFile makes the file readable and writable by its owner only, which is what a file holding a
    // password needs.
    QTemporaryFile temp(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open()) {
        return BesideWrite::NotCreated;
    }
    if (target.exists() && !temp.setPermissions(target.permissions())) {
        return BesideWrite::Failed;
    }
    if (temp.write(content) != content.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
        return BesideWrite::Failed;
    }
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target.filePath()).constData()) !=
        0) {
        return BesideWrite::Failed;
    }
    temp.setAutoRemove(false);
    return BesideWrite::Renamed;
}

std::optional<QByteArray> ReadRegularFile(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // Without O_NONBLOCK the open of a FIFO waits for a writer; the kind is then asked of what was opened, so
    // nothing can swap the file for another between the question and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return content;
}

} // namespace vorlick
