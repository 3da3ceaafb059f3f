#pragma once

#include "platform/gui/DefaultInstance.h"
#include "platform/gui/Form.h"

namespace vorlick {

class ImageList;
class MenuItem;
class Toolbar;
class TreeView;

// The site manager: the site tree TreeView1, whose pictures come in closed and open pairs (a kind's closed picture
// at an odd position, its open one right after it; the root's at 31 and 32), and its own Connect item.
class frmSites : public Form, public DefaultInstance<frmSites> {
    Q_OBJECT
public:
    frmSites();

    TreeView* TreeView1 = nullptr;
    MenuItem* mnuConnect = nullptr;
    ImageList* imlToolbar = nullptr;
    Toolbar* Toolbar1 = nullptr;
};

} // namespace vorlick
