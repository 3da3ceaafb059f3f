#pragma once

#include <QString>

#include <functional>

namespace vorlick {

// The local file system as the site routines use it: what an entry is, its length, and the removals of the deletes.
// Failures are raised as RoutineFailure: 53 a file that is not there, 76 a folder that is not there, 70 a change
// the file system refused for want of rights, 75 any other (a folder that is not empty, a name that is not a
// folder).
//
// Nothing here follows a symbolic link where it changes something: a link is removed as a link, and a mode is
// never changed through one, so what a link points to is left as it is.

enum class LocalEntryKind {
    Missing,
    File,   // a regular file
    Folder, // a real folder, not a link to one
    Link,   // a symbolic link, whatever it points to
    Special // a FIFO, a socket or a device
};

// What the entry of that name is, the entry itself and not what a link points to.
LocalEntryKind LocalEntryKindOf(const QString& path);

// Whether reading the name reads a regular file (through a link to one too). FIFOs, sockets and devices are not,
// since a read of one may wait for ever or never end.
bool IsRegularFile(const QString& path);

// Whether the entry of that name is a regular file that its owner may not write: this platform's read-only file.
// A link is none, whatever it points to.
bool IsReadOnlyFile(const QString& path);

// The length in bytes of the file of that name (through a link), 53 when there is none.
qint64 LocalFileLength(const QString& path);

// Removes the entry of that name when it is a file, a link or a special file: never a folder, and for a link never
// what it points to.
void RemoveLocalFile(const QString& path);

// Removes the empty folder of that name.
void RemoveLocalFolder(const QString& path);

// Raises 70 when the entries of the folder of that name cannot be read (a folder that may be entered but not read
// lists as empty), 76 when there is no folder of that name.
void CheckFolderReadable(const QString& path);

// Gives the owner the right to read, enter and change the folder of that name, so that it can be emptied. A link is
// left as it is, and so is what it points to.
void MakeFolderWritableByOwner(const QString& path);

// For tests, which run as root, for whom no removal fails: the hook sees each path before it is removed and returns
// 0 to let the removal go on or an errno value with which the removal then fails. An empty hook ends the seam.
using LocalRemovalHook = std::function<int(const QString& path)>;
void SetLocalRemovalHook(LocalRemovalHook hook);

} // namespace vorlick
