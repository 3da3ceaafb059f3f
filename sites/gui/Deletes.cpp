#include "sites/gui/Deletes.h"

#include "app/core/Paths.h"
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MousePointer.h"
#include "sites/core/ListingParser.h"
#include "sites/core/ModuleValues.h"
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

// The name a remote pane item stands for in its folder: a link's own name, without its arrow and target.
QString OwnName(const ListItem& item) {
    return IsLinkKind(item.Tag()) ? RemoteLinkName(item.Text()) : item.Text();
}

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
    if (!Confirmed(SelectedCount, "local"))
        return;
    DirListBox& dir = *client.Dir1;
    const QString kept = CheckLocalPaneFolder();
    // A text of ".." would have the walk empty the folder above, one of "" the pane's folder itself.
    CheckSelectedNames(*client.ListView1);
    const SidesPutBack putBack(kept, QString());
    const int count = client.ListView1->ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        const ListItem item = client.ListView1->ListItems().Item(position);
        if (!item.Selected())
            continue;
        const QString path = JoinPath(kept, item.Text());
        if (item.SmallIcon() == FolderIcon) {
            if (LocalEntryKindOf(path) == LocalEntryKind::Link) {
                RemoveLocalFile(path); // the link; what it points to stays
                continue;
            }
            const DeleteModeFor deleting;
            WalkLocalTree(path);
            // Out of the emptied folder before it goes; the folder removed is the one chosen, wherever the walk
            // left the folder list.
            dir.setPath(kept);
            RemoveLocalFolder(path);
        } else if (item.SmallIcon() == FileIcon) {
            // Chosen on its own, a read-only file stays, and so does the rest of the selection.
            if (IsReadOnlyFile(path))
                RaiseFailure(Failure::PathFileAccess, QStringLiteral("%1 is read-only").arg(path));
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
    const QString kept = CheckRemotePaneFolder();
    // Every name first: one that named the folder in view itself, or an entry of another folder, would have the
    // walk or the delete act there.
    CheckSelectedNames(*client.ListView2, OwnName);
    const SidesPutBack putBack(QString(), kept);
    for (int position = 1; position <= count; ++position) {
        const ListItem item = client.ListView2->ListItems().Item(position);
        if (item.Selected()) {
            const QString text = item.Text();
            if (item.SmallIcon() == FolderIcon) {
                if (IsLinkKind(item.Tag())) {
                    ftp.DeleteFile(OwnName(item)); // the link; what it points to stays
                } else {
                    const DeleteModeFor deleting;
                    client.setMousePointer(Pointer::Hourglass);
                    WalkRemoteTree(JoinRemotePath(kept, text));
                    ftp.ChangeDirectory(kept);
                    ConfirmRemoteFolder(kept);
                    ftp.RemoveDirectory(kept.endsWith(QLatin1Char('/')) ? kept + text : text);
                }
            } else if (item.SmallIcon() == FileIcon) {
                ftp.DeleteFile(text);
            }
        }
        // The next item is a name in the kept folder: the server must be back there.
        ReadConfirmedListing(kept);
    }
    ShowRemoteFolder(kept);
}

} // namespace vorlick
