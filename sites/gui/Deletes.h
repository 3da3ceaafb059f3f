#pragma once

namespace vorlick {

// The deletes of the selected items of the pane that has the focus, on the client window. Each asks once for the
// whole selection (OK and Cancel, the question icon, the title "Delete"; Cancel and Escape change nothing), then
// deletes item by item, emptying a selected folder with the folder walk in delete mode before removing it. A
// failure ends the routine at that step and passes to the caller, DeleteMode cleared and Dir1 or the server put back
// in the pane's folder; the pane is then not listed again. Nothing is deleted when Dir1 or the server is not in the
// folder its pane was last listed from (76). A selected link to a folder is removed as a link, and nothing is
// walked; only the listing's kind tells a remote link.

// DeleteLocalSelection for the local pane (ActivePane 1), DeleteRemoteSelection for the remote one (2), when that
// pane has a selected item; otherwise nothing, and nothing is asked.
void DeleteSelection();
// "Delete N local items?", N being SelectedCount. A selected file that its owner may not write stops the delete
// (75) before it is removed; inside a selected folder such files go.
void DeleteLocalSelection();
// "Delete N remote items?", N being the remote pane's selected items, counted here. A selected item whose name
// would name the folder itself or an entry of another ("", ".", "..", a "/" in it) stops the delete (75) before
// anything is deleted.
void DeleteRemoteSelection();

} // namespace vorlick
