/*
 * Fills the client window's two panes, the local one through Dir1 and file1, the remote one from
 * the server's listing, and checks names and folders for the routines that act on selected items.
 * Showing a folder records the one actually reached in LocalPaneFolder or RemotePaneFolder, and
 * UploadSelection and DownloadSelection compare Dir1 and the server with that record before they
 * act. The local listing passes over each failing step, while the remote one lets a failure out.
 * Both switch their history flag off while the folder's history entry is being selected.
 */
#include "sites/gui/FilePanes.h"

#include "app/core/Paths.h"
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpNames.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MousePointer.h"
#include "sites/core/DateText.h"
#include "sites/core/ModuleValues.h"
#include "sites/core/PathText.h"
#include "sites/gui/RemoteListing.h"
#include "sites/gui/frmClient.h"

#include <QDir>
#include <QFileInfo>

namespace vorlick {

namespace {

// The small icon is more than a picture: UploadSelection and DownloadSelection read it back to
// tell a folder from a file. The caller fills the size and date columns through the returned item.
ListItem AddPaneItem(ListView* pane, int icon, const QString& text) {
    ListItem item = pane->ListItems().Add();
    item.setSmallIcon(icon);
    item.setIcon(icon);
    item.setText(text);
    return item;
}

// Selects the first entry of the history equal to `folder`; false when there is none.
bool SelectHistoryEntry(ComboBox* history, const QString& folder) {
    for (int i = 0; i < history->ListCount(); ++i) {
        // The match is exact, including case and a final separator, so "/a" and "/a/" would be two
        // entries.
        if (history->List(i) == folder) {
            history->setListIndex(i);
            return true;
        }
    }
    return false;
}

// `armed` refers to the pane's own history flag, which is down only while the new entry is being
// selected. List indexes start at 0: with three entries after the add, index 2 is selected.
void AppendHistoryEntry(ComboBox* history, bool& armed, const QString& folder) {
    history->AddItem(folder);
    armed = false;
    history->setListIndex(history->ListCount() - 1);
    armed = true;
}

int CountSelected(ListView* pane) {
    // Both panes share SelectedCount, so it tells of the pane counted last. List items are
    // numbered from 1, unlike the entries of the list boxes.
    SelectedCount = 0;
    ListItemCollection items = pane->ListItems();
    for (int position = 1; position <= items.Count(); ++position) {
        if (items.Item(position).Selected())
            ++SelectedCount;
    }
    return SelectedCount;
}

// True when the walk met a second selected item and said so; false when one item may be edited.
bool MoreThanOneSelected(ListView* pane) {
    // A local count, so that this check leaves SelectedCount alone. It rises only at selected
    // items: with items 2 and 5 selected, the walk stops at 5.
    int count = 0;
    ListItemCollection items = pane->ListItems();
    for (int position = 1; position <= items.Count(); ++position) {
        if (items.Item(position).Selected() && ++count == 2) {
            MsgBox(QStringLiteral("Select one item only."));
            return true;
        }
    }
    return false;
}

} // namespace

void ShowLocalFolder(const QString& folder) {
    frmClient* client = frmClient::Default();
    ListView* pane = client->ListView1;
    DirListBox* dir = client->Dir1;
    FileListBox* files = client->file1;
    PassOver([&] { client->setMousePointer(Pointer::Hourglass); });
    PassOver([&] { pane->setEnabled(false); });
    PassOver([&] { dir->setPath(folder); });
    PassOver([&] { dir->Refresh(); });
    PassOver([&] { files->Refresh(); });
    PassOver([&] { pane->ListItems().Clear(); });
    // A folder that can be entered but not read has lists that fail: the pane lists nothing of it.
    int folderCount = 0;
    PassOver([&] { folderCount = dir->ListCount(); });
    for (int i = 0; i < folderCount; ++i)
        PassOver([&] { AddPaneItem(pane, FolderIcon, LastPathPart(dir->List(i))); });
    // Taken from Dir1 and not from `folder`: after a refused change the pane lists the old folder,
    // and CheckLocalPaneFolder must compare with that one.
    client->LocalPaneFolder = dir->Path();
    int fileCount = 0;
    PassOver([&] { fileCount = files->ListCount(); });
    for (int i = 0; i < fileCount; ++i) {
        // Length and date are passed over separately inside this step, so a file whose length
        // cannot be read still shows its name and date.
        PassOver([&] {
            const QString name = files->List(i);
            ListItem item = AddPaneItem(pane, FileIcon, name);
            const QString path =
                dir->Path().endsWith(LocalSeparator) ? dir->Path() + name : JoinPath(dir->Path(), name);
            PassOver([&] { item.setSubItems(1, QString::number(LocalFileLength(path))); });
            PassOver([&] {
                const QFileInfo info(path);
                // QFileInfo reports a missing file by an invalid date, not by a failure. Raising
                // one here leaves the date column unset for a file that went away after the
                // listing.
                if (!info.exists())
                    RaiseFailure(Failure::FileNotFound, QStringLiteral("File not found"));
                item.setSubItems(2, DateTimeText(info.lastModified()));
            });
        });
    }
    // Selecting an entry the history already holds does not touch the flag, only appending does,
    // so it is lowered here for both cases.
    LocalHistoryArmed = false;
    PassOver([&] { RememberLocalFolder(dir->Path()); });
    LocalHistoryArmed = true;
    PassOver([&] { pane->setEnabled(true); });
    PassOver([&] { client->setMousePointer(Pointer::Default); });
}

void RememberLocalFolder(const QString& folder) {
    frmClient* client = frmClient::Default();
    if (SelectHistoryEntry(client->cmbDirLocal, folder))
        return;
    AppendHistoryEntry(client->cmbDirLocal, LocalHistoryArmed, client->Dir1->Path());
}

void ShowRemoteFolder(const QString& folder) {
    frmClient* client = frmClient::Default();
    ListView* pane = client->ListView2;
    client->setMousePointer(Pointer::Hourglass);
    pane->setEnabled(false);
    pane->ListItems().Clear();
    // Cleared before the read, so that after a failed listing the emptied pane no longer claims
    // its earlier folder.
    client->RemotePaneFolder.clear();
    ReadRemoteListing(folder);
    // A listing of thousands of entries enters the pane in one step rather than item by item.
    QList<ListItemFields> items;
    items.reserve(client->RemoteDirList->ListCount() + client->RemoteFileList->ListCount());
    auto addEntries = [&items](const ListBox* names, const ListBox* sizes, const ListBox* dates, const ListBox* kinds,
                               int icon) {
        for (int i = 0; i < names->ListCount(); ++i)
            items.append(
                {names->List(i), icon, icon, {sizes->List(i), dates->List(i)}, kinds ? kinds->List(i) : QString()});
    };
    // Names, sizes, dates and kinds are parallel lists: index i must mean the same entry in each.
    // Files pass no kinds list and so get an empty kind.
    addEntries(client->RemoteDirList, client->RemoteDirListSize, client->remoteDirListDate, client->RemoteDirListKind,
               FolderIcon);
    addEntries(client->RemoteFileList, client->RemoteFileListSize, client->RemoteFileListDate, nullptr, FileIcon);
    pane->ListItems().AddAll(items);
    // The listing is of the folder the server is in, also when it refused the change to `folder`.
    const QString listed = client->FtpClient1->RemoteDir();
    client->RemotePaneFolder = listed;
    RemoteHistoryArmed = false;
    RememberRemoteFolder(listed);
    RemoteHistoryArmed = true;
    pane->setEnabled(true);
    client->setMousePointer(Pointer::Default);
}

void RememberRemoteFolder(const QString& folder) {
    frmClient* client = frmClient::Default();
    if (SelectHistoryEntry(client->cmbDirRemote, folder))
        return;
    AppendHistoryEntry(client->cmbDirRemote, RemoteHistoryArmed, client->FtpClient1->RemoteDir());
}

int CountSelectedLocal() {
    // Only a RoutineFailure becomes a count of zero; another exception still reaches the caller.
    try {
        return CountSelected(frmClient::Default()->ListView1);
    } catch (const RoutineFailure&) {
        return 0;
    }
}

QString CountSelectedRemote() {
    try {
        return QString::number(CountSelected(frmClient::Default()->ListView2));
    } catch (const RoutineFailure&) {
        return QStringLiteral("0");
    }
}

void RenameSelection() {
    frmClient* client = frmClient::Default();
    for (const auto& [paneNumber, pane] :
         {std::pair{LocalPane, client->ListView1}, std::pair{RemotePane, client->ListView2}}) {
        if (ActivePane != paneNumber)
            continue;
        if (!pane->SelectedItem())
            return;
        if (MoreThanOneSelected(pane))
            return;
        pane->StartLabelEdit();
    }
    // The returns above, for no selected item or for several, leave RenameState as it was.
    RenameState = 2;
}

QString ConfirmLocalFolder(const QString& expected) {
    const QString path = frmClient::Default()->Dir1->Path();
    // An empty `expected` means no folder was recorded and is refused outright. cleanPath evens
    // out spelling only, so "/a/x/../b/" matches "/a/b", but it does not resolve links.
    if (expected.isEmpty() || QDir::cleanPath(path) != QDir::cleanPath(expected))
        RaiseFailure(Failure::PathNotFound, QStringLiteral("The folder list is not at %1").arg(expected));
    return path;
}

QString EntryNameOf(const QString& text) {
    if (!NamesOneEntry(text))
        RaiseFailure(Failure::PathFileAccess, QStringLiteral("\"%1\" names no entry of the folder").arg(text));
    return text;
}

void CheckSelectedNames(ListView& pane, QString (*nameOf)(const ListItem&)) {
    ListItemCollection items = pane.ListItems();
    const int count = items.Count();
    for (int position = 1; position <= count; ++position) {
        const ListItem item = items.Item(position);
        // Only the failure counts here; the returned name is dropped. With "a" and ".." selected,
        // "a" passes and ".." raises 75 before the caller has acted on either.
        if (item.Selected())
            EntryNameOf(nameOf ? nameOf(item) : item.Text());
    }
}

QString CheckLocalPaneFolder() {
    return ConfirmLocalFolder(frmClient::Default()->LocalPaneFolder);
}

QString CheckRemotePaneFolder() {
    return ConfirmRemoteFolder(frmClient::Default()->RemotePaneFolder);
}

// Compares with the count taken at construction rather than with zero, so an exception already
// under way at that time is not mistaken for the routine's own. Built at 0 and left by a throw, it
// sees 1 and puts the sides back; left normally, it sees 0 and does nothing. Each side has its own
// PassOver, so trouble with Dir1 does not keep the server from being moved back, and a failure
// passed over cannot leave the destructor, which would end the program.
SidesPutBack::~SidesPutBack() {
    if (std::uncaught_exceptions() == failuresBefore_)
        return;
    frmClient* client = frmClient::Default();
    if (!local_.isEmpty())
        PassOver([&] { client->Dir1->setPath(local_); });
    if (!remote_.isEmpty())
        PassOver([&] { client->FtpClient1->ChangeDirectory(remote_); });
}

} // namespace vorlick
