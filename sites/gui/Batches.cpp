/*
 * Fills the client's batch tree from the selection of the active pane. NewBatch picks the routine
 * for the pane; for each selected item that routine adds the batch and path nodes, then the
 * contents below them. The folder walks serve other work as well, and the shared BatchMode flag
 * makes them add nodes instead, so it must be set only around a walk and cleared after it. Both
 * routines note the pane's folder first and set it again at the end.
 */
#include "sites/gui/Batches.h"

#include "app/core/Paths.h"
#include "platform/core/Pump.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/TreeView.h"
#include "sites/core/KeyRandom.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FolderWalks.h"
#include "sites/gui/WindowSetUp.h"
#include "sites/gui/frmClient.h"

namespace vorlick {

namespace {

constexpr int BatchPicture = 1;

// The batch node and the item node under it, both with the batch picture; the new batch is shown opened.
TreeNode AddBatchNodes(TreeView& tree, const QString& text, const QString& fullPath) {
    TreeNode batch = tree.Nodes().Add(QStringLiteral("R") + NextBatchNumberText(), text);
    batch.setImage(BatchPicture);
    batch.setExpanded(true);
    // The full path is also the node's key, and AddContents adds under that key, so this node must
    // exist first. For "a.txt" in "/home" the chain is batch, "/home/a.txt", "a.txt".
    TreeNode item = tree.Nodes().Add(batch.Key(), TreeRelationship::Child, fullPath, fullPath);
    item.setImage(BatchPicture);
    return item;
}

// A folder's contents come from the walk in batch mode; a file gets its bare name under its full path.
template <class Walk> void AddContents(TreeView& tree, const ListItem& item, const QString& fullPath, Walk walk) {
    // A failure below skips the clearing at the end; the catch in NewBatch does it then.
    BatchMode = true;
    if (item.SmallIcon() == FolderIcon) {
        walk(fullPath);
    } else {
        TreeNode name = tree.Nodes().Add(fullPath, TreeRelationship::Child, item.Text(), item.Text());
        name.setImage(BatchPicture);
    }
    BatchMode = false;
}

void NewUploadBatches(frmClient& client) {
    const QString kept = client.Dir1->Path();
    int n = 0;
    const int count = client.ListView1->ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        // Each item starts from the kept folder, whatever folder the walk before it left current.
        client.Dir1->setPath(kept);
        const ListItem item = client.ListView1->ListItems().Item(position);
        if (item.Selected()) {
            // Counts selected items only: with items 2 and 5 selected the uploads are numbered 1
            // and 2, where the download routine uses the positions 2 and 5.
            ++n;
            const QString fullPath =
                kept.endsWith(LocalSeparator) ? kept + item.Text() : kept + LocalSeparator + item.Text();
            AddBatchNodes(*client.tvwAdd, QStringLiteral("New batch upload") + QString::number(n), fullPath);
            AddContents(*client.tvwAdd, item, fullPath, WalkLocalTree);
        }
        ShowBatchWindow();
    }
    client.Dir1->setPath(kept);
}

void NewDownloadBatches(frmClient& client) {
    const QString kept = client.FtpClient1->RemoteDir();
    const int count = client.ListView2->ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        const ListItem item = client.ListView2->ListItems().Item(position);
        if (item.Selected()) {
            const QString fullPath = kept + QLatin1Char('/') + item.Text();
            AddBatchNodes(*client.tvwAdd, QStringLiteral("New batch download") + QString::number(position), fullPath);
            AddContents(*client.tvwAdd, item, fullPath, WalkRemoteTree);
        }
        ShowBatchWindow();
    }
    client.FtpClient1->setRemoteDir(kept);
}

} // namespace

void NewBatch() {
    // Waiting messages are handled before the pane and its selection are read.
    Pump();
    frmClient* client = frmClient::Default();
    client->setMousePointer(Pointer::Hourglass);
    try {
        if (ActivePane == LocalPane) {
            NewUploadBatches(*client);
        }
        if (ActivePane == RemotePane) {
            NewDownloadBatches(*client);
        }
    } catch (const RoutineFailure&) {
        // A failure inside a walk or at a name node must not leave later walks adding to the tree instead of
        // transferring.
        BatchMode = false;
        client->setMousePointer(Pointer::Default);
        MsgBox(QStringLiteral("Directory exists."));
        return;
    }
    client->setMousePointer(Pointer::Default);
}

void RemoveBatch() {
    if (AskQuestion(QStringLiteral("Remove batch?"), QuestionButtons::YesNo, QStringLiteral("Mirtle - Remove Batch")) !=
        Answer::Yes) {
        return;
    }
    TreeView* tree = frmClient::Default()->tvwAdd;
    // The selected node is taken at whatever level it stands, so an item or file node can be
    // removed without its batch.
    if (const std::optional<TreeNode> selected = tree->SelectedItem()) {
        tree->Nodes().Remove(selected->Index());
    }
}

} // namespace vorlick
