#include "platform/gui/FileListBox.h"

#include "platform/gui/ListEntries.h"

#include <QDir>

namespace vorlick {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent), m_path(QDir::currentPath()) {
    setSortingEnabled(false);
    Refresh();
}

void FileListBox::setPath(const QString& path) {
    m_path = path;
    Refresh();
}

void FileListBox::Refresh() {
    // System brings in the entries that are no regular file: special files and broken links.
    m_files = QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    clear();
    addItems(m_files);
}

QString FileListBox::List(int index) const {
    ListEntries::CheckIndex(index, ListCount(), false);
    return m_files[index];
}

} // namespace vorlick
