/*
 * Deletes the selected items of a pane after one question and lists the pane again. Both routines
 * go through the list by position and split on the icon: files and links are deleted directly,
 * folders are first emptied by the shared walk while DeleteMode is on, then removed. A walk can
 * change the current folder, so each routine keeps the starting folder and returns to it, and the
 * order of walking, stepping out and removing matters.
 */
#include "sites/gui/Deletes.h"

#include "app/core/Paths.h"
#include "platform/core/LocalFiles.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MousePointer.h"
#include "sites/core/ModuleValues.h"
#include "sites/core/PathText.h"
#include "sites/core/RemotePaths.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/FolderWalks.h"
#include "sites/gui/RemoteListing.h"
#include "sites/gui/frmClient.h"

namespace vorlick {

namespace {

// DeleteMode for the walk and the removal of one selected folder, cleared however they end.
class DeleteModeFor {
public:
    // Hold one only around a walk and its removal. The flag is shared and does not nest: the end
    // of an inner object would clear it for the outer one.
    DeleteModeFor() { DeleteMode = true; }
    ~DeleteModeFor() { DeleteMode = false; }
    DeleteModeFor(const DeleteModeFor&) = delete;
    DeleteModeFor& operator=(const DeleteModeFor&) = delete;
};

bool Confirmed(int count, const char* side) {
    return AskQuestion(QStringLiteral("Delete %1 %2 items?").arg(count).arg(QLatin1String(side)),
                       QuestionButtons::OkCancel, QStringLiteral("Delete")) == Answer::Ok;
}

} // namespace

void DeleteSelection() {
    if (ActivePane == LocalPane && CountSelectedLocal() > 0)
        DeleteLocalSelection();
    if (ActivePane == RemotePane && CountSelectedRemote().toInt() > 0)
        DeleteRemoteSelection();
}

void DeleteLocalSelection() {
    frmClient& client = *frmClient::Default();
    // The number asked about is SelectedCount as it stands, so the selection must have been
    // counted before this call.
    if (!Confirmed(SelectedCount, "local"))
        return;
    DirListBox& dir = *client.Dir1;
    const QString kept = dir.Path();
    const int count = client.ListView1->ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        const ListItem item = client.ListView1->ListItems().Item(position);
        if (!item.Selected())
            continue;
        const QString path = JoinPath(dir.Path(), item.Text());
        if (item.SmallIcon() == FolderIcon) {
            // Links are sorted out before the walk, so that the folder behind one is not walked in
            // delete mode.
            if (LocalEntryKindOf(path) == LocalEntryKind::Link) {
                RemoveLocalFile(path); // the link; what it points to stays
                continue;
            }
            const DeleteModeFor deleting;
            WalkLocalTree(path);
            // The walk is relied on to end with the emptied folder current. The pane then steps
            // out to the parent before the removal, "/home/x" for "/home/x/old", which also makes
            // the next item's path join to the right folder.
            const QString emptied = dir.Path();
            // The parent of a folder just below the root is the empty text, which the folder list takes as "/".
            dir.setPath(ParentPath(emptied).value_or(kept));
            RemoveLocalFolder(emptied);
        } else if (item.SmallIcon() == FileIcon) {
            RemoveLocalFile(path);
        }
    }
    ShowLocalFolder(kept);
}

void DeleteRemoteSelection() {
    frmClient& client = *frmClient::Default();
    FtpControl& ftp = *client.FtpClient1;
    const int count = client.ListView2->ListItems().Count();
    int selected = 0;
    for (int position = 1; position <= count; ++position) {
        if (client.ListView2->ListItems().Item(position).Selected())
            ++selected;
    }
    if (!Confirmed(selected, "remote"))
        return;
    const QString kept = ftp.RemoteDir();
    for (int position = 1; position <= count; ++position) {
        const ListItem item = client.ListView2->ListItems().Item(position);
        if (item.Selected()) {
            const QString text = item.Text();
            if (item.SmallIcon() == FolderIcon) {
                if (const std::optional<QString> link = RemoteLinkName(text)) {
                    ftp.DeleteFile(*link); // the link; what it points to stays
                } else {
                    const DeleteModeFor deleting;
                    client.setMousePointer(Pointer::Hourglass);
                    WalkRemoteTree(JoinRemotePath(ftp.RemoteDir(), text));
                    // The bare name below is relative to the current folder, so the return to the
                    // starting folder must come before the removal. When the starting folder is
                    // "/", the full path "/old" is sent instead of "old".
                    ftp.ChangeDirectory(kept);
                    ftp.RemoveDirectory(kept.endsWith(QLatin1Char('/')) ? kept + text : text);
                }
            } else if (item.SmallIcon() == FileIcon) {
                ftp.DeleteFile(text);
            }
        }
        ReadRemoteListing(kept);
    }
    ShowRemoteFolder(kept);
}

} // namespace vorlick
