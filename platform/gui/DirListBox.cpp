#include "platform/gui/DirListBox.h"

#include "app/core/Paths.h"
#include "platform/core/RoutineFailure.h"

#include <QDir>
#include <QFileInfo>

namespace vorlick {

DirListBox::DirListBox(QWidget* parent) : FolderEntryList(parent) {}

void DirListBox::setPath(const QString& path) {
    QString wanted = path.isEmpty() ? QString(LocalSeparator) : path;
    if (QDir::isRelativePath(wanted))
        wanted = JoinPath(QDir::currentPath(), wanted);
    if (!QFileInfo(wanted).isDir() || !QDir::setCurrent(wanted))
        RaiseFailure(Failure::PathNotFound, QStringLiteral("Path not found"));
    setFolder(wanted);
    emit PathChange();
}

FolderEntryList::Entries DirListBox::readFolder(const QString& folder) const {
    Entries entries;
    entries.shown = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    entries.listed.reserve(entries.shown.size());
    for (const QString& name : std::as_const(entries.shown))
        entries.listed << JoinPath(folder, name);
    return entries;
}

} // namespace vorlick
