#pragma once

#include "platform/gui/FolderEntryList.h"

namespace vorlick {

// The file list of the client window: the bare names of every entry of its Path that is not a folder, sorted by
// name, dot-names included, and with them what is neither a folder nor a regular file (links to files, broken
// links, FIFOs, sockets, devices): the routines that read such an entry decide what to do with it. The names are
// read when the list is next read (see FolderEntryList).
class FileListBox : public FolderEntryList {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Lists the files of that folder; the list of a folder that cannot be read raises 70 when it is read.
    void setPath(const QString& path) { setFolder(path); }

protected:
    Entries readFolder(const QString& folder) const override;
};

} // namespace vorlick
