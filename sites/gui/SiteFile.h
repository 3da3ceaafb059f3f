#pragma once

namespace vorlick {

// The site tree of frmSites' TreeView1 and the site file whose path the options file holds (section File, key
// Site); a relative path is taken in the program's folder, beside the options file. Both show the path in frmSites'
// caption as "Mirtle Site Manager - " and the path as the options file holds it.

// Replaces the tree with the root "FTP Sites" (key "ROO", pictures 31 and 32) and the nodes of the site file. A
// missing or unreadable file, a record cut short, a parent that is not yet in the tree and a key already in use
// end the load quietly, with the nodes read before it in the tree.
void LoadSiteTree();

// Writes every node of the tree to the site file, root first; the old file is replaced only once the new one is
// complete. A tree that would put a password into the file unscrambled (a node under a node whose key holds one)
// or break its lines (a text or key with a line break) is refused, as is a failure to write: each raises a
// failure to the caller and leaves the old file as it was.
void SaveSiteTree();

} // namespace vorlick
