#pragma once

#include <QString>
#include <QStringList>

namespace vorlick::test {

// Records the requests a test program makes to hand written data to the disk, whoever makes them (our code or
// Qt's): fsync and fdatasync of a file, syncfs of a file system, sync of all of them. A program that uses this
// defines those functions itself, so that its libraries call them in place of the C library's; each notes the call
// and passes it on. With each call it also notes which file every watched path names at that moment, so that a test
// can tell what a power loss at any point could have left under a name.
//
// One recorder at a time; it records from its making until its end.
class DiskSyncs {
public:
    explicit DiskSyncs(const QStringList& watchedPaths);
    ~DiskSyncs();
    DiskSyncs(const DiskSyncs&) = delete;
    DiskSyncs& operator=(const DiskSyncs&) = delete;

    // Whether the file that the watched path names now was synced on its own while the path still named something
    // else or nothing: a power loss before the rename leaves the old entry, after it the whole new file.
    bool syncedBeforeNamed(const QString& path) const;
    // Whether the file that the watched path names now cannot be short after a power loss from here on: it was
    // synced before it took the name, or it, its file system or all of them was synced while it had the name.
    bool durableUnderItsName(const QString& path) const;
};

} // namespace vorlick::test
