// The toolbars of the client and the site manager, built from the pictures in the program's folder.
#include "platform/core/RoutineFailure.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Toolbar.h"
#include "sites/gui/Toolbars.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmSites.h"
#include "support/RaisedFailure.h"
#include "support/TestProgramFolder.h"

#include <QToolButton>
#include <QtTest>

using namespace vorlick;
using vorlick::test::FailureOf;
using vorlick::test::TestProgramFolder;

namespace {

// Holds the expected pictures and entries of two toolbars and compares them with what
// BuildToolbars puts into the default frmClient and frmSites windows. A test first makes a
// TestProgramFolder, which supplies the pictures, then runs the build and reads the windows back.
// The build goes client pictures, client entries, site pictures, site entries and stops at the
// first failure, so the order of the tables also gives the counts expected after one. The windows
// outlive a test function, so cleanup releases them before the next build.
struct Picture {
    QString key;
    QString file;
};

// One entry of a toolbar; an empty key is a separator.
struct Entry {
    QString key;
    int style;
    QString tip;
};

// The order is part of the test: position i here is compared with item i + 1 of the image list,
// and the counts in the failure rows are positions in this table. With the file of delete, the
// sixteenth, missing, 15 pictures are added.
const QList<Picture> ClientPictures = {
    {"connect", "connect-up.bmp"},
    {"disconnect", "discnect-up.bmp"},
    {"site manager", "sitemanag-up.bmp"},
    {"configuration", "configure-up.bmp"},
    {"upload", "upload-up.bmp"},
    {"download", "dnload-up.bmp"},
    {"batch schedule", "batchsched-up.bmp"},
    {"add batch", "addbatch-up.bmp"},
    {"batch compare", "batch compare-up.bmp"},
    {"batch start", "batch start-up.bmp"},
    {"small", "ico-sml-up.bmp"},
    {"large", "ico-lge-up.bmp"},
    {"list", "ico-list-up.bmp"},
    {"details", "ico-det-up.bmp"},
    {"rename", "rename-up.bmp"},
    {"delete", "delete-up.bmp"},
    {"binary", "t-binary-up.bmp"},
    {"text", "t-asci1-up.bmp"},
    {"external", "ext transfer-up.bmp"},
    {"stop", "stop-up.bmp"},
};

// Two files also serve the client: connect-up.bmp, and delete-up.bmp, which has the key remove
// here. Taking either away fails in the client's pictures, before this list is begun.
const QList<Picture> SitesPictures = {
    {"connect", "connect-up.bmp"},
    {"open", "open-up.bmp"},
    {"save", "save-up.bmp"},
    {"remove", "delete-up.bmp"},
    {"folder", "add folder-up.bmp"},
    {"host", "add host-up.bmp"},
    {"user", "add user-up.bmp"},
    {"password", "add psswrd-up.bmp"},
    {"local", "add local directory-up.bmp"},
    {"remote", "add remote directory-up.bmp"},
    {"port", "add portnum-up.bmp"},
    {"comment", "add comment-up.bmp"},
    {"anonemail", "add anonemail-up.bmp"},
    {"close", "close-up.bmp"},
};

// Must stand before the entry lists, which copy it while the program's globals are set up in order
// of definition. Its empty strings are also what CheckEntries expects as key, image and tip of a
// separator.
const Entry Gap{QString(), SeparatorStyle, QString()};

// The 20 buttons match the 20 pictures by key; with 7 gaps that makes the 27 entries of a complete
// client toolbar. The group buttons form two sets, small to details and binary with text, and a
// press in one leaves the other alone.
const QList<Entry> ClientEntries = {
    {"connect", PushStyle, "Connect"},
    {"disconnect", PushStyle, "Disconnect"},
    Gap,
    {"site manager", PushStyle, "Site Manager"},
    {"configuration", PushStyle, "Configure"},
    Gap,
    {"upload", PushStyle, "Upload"},
    {"download", PushStyle, "Download"},
    Gap,
    {"batch schedule", PushStyle, "Batch Schedule"},
    {"add batch", PushStyle, "Add batch"},
    {"batch compare", PushStyle, "Recurse batch"},
    {"batch start", CheckStyle, "Start/stop batch"},
    Gap,
    {"small", GroupStyle, "Small icons"},
    {"large", GroupStyle, "Large icons"},
    {"list", GroupStyle, "List"},
    {"details", GroupStyle, "Details"},
    Gap,
    {"rename", PushStyle, "Rename"},
    {"delete", PushStyle, "Delete"},
    Gap,
    {"binary", GroupStyle, "Binary transfer"},
    {"text", GroupStyle, "ASCII transfer"},
    Gap,
    {"external", CheckStyle, "External transfer"},
    {"stop", PushStyle, "Stop transfer"},
};

// This order differs from that of the pictures: remove is the fourth picture but the seventeenth
// entry. An entry therefore has to find its picture by key, not by position.
const QList<Entry> SitesEntries = {
    Gap,
    {"connect", PushStyle, "Connect"},
    Gap,
    {"open", PushStyle, "Open"},
    {"save", PushStyle, "Save"},
    Gap,
    {"folder", PushStyle, "Add folder"},
    {"host", PushStyle, "Add host"},
    {"user", PushStyle, "Add user"},
    {"password", PushStyle, "Add password"},
    {"local", PushStyle, "Add local directory"},
    {"remote", PushStyle, "Add remote directory"},
    {"port", PushStyle, "Add port number"},
    {"comment", PushStyle, "Add comment"},
    {"anonemail", PushStyle, "Add anonymous email address"},
    Gap,
    {"remove", PushStyle, "Remove"},
    {"close", PushStyle, "Close site manager"},
};

// A failed check returns from this helper only: the test is marked as failed, but the caller runs
// on. The count comes first so that the loop cannot ask for an item past the end.
void CheckPictures(const ImageList& list, const QList<Picture>& expected, const QString& folder) {
    QCOMPARE(list.ListImages().Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const ListImage& image = list.ListImages().Item(i + 1);
        QCOMPARE(image.Key(), expected[i].key);
        // The file is loaded again for the comparison, so the program folder must still exist, and
        // folder must end in a slash.
        QVERIFY2(image.Picture() == LoadPicture(folder + expected[i].file), qPrintable(expected[i].file));
    }
}

void CheckEntries(const Toolbar& toolbar, const ImageList& list, const QList<Entry>& expected) {
    // Compares addresses: the toolbar must use this very list, not one with equal contents.
    QCOMPARE(toolbar.imageList(), &list);
    QCOMPARE(toolbar.Buttons().Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const ToolbarButton& button = toolbar.Buttons().Item(i + 1);
        QCOMPARE(button.Key(), expected[i].key);
        QCOMPARE(button.Style(), expected[i].style);
        QCOMPARE(button.ToolTipText(), expected[i].tip);
        QCOMPARE(button.Description(), expected[i].tip);
        QCOMPARE(button.Image(), expected[i].key); // every picture carries its button's key
        QCOMPARE(button.Caption(), QString());
        QCOMPARE(button.Value(), 0);
        QVERIFY(button.Enabled());
        QVERIFY(button.Visible());
    }
}

// Both windows hold their whole tables.
void CheckBothBuilt() {
    frmClient* client = frmClient::Default();
    frmSites* sites = frmSites::Default();
    CheckPictures(*client->imlToolbar, ClientPictures, PictureFolder());
    CheckEntries(*client->Toolbar1, *client->imlToolbar, ClientEntries);
    CheckPictures(*sites->imlToolbar, SitesPictures, PictureFolder());
    CheckEntries(*sites->Toolbar1, *sites->imlToolbar, SitesEntries);
}

} // namespace

class TestToolbars : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void bothToolbarsInTheirOrder();
    void aFailingRowEndsTheBuild_data();
    void aFailingRowEndsTheBuild();
    void aSecondRunFailsAtTheFirstRow();
    void pressingClientButtons_data();
    void pressingClientButtons();
};

// Runs after each test function and each data row. Windows left filled would make the next
// BuildToolbars fail with KeyNotUnique, as aSecondRunFailsAtTheFirstRow shows.
void TestToolbars::cleanup() {
    frmClient::ReleaseDefault();
    frmSites::ReleaseDefault();
}

void TestToolbars::bothToolbarsInTheirOrder() {
    // Has to come before the build, because PictureFolder is expected to point into it.
    TestProgramFolder folder;
    QCOMPARE(PictureFolder(), folder.path() + "/images/");
    BuildToolbars();
    CheckBothBuilt();
}

void TestToolbars::aFailingRowEndsTheBuild_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("spoiled"); // false: removed
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("clientPictures");
    QTest::addColumn<int>("clientEntries");
    QTest::addColumn<int>("sitesPictures");
    QTest::addColumn<int>("sitesEntries");
    // The stop picture is the last of 20, so 19 are in the list, and the client has no entries yet
    // because they follow its whole picture list.
    QTest::newRow("stop missing") << "stop-up.bmp" << false << Failure::FileNotFound << 19 << 0 << 0 << 0;
    QTest::newRow("connect missing") << "connect-up.bmp" << false << Failure::FileNotFound << 0 << 0 << 0 << 0;
    QTest::newRow("delete missing") << "delete-up.bmp" << false << Failure::FileNotFound << 15 << 0 << 0 << 0;
    QTest::newRow("open no picture") << "open-up.bmp" << true << Failure::InvalidPicture << 20 << 27 << 1 << 0;
    QTest::newRow("close missing") << "close-up.bmp" << false << Failure::FileNotFound << 20 << 27 << 13 << 0;
}

void TestToolbars::aFailingRowEndsTheBuild() {
    QFETCH(QString, picture);
    QFETCH(bool, spoiled);
    QFETCH(int, failure);
    QFETCH(int, clientPictures);
    QFETCH(int, clientEntries);
    QFETCH(int, sitesPictures);
    QFETCH(int, sitesEntries);
    TestProgramFolder folder;
    if (spoiled) {
        folder.spoilPicture(picture, "BM not really a bitmap");
    } else {
        folder.removePicture(picture);
    }
    // The windows keep the part that was built before the failure, which the counts below measure.
    QCOMPARE(FailureOf([] { BuildToolbars(); }), failure);
    frmClient* client = frmClient::Default();
    frmSites* sites = frmSites::Default();
    QCOMPARE(client->imlToolbar->ListImages().Count(), clientPictures);
    QCOMPARE(client->Toolbar1->Buttons().Count(), clientEntries);
    QCOMPARE(sites->imlToolbar->ListImages().Count(), sitesPictures);
    QCOMPARE(sites->Toolbar1->Buttons().Count(), sitesEntries);
    // What was added before the failing row is whole.
    CheckPictures(*client->imlToolbar, ClientPictures.mid(0, clientPictures), PictureFolder());
    CheckPictures(*sites->imlToolbar, SitesPictures.mid(0, sitesPictures), PictureFolder());
}

void TestToolbars::aSecondRunFailsAtTheFirstRow() {
    TestProgramFolder folder;
    BuildToolbars();
    // The first picture key, connect, is already taken. CheckBothBuilt then shows that the failed
    // run left both windows as the tables describe them.
    QCOMPARE(FailureOf([] { BuildToolbars(); }), Failure::KeyNotUnique);
    CheckBothBuilt();
}

// The presses are clicked in the order given, while the order in down does not matter, since the
// test sorts it. For details, binary, list: list lifts details but not binary, which is in the
// other group, so list and binary stay down.
void TestToolbars::pressingClientButtons_data() {
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("down");
    QTest::newRow("list releases details") << QStringList{"details", "binary", "list"} << QStringList{"list", "binary"};
    QTest::newRow("list releases small") << QStringList{"text", "small", "list"} << QStringList{"list", "text"};
    QTest::newRow("list releases large") << QStringList{"large", "list"} << QStringList{"list"};
    QTest::newRow("binary and text") << QStringList{"binary", "text"} << QStringList{"text"};
    QTest::newRow("text and binary") << QStringList{"text", "binary"} << QStringList{"binary"};
    QTest::newRow("batch start stays down")
        << QStringList{"batch start", "small", "upload"} << QStringList{"batch start", "small"};
    QTest::newRow("batch start pressed again") << QStringList{"batch start", "batch start"} << QStringList{};
    QTest::newRow("external stays down") << QStringList{"external", "stop"} << QStringList{"external"};
    QTest::newRow("external pressed again") << QStringList{"external", "binary", "external"} << QStringList{"binary"};
}

void TestToolbars::pressingClientButtons() {
    QFETCH(QStringList, presses);
    QFETCH(QStringList, down);
    TestProgramFolder folder;
    BuildToolbars();
    Toolbar* toolbar = frmClient::Default()->Toolbar1;
    frmClient::Default()->show();
    // The clicks go to real widgets, so the window must be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(frmClient::Default()));
    for (const QString& key : presses) {
        // A button is held as an action; the click needs the widget the toolbar made for it, and
        // null would mean that the action is not in this toolbar.
        QWidget* button = toolbar->widgetForAction(toolbar->Buttons().Item(key).action());
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList isDown;
    for (const Entry& entry : ClientEntries) {
        // Separators are skipped before the lookup because their empty key names no button.
        if (!entry.key.isEmpty() && toolbar->Buttons().Item(entry.key).Value() == 1) {
            isDown << entry.key;
        }
    }
    QStringList expected;
    for (const Entry& entry : ClientEntries) { // in the toolbar's order
        if (down.contains(entry.key)) {
            expected << entry.key;
        }
    }
    // Comparing whole lists also catches a button that is down but should not be.
    QCOMPARE(isDown, expected);
}

QTEST_MAIN(TestToolbars)
#include "TestToolbars.moc"
