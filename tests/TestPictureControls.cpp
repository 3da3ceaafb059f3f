// The picture controls of the site windows (pictures read from files, the image list, the toolbar and the
// animation control) and the committed pictures they show, the batch tree's and the schedule list's included.
#include "platform/core/RoutineFailure.h"
#include "platform/gui/AnimationControl.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Toolbar.h"
#include "platform/gui/TreeView.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmSchedule.h"
#include "support/RaisedFailure.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vorlick;
using vorlick::test::FailureOf;

namespace {

// Both folders are fixed when the test is compiled, from macros the build has to define, so the
// tests do not depend on the directory they are started from. This one holds the reference
// pictures, and the tests only read from it.
const QString CommittedPictures = QStringLiteral(VORLICK_TEST_DIR "/../resources/beside/images");
const QString BuiltPictures = QStringLiteral(VORLICK_BUILD_DIR "/images");

// Every file the toolbars and the animation load, as the windows name them.
const QStringList ToolbarPictureNames = {
    "connect-up.bmp",
    "discnect-up.bmp",
    "sitemanag-up.bmp",
    "configure-up.bmp",
    "upload-up.bmp",
    "dnload-up.bmp",
    "batchsched-up.bmp",
    "addbatch-up.bmp",
    "batch compare-up.bmp",
    "batch start-up.bmp",
    "ico-sml-up.bmp",
    "ico-lge-up.bmp",
    "ico-list-up.bmp",
    "ico-det-up.bmp",
    "rename-up.bmp",
    "delete-up.bmp",
    "t-binary-up.bmp",
    "t-asci1-up.bmp",
    "ext transfer-up.bmp",
    "stop-up.bmp",
    "open-up.bmp",
    "save-up.bmp",
    "add folder-up.bmp",
    "add host-up.bmp",
    "add user-up.bmp",
    "add psswrd-up.bmp",
    "add local directory-up.bmp",
    "add remote directory-up.bmp",
    "add portnum-up.bmp",
    "add comment-up.bmp",
    "add anonemail-up.bmp",
    "close-up.bmp",
};
// Kept apart from the toolbar names because the frames are 32 by 32 pixels and the toolbar
// pictures 16 by 16. picturesStandBesideTheProgram picks the size it expects by looking a name up
// in this list.
const QStringList FrameNames = {"thumper1.bmp", "thumper2.bmp", "thumper3.bmp", "thumper4.bmp"};

// The pictures built into the program, in the order of the batch tree's and the schedule list's picture numbers.
const QString CommittedWindowPictures = QStringLiteral(VORLICK_TEST_DIR "/../resources/sites");
const QStringList BatchPictureNames = {"batch_folder.bmp", "batch_file.bmp",   "batch_size.bmp",
                                       "batch_date.bmp",   "schedule_ran.bmp", "schedule_out_of_period.bmp"};

// A picture in one flat colour lets a test tell which picture it got back by reading a single
// pixel. The format carries no transparency, so that pixel compares equal to the plain opaque
// colour.
QImage Swatch(QColor colour, int side = 16) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QStringList KeysOf(const ListImageCollection& images) {
    QStringList keys;
    // The collections count from 1, so the loop runs up to and including Count(). An empty
    // collection gives an empty list.
    for (int i = 1; i <= images.Count(); ++i) {
        keys << images.Item(i).Key();
    }
    return keys;
}

QStringList KeysOf(const ToolbarButtonCollection& buttons) {
    QStringList keys;
    for (int i = 1; i <= buttons.Count(); ++i) {
        // A separator is written as "|" instead of its key, so the expected lists show where it
        // stands although it was added with an empty key.
        keys << (buttons.Item(i).Style() == SeparatorStyle ? QStringLiteral("|") : buttons.Item(i).Key());
    }
    return keys;
}

// A file that cannot be opened gives the same empty result as a file with nothing in it. Two
// unreadable files would therefore compare equal, which is why committedPicturesAreTheToolsDrawing
// checks for emptiness before it compares.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage Shown(const QIcon& picture) {
    return picture.pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32);
}

// Every file of the folder is the tool's drawing of the same name, and the folder holds no other.
void SameAsDrawn(const QString& committedFolder, const QString& drawnFolder, const QStringList& names) {
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(QDir(drawnFolder).entryList(QDir::Files, QDir::Name), sorted);
    QCOMPARE(QDir(committedFolder).entryList(QDir::Files, QDir::Name), sorted);
    for (const QString& name : names) {
        const QByteArray committed = Contents(committedFolder + "/" + name);
        QVERIFY2(!committed.isEmpty(), qPrintable(name));
        QVERIFY2(committed == Contents(drawnFolder + "/" + name),
                 qPrintable(name + " differs from the tool's drawing"));
    }
}

} // namespace

class TestPictureControls : public QObject {
    Q_OBJECT
private slots:
    void loadPicture_data();
    void loadPicture();

    void imageListAdd_data();
    void imageListAdd();
    void imageListLookups();

    void toolbarAdd_data();
    void toolbarAdd();
    void toolbarButtonsShowTheirPictures();
    void pressingButtons_data();
    void pressingButtons();
    void groupButtonSetDownFromCode();

    void animationFrames();

    void committedPicturesAreTheToolsDrawing();
    void picturesStandBesideTheProgram();
    void batchTreeAndScheduleListShowTheirPictures();
};

void TestPictureControls::loadPicture_data() {
    QTest::addColumn<QByteArray>("contents"); // written to a file first; empty: no file at all
    QTest::addColumn<QString>("name");
    // In this table and the ones below, 0 stands for a call that raises no failure.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QSize>("size");
    // The good rows copy real committed pictures. Should one be unreadable, its contents are
    // empty, loadPicture writes no file, and the row fails instead of passing unnoticed.
    QTest::newRow("a bitmap") << Contents(CommittedPictures + "/stop-up.bmp") << "stop-up.bmp" << 0 << QSize(16, 16);
    QTest::newRow("blanks in the name") << Contents(CommittedPictures + "/add host-up.bmp") << "add host-up.bmp" << 0
                                        << QSize(16, 16);
    QTest::newRow("a frame") << Contents(CommittedPictures + "/thumper2.bmp") << "thumper2.bmp" << 0 << QSize(32, 32);
    QTest::newRow("missing file") << QByteArray() << "stop-up.bmp" << Failure::FileNotFound << QSize();
    QTest::newRow("text named as a bitmap")
        << QByteArray("not a picture\r\n") << "stop-up.bmp" << Failure::InvalidPicture << QSize();
    // A bitmap starts with a 14-byte file header and, usually, a 40-byte info header. Cutting at
    // 40 bytes keeps the opening signature but ends before any pixels, so recognising the file
    // type is not enough to accept it.
    QTest::newRow("a bitmap cut short") << Contents(CommittedPictures + "/stop-up.bmp").left(40) << "stop-up.bmp"
                                        << Failure::InvalidPicture << QSize();
}

void TestPictureControls::loadPicture() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, name);
    QFETCH(int, failure);
    QFETCH(QSize, size);
    QTemporaryDir folder;
    // The file keeps the name given in the row, so the blanks in "add host-up.bmp" really are part
    // of the path that gets loaded.
    const QString path = folder.filePath(name);
    if (!contents.isEmpty()) {
        // The file object lives only in this block. Its destructor flushes and closes the file, so
        // all bytes are on disk before LoadPicture opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QImage picture;
    QCOMPARE(FailureOf([&] { picture = LoadPicture(path); }), failure);
    // After a failure the picture must still be null, and a null QImage measures 0 by 0. The
    // failing rows hold a default QSize, which is -1 by -1, so it cannot be used for the
    // comparison.
    QCOMPARE(picture.size(), failure == 0 ? size : QSize(0, 0));
}

void TestPictureControls::imageListAdd_data() {
    QTest::addColumn<int>("position"); // -1: none given
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("keys"); // the list afterwards, which starts as "a", "b"
    QTest::newRow("appended") << -1 << "c" << true << 0 << QStringList{"a", "b", "c"};
    QTest::newRow("at the front") << 1 << "c" << true << 0 << QStringList{"c", "a", "b"};
    // With two pictures in the list the valid positions are 1 to 3, where 3 means behind the last
    // one. The rows for 0 and 4 test the first value outside at either end.
    QTest::newRow("at the end") << 3 << "c" << true << 0 << QStringList{"a", "b", "c"};
    QTest::newRow("position 0") << 0 << "c" << true << Failure::IndexOutOfBounds << QStringList{"a", "b"};
    QTest::newRow("past the end") << 4 << "c" << true << Failure::IndexOutOfBounds << QStringList{"a", "b"};
    QTest::newRow("key present") << -1 << "b" << true << Failure::KeyNotUnique << QStringList{"a", "b"};
    // Keys are compared with regard to case, so "B" is accepted beside "b".
    QTest::newRow("key in other letters") << -1 << "B" << true << 0 << QStringList{"a", "b", "B"};
    QTest::newRow("no key") << -1 << "" << true << 0 << QStringList{"a", "b", ""};
    QTest::newRow("no picture") << -1 << "c" << false << Failure::InvalidPicture << QStringList{"a", "b"};
}

void TestPictureControls::imageListAdd() {
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(bool, picture);
    QFETCH(int, failure);
    QFETCH(QStringList, keys);
    ImageList list;
    list.ListImages().Add("a", Swatch(Qt::red));
    list.ListImages().Add("b", Swatch(Qt::green));
    // Only negative numbers become "no position". Position 0 is passed on as a real position, so
    // that the collection itself has to refuse it.
    const std::optional<int> at = position < 0 ? std::nullopt : std::optional<int>(position);
    QCOMPARE(FailureOf([&] { list.ListImages().Add(at, key, picture ? Swatch(Qt::blue) : QImage()); }), failure);
    // The keys are compared after refused additions too, because a failed Add must leave the list
    // as it was.
    QCOMPARE(KeysOf(list.ListImages()), keys);
}

void TestPictureControls::imageListLookups() {
    ImageList list;
    list.ListImages().Add("", Swatch(Qt::red));
    list.ListImages().Add("", Swatch(Qt::green)); // any number of pictures without a key
    list.ListImages().Add("blue", Swatch(Qt::blue));
    QCOMPARE(list.ListImages().Item("blue").Picture().pixelColor(0, 0), QColor(Qt::blue));
    // A number selects by position, counted from 1, so 2 is the green picture. The two pictures
    // without a key can be reached only this way.
    QCOMPARE(list.ListImages().Item(2).Picture().pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(FailureOf([&] { list.ListImages().Item("Blue"); }), Failure::ElementNotFound);
    // An empty key finds nothing, even though two pictures were added with one. It means "no key"
    // and is not a name to search for.
    QCOMPARE(FailureOf([&] { list.ListImages().Item(""); }), Failure::ElementNotFound);
    QCOMPARE(FailureOf([&] { list.ListImages().Item(4); }), Failure::IndexOutOfBounds);
    QCOMPARE(FailureOf([&] { list.ListImages().Item(0); }), Failure::IndexOutOfBounds);
}

void TestPictureControls::toolbarAdd_data() {
    QTest::addColumn<bool>("attached");
    QTest::addColumn<int>("position"); // -1: none given
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QStringList>("entries"); // the toolbar afterwards, which starts as "one", separator, "two"
    // The rows that fail all expect this list, since a refused button must leave the toolbar
    // unchanged.
    const QStringList before{"one", "|", "two"};
    QTest::newRow("appended") << true << -1 << "new" << int(PushStyle) << "red" << 0
                              << QStringList{"one", "|", "two", "new"};
    QTest::newRow("inserted at 2") << true << 2 << "new" << int(CheckStyle) << "red" << 0
                                   << QStringList{"one", "new", "|", "two"};
    // The toolbar already holds a separator with an empty key, so this row also shows that empty
    // keys may repeat, unlike "two" further down.
    QTest::newRow("separator") << true << 1 << "" << int(SeparatorStyle) << "" << 0
                               << QStringList{"|", "one", "|", "two"};
    // An empty picture key asks for no picture, so nothing is looked up in the image list.
    QTest::newRow("no picture") << true << -1 << "new" << int(GroupStyle) << "" << 0
                                << QStringList{"one", "|", "two", "new"};
    QTest::newRow("key present") << true << -1 << "two" << int(PushStyle) << "red" << Failure::KeyNotUnique << before;
    QTest::newRow("picture not in the list")
        << true << -1 << "new" << int(PushStyle) << "blue" << Failure::ElementNotFound << before;
    // Without an attached list the failure is InvalidCall, not ElementNotFound: there is nothing
    // to search, whereas "blue" above is searched for and missed.
    QTest::newRow("picture with no list")
        << false << -1 << "new" << int(PushStyle) << "red" << Failure::InvalidCall << before;
    // The style column is a plain int so that a number outside the known styles can be handed
    // over.
    QTest::newRow("unknown style") << true << -1 << "new" << 4 << "red" << Failure::InvalidCall << before;
    QTest::newRow("past the end") << true << 5 << "new" << int(PushStyle) << "red" << Failure::IndexOutOfBounds
                                  << before;
}

void TestPictureControls::toolbarAdd() {
    QFETCH(bool, attached);
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(int, style);
    QFETCH(QString, image);
    QFETCH(int, failure);
    QFETCH(QStringList, entries);
    // Declared before the toolbar and so destroyed after it, because setImageList is given the
    // address of this list.
    ImageList list;
    list.ListImages().Add("red", Swatch(Qt::red));
    Toolbar toolbar;
    // The three starting entries name no picture, so they can be added before any image list is
    // attached. That keeps the start the same for the row that never attaches one.
    toolbar.Buttons().Add(std::nullopt, "one", "", PushStyle, "");
    toolbar.Buttons().Add(std::nullopt, "", "", SeparatorStyle, "");
    toolbar.Buttons().Add(std::nullopt, "two", "", PushStyle, "");
    if (attached) {
        toolbar.setImageList(&list);
    }
    const std::optional<int> at = position < 0 ? std::nullopt : std::optional<int>(position);
    QCOMPARE(FailureOf([&] { toolbar.Buttons().Add(at, key, "", style, image); }), failure);
    QCOMPARE(KeysOf(toolbar.Buttons()), entries);
    // What the toolbar shows follows the collection, entry for entry.
    QCOMPARE(toolbar.actions().size(), entries.size());
    // Qt counts the actions from 0 and the collection counts from 1, hence i - 1. Index must also
    // follow an insertion: with "new" put in at 2, the separator moves from 2 to 3 and "two" from
    // 3 to 4.
    for (int i = 1; i <= toolbar.Buttons().Count(); ++i) {
        QCOMPARE(toolbar.actions().at(i - 1), toolbar.Buttons().Item(i).action());
        QCOMPARE(toolbar.Buttons().Item(i).Index(), i);
    }
}

void TestPictureControls::toolbarButtonsShowTheirPictures() {
    ImageList list;
    // A side of 20 instead of Swatch's usual 16 ties the iconSize check below to the size of the
    // pictures in the list.
    list.ListImages().Add("red", Swatch(Qt::red, 20));
    list.ListImages().Add("green", Swatch(Qt::green, 20));
    Toolbar toolbar;
    toolbar.setImageList(&list);
    ToolbarButton& button = toolbar.Buttons().Add(std::nullopt, "go", "", PushStyle, "green");
    button.setToolTipText("Go on");
    button.setDescription(button.ToolTipText());
    QCOMPARE(toolbar.iconSize(), QSize(20, 20));
    QCOMPARE(button.Image(), QString("green"));
    // The icon is asked for at the pictures' own size, so no scaling is needed, and the pixel is
    // taken from the middle.
    QCOMPARE(button.action()->icon().pixmap(20, 20).toImage().pixelColor(10, 10), QColor(Qt::green));
    QCOMPARE(button.action()->toolTip(), QString("Go on"));
    QCOMPARE(button.Description(), QString("Go on"));
    QCOMPARE(button.Caption(), QString());
    // Comparing addresses shows that Add returned the stored button itself, so changes made
    // through that reference reach the toolbar.
    QCOMPARE(&toolbar.Buttons().Item("go"), &button);
    QCOMPARE(FailureOf([&] { toolbar.Buttons().Item("Go"); }), Failure::ElementNotFound);
}

void TestPictureControls::pressingButtons_data() {
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("down");
    // The toolbar: group a, group b, separator, group c, group d, check e, push f, group g.
    QTest::newRow("one of a group") << QStringList{"a"} << QStringList{"a"};
    QTest::newRow("the next releases it") << QStringList{"a", "b"} << QStringList{"b"};
    QTest::newRow("pressed again stays down") << QStringList{"b", "b"} << QStringList{"b"};
    // Group buttons release each other only within an unbroken run. The separator stands between b
    // and c, so pressing c leaves a down.
    QTest::newRow("a separator ends the run") << QStringList{"a", "c"} << QStringList{"a", "c"};
    QTest::newRow("within the second run") << QStringList{"a", "c", "d"} << QStringList{"a", "d"};
    // The check e and the push f stand between d and g, so g forms a run of its own and d stays
    // down.
    QTest::newRow("any other button ends the run") << QStringList{"d", "g"} << QStringList{"d", "g"};
    // The buttons found down are listed in toolbar order, not in the order pressed, so pressing e
    // and then a gives "a", "e".
    QTest::newRow("check stays down") << QStringList{"e", "a"} << QStringList{"a", "e"};
    QTest::newRow("check pressed again") << QStringList{"e", "e"} << QStringList{};
    QTest::newRow("push springs back") << QStringList{"f"} << QStringList{};
}

void TestPictureControls::pressingButtons() {
    QFETCH(QStringList, presses);
    QFETCH(QStringList, down);
    Toolbar toolbar;
    const std::pair<const char*, int> entries[] = {{"a", GroupStyle}, {"b", GroupStyle}, {"", SeparatorStyle},
                                                   {"c", GroupStyle}, {"d", GroupStyle}, {"e", CheckStyle},
                                                   {"f", PushStyle},  {"g", GroupStyle}};
    for (const auto& [key, style] : entries) {
        toolbar.Buttons().Add(std::nullopt, key, "", style, "");
    }
    // The toolbar has to be on screen and laid out before its buttons can take real mouse clicks.
    toolbar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
    QSignalSpy clicks(&toolbar, &Toolbar::ButtonClick);
    for (const QString& key : presses) {
        // The click goes to the tool button Qt made for the action, so the test follows the same
        // path as a user.
        auto* widget = qobject_cast<QToolButton*>(toolbar.widgetForAction(toolbar.Buttons().Item(key).action()));
        QVERIFY(widget != nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    QStringList isDown;
    for (int i = 1; i <= toolbar.Buttons().Count(); ++i) {
        if (toolbar.Buttons().Item(i).Value() == 1) {
            isDown << toolbar.Buttons().Item(i).Key();
        }
    }
    QCOMPARE(isDown, down);
    QStringList clicked;
    // The first argument of the signal is the key of the pressed button. Every press must be
    // reported, also one that changes nothing: "b", "b" leaves b down but gives two clicks.
    for (const auto& click : clicks) {
        clicked << click.at(0).toString();
    }
    QCOMPARE(clicked, presses);
}

void TestPictureControls::groupButtonSetDownFromCode() {
    Toolbar toolbar;
    ToolbarButton& first = toolbar.Buttons().Add(std::nullopt, "first", "", GroupStyle, "");
    ToolbarButton& second = toolbar.Buttons().Add(std::nullopt, "second", "", GroupStyle, "");
    ToolbarButton& push = toolbar.Buttons().Add(std::nullopt, "push", "", PushStyle, "");
    first.setValue(1);
    // Setting a group button down from code releases its neighbour just as a mouse press does, so
    // first falls back to 0.
    second.setValue(1);
    push.setValue(1);
    QCOMPARE(first.Value(), 0);
    QCOMPARE(second.Value(), 1);
    QCOMPARE(push.Value(), 0);
    // Code may release a group button and leave the whole run up. A mouse press cannot do that, as
    // the row "pressed again stays down" shows.
    second.setValue(0);
    QCOMPARE(second.Value(), 0);
}

void TestPictureControls::animationFrames() {
    // Frames are counted from 0, unlike the collections above, so seven frames have the indexes 0
    // to 6. Both ends are filled, and 7 and -1 are the nearest indexes outside.
    AnimationControl animation(7);
    QCOMPARE(animation.FrameCount(), 7);
    animation.setPicture(0, Swatch(Qt::red));
    animation.setPicture(6, Swatch(Qt::blue));
    QCOMPARE(animation.Picture(6).pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(animation.Picture(3).isNull());
    QCOMPARE(animation.pixmap().toImage().pixelColor(0, 0), QColor(Qt::red)); // it shows its first frame
    QCOMPARE(FailureOf([&] { animation.setPicture(7, Swatch(Qt::red)); }), Failure::SubscriptOutOfRange);
    QCOMPARE(FailureOf([&] { animation.Picture(-1); }), Failure::SubscriptOutOfRange);
}

void TestPictureControls::committedPicturesAreTheToolsDrawing() {
    QTemporaryDir drawn;
    QProcess tool;
    tool.start(QStringLiteral(VORLICK_BUILD_DIR "/resources/tools/vorlick_draw_site_pictures"),
               {drawn.filePath("images"), drawn.filePath("sites")});
    QVERIFY2(tool.waitForFinished(60000), "the picture tool did not finish");
    QCOMPARE(tool.exitCode(), 0);
    SameAsDrawn(CommittedPictures, drawn.filePath("images"), ToolbarPictureNames + FrameNames);
    if (QTest::currentTestFailed()) {
        return;
    }
    SameAsDrawn(CommittedWindowPictures, drawn.filePath("sites"), BatchPictureNames);
}

void TestPictureControls::picturesStandBesideTheProgram() {
    QSet<QByteArray> frames;
    for (const QString& name : ToolbarPictureNames + FrameNames) {
        const QString path = BuiltPictures + "/" + name;
        QVERIFY2(Contents(path) == Contents(CommittedPictures + "/" + name), qPrintable(name + " not copied"));
        // Equal bytes alone would not show that the program can use the file, so it is also read
        // through LoadPicture.
        const QImage picture = LoadPicture(path);
        QCOMPARE(picture.size(), FrameNames.contains(name) ? QSize(32, 32) : QSize(16, 16));
        if (FrameNames.contains(name)) {
            // The set keeps equal contents once, so two identical frames would leave it with fewer
            // than four entries.
            frames.insert(Contents(path));
        }
    }
    QCOMPARE(frames.size(), FrameNames.size()); // four different frames make the movement
}

void TestPictureControls::batchTreeAndScheduleListShowTheirPictures() {
    QList<QImage> committed;
    for (const QString& name : BatchPictureNames) {
        committed << LoadPicture(CommittedWindowPictures + "/" + name).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(committed.last().size(), QSize(16, 16));
        QVERIFY2(!committed.mid(0, committed.size() - 1).contains(committed.last()), qPrintable(name + " twice"));
    }
    frmClient client;
    frmSchedule schedule;
    for (int position = 1; position <= BatchPictureNames.size(); ++position) {
        const QString name = BatchPictureNames[position - 1];
        QVERIFY2(Shown(client.tvwAdd->ImagePicture(position)) == committed[position - 1], qPrintable(name));
        QVERIFY2(Shown(schedule.lvwSchedule->SmallIconPicture(position)) == committed[position - 1], qPrintable(name));
    }
    // A batch node and a schedule marked as run show them.
    client.tvwAdd->Nodes().Add("R1", "New batch upload1").setImage(1);
    QVERIFY(Shown(client.tvwAdd->topLevelItem(0)->icon(0)) == committed[0]);
    ListItem ran = schedule.lvwSchedule->ListItems().Add();
    ran.setSmallIcon(5);
    QVERIFY(Shown(schedule.lvwSchedule->topLevelItem(0)->icon(0)) == committed[4]);
}

// The macro creates the QApplication that the widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPictureControls)
#include "TestPictureControls.moc"
