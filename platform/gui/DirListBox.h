#pragma once

#include "platform/gui/FolderEntryList.h"

namespace vorlick {

// The folder list of the client window: the subfolders of its Path, each as a full path (Path joined with the
// folder's name), sorted by name, dot-names included; a link to a folder is listed like a folder. The rows show
// the bare names. The subfolders are read when the list is next read (see FolderEntryList).
//
// Path keeps the text as it was set (a relative one is taken in the current folder), never a resolved one, so a
// routine that reads it back finds what it set; the empty text stands for "/". Setting it to a folder that can be
// entered makes that folder the process's current folder and raises PathChange; any other text raises the
// RoutineFailure 76 and leaves Path, the current folder and the list as they were. A folder that can be entered
// but not read is set all the same, and its list raises 70 when it is read.
class DirListBox : public FolderEntryList {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    void setPath(const QString& path);

signals:
    void PathChange();

protected:
    Entries readFolder(const QString& folder) const override;
};

} // namespace vorlick
