#include "sites/gui/FileTransfers.h"

#include "app/core/LeadingNumber.h"
#include "app/core/Paths.h"
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpNames.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Timer.h"
#include "sites/core/ListingParser.h"
#include "sites/core/ModuleValues.h"
#include "sites/core/RemotePaths.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/FolderWalks.h"
#include "sites/gui/ProgressLog.h"
#include "sites/gui/RemoteListing.h"
#include "sites/gui/frmClient.h"

#include <cmath>

namespace vorlick {

namespace {

// The progress display of one transfer: the timer runs from here until the transfer call has returned or failed,
// and then the display is cleared.
class TransferDisplay {
public:
    explicit TransferDisplay(frmClient& client) : client_(client) { client_.tmrCount->setEnabled(true); }
    // Runs on a normal return and also while a failure unwinds, so the callers need no cleanup of
    // their own.
    ~TransferDisplay() {
        client_.tmrCount->setEnabled(false);
        client_.lblStatus->setCaption(QString());
        client_.ProgressBar1->setValue(0);
        client_.setMousePointer(Pointer::Default);
    }
    // A copy would run the destructor a second time and stop the timer while the transfer is still
    // going on.
    TransferDisplay(const TransferDisplay&) = delete;
    TransferDisplay& operator=(const TransferDisplay&) = delete;

private:
    frmClient& client_;
};

// The pointer back to the default when the routine ends, however it ends.
class PointerAtEnd {
public:
    explicit PointerAtEnd(frmClient& client) : client_(client) {
        PassOver([&] { client_.setMousePointer(Pointer::Hourglass); });
    }
    ~PointerAtEnd() {
        PassOver([&] { client_.setMousePointer(Pointer::Default); });
    }
    PointerAtEnd(const PointerAtEnd&) = delete;
    PointerAtEnd& operator=(const PointerAtEnd&) = delete;

private:
    frmClient& client_;
};

// The size a remote pane's item shows: the leading number of its text, a whole number of bytes.
qint64 ListedSize(const QString& text) {
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    const double number = RoundHalfEven(LeadingNumber(text));
    // 2^63 is the first double beyond qint64.
    if (!(std::fabs(number) < 9223372036854775808.0))
        RaiseFailure(Failure::Overflow, QStringLiteral("The size %1 is too large").arg(text));
    // The test above is a negated "less than", so NaN fails it too. Converting NaN or an
    // out-of-range double to qint64 would be undefined behaviour.
    return qint64(number);
}

} // namespace

void DownloadFile(const QString& name, qint64 size) {
    frmClient& client = *frmClient::Default();
    // The result is not used; the call is made for the failure it raises on an unsuitable name.
    LocalNameOf(name);
    DownloadTotal = size;
    client.setMousePointer(Pointer::Hourglass);
    // Joined, not filled in: a name may hold "%1" or "%2" itself.
    AddLogLine(QStringLiteral("Downloading ") + name + QStringLiteral(" (") + QString::number(size) + u')');
    // Set to zero before the timer is enabled, so that no tick sees the count of the previous
    // transfer.
    BytesTransferred = 0;
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before GetFile runs.
    const TransferDisplay display(client);
    client.FtpClient1->GetFile(name, name);
}

void UploadFile(const QString& name, qint64 size) {
    frmClient& client = *frmClient::Default();
    // The failure number tells the two cases apart: nothing under that name gives FileNotFound,
    // while something that is there but is no regular file, such as a folder, gives
    // PathFileAccess.
    if (!IsRegularFile(name))
        RaiseFailure(LocalEntryKindOf(name) == LocalEntryKind::Missing ? Failure::FileNotFound
                                                                       : Failure::PathFileAccess,
                     QStringLiteral("%1 is not a regular file").arg(name));
    AddLogLine(QStringLiteral("Uploading ") + name + u'(' + QString::number(size) + u')');
    client.setMousePointer(Pointer::Hourglass);
    BytesTransferred = 0;
    const TransferDisplay display(client);
    client.FtpClient1->PutFile(name, name);
}

void UploadSelection() {
    frmClient& client = *frmClient::Default();
    client.setMousePointer(Pointer::Hourglass);
    const QString local = CheckLocalPaneFolder();
    QString target = CheckRemotePaneFolder();
    SidesPutBack putBack(local, target);
    // Before either side moves: a text of ".." would send the folder above, one of "a/b" a file of another folder.
    if (ActivePane == LocalPane)
        CheckSelectedNames(*client.ListView1);
    if (const std::optional<ListItem> dropped = client.ListView2->DropHighlight()) {
        client.ListView2->setSelectedItem(*dropped);
        const QString name = EntryNameOf(dropped->Text());
        ShowRemoteFolder(name);
        // Not entered, the files would go into the folder in view and replace what is there.
        target = ConfirmRemoteFolder(JoinRemotePath(target, name));
        putBack.setRemote(target);
    }
    if (ActivePane == LocalPane) {
        const int count = client.ListView1->ListItems().Count();
        for (int position = count; position >= 1; --position) {
            ListItem item = client.ListView1->ListItems().Item(position);
            if (item.Selected()) {
                if (item.SmallIcon() == FolderIcon) {
                    WalkLocalTree(JoinPath(local, item.Text()));
                    client.Dir1->setPath(local);
                } else if (item.SmallIcon() == FileIcon) {
                    item.setSelected(false);
                    const QString name = item.Text();
                    UploadFile(name, LocalFileLength(JoinPath(local, name)));
                }
            }
            // The next item goes into the target too, not into the copy of a folder just sent.
            ReadConfirmedListing(target);
        }
        ShowRemoteFolder(target);
    }
    client.setMousePointer(Pointer::Default);
}

void DownloadSelection() {
    frmClient& client = *frmClient::Default();
    const PointerAtEnd pointer(client);
    // Not passed over: the names of the remote pane are taken in its folder, and fetched into the local pane's.
    const QString local = CheckLocalPaneFolder();
    const QString inView = CheckRemotePaneFolder();
    QString target = local;
    SidesPutBack putBack(local, inView);
    if (const std::optional<ListItem> dropped = client.ListView1->DropHighlight()) {
        PassOver([&] { client.ListView1->setSelectedItem(*dropped); });
        const QString wanted = JoinPath(local, EntryNameOf(dropped->Text()));
        PassOver([&] { ShowLocalFolder(wanted); });
        // Not entered, the files would go into the folder in view and replace what is there.
        target = ConfirmLocalFolder(wanted);
        putBack.setLocal(target);
    }
    if (ActivePane == RemotePane) {
        int count = 0;
        PassOver([&] { count = client.ListView2->ListItems().Count(); });
        for (int position = count; position >= 1; --position) {
            std::optional<ListItem> item;
            int icon = 0;
            QString text;
            QString kind;
            PassOver([&] {
                const ListItem visited = client.ListView2->ListItems().Item(position);
                if (visited.Selected()) {
                    icon = visited.SmallIcon();
                    text = visited.Text();
                    kind = visited.Tag();
                    item = visited;
                }
            });
            if (!item)
                continue;
            if (icon == FolderIcon) {
                // A link's target may be anywhere on the server; a name that is no entry of the folder in view
                // would have the walk copy the folder in view itself, or another one.
                if (IsLinkKind(kind) || !NamesOneEntry(text))
                    continue;
                PassOver([&] { WalkRemoteTree(JoinRemotePath(inView, text)); });
                PassOver([&] { client.Dir1->setPath(target); });
                PassOver([&] { client.FtpClient1->ChangeDirectory(inView); });
                // The items still to come are names in the folder in view, to be fetched into the target.
                ConfirmLocalFolder(target);
                ConfirmRemoteFolder(inView);
            } else if (icon == FileIcon) {
                PassOver([&] { DownloadFile(text, ListedSize(item->SubItems(1))); });
                PassOver([&] { item->setSelected(false); });
            }
        }
        PassOver([&] { ShowLocalFolder(target); });
    }
}

} // namespace vorlick
