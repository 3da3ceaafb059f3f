#pragma once

namespace vorlick {

// Prepares the client window and its companions once, before the user works with them: the batch tree's first
// node, the options file mirtle.ini in the program's folder (written when it is missing), the starting state of
// the menus, the options, the site tree, the schedule lists, the toolbars, the seven frames of the animation and
// the local root folder in the local pane. Nothing is caught: a failing step ends it, the steps before it done.
// It neither starts the animation nor shows a window.
void InitMainWindow();

// Show their windows modeless, without waiting for them to close.
void ShowLibraryWindow();
void ShowBatchWindow();
// Reads the site file afresh into the site manager's tree, replacing what it held, and then shows it.
void ShowSiteManager();

} // namespace vorlick
