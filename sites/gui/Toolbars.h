#pragma once

#include <QString>

namespace vorlick {

// The folder the site windows' pictures are read from: "images" in the program's folder, with a separator at its
// end, so that a picture's path is this folder followed by its file name.
QString PictureFolder();

// Fills the image lists imlToolbar of frmClient and frmSites from the picture folder, attaches each to its window's
// Toolbar1 and adds the buttons and separators in their fixed order, each button with its key, style, picture and
// tool tip. Nothing is caught: a picture missing or unreadable, or a key already present, ends it at that row, with
// what was added before it kept.
void BuildToolbars();

} // namespace vorlick
