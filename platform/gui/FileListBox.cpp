#include "platform/gui/FileListBox.h"

#include <QDir>

namespace vorlick {

FileListBox::FileListBox(QWidget* parent) : FolderEntryList(parent) {}

FolderEntryList::Entries FileListBox::readFolder(const QString& folder) const {
    // System brings in the entries that are no regular file: special files and broken links.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return {names, names};
}

} // namespace vorlick
