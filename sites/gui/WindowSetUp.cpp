/*
 * Brings the client window to its starting state and shows the companion windows, working on each
 * form's default instance. The options path is set first and the options file made if missing, so
 * that reading the options finds a file even on a first start. ShowSiteManager reloads its data
 * before showing.
 */
#include "sites/gui/WindowSetUp.h"

#include "app/core/Paths.h"
#include "app/core/ProgramFolder.h"
#include "app/core/Settings.h"
#include "platform/gui/AnimationControl.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Picture.h"
#include "platform/gui/TreeView.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/OptionsFile.h"
#include "sites/gui/Schedules.h"
#include "sites/gui/SiteFile.h"
#include "sites/gui/Toolbars.h"
#include "sites/gui/frmBatch.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmLibrary.h"
#include "sites/gui/frmSites.h"

namespace vorlick {

namespace {

const QString BatchTreeRoot = QStringLiteral("Add batch directories here");

// The animation swings from the first picture to the fourth and back; each frame reads its own copy.
const char* const AnimationFrames[] = {"thumper1.bmp", "thumper2.bmp", "thumper3.bmp", "thumper4.bmp",
                                       "thumper3.bmp", "thumper2.bmp", "thumper1.bmp"};

} // namespace

void InitMainWindow() {
    frmClient* client = frmClient::Default();
    client->tvwAdd->Nodes().Add(BatchTreeRoot, BatchTreeRoot);
    SettingsPath = ProgramFolder() + LocalSeparator + QStringLiteral("mirtle.ini");
    // On a first start this writes the values frmOptions is built with, which LoadOptions below
    // then reads back.
    if (!FileExists(SettingsPath)) {
        SaveOptions();
    }
    client->mnuSchedule->setEnabled(false);
    client->mnuRemove->setEnabled(false);
    client->mnuTimer->setEnabled(false);
    client->mnuConnect->setEnabled(false);
    client->mnuDisconnect->setEnabled(true);
    LoadOptions();
    LoadSiteTree();
    FillScheduleLists();
    BuildToolbars();
    const QString folder = PictureFolder();
    // Seven is both the length of AnimationFrames and the frame count MhAnimate1 is built with;
    // the three must change together. Frame 4, for one, loads thumper3.bmp again, as frame 2 did.
    for (int frame = 0; frame < 7; ++frame) {
        client->MhAnimate1->setPicture(frame, LoadPicture(folder + QLatin1String(AnimationFrames[frame])));
    }
    ShowLocalFolder(QString(LocalSeparator));
}

void ShowLibraryWindow() {
    frmLibrary::Default()->Show();
}

void ShowBatchWindow() {
    frmBatch::Default()->Show();
}

void ShowSiteManager() {
    // InitMainWindow has filled this tree once; reading again picks up changes made to the site
    // file since.
    LoadSiteTree();
    frmSites::Default()->Show();
}

} // namespace vorlick
