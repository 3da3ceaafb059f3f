// The client window's set-up in one call, and the routines that show the batch, library and site manager windows.
// Every test runs in a program folder of its own, which holds a copy of the pictures and, where a test says so,
// an options file.
#include "app/core/Settings.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/AnimationControl.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Picture.h"
#include "platform/gui/TextBox.h"
#include "platform/gui/Toolbar.h"
#include "platform/gui/TreeView.h"
#include "sites/gui/SiteFile.h"
#include "sites/gui/Toolbars.h"
#include "sites/gui/WindowSetUp.h"
#include "sites/gui/frmBatch.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmLibrary.h"
#include "sites/gui/frmOptions.h"
#include "sites/gui/frmSchedule.h"
#include "sites/gui/frmSites.h"
#include "support/CurrentFolder.h"
#include "support/RaisedFailure.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tree's nodes as "key text", in the order of the tree's list.
QStringList NodesOf(TreeView& tree) {
    QStringList nodes;
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        nodes << tree.Nodes().Item(i).Key() + " " + tree.Nodes().Item(i).Text();
    }
    return nodes;
}

const QStringList FrameFiles = {"thumper1.bmp", "thumper2.bmp", "thumper3.bmp", "thumper4.bmp",
                                "thumper3.bmp", "thumper2.bmp", "thumper1.bmp"};

} // namespace

class TestWindowSetUp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartWritesTheOptionsFile();
    void anOptionsFilePresentIsOnlyRead();
    void everythingIsSetUp();
    void aMissingFrameEndsTheSetUp();
    void aSecondRunFailsAtTheBatchTree();
    void siteManagerReadsTheSiteFileEachTime();
    void windowsShowWithoutWaiting();

private:
    QString settingsPathBefore_;
    std::unique_ptr<TestProgramFolder> folder_;
    // Tests run in their program folder, so the start-up's own folder stays as it was.
    std::unique_ptr<CurrentFolder> current_;
};

void TestWindowSetUp::init() {
    settingsPathBefore_ = SettingsPath;
    folder_ = std::make_unique<TestProgramFolder>();
    current_ = std::make_unique<CurrentFolder>(folder_->path());
}

void TestWindowSetUp::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    frmClient::ReleaseDefault();
    frmSites::ReleaseDefault();
    frmOptions::ReleaseDefault();
    frmSchedule::ReleaseDefault();
    frmBatch::ReleaseDefault();
    frmLibrary::ReleaseDefault();
    current_.reset();
    folder_.reset();
    SettingsPath = settingsPathBefore_;
}

void TestWindowSetUp::firstStartWritesTheOptionsFile() {
    const QString options = folder_->filePath("mirtle.ini");
    QVERIFY(!QFileInfo::exists(options));
    const QString timeout = frmOptions::Default()->cmbTimeout->Text();
    // The options window's font, which only the file carries over to the panes.
    Label* font = frmOptions::Default()->lblFont;
    font->setCaption("DejaVu Serif");
    font->Font().setBold(true);
    font->Font().setItalic(true);
    font->Font().setSize(13);
    QVERIFY(frmClient::Default()->ListView1->Font().Name() != "DejaVu Serif");
    InitMainWindow();
    QCOMPARE(SettingsPath, options);
    QVERIFY(QFileInfo::exists(options));
    // Written from the options window, then read back: the panes now have the window's font.
    QCOMPARE(ReadSetting("Login", "Timeout"), timeout);
    QCOMPARE(ReadSetting("Font", "Name"), QString("DejaVu Serif"));
    QCOMPARE(frmOptions::Default()->cmbTimeout->Text(), timeout);
    for (ListView* pane : {frmClient::Default()->ListView1, frmClient::Default()->ListView2}) {
        QCOMPARE(pane->Font().Name(), QString("DejaVu Serif"));
        QVERIFY(pane->Font().Bold());
        QVERIFY(pane->Font().Italic());
        QCOMPARE(pane->Font().Size(), 13.0);
    }
}

void TestWindowSetUp::anOptionsFilePresentIsOnlyRead() {
    const QString options = folder_->filePath("mirtle.ini");
    const QString sites = folder_->filePath("my sites.txt");
    // What an earlier run left, with values no window starts with.
    SettingsPath = options;
    WriteSetting("File", "Site", sites);
    WriteSetting("Transfer", "Mode", "1");
    WriteSetting("Action", "Double Click", "2");
    WriteSetting("Login", "Timeout", "17");
    WriteSetting("Login", "Retry", "9");
    WriteSetting("Login", "Delay", "4");
    WriteSetting("Login", "Email", "someone@example.org");
    WriteSetting("Transfer", "Send", "8");
    WriteSetting("Transfer", "Receive", "16");
    for (const char* key : {"Server", "Transfer", "Action", "Error"}) {
        WriteSetting("Log", key, "1");
    }
    for (const char* key : {"Overwrite", "Delete", "Retry"}) {
        WriteSetting("Action", key, "0");
    }
    WriteSetting("Font", "Name", "DejaVu Sans");
    WriteSetting("Font", "Bold", "True");
    WriteSetting("Font", "Italic", "False");
    WriteSetting("Font", "Size", "11");
    SettingsPath = QString();
    const QByteArray before = Contents(options);

    InitMainWindow();
    QCOMPARE(Contents(options), before);
    QCOMPARE(frmOptions::Default()->cmbTimeout->Text(), QString("17"));
    QCOMPARE(frmOptions::Default()->txtEmail->Text(), QString("someone@example.org"));
    QCOMPARE(frmClient::Default()->ListView2->Font().Name(), QString("DejaVu Sans"));
    QCOMPARE(frmSites::Default()->Caption(), "Mirtle Site Manager - " + sites);
}

void TestWindowSetUp::everythingIsSetUp() {
    frmClient* client = frmClient::Default();
    client->mnuDisconnect->setEnabled(false); // so that only the set-up can switch it on
    InitMainWindow();
    QCOMPARE(NodesOf(*client->tvwAdd), QStringList{"Add batch directories here Add batch directories here"});
    QCOMPARE(client->tvwAdd->Nodes().Item(1).Image(), 0);
    // Connect off and Disconnect on, until a connection switches them.
    QVERIFY(!client->mnuSchedule->Enabled());
    QVERIFY(!client->mnuRemove->Enabled());
    QVERIFY(!client->mnuTimer->Enabled());
    QVERIFY(!client->mnuConnect->Enabled());
    QVERIFY(client->mnuDisconnect->Enabled());
    QCOMPARE(NodesOf(*frmSites::Default()->TreeView1), QStringList{"ROO FTP Sites"});
    QCOMPARE(frmSchedule::Default()->cmbSecond->ListCount(), 99);
    QCOMPARE(client->imlToolbar->ListImages().Count(), 20);
    QCOMPARE(client->Toolbar1->Buttons().Count(), 27);
    QCOMPARE(frmSites::Default()->Toolbar1->Buttons().Count(), 18);
    QCOMPARE(client->MhAnimate1->FrameCount(), 7);
    for (int frame = 0; frame < 7; ++frame) {
        QVERIFY2(client->MhAnimate1->Picture(frame) == LoadPicture(PictureFolder() + FrameFiles[frame]),
                 qPrintable(QString::number(frame)));
    }
    QCOMPARE(client->Dir1->Path(), QString("/"));
    QVERIFY(client->ListView1->ListItems().Count() > 0);
    // It shows none of the windows it prepared.
    for (QWidget* window :
         std::initializer_list<QWidget*>{client, frmSites::Default(), frmOptions::Default(), frmSchedule::Default()}) {
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
}

void TestWindowSetUp::aMissingFrameEndsTheSetUp() {
    folder_->removePicture("thumper2.bmp");
    QCOMPARE(FailureOf([] { InitMainWindow(); }), Failure::FileNotFound);
    frmClient* client = frmClient::Default();
    QCOMPARE(client->Toolbar1->Buttons().Count(), 27);
    QCOMPARE(frmSites::Default()->Toolbar1->Buttons().Count(), 18);
    QVERIFY(client->MhAnimate1->Picture(0) == LoadPicture(PictureFolder() + "thumper1.bmp"));
    for (int frame = 1; frame < 7; ++frame) {
        QVERIFY(client->MhAnimate1->Picture(frame).isNull());
    }
    QCOMPARE(client->ListView1->ListItems().Count(), 0);
}

void TestWindowSetUp::aSecondRunFailsAtTheBatchTree() {
    InitMainWindow();
    frmClient* client = frmClient::Default();
    const QByteArray options = Contents(folder_->filePath("mirtle.ini"));
    client->mnuConnect->setEnabled(true);
    QCOMPARE(FailureOf([] { InitMainWindow(); }), Failure::KeyNotUnique);
    QCOMPARE(client->tvwAdd->Nodes().Count(), 1);
    QVERIFY(client->mnuConnect->Enabled()); // the steps after the first did not run
    QCOMPARE(frmSchedule::Default()->cmbSecond->ListCount(), 99);
    QCOMPARE(Contents(folder_->filePath("mirtle.ini")), options);
}

void TestWindowSetUp::siteManagerReadsTheSiteFileEachTime() {
    InitMainWindow();
    WriteSetting("File", "Site", folder_->filePath("sites.txt"));
    TreeView* tree = frmSites::Default()->TreeView1;
    LoadSiteTree();
    tree->Nodes().Add("ROO", TreeRelationship::Child, "K1", "Saved site");
    SaveSiteTree();
    tree->Nodes().Add("ROO", TreeRelationship::Child, "K2", "Not saved");

    ShowSiteManager();
    QVERIFY(frmSites::Default()->Visible());
    QCOMPARE(NodesOf(*tree), (QStringList{"ROO FTP Sites", "K1 Saved site"}));

    // Another change of the file, and an edit of the tree that is not saved: the file wins again.
    tree->Nodes().Add("K1", TreeRelationship::Child, "K3", "Saved later");
    SaveSiteTree();
    tree->Nodes().Add("ROO", TreeRelationship::Child, "K4", "Not saved either");
    ShowSiteManager();
    QCOMPARE(NodesOf(*tree), (QStringList{"ROO FTP Sites", "K1 Saved site", "K3 Saved later"}));
    QVERIFY(frmSites::Default()->Visible());
}

void TestWindowSetUp::windowsShowWithoutWaiting() {
    ShowBatchWindow();
    ShowLibraryWindow();
    // Both returned at once and stay open beside each other; neither holds the program in a modal wait.
    QVERIFY(frmBatch::Default()->Visible());
    QVERIFY(frmLibrary::Default()->Visible());
    QVERIFY(!frmBatch::Default()->isModal());
    QVERIFY(!frmLibrary::Default()->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestWindowSetUp)
#include "TestWindowSetUp.moc"
