#include "support/DiskSyncs.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <functional>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlick::test {

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

enum class Reach { OneFile, FileSystem, Everything };

struct Sync {
    Reach reach;
    FileId target;       // the file, or for a file system the file the call was given on it
    QList<FileId> named; // what each watched path named at that moment; {} for nothing
};

struct Record {
    QStringList watched;
    QList<Sync> syncs;
};

QMutex recordLock;
Record* record = nullptr;

FileId EntryAt(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

FileId FileOf(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

void Note(Reach reach, FileId target) {
    const QMutexLocker lock(&recordLock);
    if (!record)
        return;
    Sync sync{reach, target, {}};
    for (const QString& path : std::as_const(record->watched))
        sync.named.append(EntryAt(path));
    record->syncs.append(sync);
}

template <typename Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int PassedOn(int (*real)(int), Reach reach, int descriptor) {
    const int result = real(descriptor);
    if (result == 0)
        Note(reach, FileOf(descriptor));
    return result;
}

// Whether a recorded sync matches for the file the watched path names now, told whether the path named that file
// at the sync.
bool AnySync(const QString& path, const std::function<bool(const Sync&, FileId, bool)>& matches) {
    const QMutexLocker lock(&recordLock);
    const qsizetype watched = record->watched.indexOf(path);
    const FileId now = EntryAt(path);
    if (watched < 0 || now == FileId{})
        return false;
    for (const Sync& sync : std::as_const(record->syncs)) {
        if (matches(sync, now, sync.named[watched] == now))
            return true;
    }
    return false;
}

} // namespace

DiskSyncs::DiskSyncs(const QStringList& watchedPaths) {
    const QMutexLocker lock(&recordLock);
    if (record)
        qFatal("one DiskSyncs at a time");
    record = new Record{watchedPaths, {}};
}

DiskSyncs::~DiskSyncs() {
    const QMutexLocker lock(&recordLock);
    delete record;
    record = nullptr;
}

bool DiskSyncs::syncedBeforeNamed(const QString& path) const {
    return AnySync(path, [](const Sync& sync, FileId now, bool named) {
        return sync.reach == Reach::OneFile && sync.target == now && !named;
    });
}

bool DiskSyncs::durableUnderItsName(const QString& path) const {
    return AnySync(path, [](const Sync& sync, FileId now, bool named) {
        if (sync.reach == Reach::OneFile && sync.target == now)
            return true; // before it took the name, or while it had it
        return named && (sync.reach == Reach::Everything ||
                         (sync.reach == Reach::FileSystem && sync.target.device == now.device));
    });
}

} // namespace vorlick::test

// The program's own definitions of the C library's sync calls, which the libraries it loads call instead.
using vorlick::test::Note;
using vorlick::test::PassedOn;
using vorlick::test::Reach;
using vorlick::test::Real;

extern "C" int fsync(int descriptor) {
    static const auto real = Real<int (*)(int)>("fsync");
    return PassedOn(real, Reach::OneFile, descriptor);
}

extern "C" int fdatasync(int descriptor) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    return PassedOn(real, Reach::OneFile, descriptor);
}

extern "C" int syncfs(int descriptor) noexcept {
    static const auto real = Real<int (*)(int)>("syncfs");
    return PassedOn(real, Reach::FileSystem, descriptor);
}

extern "C" void sync() noexcept {
    static const auto real = Real<void (*)()>("sync");
    real();
    Note(Reach::Everything, {});
}
