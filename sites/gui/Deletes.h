#pragma once

namespace vorlick {

// The deletes of the selected items of the pane that has the focus, on the client window. Each asks once for the
// whole selection (OK and Cancel, the question icon, the title "Delete"; Cancel and Escape change nothing), then
// deletes item by item, emptying a selected folder with the folder walk in delete mode before removing it. A
// failure ends the routine at that step and passes to the caller, DeleteMode cleared; the pane is then not listed
// again. A selected link to a folder is removed as a link, and nothing is walked.

// DeleteLocalSelection for the local pane (ActivePane 1), DeleteRemoteSelection for the remote one (2), when that
// pane has a selected item; otherwise nothing, and nothing is asked.
void DeleteSelection();
// "Delete N local items?", N being SelectedCount.
void DeleteLocalSelection();
// "Delete N remote items?", N being the remote pane's selected items, counted here.
void DeleteRemoteSelection();

} // namespace vorlick
