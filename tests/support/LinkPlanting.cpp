/*
 * Wraps the C library's stat family so that a test can make a symbolic link appear just after a
 * name has been looked at. Each wrapper runs the real function through Passed, which then hands
 * the path to Looked. Looked compares it with the one global Watch, which the
 * LinkPlantedAtFirstLook object sets up and clears, all under watchLock. With no watch set, calls
 * only pass through.
 */
#include "support/LinkPlanting.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlick::test {

namespace {

struct Watch {
    QByteArray path;
    QByteArray target;
    bool planted = false;
};

QMutex watchLock;
Watch* watch = nullptr;

// RTLD_NEXT searches the objects after this one, so the lookup skips the wrapper of the same name;
// finding that one would recurse without end.
template <typename Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// After a look at `path` has returned: the first look at the watched path plants the link.
void Looked(const char* path) {
    const QMutexLocker lock(&watchLock);
    // Paths are compared byte for byte as the caller spelled them: with "/tmp/a" watched, a look
    // at "/tmp/./a" plants nothing.
    if (!watch || watch->planted || !path || watch->path != path)
        return;
    watch->planted = true;
    ::symlink(watch->target.constData(), watch->path.constData());
}

// If the watched name is absent, the caller still gets -1 with ENOENT, although the link exists by
// the time this returns.
template <typename Call> int Passed(const char* path, Call call) {
    const int result = call();
    const int error = errno;
    Looked(path);
    errno = error; // what the caller reads is the look's own outcome
    return result;
}

} // namespace

LinkPlantedAtFirstLook::LinkPlantedAtFirstLook(const QString& path, const QString& target) {
    const QMutexLocker lock(&watchLock);
    watch = new Watch{QFile::encodeName(path), QFile::encodeName(target)};
}

LinkPlantedAtFirstLook::~LinkPlantedAtFirstLook() {
    const QMutexLocker lock(&watchLock);
    delete watch;
    watch = nullptr;
}

bool LinkPlantedAtFirstLook::planted() const {
    const QMutexLocker lock(&watchLock);
    return watch && watch->planted;
}

} // namespace vorlick::test

// The program's own definitions of the C library's looks at a name, which the libraries it loads call instead.
using vorlick::test::Passed;
using vorlick::test::Real;

extern "C" int stat(const char* path, struct stat* info) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat*)>("stat");
    return Passed(path, [&] { return real(path, info); });
}

extern "C" int lstat(const char* path, struct stat* info) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    return Passed(path, [&] { return real(path, info); });
}

extern "C" int stat64(const char* path, struct stat64* info) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat64*)>("stat64");
    return Passed(path, [&] { return real(path, info); });
}

extern "C" int lstat64(const char* path, struct stat64* info) noexcept {
    static const auto real = Real<int (*)(const char*, struct stat64*)>("lstat64");
    return Passed(path, [&] { return real(path, info); });
}

// Only the path text is matched; the folder descriptor plays no part.
extern "C" int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* info) noexcept {
    static const auto real = Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    return Passed(path, [&] { return real(folder, path, flags, mask, info); });
}
