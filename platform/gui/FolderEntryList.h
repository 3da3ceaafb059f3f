#pragma once

#include "platform/core/RoutineFailure.h"

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorlick {

// What the folder list and the file list share: a list box over the entries of one local folder, Path.
//
// The entries are read when the list is next read after a setting or a Refresh (ListCount, List, or the box being
// shown), so they are always those of the folder as it is then, and settings that nobody reads in between cost
// nothing: a delete walk sets the folder list back to a wide folder after each subfolder it removes.
class FolderEntryList : public QListWidget {
    Q_OBJECT
public:
    QString Path() const { return m_path; }
    // The entries of Path are read again when the list is next read.
    void Refresh();
    // A folder whose entries cannot be read raises 70 here and in List (76 when the folder is gone): read as an
    // empty list, a walk would take it for an empty folder and report success.
    int ListCount() const;
    // An index outside 0 to ListCount() - 1 raises SubscriptOutOfRange.
    QString List(int index) const;

protected:
    explicit FolderEntryList(QWidget* parent);
    void setFolder(const QString& path);
    void showEvent(QShowEvent* event) override;

    // What the list holds for a folder, as List gives it, and the rows on screen, one for each of them.
    struct Entries {
        QStringList listed;
        QStringList shown;
    };
    virtual Entries readFolder(const QString& folder) const = 0;

private:
    void readIfStale() const;

    QString m_path;
    // Const members read the folder on demand: to a reader the list is the folder's entries.
    mutable QStringList m_entries;
    mutable std::optional<RoutineFailure> m_readFailure; // why the last read listed nothing, when it could not read
    mutable bool m_stale = true;
};

} // namespace vorlick
