#include "sites/gui/FolderWalks.h"

#include "app/core/Paths.h"
#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpNames.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TreeView.h"
#include "sites/core/DateText.h"
#include "sites/core/KeyRandom.h"
#include "sites/core/ListingParser.h"
#include "sites/core/ModuleValues.h"
#include "sites/core/PathText.h"
#include "sites/core/RemotePaths.h"
#include "sites/gui/RemoteListing.h"
#include "sites/gui/frmClient.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

namespace vorlick {

namespace {

// Each level keeps the paths of its folder's subfolders in a table of this many entries.
constexpr int MaxSubfolders = 10000;
// A random key that is already in the batch tree is drawn again, this often at most, before the failure stands.
constexpr int KeyDraws = 100;

enum class Mode { Transfer, Delete, Batch };

// Read once when a walk is called and handed down its recursion, so that a handler that runs inside the walk and
// changes the flags cannot turn a transfer half-way into a delete.
Mode ModeOfFlags() {
    if (BatchMode)
        return Mode::Batch;
    return DeleteMode ? Mode::Delete : Mode::Transfer;
}

namespace Picture {
constexpr int Folder = 1;
constexpr int File = 2;
constexpr int Size = 3;
constexpr int Date = 4;
} // namespace Picture

void AddBatchNode(const QString& parentKey, const QString& key, const QString& text, int picture) {
    frmClient::Default()->tvwAdd->Nodes().Add(parentKey, TreeRelationship::Child, key, text).setImage(picture);
}

// A node whose key holds a fresh random number between `before` and `after`. The numbers keep two such keys
// apart only by chance, so a number whose key the tree already holds is drawn again.
void AddRandomKeyedNode(const QString& parentKey, const QString& before, const QString& after, const QString& text,
                        int picture) {
    for (int draw = 1;; ++draw) {
        try {
            AddBatchNode(parentKey, before + NextKeyNumberText() + after, text, picture);
            return;
        } catch (const RoutineFailure& failure) {
            if (failure.number() != Failure::KeyNotUnique || draw == KeyDraws)
                throw;
        }
    }
}

void RaiseTooManySubfolders(const QString& folder) {
    RaiseFailure(Failure::SubscriptOutOfRange,
                 QStringLiteral("%1 holds more than %2 subfolders").arg(folder, QString::number(MaxSubfolders)));
}

// ---- the local walk ---------------------------------------------------------------------------------------------

struct LocalSubfolder {
    QString path;
    bool link;
};

// `remoteHere` is, in transfer mode, the remote directory in which the folder's copy is made. A folder that is a
// link is walked only when `throughLink`: the outermost folder of an upload, which the user chose.
void WalkLocal(const QString& folder, Mode mode, const QString& remoteHere, bool throughLink) {
    frmClient& client = *frmClient::Default();
    DirListBox& dir = *client.Dir1;
    FtpControl& ftp = *client.FtpClient1;
    if (!throughLink && LocalEntryKindOf(folder) == LocalEntryKind::Link)
        return;

    // Before it is entered: a folder its owner may not enter could not be emptied either.
    if (mode == Mode::Delete)
        MakeFolderWritableByOwner(folder);
    dir.setPath(folder);
    QString copy;
    if (mode == Mode::Transfer) {
        const QString name = LastPathPart(folder);
        ftp.MakeDirectory(name);
        ftp.ChangeDirectory(name);
        copy = ConfirmRemoteFolder(JoinRemotePath(remoteHere, name));
    }

    QList<LocalSubfolder> table;
    const int subfolders = dir.ListCount();
    for (int i = 0; i < subfolders; ++i) {
        if (i == MaxSubfolders)
            RaiseTooManySubfolders(folder);
        const QString path = dir.List(i);
        const bool link = LocalEntryKindOf(path) == LocalEntryKind::Link;
        table.append({path, link});
        if (mode == Mode::Batch && !link)
            AddBatchNode(folder, path, LastPathPart(path), Picture::Folder);
    }

    for (const LocalSubfolder& subfolder : std::as_const(table)) {
        if (subfolder.path.isEmpty())
            continue;
        if (subfolder.link) {
            if (mode == Mode::Delete)
                RemoveLocalFile(subfolder.path); // the link; what it points to stays
            continue;
        }
        if (mode == Mode::Delete)
            MakeFolderWritableByOwner(subfolder.path);
        dir.setPath(subfolder.path);
        WalkLocal(subfolder.path, mode, copy, false);
        switch (mode) {
        case Mode::Transfer:
            ftp.ChangeDirectory(QStringLiteral(".."));
            // Refused, it would leave the folder's own files to go into the last subfolder's copy.
            ConfirmRemoteFolder(copy);
            break;
        case Mode::Delete:
            dir.setPath(folder);
            RemoveLocalFolder(subfolder.path);
            break;
        case Mode::Batch:
            break;
        }
    }

    dir.setPath(folder);
    const FileListBox& files = *client.file1;
    const int fileCount = files.ListCount();
    for (int i = 0; i < fileCount; ++i) {
        const QString name = files.List(i);
        const QString path = JoinPath(folder, name);
        if (LocalEntryKindOf(path) == LocalEntryKind::Link) {
            // Like a link to a folder: what it points to may lie anywhere, so only a delete touches it, as a link.
            if (mode == Mode::Delete)
                RemoveLocalFile(path);
            continue;
        }
        switch (mode) {
        case Mode::Transfer:
            // A FIFO, a socket or a device could keep the read waiting for ever.
            if (!IsRegularFile(path))
                RaiseFailure(Failure::PathFileAccess, QStringLiteral("%1 is not a regular file").arg(path));
            ftp.PutFile(path, name);
            break;
        case Mode::Delete:
            // Only the folder's rights decide whether a file can go; the file's own mode is left alone, since a
            // second hard link elsewhere shares it.
            RemoveLocalFile(path);
            break;
        case Mode::Batch: {
            const QString fileKey = folder + name;
            AddBatchNode(folder, fileKey, name, Picture::File);
            AddRandomKeyedNode(fileKey, fileKey, QString(),
                               QStringLiteral(" ") + QString::number(LocalFileLength(path)), Picture::Size);
            AddRandomKeyedNode(fileKey, fileKey, QString(), DateTimeText(QFileInfo(path).lastModified()),
                               Picture::Date);
            break;
        }
        }
    }
}

// ---- the remote walk --------------------------------------------------------------------------------------------

// The files of a download walk go into folders the walk has just made, where they replace nothing, so a power loss
// can cost only the copy itself, which the server still holds. A sync of each before it took its name cost more
// than its transfer; they are handed to the disk together instead, when the walk ends by any way out, so that a
// walk returns with its copy on the disk. A file that does replace one (a name listed twice) is still synced
// before it does. A walk inside another leaves the sync to the outer one.
class NewFilesSyncedAtEnd {
public:
    explicit NewFilesSyncedAtEnd(FtpControl& ftp) : m_ftp(&ftp), m_outermost(ftp.SyncEachNewFile()) {
        ftp.setSyncEachNewFile(false);
    }
    NewFilesSyncedAtEnd(const NewFilesSyncedAtEnd&) = delete;
    NewFilesSyncedAtEnd& operator=(const NewFilesSyncedAtEnd&) = delete;

    // The walk's own ending: a failed sync is the walk's failure.
    void finish() {
        m_finished = true;
        restore();
    }

    ~NewFilesSyncedAtEnd() {
        if (m_finished)
            return;
        try {
            restore(); // the walk has failed already; what it fetched is still made durable
        } catch (const RoutineFailure&) {
        }
    }

private:
    void restore() {
        if (!m_ftp || !m_outermost)
            return;
        m_ftp->setSyncEachNewFile(true);
        m_ftp->SyncNewFiles();
    }

    QPointer<FtpControl> m_ftp; // a handler inside the walk may close the window
    bool m_outermost;
    bool m_finished = false;
};

struct RemoteSubfolder {
    QString path;
    std::optional<QString> linkName; // set for a link: its own name in the folder
};

void WalkRemote(const QString& folder, Mode mode) {
    frmClient& client = *frmClient::Default();
    FtpControl& ftp = *client.FtpClient1;
    const QString kept = folder;
    const QString here = ReadConfirmedListing(folder);

    QString localCopy;
    if (mode == Mode::Transfer) {
        QString lastPart = folder;
        const QString name = LocalNameOf(LastRemotePathPart(lastPart));
        localCopy = JoinPath(client.Dir1->Path(), name);
        // An existing folder is a failure: the copy would be mixed into what is there.
        if (!QDir().mkdir(localCopy))
            RaiseFailure(Failure::PathFileAccess, QStringLiteral("Cannot make the folder %1").arg(localCopy));
        client.Dir1->setPath(localCopy);
    }

    QList<RemoteSubfolder> table;
    const ListBox& listedFolders = *client.RemoteDirList;
    const ListBox& listedKinds = *client.RemoteDirListKind;
    const int subfolders = listedFolders.ListCount();
    for (int i = 0; i < subfolders; ++i) {
        if (i == MaxSubfolders)
            RaiseTooManySubfolders(folder);
        const QString listed = listedFolders.List(i);
        if (listed == QLatin1String(".") || listed == QLatin1String(".."))
            continue; // the folder itself and its parent, which some servers list
        std::optional<QString> linkName;
        if (IsLinkKind(listedKinds.List(i)))
            linkName = RemoteLinkName(listed);
        // A link whose text has no single name gets the empty one, refused here like any name of another folder.
        LocalNameOf(linkName.value_or(listed));
        const QString path = here + QLatin1Char('/') + listed;
        table.append({path, linkName});
        if (mode == Mode::Batch && !linkName) {
            QString key = path;
            AddBatchNode(folder, path, LastRemotePathPart(key), Picture::Folder);
        }
    }

    for (const RemoteSubfolder& subfolder : std::as_const(table)) {
        if (subfolder.linkName) {
            if (mode == Mode::Delete)
                ftp.DeleteFile(JoinRemotePath(here, *subfolder.linkName)); // the link; what it points to stays
            continue;
        }
        WalkRemote(subfolder.path, mode);
        switch (mode) {
        case Mode::Transfer:
            client.Dir1->setPath(localCopy);
            break;
        case Mode::Delete:
            ftp.RemoveDirectory(subfolder.path);
            break;
        case Mode::Batch:
            break;
        }
    }
    if (!table.isEmpty())
        ReadConfirmedListing(folder);

    const ListBox& listedFiles = *client.RemoteFileList;
    const int fileCount = listedFiles.ListCount();
    for (int i = 0; i < fileCount; ++i) {
        const QString name = listedFiles.List(i);
        // As for the folders: a name that is no entry here would have the delete take a file of another folder.
        LocalNameOf(name);
        switch (mode) {
        case Mode::Transfer:
            // The bare name in the current local folder, which is the copy.
            ftp.GetFile(name, name);
            break;
        case Mode::Delete:
            ftp.DeleteFile(name);
            break;
        case Mode::Batch: {
            const QString fileKey = folder + name;
            AddBatchNode(folder, fileKey, name, Picture::File);
            AddRandomKeyedNode(fileKey, QStringLiteral("S"), name, client.RemoteFileListSize->List(i), Picture::Size);
            AddRandomKeyedNode(fileKey, QStringLiteral("D"), name, client.RemoteFileListDate->List(i), Picture::Date);
            break;
        }
        }
    }
    ftp.setRemoteDir(kept);
}

} // namespace

void WalkLocalTree(const QString& folder) {
    const Mode mode = ModeOfFlags();
    const bool transfer = mode == Mode::Transfer;
    WalkLocal(folder, mode, transfer ? frmClient::Default()->FtpClient1->RemoteDir() : QString(), transfer);
}

void WalkRemoteTree(const QString& folder) {
    const Mode mode = ModeOfFlags();
    if (mode != Mode::Transfer) {
        WalkRemote(folder, mode);
        return;
    }
    NewFilesSyncedAtEnd durable(*frmClient::Default()->FtpClient1);
    WalkRemote(folder, mode);
    durable.finish();
}

} // namespace vorlick
