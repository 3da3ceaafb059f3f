#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace vorlick {

// The file list of the client window: the bare names of every entry of its Path that is not a folder, sorted by
// name, dot-names included, and with them what is neither a folder nor a regular file (links to files, broken
// links, FIFOs, sockets, devices): the routines that read such an entry decide what to do with it.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    // Lists the files of that folder; a folder that cannot be read lists nothing.
    void setPath(const QString& path);
    void Refresh();
    int ListCount() const { return int(m_files.size()); }
    // An index outside 0 to ListCount() - 1 raises SubscriptOutOfRange.
    QString List(int index) const;

private:
    QString m_path;
    QStringList m_files;
};

} // namespace vorlick
