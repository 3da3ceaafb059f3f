#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace vorlick {

// The folder list of the client window: the subfolders of its Path, each as a full path (Path joined with the
// folder's name), sorted by name, dot-names included; a link to a folder is listed like a folder.
//
// Path keeps the text as it was set (a relative one is taken in the current folder), never a resolved one, so a
// routine that reads it back finds what it set; the empty text stands for "/". Setting it to a folder that can be
// entered makes that folder the process's current folder, reads its subfolders and raises PathChange; any other
// text raises the RoutineFailure 76 and leaves Path, the current folder and the list as they were.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    void setPath(const QString& path);
    // Reads the subfolders of Path again.
    void Refresh();
    int ListCount() const { return int(m_folders.size()); }
    // An index outside 0 to ListCount() - 1 raises SubscriptOutOfRange.
    QString List(int index) const;

signals:
    void PathChange();

private:
    QString m_path;
    QStringList m_folders;
};

} // namespace vorlick
