/*
 * Builds the site manager window: a menu, an empty toolbar and the site tree with its picture
 * list. The tree's nodes and the toolbar's buttons come later, from LoadSiteTree and
 * BuildToolbars, which need the controls made here.
 */
#include "sites/gui/frmSites.h"

#include "platform/gui/ImageList.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Toolbar.h"
#include "platform/gui/TreeView.h"

#include <QMenuBar>
#include <QStyle>
#include <QVBoxLayout>

namespace vorlick {

namespace {
// Positions count from 1, and each kind's constant names its closed picture; the open one is the
// next position.
constexpr int PictureCount = 32;
constexpr int SitePicture = 3;
constexpr int RootPicture = 31;
} // namespace

frmSites::frmSites() : Form(QStringLiteral("frmSites")) {
    setCaption(QStringLiteral("Mirtle Site Manager"));

    auto* menuBar = new QMenuBar(this);
    mnuConnect = Named(new MenuItem(QStringLiteral("&Connect"), this), "mnuConnect");
    menuBar->addMenu(QStringLiteral("&Site"))->addAction(mnuConnect);

    TreeView1 = Named(new TreeView(this), "TreeView1");
    QList<QIcon> pictures;
    // Positions 3 and 4 get the network drive and the others below 31 the file icon. Only 31 and
    // 32 keep the folder chosen first: 31 is odd, so closed, and 32 even, so open.
    for (int position = 1; position <= PictureCount; ++position) {
        const bool open = position % 2 == 0;
        QStyle::StandardPixmap picture = open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon;
        if (position == SitePicture || position == SitePicture + 1) {
            picture = QStyle::SP_DriveNetIcon;
        } else if (position < RootPicture) {
            picture = QStyle::SP_FileIcon;
        }
        pictures.append(style()->standardIcon(picture));
    }
    TreeView1->setImages(pictures);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(TreeView1);

    imlToolbar = Named(new ImageList(this), "imlToolbar");
    Toolbar1 = Named(new Toolbar(this), "Toolbar1");
    layout->insertWidget(0, Toolbar1); // under the menus, above the tree
    resize(360, 420);
}

} // namespace vorlick
