#pragma once

namespace vorlick {

// Makes one batch in frmClient's batch tree tvwAdd for each selected item of the pane the user works in
// (ActivePane): an upload batch "New batch upload" n for the n-th selected local item, a download batch
// "New batch download" i for the remote item at position i. Under each batch node stands the item's full path and,
// under that, the file's name or the folder's contents from the batch walk. The batch window is shown after each
// item of the pane, and the pane's folder is current again afterwards. Any failure ends it with the message
// "Directory exists.", the nodes added so far kept and the batch walk mode cleared.
void NewBatch();

// After the question "Remove batch?" is answered Yes, removes the batch tree's selected node and everything below
// it; with No, or with no node selected, nothing changes.
void RemoveBatch();

} // namespace vorlick
