#pragma once

#include "platform/gui/DefaultInstance.h"
#include "platform/gui/Form.h"

namespace vorlick {

class AnimationControl;
class ComboBox;
class DirListBox;
class FileListBox;
class FtpControl;
class ImageList;
class Label;
class ListBox;
class ListView;
class MenuItem;
class ProgressBar;
class TextBox;
class Timer;
class Toolbar;
class TreeView;

// The fuller client's main window, as the site routines see it: a holder of the controls they name. The panes
// ListView1 (local) and ListView2 (remote) have the columns name, size and date and the pictures folder (1) and
// file (2) in both picture lists; ListView4 is the transfer log; tvwAdd the batch tree, with the batch pictures
// (BatchPictures.h); the six Remote* lists hold a parsed remote listing and are never shown, and RemoteDirListKind
// beside them the kind letter of each folder entry ("d" a folder, "l" a link), which the link's name alone cannot
// tell.
class frmClient : public Form, public DefaultInstance<frmClient> {
    Q_OBJECT
public:
    frmClient();

    ListView* ListView1 = nullptr;
    ListView* ListView2 = nullptr;
    ListView* ListView4 = nullptr;
    TreeView* tvwAdd = nullptr;
    ComboBox* cmbDirLocal = nullptr;
    ComboBox* cmbDirRemote = nullptr;
    ListBox* RemoteDirList = nullptr;
    ListBox* RemoteDirListSize = nullptr;
    ListBox* remoteDirListDate = nullptr;
    ListBox* RemoteFileList = nullptr;
    ListBox* RemoteFileListSize = nullptr;
    ListBox* RemoteFileListDate = nullptr;
    ListBox* RemoteDirListKind = nullptr;
    TextBox* txtDDE = nullptr;
    Label* lblStatus = nullptr;
    MenuItem* mnuConnect = nullptr;
    MenuItem* mnuDisconnect = nullptr;
    MenuItem* mnuSchedule = nullptr;
    MenuItem* mnuRemove = nullptr;
    MenuItem* mnuTimer = nullptr;
    // The FTP control, whose Error events are recorded in SiteFtpError (cleared before each connect attempt); the
    // folder list, whose Path is the process's current folder, and the file list, which follows it.
    FtpControl* FtpClient1 = nullptr;
    DirListBox* Dir1 = nullptr;
    FileListBox* file1 = nullptr;
    // The progress display of a single transfer: the timer is enabled exactly while one runs (its handler, which
    // would fill the bar, is not the routines'); the bar is emptied when it ends.
    Timer* tmrCount = nullptr;
    ProgressBar* ProgressBar1 = nullptr;
    // The folder each pane was last listed from: Dir1's path, and the server's folder as it named it; empty while
    // the pane lists none. The routines that act on a pane's items take their names in that folder.
    QString LocalPaneFolder;
    QString RemotePaneFolder;
    ImageList* imlToolbar = nullptr;
    Toolbar* Toolbar1 = nullptr;
    // The seven frames of its animation, from 0.
    AnimationControl* MhAnimate1 = nullptr;
};

} // namespace vorlick
