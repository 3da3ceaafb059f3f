/*
 * Lists the subfolders of a path and moves the process's current folder along with it, which
 * affects relative paths everywhere in the program.
 */
#include "platform/gui/DirListBox.h"

#include "app/core/Paths.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/ListEntries.h"

#include <QDir>
#include <QFileInfo>

namespace vorlick {

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent), m_path(QDir::currentPath()) {
    setSortingEnabled(false);
    Refresh();
}

void DirListBox::setPath(const QString& path) {
    QString wanted = path.isEmpty() ? QString(LocalSeparator) : path;
    if (QDir::isRelativePath(wanted))
        wanted = JoinPath(QDir::currentPath(), wanted);
    // Both tests come before m_path is written, so a failure changes nothing; setCurrent also
    // refuses a folder that exists but cannot be entered.
    if (!QFileInfo(wanted).isDir() || !QDir::setCurrent(wanted))
        RaiseFailure(Failure::PathNotFound, QStringLiteral("Path not found"));
    m_path = wanted;
    Refresh();
    // Raised last, so handlers already find the new path and list.
    emit PathChange();
}

void DirListBox::Refresh() {
    const QStringList names = QDir(m_path).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    m_folders.clear();
    m_folders.reserve(names.size());
    // Rows show bare names while m_folders holds full paths at the same indexes; sorting the
    // widget would break that match.
    for (const QString& name : names)
        m_folders << JoinPath(m_path, name);
    clear();
    addItems(names);
}

QString DirListBox::List(int index) const {
    ListEntries::CheckIndex(index, ListCount(), false);
    return m_folders[index];
}

} // namespace vorlick
