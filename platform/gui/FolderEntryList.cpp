#include "platform/gui/FolderEntryList.h"

#include "platform/core/LocalFiles.h"
#include "platform/gui/ListEntries.h"

#include <QDir>

namespace vorlick {

FolderEntryList::FolderEntryList(QWidget* parent) : QListWidget(parent), m_path(QDir::currentPath()) {
    setSortingEnabled(false);
}

void FolderEntryList::setFolder(const QString& path) {
    m_path = path;
    Refresh();
}

void FolderEntryList::Refresh() {
    m_stale = true;
    if (isVisible()) // what the user sees follows at once
        readIfStale();
}

int FolderEntryList::ListCount() const {
    readIfStale();
    if (m_readFailure)
        throw *m_readFailure;
    return int(m_entries.size());
}

QString FolderEntryList::List(int index) const {
    ListEntries::CheckIndex(index, ListCount(), false);
    return m_entries[index];
}

void FolderEntryList::showEvent(QShowEvent* event) {
    readIfStale();
    QListWidget::showEvent(event);
}

void FolderEntryList::readIfStale() const {
    if (!m_stale)
        return;
    m_stale = false;
    Entries read = readFolder(m_path);
    m_readFailure.reset();
    // The entry list of a folder that cannot be read is empty too; only then is it worth a look.
    if (read.listed.isEmpty()) {
        try {
            CheckFolderReadable(m_path);
        } catch (const RoutineFailure& failure) {
            m_readFailure = failure;
        }
    }
    m_entries = std::move(read.listed);
    auto* rows = const_cast<FolderEntryList*>(this);
    rows->clear();
    rows->addItems(read.shown);
}

} // namespace vorlick
