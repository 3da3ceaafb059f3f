#include "sites/gui/frmClient.h"

#include "platform/ftp/FtpControl.h"
#include "platform/gui/AnimationControl.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/TextBox.h"
#include "platform/gui/Timer.h"
#include "platform/gui/Toolbar.h"
#include "platform/gui/TreeView.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/BatchPictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStyle>
#include <QVBoxLayout>

namespace vorlick {

namespace {

// Makes both panes, so that their columns and pictures stay alike. The icons come from the
// window's style, so no picture file is needed; their order fixes the picture numbers, folder
// before file.
ListView* FilePane(QWidget* window, const char* name) {
    auto* pane = Named(new ListView(window), name);
    pane->setColumnHeaders({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")});
    const QList<QIcon> pictures{window->style()->standardIcon(QStyle::SP_DirIcon),
                                window->style()->standardIcon(QStyle::SP_FileIcon)};
    pane->setSmallIcons(pictures);
    pane->setIcons(pictures);
    return pane;
}

// Such a list is storage and joins no layout; left visible, it would be drawn at the window's top
// left corner, over other controls.
ListBox* HiddenList(QWidget* window, const char* name) {
    auto* list = Named(new ListBox(window), name);
    list->setVisible(false);
    return list;
}

} // namespace

frmClient::frmClient() : Form(QStringLiteral("frmClient")) {
    setCaption(QStringLiteral("Mirtle"));

    auto* menuBar = new QMenuBar(this);
    QMenu* fileMenu = menuBar->addMenu(QStringLiteral("&File"));
    mnuConnect = Named(new MenuItem(QStringLiteral("&Connect"), this), "mnuConnect");
    mnuDisconnect = Named(new MenuItem(QStringLiteral("&Disconnect"), this), "mnuDisconnect");
    fileMenu->addAction(mnuConnect);
    fileMenu->addAction(mnuDisconnect);
    QMenu* batchMenu = menuBar->addMenu(QStringLiteral("&Batch"));
    mnuSchedule = Named(new MenuItem(QStringLiteral("&Schedule"), this), "mnuSchedule");
    mnuRemove = Named(new MenuItem(QStringLiteral("&Remove"), this), "mnuRemove");
    mnuTimer = Named(new MenuItem(QStringLiteral("&Timer"), this), "mnuTimer");
    batchMenu->addAction(mnuSchedule);
    batchMenu->addAction(mnuRemove);
    batchMenu->addAction(mnuTimer);

    cmbDirLocal = Named(new ComboBox(this), "cmbDirLocal");
    cmbDirRemote = Named(new ComboBox(this), "cmbDirRemote");
    ListView1 = FilePane(this, "ListView1");
    ListView2 = FilePane(this, "ListView2");
    ListView4 = Named(new ListView(this), "ListView4");
    ListView4->setColumnHeaders({QStringLiteral("Transfer log")});
    tvwAdd = Named(new TreeView(this), "tvwAdd");
    tvwAdd->setImages(BatchPictures());
    txtDDE = Named(new TextBox(this), "txtDDE");
    txtDDE->setVisible(false); // only a go-between for the browser conversation
    lblStatus = Named(new Label(this), "lblStatus");
    tmrCount = Named(new Timer(this), "tmrCount");
    tmrCount->setInterval(500);
    tmrCount->setEnabled(false);
    ProgressBar1 = Named(new ProgressBar(this), "ProgressBar1");

    RemoteDirList = HiddenList(this, "RemoteDirList");
    RemoteDirListSize = HiddenList(this, "RemoteDirListSize");
    remoteDirListDate = HiddenList(this, "remoteDirListDate");
    RemoteFileList = HiddenList(this, "RemoteFileList");
    RemoteFileListSize = HiddenList(this, "RemoteFileListSize");
    RemoteFileListDate = HiddenList(this, "RemoteFileListDate");
    RemoteDirListKind = HiddenList(this, "RemoteDirListKind");

    FtpClient1 = Named(new FtpControl(this), "FtpClient1");
    connect(FtpClient1, &FtpControl::BeforeConnect, this, [] { SiteFtpError = 0; });
    connect(FtpClient1, &FtpControl::Error, this,
            [](int code, const QString&, const QString&) { SiteFtpError = code; });
    Dir1 = Named(new DirListBox(this), "Dir1");
    Dir1->setVisible(false);
    file1 = Named(new FileListBox(this), "file1");
    file1->setVisible(false);
    connect(Dir1, &DirListBox::PathChange, this, [this] { file1->setPath(Dir1->Path()); });

    auto* layout = new QGridLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(cmbDirLocal, 0, 0);
    layout->addWidget(cmbDirRemote, 0, 1);
    layout->addWidget(ListView1, 1, 0);
    layout->addWidget(ListView2, 1, 1);
    layout->addWidget(tvwAdd, 2, 0);
    layout->addWidget(ListView4, 2, 1);
    layout->addWidget(lblStatus, 3, 0, 1, 2);
    layout->addWidget(ProgressBar1, 4, 0, 1, 2);

    // The toolbar runs under the menus, the animation at its right end.
    imlToolbar = Named(new ImageList(this), "imlToolbar");
    Toolbar1 = Named(new Toolbar(this), "Toolbar1");
    MhAnimate1 = Named(new AnimationControl(7, this), "MhAnimate1");
    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(0);
    topColumn->addWidget(layout->menuBar());
    auto* toolRow = new QHBoxLayout();
    toolRow->addWidget(Toolbar1, 1);
    toolRow->addWidget(MhAnimate1);
    topColumn->addLayout(toolRow);
    layout->setMenuBar(top);
    resize(760, 520);
}

} // namespace vorlick
