// The control layers the site routines are written against, and the windows that hold them.
#include "platform/core/DdeChannel.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/OptionButtons.h"
#include "platform/gui/TextBox.h"
#include "platform/gui/TreeView.h"
#include "sites/gui/frmBatch.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmLibrary.h"
#include "sites/gui/frmOptions.h"
#include "sites/gui/frmProgress.h"
#include "sites/gui/frmSchedule.h"
#include "sites/gui/frmSites.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "support/FakeBrowser.h"
#include "support/PaintCounter.h"
#include "support/RaisedFailure.h"

using namespace vorlick;
using vorlick::test::FailureOf;

namespace {

// Reads the nodes by position from 1 to Count, so the result follows the order in which they were
// added, not their place in the tree. An empty tree gives an empty list.
QStringList TextsOf(TreeView& tree) {
    QStringList texts;
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        texts << tree.Nodes().Item(i).Text();
    }
    return texts;
}

// Where the view itself has the row, without the layout that asking through the list's members makes.
QRect WhereTheViewHas(ListView& view, int row) {
    // Naming QTreeView in the call goes past any override of visualRect in ListView. The row
    // counts from 0 here, one less than the position used with ListItems: the item at position 51
    // is row 50.
    return view.QTreeView::visualRect(view.model()->index(row, 0));
}

// A list of `rows` items in a small window, laid out and shown.
void ShowList(ListView& view, int rows) {
    // The size is small on purpose. Fifty rows cannot fit into 160 pixels of height, so an item
    // appended to them starts out of view, while after three rows there is still empty room below.
    view.resize(240, 160);
    for (int i = 1; i <= rows; ++i) {
        view.ListItems().Add().setText(QStringLiteral("item %1").arg(i));
    }
    view.show();
    // A failed QVERIFY returns from this helper only, and the calling test would carry on, though
    // it is already marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Waits until the last row has a rectangle, which means the view has laid out the rows. With
    // no rows there is nothing to wait for, and row -1 would never get a rectangle, so that case
    // passes at once.
    QTRY_VERIFY(rows == 0 || WhereTheViewHas(view, rows - 1).isValid());
}

// Every row in view lies where the view says it is, and the last one asked to be shown is in view.
void CheckRowsInView(ListView& view, int shown) {
    // The parameter `shown` is a position counted from 1, and 0 means that no particular item has
    // to be in view.
    const QRect area = view.viewport()->rect();
    int inView = 0;
    for (int i = 1; i <= view.ListItems().Count(); ++i) {
        const QTreeWidgetItem* item = view.topLevelItem(i - 1);
        const QRect rect = view.visualItemRect(item);
        if (!rect.intersects(area)) {
            continue;
        }
        ++inView;
        // A round trip: the centre of the item's rectangle is turned back into an item, which must
        // be the same one. If the view kept old positions after a row was added or removed, a
        // neighbour would come back instead.
        QCOMPARE(view.itemFromIndex(view.indexAt(rect.center())), item);
    }
    // Without this count the loop would also pass when no row at all touched the viewport, since
    // it would then have compared nothing.
    QVERIFY(view.ListItems().Count() == 0 || inView > 0);
    if (shown) {
        // The whole rectangle has to lie inside the viewport; a row cut off at an edge does not
        // count as shown.
        QVERIFY2(area.contains(view.visualItemRect(view.topLevelItem(shown - 1))), "the item asked for is in view");
    }
}

} // namespace

// Tests for the controls and windows, run by Qt Test from the private slots. A slot ending in
// _data supplies the rows for the slot of the same name without the ending. FailureOf turns the
// failure raised by a call into its number, with 0 for none. Positions in ListView and TreeView
// start at 1, while ComboBox, ListBox and OptionButtons count from 0, so the limits tested differ
// between them.
class TestSiteControls : public QObject {
    Q_OBJECT
private slots:
    void listItemsByPosition();
    void listItemFields();
    void listItemGoneWithItsList();
    void listItemsAddedTogether();
    void selectedItemAndDropHighlight();
    void labelEditOfTheSelectedItem();
    void listItemJustAddedAnswersAtOnce_data();
    void listItemJustAddedAnswersAtOnce();
    void listChangedWhileAddedItemsWait_data();
    void listChangedWhileAddedItemsWait();

    void treeNodesInOrderOfAdding();
    void treeRefusesWhatWouldBreakItsKeys_data();
    void treeRefusesWhatWouldBreakItsKeys();
    void treeRemoveTakesTheBranch();
    void treeWalkByChildAndNext();
    void treeNodeShowsThePictureOfItsState_data();
    void treeNodeShowsThePictureOfItsState();

    void comboAndListBoxes();
    void listIndexRaisesClickAtOnce();
    void listBoxAddsManyAfterItsEntries();
    void optionButtonsKeepOneSelected();
    void checkBoxValues_data();
    void checkBoxValues();
    void labelRefreshPaintsAtOnce();
    void textBoxSelection();
    void textBoxConversation();

    void screenPointerNeverStacks();
    void windowPointer();

    void questionBoxLook_data();
    void questionBoxLook();
    void questionAnsweredByTests();

    void windowsHoldTheirNamedControls_data();
    void windowsHoldTheirNamedControls();
    void defaultInstances();
};

// The collection is fetched once and used throughout, so this also checks that it stays connected
// to the list: Count follows the later additions and the Clear.
void TestSiteControls::listItemsByPosition() {
    ListView view;
    ListItemCollection items = view.ListItems();
    QCOMPARE(items.Count(), 0);
    for (const char* name : {"a", "b", "c"}) {
        items.Add().setText(QLatin1String(name));
    }
    QCOMPARE(items.Count(), 3);
    QCOMPARE(items.Item(1).Text(), QStringLiteral("a"));
    QCOMPARE(items.Item(3).Text(), QStringLiteral("c"));
    QCOMPARE(items.Item(2).Index(), 2);
    // Valid positions run from 1 to Count. With three items, 0 and 4 are the nearest values on
    // either side that must be refused.
    QCOMPARE(FailureOf([&] { items.Item(0); }), Failure::IndexOutOfBounds);
    QCOMPARE(FailureOf([&] { items.Item(4); }), Failure::IndexOutOfBounds);
    items.Add().setText(QStringLiteral("a")); // items carry no key: a repeated text is a new item
    QCOMPARE(items.Count(), 4);
    items.Clear();
    QCOMPARE(items.Count(), 0);
}

void TestSiteControls::listItemFields() {
    ListView view;
    view.setColumnHeaders({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")});
    const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    view.setSmallIcons({folder, QApplication::style()->standardIcon(QStyle::SP_FileIcon)});
    ListItem item = view.ListItems().Add();
    QCOMPARE(item.Text(), QString());
    // A picture number of 0 means that none was set; the first picture in the list is number 1.
    QCOMPARE(item.SmallIcon(), 0);
    QCOMPARE(item.Icon(), 0);
    QCOMPARE(item.SubItems(1), QString());
    QCOMPARE(item.SubItems(6), QString()); // never set, past the columns

    item.setSmallIcon(1);
    // Icon and SmallIcon are given different numbers so that a mix-up between the two would show
    // in the checks below.
    item.setIcon(2);
    item.setSubItems(1, QStringLiteral(" 1234"));
    // The headers make three columns, the text and two sub-items. Number 6 lies beyond them, yet
    // its value has to be kept and read back.
    item.setSubItems(6, QStringLiteral("15-Jan-97 10:00:00"));
    QCOMPARE(item.SmallIcon(), 1);
    QCOMPARE(item.Icon(), 2);
    QCOMPARE(item.SubItems(1), QStringLiteral(" 1234"));
    QCOMPARE(item.SubItems(6), QStringLiteral("15-Jan-97 10:00:00"));
    // Setting 1 and 6 must not fill the numbers between them, so 2 still reads as empty.
    QCOMPARE(item.SubItems(2), QString());
    // Sub-items count from 1 because the item's own text takes the first column. Number 0 is
    // therefore refused rather than answered with the text.
    QCOMPARE(FailureOf([&] { item.SubItems(0); }), Failure::SubscriptOutOfRange);
    // The cache key is equal only for icons that share the same data, which makes this stricter
    // than comparing their looks. The row shows the picture chosen by SmallIcon, number 1,
    // although Icon is 2.
    QCOMPARE(view.topLevelItem(0)->icon(0).cacheKey(), view.SmallIconPicture(1).cacheKey());

    // Another handle on the same item sees the same fields.
    ListItem again = view.ListItems().Item(1);
    QVERIFY(again == item);
    // The selection is changed through one handle and read through the other, so neither can be
    // keeping a copy of its own.
    again.setSelected(true);
    QVERIFY(item.Selected());
}

// A ListItem handle can outlive the item it stands for. After Clear, both reading and writing
// through it must raise ObjectMissing instead of reaching an item that no longer exists.
void TestSiteControls::listItemGoneWithItsList() {
    ListView view;
    ListItem item = view.ListItems().Add();
    view.ListItems().Clear();
    QCOMPARE(FailureOf([&] { item.Text(); }), Failure::ObjectMissing);
    QCOMPARE(FailureOf([&] { item.setSelected(true); }), Failure::ObjectMissing);
}

void TestSiteControls::listItemsAddedTogether() {
    // Items added together hold what Add and the setters would have given them, after the items already there.
    ListView view;
    view.setColumnHeaders({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date")});
    view.setSmallIcons({QApplication::style()->standardIcon(QStyle::SP_DirIcon),
                        QApplication::style()->standardIcon(QStyle::SP_FileIcon)});
    // This item is built with the setters and serves as the model for the second entry given to
    // AddAll below, which carries the same values.
    ListItem single = view.ListItems().Add();
    single.setSmallIcon(2);
    single.setIcon(2);
    single.setText(QStringLiteral("one by one"));
    single.setSubItems(1, QStringLiteral(" 7"));
    single.setSubItems(2, QStringLiteral("Mar 21 10:00"));

    // The spies are attached after the first item is finished, so they count only what AddAll
    // does.
    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(view.model(), &QAbstractItemModel::dataChanged);
    // The two numbers in an entry are Icon first and SmallIcon second. The entry "wide" has 2 and
    // 1 and is expected below to read as Icon 2 and SmallIcon 1. After them come the sub-items,
    // starting at number 1, and then the tag.
    view.ListItems().AddAll(
        {{QStringLiteral("docs"), 1, 1, {QStringLiteral(" 4096"), QStringLiteral("Nov 30  2020")}, QStringLiteral("d")},
         {QStringLiteral("one by one"), 2, 2, {QStringLiteral(" 7"), QStringLiteral("Mar 21 10:00")}, QString()},
         {QStringLiteral("wide"), 2, 1, {QString(), QString(), QString(), QStringLiteral("fourth")}, QString()}});
    // Three items must arrive as a single insertion with no change reported afterwards. That holds
    // only if the items are complete before they enter the list; setting fields later would raise
    // dataChanged.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(changed.count(), 0);

    ListItemCollection items = view.ListItems();
    QCOMPARE(items.Count(), 4);
    const ListItem folder = items.Item(2);
    QCOMPARE(folder.Text(), QStringLiteral("docs"));
    QCOMPARE(folder.SmallIcon(), 1);
    QCOMPARE(folder.Icon(), 1);
    QCOMPARE(folder.SubItems(1), QStringLiteral(" 4096"));
    QCOMPARE(folder.SubItems(2), QStringLiteral("Nov 30  2020"));
    QCOMPARE(folder.Index(), 2);
    QCOMPARE(folder.Tag(), QStringLiteral("d"));
    QCOMPARE(items.Item(3).Tag(), QString());
    QCOMPARE(view.topLevelItem(1)->icon(0).cacheKey(), view.SmallIconPicture(1).cacheKey());

    // The same fields as the item made one setter at a time, down to the item's data and whether it can be edited.
    QTreeWidgetItem* byHand = view.topLevelItem(0);
    // topLevelItem counts from 0: index 0 is the item made by hand, 1 is "docs", and 2 is the
    // entry with the same values.
    QTreeWidgetItem* together = view.topLevelItem(2);
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(together->data(column, Qt::DisplayRole), byHand->data(column, Qt::DisplayRole));
        QCOMPARE(together->icon(column).cacheKey(), byHand->icon(column).cacheKey());
    }
    QCOMPARE(together->flags(), byHand->flags());
    // Comparing the flags alone would also pass if neither item could be edited, so the flag that
    // label editing depends on is checked by itself.
    QVERIFY(together->flags() & Qt::ItemIsEditable);

    const ListItem wide = items.Item(4);
    QCOMPARE(wide.SmallIcon(), 1);
    QCOMPARE(wide.Icon(), 2);
    QCOMPARE(wide.SubItems(4), QStringLiteral("fourth"));
    // The list started with three columns. The fourth sub-item goes into the column after the text
    // and three others, so the list has to grow to five.
    QCOMPARE(view.columnCount(), 5);

    // Adding nothing is allowed and leaves the four items as they were.
    view.ListItems().AddAll({});
    QCOMPARE(items.Count(), 4);
}

void TestSiteControls::selectedItemAndDropHighlight() {
    ListView view;
    for (int i = 0; i < 4; ++i) {
        view.ListItems().Add().setText(QString::number(i + 1));
    }
    // SelectedItem returns an optional, which is empty while nothing is selected.
    QVERIFY(!view.SelectedItem());
    view.ListItems().Item(3).setSelected(true);
    QCOMPARE(view.SelectedItem()->Text(), QStringLiteral("3"));
    view.ListItems().Item(2).setSelected(true);
    QCOMPARE(view.SelectedItem()->Text(), QStringLiteral("2")); // the first selected when none is current

    // Items 2 and 3 were selected one after the other. setSelectedItem replaces the selection
    // instead of adding to it, so both must be unselected afterwards.
    view.setSelectedItem(view.ListItems().Item(4));
    QCOMPARE(view.SelectedItem()->Text(), QStringLiteral("4"));
    QVERIFY(!view.ListItems().Item(2).Selected());
    QVERIFY(!view.ListItems().Item(3).Selected());
    // Once item 4 is unselected the answer has to be empty; the list must not fall back to an item
    // selected earlier.
    view.ListItems().Item(4).setSelected(false);
    QVERIFY(!view.SelectedItem());

    QVERIFY(!view.DropHighlight());
    // The drop highlight is separate from the selection: it is set here while no item is selected.
    view.setDropHighlight(view.ListItems().Item(2));
    QCOMPARE(view.DropHighlight()->Text(), QStringLiteral("2"));
    view.setDropHighlight(std::nullopt);
    QVERIFY(!view.DropHighlight());
    view.setDropHighlight(view.ListItems().Item(1));
    view.ListItems().Clear();
    QVERIFY(!view.DropHighlight()); // a highlight never outlives its item
}

void TestSiteControls::labelEditOfTheSelectedItem() {
    ListView view;
    view.ListItems().Add().setText(QStringLiteral("old.txt"));
    view.ListItems().Add().setText(QStringLiteral("other.txt"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // There must be a selected item to edit. Without one the call fails, and the next line checks
    // that no half-started edit is left behind.
    QCOMPARE(FailureOf([&] { view.StartLabelEdit(); }), Failure::ObjectMissing);
    QVERIFY(!view.LabelEditing());
    view.ListItems().Item(2).setSelected(true);
    view.StartLabelEdit();
    QVERIFY(view.LabelEditing());
    // Item views in Qt create their editor as a child of the viewport, so it is looked up there.
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("other.txt"));
    editor->setText(QStringLiteral("new.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(view.ListItems().Item(2).Text(), QStringLiteral("new.txt")); // the view commits on its next turn
    QVERIFY(!view.LabelEditing());
    QCOMPARE(view.ListItems().Item(1).Text(), QStringLiteral("old.txt"));
}

void TestSiteControls::listItemJustAddedAnswersAtOnce_data() {
    // Items appended to a list the view has laid out wait for it to catch up; whatever is asked of the list before
    // then must see them.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("before"); // items already in the list
    // With 50 items before it, the new one lies below the visible part and has to be scrolled to.
    // The rows with 3 need it to appear in the empty room under the last item without any
    // scrolling.
    QTest::newRow("where it is") << "where" << 50;
    QTest::newRow("selecting it scrolls to it") << "select" << 50;
    QTest::newRow("scrolled to") << "scroll" << 50;
    QTest::newRow("scrolled to by its index") << "scroll index" << 50;
    QTest::newRow("the item below the last one") << "below" << 50;
    QTest::newRow("the item above it") << "above" << 50;
    QTest::newRow("End key") << "end" << 50;
    QTest::newRow("select all") << "all" << 50;
    QTest::newRow("typed name") << "typed" << 50;
    QTest::newRow("scroll to the bottom") << "bottom" << 50;
    QTest::newRow("column fitted to its contents") << "fit" << 50;
    QTest::newRow("click where it shows") << "click" << 3;
    QTest::newRow("drawn where it fills empty room") << "drawn" << 3;
    QTest::newRow("label edit") << "edit" << 50;
}

void TestSiteControls::listItemJustAddedAnswersAtOnce() {
    QFETCH(QString, asked);
    QFETCH(int, before);
    ListView view;
    ShowList(view, before);
    // This has to be taken before the item is added. It is the reference for where the new row
    // should be, worked out without asking the list about the new item.
    const QRect last = view.visualItemRect(view.topLevelItem(before - 1));
    ListItem added = view.ListItems().Add();
    // The text is chosen for several of the cases: it starts with "added", which none of the "item
    // n" texts does, so typing finds only this item, and it is far wider than the others for the
    // case that fits the column.
    added.setText(QStringLiteral("added, with a name longer than the list is wide"));
    // Counting from 0, the old items take 0 to before - 1, so the new one sits at index `before`.
    QTreeWidgetItem* item = view.topLevelItem(before);
    const QRect area = view.viewport()->rect();
    if (asked == "where") {
        const QRect rect = view.visualItemRect(item);
        // QRect::bottom is the last pixel inside the rectangle. If the last row has top 40 and
        // height 20, its bottom is 59 and the next row must start at 60.
        QCOMPARE(rect.top(), last.bottom() + 1);
        QCOMPARE(rect.height(), last.height());
    } else if (asked == "select") {
        view.setSelectedItem(added);
        QVERIFY(added.Selected());
        // The event loop has not run since the item was added, so the scrolling must already have
        // happened inside setSelectedItem.
        QVERIFY(area.contains(WhereTheViewHas(view, before)));
    } else if (asked == "scroll") {
        view.scrollToItem(item);
        QVERIFY(area.contains(WhereTheViewHas(view, before)));
    } else if (asked == "scroll index") {
        view.scrollTo(view.indexFromItem(item));
        QVERIFY(area.contains(WhereTheViewHas(view, before)));
    } else if (asked == "below") {
        QCOMPARE(view.itemBelow(view.topLevelItem(before - 1)), item);
    } else if (asked == "above") {
        QCOMPARE(view.itemAbove(item), view.topLevelItem(before - 1));
    } else if (asked == "end") {
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.currentItem(), item);
    } else if (asked == "all") {
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(added.Selected());
        // Checking the first item together with the newest shows that the selection spans the list
        // from end to end and did not stop at the rows laid out earlier.
        QVERIFY(view.ListItems().Item(1).Selected());
    } else if (asked == "typed") {
        QTest::keyClicks(&view, QStringLiteral("added"));
        QCOMPARE(view.currentItem(), item);
    } else if (asked == "bottom") {
        view.scrollToBottom();
        QVERIFY(area.contains(WhereTheViewHas(view, before)));
    } else if (asked == "fit") {
        view.resizeColumnToContents(0);
        QVERIFY(view.columnWidth(0) > view.fontMetrics().horizontalAdvance(added.Text()));
    } else if (asked == "click") {
        // The point clicked is the centre of the last old row moved down by one row height, which
        // is where the new item must be. The position comes from the old row, so the list is not
        // asked about the new one before the click.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, last.translated(0, last.height()).center());
        QCOMPARE(view.SelectedItem(), std::optional<ListItem>(added));
    } else if (asked == "drawn") {
        const QImage picture = view.viewport()->grab().toImage();
        // The intersection keeps the row inside the picture, so that the pixel reads below stay
        // within its bounds.
        const QRect row = last.translated(0, last.height()) & picture.rect();
        bool marked = false;
        for (int x = row.left(); x <= row.right() && !marked; ++x) {
            for (int y = row.top(); y <= row.bottom() && !marked; ++y) {
                // The row's bottom right pixel is taken as the background. A row left empty has
                // that colour throughout and `marked` stays false, while any pixel of the drawn
                // text differs from it.
                marked = picture.pixel(x, y) != picture.pixel(row.right(), row.bottom());
            }
        }
        QVERIFY2(marked, "the new item is painted");
    } else if (asked == "edit") {
        view.setSelectedItem(added);
        view.StartLabelEdit();
        auto* editor = view.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QVERIFY(area.contains(editor->geometry().center()));
        // The editor must lie over the new item's own row; it could be inside the viewport and
        // still cover a neighbour.
        QCOMPARE(view.indexAt(editor->geometry().center()), view.indexFromItem(item));
    }
}

void TestSiteControls::listChangedWhileAddedItemsWait_data() {
    // Items appended and one of them asked to be shown, then the list changes before the view has caught up.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("count");       // items afterwards
    QTest::addColumn<bool>("stillShown"); // the item asked for is still to be shown
    // Each test starts with 50 items and appends 5, which makes 55. Clearing leaves 0, removing
    // one leaves 54 and inserting one gives 56; the other changes keep 55.
    QTest::newRow("cleared") << "clear" << 0 << false;
    QTest::newRow("an item laid out removed") << "remove early" << 54 << true;
    QTest::newRow("the item asked for removed") << "remove asked" << 54 << false;
    QTest::newRow("an item inserted before them") << "insert" << 56 << true;
    QTest::newRow("a name being edited, an item removed") << "edit, remove" << 54 << true;
    QTest::newRow("hidden until after the catch-up") << "hide" << 55 << true;
    QTest::newRow("scrolled to the top, where it was") << "top" << 55 << false;
    QTest::newRow("scroll bar moved") << "scroll bar" << 55 << false;
}

void TestSiteControls::listChangedWhileAddedItemsWait() {
    QFETCH(QString, change);
    QFETCH(int, count);
    QFETCH(bool, stillShown);
    ListView view;
    ShowList(view, 50);
    // The edit starts before anything is appended, so the open editor has to survive both the
    // additions and the removal that follow.
    if (change == "edit, remove") {
        view.setSelectedItem(view.ListItems().Item(50)); // in view with the item asked for
        view.StartLabelEdit();
        QVERIFY(view.LabelEditing());
    }
    for (int i = 1; i <= 5; ++i) {
        view.ListItems().Add().setText(QStringLiteral("added %1").arg(i));
    }
    // Index 54 is position 55, the last of the five appended items. Clearing the list or deleting
    // that item leaves this pointer dangling. In both cases stillShown is false, and the code
    // below then does not use it.
    QTreeWidgetItem* asked = view.topLevelItem(54);
    view.ListItems().Item(55).EnsureVisible();
    if (change == "clear") {
        view.ListItems().Clear();
    } else if (change == "remove early" || change == "edit, remove") {
        // Deleting a QTreeWidgetItem takes it out of its tree. Index 9 is "item 10", a row the
        // view had already laid out, so the rows after it move up by one.
        delete view.topLevelItem(9);
    } else if (change == "remove asked") {
        delete asked;
    } else if (change == "insert") {
        // The tree takes ownership of the new item. Index 10 lies among the rows already laid out,
        // which pushes the appended items down by one.
        view.insertTopLevelItem(10, new QTreeWidgetItem({QStringLiteral("inserted")}));
    } else if (change == "top") {
        // The list is at the top already, so the scroll bar's value does not change here. The call
        // must still cancel the earlier request to show the last item.
        view.scrollToTop();
    } else if (change == "scroll bar") {
        // A move of the scroll bar made after the request has to win over it, and the value must
        // still be 3 at the end.
        view.verticalScrollBar()->setValue(3);
    } else if (change == "hide") {
        view.hide();
        // Gives the pending catch-up time to come due while the list is hidden. The item asked for
        // must still come into view once the list is shown again.
        QTest::qWait(50);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    QCOMPARE(view.ListItems().Count(), count);
    if (stillShown) {
        // The retries let the event loop run, and the position is read without the list's own
        // members, so the view has to bring the item into view by itself. The row is looked up
        // again because the change may have moved it: after the insertion it is 55 instead of 54.
        QTRY_VERIFY2(view.viewport()->rect().contains(WhereTheViewHas(view, view.indexOfTopLevelItem(asked))),
                     "the view shows the item on its own");
    }
    // Cases with no item left to show have not waited yet. This pause lets anything still pending
    // run first, so a late unwanted scroll would be caught by the checks below.
    QTest::qWait(20);
    CheckRowsInView(view, stillShown ? view.indexOfTopLevelItem(asked) + 1 : 0);
    if (change == "top" || change == "scroll bar") {
        QVERIFY2(!view.viewport()->rect().intersects(view.visualItemRect(asked)), "the later scroll has the last word");
        QCOMPARE(view.verticalScrollBar()->value(), change == "top" ? 0 : 3);
    }
    if (change == "edit, remove") {
        auto* editor = view.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // "item 50" was at index 49 and moved to 48 when an earlier row was deleted. The open
        // editor has to move with its item.
        QCOMPARE(view.itemFromIndex(view.indexAt(editor->geometry().center()))->text(0), QStringLiteral("item 50"));
    }

    // And items appended afterwards are shown as before.
    ListItem next = view.ListItems().Add();
    next.setText(QStringLiteral("next"));
    next.EnsureVisible();
    // The next item takes index `count`, since the rows before it are 0 to count - 1. After a
    // clear that is row 0 in a list that has to start again from empty.
    QTRY_VERIFY2(view.viewport()->rect().contains(WhereTheViewHas(view, count)), "the next item comes into view");
    CheckRowsInView(view, count + 1);
}

void TestSiteControls::treeNodesInOrderOfAdding() {
    TreeView tree;
    TreeNodeCollection nodes = tree.Nodes();
    // Add with a key and a text makes a top level node. The longer form names an existing node by
    // its key and the relationship to it. Both return the new node, so a setter can follow
    // directly.
    nodes.Add(QStringLiteral("ROO"), QStringLiteral("FTP Sites")).setImage(31);
    nodes.Add(QStringLiteral("ROO"), TreeRelationship::Child, QStringLiteral("S1"), QStringLiteral("one.example"));
    nodes.Add(QStringLiteral("ROO"), TreeRelationship::Child, QStringLiteral("S2"), QStringLiteral("two.example"));
    // A child of the first site after the second site: the list keeps the order of adding, not of the tree.
    TreeNode user =
        nodes.Add(QStringLiteral("S1"), TreeRelationship::Child, QStringLiteral("U1"), QStringLiteral("bob"));
    nodes.Add(QStringLiteral("B"), QStringLiteral("top level"));

    QCOMPARE(nodes.Count(), 5);
    QCOMPARE(TextsOf(tree), (QStringList{"FTP Sites", "one.example", "two.example", "bob", "top level"}));
    // In the tree "bob" comes straight after "one.example", which would make it third. Its index
    // is 4 because it was the fourth node added.
    QCOMPARE(user.Index(), 4);
    QCOMPARE(user.Key(), QStringLiteral("U1"));
    QCOMPARE(user.Parent()->Key(), QStringLiteral("S1"));
    QCOMPARE(user.Parent()->Parent()->Key(), QStringLiteral("ROO"));
    QVERIFY(!nodes.Item(1).Parent());
    QVERIFY(!nodes.Item(5).Parent());
    QCOMPARE(nodes.Item(QStringLiteral("S2")).Text(), QStringLiteral("two.example"));
    // No pictures have been given to this tree. The number is stored as it is and can be read back
    // without a picture behind it.
    QCOMPARE(nodes.Item(1).Image(), 31);

    user.setImage(5);
    user.setExpandedImage(6);
    QCOMPARE(user.Image(), 5);
    QCOMPARE(user.ExpandedImage(), 6);
    QCOMPARE(FailureOf([&] { nodes.Item(0); }), Failure::IndexOutOfBounds);
    QCOMPARE(FailureOf([&] { nodes.Item(6); }), Failure::IndexOutOfBounds);
    // A position out of range and an unknown key raise different failures, so callers can tell the
    // two apart.
    QCOMPARE(FailureOf([&] { nodes.Item(QStringLiteral("nope")); }), Failure::ElementNotFound);

    QVERIFY(!tree.SelectedItem());
    tree.setSelectedItem(user);
    QCOMPARE(tree.SelectedItem()->Key(), QStringLiteral("U1"));
    nodes.Clear();
    QCOMPARE(nodes.Count(), 0);
    QVERIFY(!tree.SelectedItem());
    // The handle `user` still exists after Clear, but its node is gone, so using it has to fail
    // cleanly with ObjectMissing.
    QCOMPARE(FailureOf([&] { user.Text(); }), Failure::ObjectMissing);
    // Had Clear left the old keys behind, this Add would raise KeyNotUnique.
    nodes.Add(QStringLiteral("U1"), QStringLiteral("keys are free again after Clear"));
}

void TestSiteControls::treeRefusesWhatWouldBreakItsKeys_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("relationship");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("failure");
    // Keys are unique in the whole tree and not just under one parent: a child of S1 cannot take
    // the key of the root. The relationship 4 used in these rows means child.
    QTest::newRow("key of the root again") << "S1" << 4 << "ROO" << Failure::KeyNotUnique;
    QTest::newRow("key of a child again, as a child") << "ROO" << 4 << "S1" << Failure::KeyNotUnique;
    QTest::newRow("unknown relative") << "S9" << 4 << "S2" << Failure::ElementNotFound;
    // The tree holds a node without a key when this runs. The empty relative must not find that
    // node.
    QTest::newRow("the empty key names no relative") << "" << 4 << "S2" << Failure::ElementNotFound;
    // "s1" and "S1" count as different keys, so this node is accepted. A failure of 0 means the
    // call goes through.
    QTest::newRow("keys are compared exactly") << "ROO" << 4 << "s1" << 0;
    QTest::newRow("a relationship other than child") << "ROO" << 1 << "S2" << Failure::InvalidCall;
    // Having no key is not a key of its own, so a second node without one is allowed.
    QTest::newRow("no key twice is no clash") << "ROO" << 4 << "" << 0;
}

void TestSiteControls::treeRefusesWhatWouldBreakItsKeys() {
    QFETCH(QString, relative);
    QFETCH(int, relationship);
    QFETCH(QString, key);
    QFETCH(int, failure);
    TreeView tree;
    tree.Nodes().Add(QStringLiteral("ROO"), QStringLiteral("FTP Sites"));
    tree.Nodes().Add(QStringLiteral("ROO"), 4, QStringLiteral("S1"), QStringLiteral("one"));
    tree.Nodes().Add(QStringLiteral("ROO"), 4, QString(), QStringLiteral("keyless"));
    QCOMPARE(FailureOf([&] { tree.Nodes().Add(relative, relationship, key, QStringLiteral("new")); }), failure);
    // Three nodes are there beforehand, so an accepted node makes four and a refused one leaves
    // three.
    QCOMPARE(tree.Nodes().Count(), failure == 0 ? 4 : 3); // a refused node is not there at all
}

void TestSiteControls::treeRemoveTakesTheBranch() {
    TreeView tree;
    TreeNodeCollection nodes = tree.Nodes();
    nodes.Add(QStringLiteral("first"), QStringLiteral("Add batch directories here"));
    nodes.Add(QStringLiteral("R1"), QStringLiteral("batch 1"));
    nodes.Add(QStringLiteral("R1"), 4, QStringLiteral("I1"), QStringLiteral("item"));
    nodes.Add(QStringLiteral("I1"), 4, QStringLiteral("N1"), QStringLiteral("name"));
    nodes.Add(QStringLiteral("R2"), QStringLiteral("batch 2"));
    tree.setSelectedItem(nodes.Item(QStringLiteral("R1")));
    // R1 is at index 2. Removing it also removes its child I1 and its grandchild N1, so five nodes
    // become two and R2 moves from index 5 to 2.
    nodes.Remove(tree.SelectedItem()->Index());
    QCOMPARE(TextsOf(tree), (QStringList{"Add batch directories here", "batch 2"}));
    QCOMPARE(nodes.Item(QStringLiteral("R2")).Index(), 2);
    QCOMPARE(FailureOf([&] { nodes.Item(QStringLiteral("N1")); }), Failure::ElementNotFound);
    // The keys of the whole removed branch have to be released, including that of a grandchild
    // which was not named in the call to Remove.
    nodes.Add(QStringLiteral("R2"), 4, QStringLiteral("N1"), QStringLiteral("a removed node's key is free"));
    // Three nodes are left, so 4 is the first position past the end. The refused removal must not
    // take anything away.
    QCOMPARE(FailureOf([&] { nodes.Remove(4); }), Failure::IndexOutOfBounds);
    QCOMPARE(nodes.Count(), 3);
}

void TestSiteControls::treeWalkByChildAndNext() {
    TreeView tree;
    TreeNodeCollection nodes = tree.Nodes();
    nodes.Add(QStringLiteral("ROO"), QStringLiteral("FTP Sites"));
    nodes.Add(QStringLiteral("ROO"), 4, QStringLiteral("S"), QStringLiteral("host"));
    for (const char* key : {"LOC1", "REM1", "POR1"}) {
        nodes.Add(QStringLiteral("S"), 4, QLatin1String(key), QLatin1String(key).toString().toLower());
    }
    QStringList children;
    // Child gives the first child and Next the following sibling. Both return an optional, and the
    // empty one after the last sibling ends the loop.
    for (std::optional<TreeNode> child = nodes.Item(QStringLiteral("S")).Child(); child; child = child->Next()) {
        children << child->Key();
    }
    QCOMPARE(children, (QStringList{"LOC1", "REM1", "POR1"}));
    QVERIFY(!nodes.Item(QStringLiteral("POR1")).Child());
    QVERIFY(!nodes.Item(QStringLiteral("ROO")).Next());

    TreeNode root = nodes.Item(1);
    root.setImage(31);
    root.setExpandedImage(32);
    // The node has the picture numbers 31 and 32, but the list of pictures is empty. Expanding it
    // must still work with no picture to switch to.
    tree.setImages({});
    root.setExpanded(true);
    QVERIFY(root.Expanded());
}

void TestSiteControls::treeNodeShowsThePictureOfItsState_data() {
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("expandedImage");
    QTest::addColumn<QColor>("collapsed"); // the picture shown; invalid: none
    QTest::addColumn<QColor>("expanded");
    // A QColor made without arguments is invalid and stands for "no picture" in the rows below.
    const QColor none;
    QTest::newRow("a picture for each state") << 1 << 2 << QColor(Qt::red) << QColor(Qt::green);
    // With an ExpandedImage of 0 the node keeps showing its normal picture when it is opened.
    QTest::newRow("no picture of its own when expanded") << 3 << 0 << QColor(Qt::blue) << QColor(Qt::blue);
    QTest::newRow("a picture only when expanded") << 0 << 2 << none << QColor(Qt::green);
    QTest::newRow("no picture") << 0 << 0 << none << none;
    // The test supplies three pictures, so number 4 points past the end. The node then shows
    // nothing, and no failure is raised.
    QTest::newRow("beyond the list") << 4 << 0 << none << none;
}

void TestSiteControls::treeNodeShowsThePictureOfItsState() {
    QFETCH(int, image);
    QFETCH(int, expandedImage);
    QFETCH(QColor, collapsed);
    QFETCH(QColor, expanded);
    TreeView tree;
    TreeNode node = tree.Nodes().Add(QStringLiteral("B"), QStringLiteral("batch"));
    // Gives the node a child, so that there is a branch to open and close.
    tree.Nodes().Add(QStringLiteral("B"), TreeRelationship::Child, QStringLiteral("I"), QStringLiteral("item"));
    node.setImage(image);
    node.setExpandedImage(expandedImage);
    const auto shown = [&tree] {
        const QIcon icon = tree.topLevelItem(0)->icon(0);
        // Each test picture has a single colour, so the pixel in the middle is enough to tell
        // which one is shown. An empty icon becomes the invalid colour used in the data rows.
        return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    QCOMPARE(shown(), QColor()); // the list is still empty
    const auto swatch = [](Qt::GlobalColor colour) {
        QPixmap picture(16, 16);
        picture.fill(colour);
        return QIcon(picture);
    };
    // The numbers were set before any picture existed, so setImages has to update the nodes that
    // are already there.
    tree.setImages({swatch(Qt::red), swatch(Qt::green), swatch(Qt::blue)});
    QCOMPARE(shown(), collapsed);
    node.setExpanded(true);
    QCOMPARE(shown(), expanded);
    // From here the view's own calls open and close the node instead of setExpanded. The picture
    // has to follow the state of the view, whichever way it was changed.
    tree.collapseItem(tree.topLevelItem(0)); // as the user closes it
    QCOMPARE(shown(), collapsed);
    tree.expandItem(tree.topLevelItem(0));
    QCOMPARE(shown(), expanded);
}

void TestSiteControls::comboAndListBoxes() {
    ComboBox combo;
    ListBox list;
    for (const char* text : {"b", "a", "b"}) { // unsorted, duplicates kept
        combo.AddItem(QLatin1String(text));
        list.AddItem(QLatin1String(text));
    }
    QCOMPARE(combo.ListCount(), 3);
    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(combo.List(1), QStringLiteral("a"));
    QCOMPARE(list.List(2), QStringLiteral("b"));
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.Text(), QString());
    // Positions count from 0, so three entries end at 2 and 3 is the first one refused.
    QCOMPARE(FailureOf([&] { combo.List(3); }), Failure::SubscriptOutOfRange);
    QCOMPARE(FailureOf([&] { list.List(-1); }), Failure::SubscriptOutOfRange);
    QCOMPARE(FailureOf([&] { combo.setListIndex(3); }), Failure::SubscriptOutOfRange);
    // An index of -1 means no selection and may be set, as the combo does further down; -2 is the
    // first value below the allowed range.
    QCOMPARE(FailureOf([&] { list.setListIndex(-2); }), Failure::SubscriptOutOfRange);

    combo.setListIndex(2);
    list.setListIndex(1);
    QCOMPARE(combo.ListIndex(), 2);
    QCOMPARE(combo.Text(), QStringLiteral("b"));
    QCOMPARE(list.Text(), QStringLiteral("a"));
    combo.setText(QStringLiteral("typed"));
    QCOMPARE(combo.Text(), QStringLiteral("typed"));
    QCOMPARE(combo.ListCount(), 3); // text typed is not added to the list
    combo.setListIndex(-1);
    QCOMPARE(combo.Text(), QString());

    // The search ignores case and returns the first match: "B" finds entry 0 although entry 2 is
    // the same text.
    QCOMPARE(combo.FindStringExact(QStringLiteral("A")), 1);
    QCOMPARE(list.FindStringExact(QStringLiteral("B")), 0);
    // An empty text finds nothing and gives -1, although every entry could be said to begin with
    // it.
    QCOMPARE(list.FindStringExact(QStringLiteral("")), -1);
    combo.Clear();
    list.Clear();
    QCOMPARE(combo.ListCount(), 0);
    QCOMPARE(list.ListCount(), 0);
}

void TestSiteControls::listIndexRaisesClickAtOnce() {
    // The panes' history handlers run inside the routine that sets the selection; they look at the new entry.
    ComboBox combo;
    combo.AddItem(QStringLiteral("/a"));
    combo.AddItem(QStringLiteral("/b"));
    QStringList seen;
    // The handler reads the text while the signal is being raised. It sees "/b" only if the entry
    // changes before Click goes out; in the other order it would record the old text.
    connect(&combo, &ComboBox::Click, &combo, [&] { seen << combo.Text(); });
    combo.setListIndex(1);
    QCOMPARE(seen, QStringList{QStringLiteral("/b")});
    // Setting the same index again raises Click again, so a handler cannot take the signal to mean
    // that the selection has changed.
    combo.setListIndex(1);
    QCOMPARE(seen.size(), 2);

    ListBox list;
    list.AddItem(QStringLiteral("x"));
    QSignalSpy clicks(&list, &ListBox::Click);
    // No event loop runs between this call and the check, so the signal must be raised inside
    // setListIndex.
    list.setListIndex(0);
    QCOMPARE(clicks.count(), 1);
}

void TestSiteControls::listBoxAddsManyAfterItsEntries() {
    ListBox list;
    list.AddItem(QStringLiteral("first"));
    list.AddItem(QStringLiteral("second"));
    list.setListIndex(1);
    // The second new entry repeats the text of the selected one. The index checks below make sure
    // the selection stays at 1 and does not move to 3, which the text alone could not show.
    list.AddItems({QStringLiteral("third"), QStringLiteral("second")});
    QCOMPARE(list.ListCount(), 4);
    QCOMPARE(list.List(2), QStringLiteral("third"));
    QCOMPARE(list.List(3), QStringLiteral("second"));
    QCOMPARE(list.ListIndex(), 1); // the selection stays on its entry
    QCOMPARE(list.Text(), QStringLiteral("second"));
    QCOMPARE(list.FindStringExact(QStringLiteral("THIRD")), 2);
    list.AddItems({});
    QCOMPARE(list.ListCount(), 4);
    list.Clear();
    QCOMPARE(list.ListCount(), 0);
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.Text(), QString());
}

void TestSiteControls::optionButtonsKeepOneSelected() {
    OptionButtons group({QStringLiteral("ASCII"), QStringLiteral("EBCDIC"), QStringLiteral("Binary")});
    QCOMPARE(group.Count(), 3);
    // A new group has no button selected until one is set or clicked.
    QVERIFY(!group.Value(0) && !group.Value(1) && !group.Value(2));
    group.setValue(1, true);
    group.setValue(2, true);
    QVERIFY(!group.Value(1));
    QVERIFY(group.Value(2));
    // A click goes through the button itself and not through setValue, and it has to unselect the
    // others in the same way.
    group.Button(0)->click();
    QVERIFY(group.Value(0));
    QVERIFY(!group.Value(2));
    // An exclusive button group in Qt keeps its checked button checked, so plainly unchecking it
    // would do nothing. The group has to allow for that, and then be exclusive again for the two
    // calls that follow.
    group.setValue(0, false);
    QVERIFY(!group.Value(0) && !group.Value(1) && !group.Value(2));
    group.setValue(1, true); // still one group after a clearing
    group.setValue(2, true);
    QVERIFY(!group.Value(1));
    QCOMPARE(FailureOf([&] { group.Value(3); }), Failure::SubscriptOutOfRange);
    QCOMPARE(FailureOf([&] { group.setValue(-1, true); }), Failure::SubscriptOutOfRange);
}

void TestSiteControls::checkBoxValues_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("after");
    QTest::addColumn<Qt::CheckState>("shown");
    QTest::newRow("unchecked") << 0 << 0 << 0 << Qt::Unchecked;
    QTest::newRow("checked") << 1 << 0 << 1 << Qt::Checked;
    QTest::newRow("greyed") << 2 << 0 << 2 << Qt::PartiallyChecked;
    // The test sets the box to 1 first, so a refused value must leave it at 1 and still showing a
    // check mark.
    QTest::newRow("3 is no value") << 3 << Failure::InvalidCall << 1 << Qt::Checked;
    QTest::newRow("-1 is no value") << -1 << Failure::InvalidCall << 1 << Qt::Checked;
}

void TestSiteControls::checkBoxValues() {
    QFETCH(int, value);
    QFETCH(int, failure);
    QFETCH(int, after);
    QFETCH(Qt::CheckState, shown);
    CheckBox box;
    box.setValue(1);
    QCOMPARE(FailureOf([&] { box.setValue(value); }), failure);
    QCOMPARE(box.Value(), after);
    QCOMPARE(box.checkState(), shown);
}

void TestSiteControls::labelRefreshPaintsAtOnce() {
    Label label;
    label.resize(200, 20);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // Works through the paints left over from showing the label, so that the counter attached next
    // starts from a quiet widget.
    QCoreApplication::processEvents();
    test::PaintCounter counter;
    label.installEventFilter(&counter);
    label.setCaption(QStringLiteral("Connecting host..."));
    QCOMPARE(counter.paints, 0); // a plain change waits for the message loop
    label.Refresh();
    // Refresh paints before it returns, as no event loop runs in between. The count must be
    // exactly 1.
    QCOMPARE(counter.paints, 1);
    QCOMPARE(label.Caption(), QStringLiteral("Connecting host..."));

    label.Font().setName(QStringLiteral("Liberation Serif"));
    label.Font().setBold(true);
    label.Font().setSize(12);
    label.Font().setItalic(true);
    // The changes are made through separate calls to Font and still add up on the label.
    // QFont::family returns the name asked for, so this holds even where that font is not
    // installed.
    QCOMPARE(label.font().family(), QStringLiteral("Liberation Serif"));
    QVERIFY(label.font().bold() && label.font().italic());
    QCOMPARE(label.Font().Size(), 12.0);
    QCOMPARE(FailureOf([&] { label.Font().setSize(0); }), Failure::InvalidCall);
    QCOMPARE(FailureOf([&] { label.Font().setName(QString()); }), Failure::InvalidCall);
    // The refused size and the refused empty name must leave the font as it was.
    QCOMPARE(label.Font().Size(), 12.0);
}

void TestSiteControls::textBoxSelection() {
    TextBox box;
    QCOMPARE(box.SelStart(), 0);
    QCOMPARE(box.SelLength(), 0);
    box.setText(QStringLiteral("hello world"));
    box.setSelStart(6);
    // "hello world" has 11 characters: a start of 6 skips "hello " and a length of 5 then covers
    // "world".
    box.setSelLength(5);
    QCOMPARE(box.SelStart(), 6);
    QCOMPARE(box.SelLength(), 5);
    QCOMPARE(box.selectedText(), QStringLiteral("world"));
    box.setSelStart(2);
    QCOMPARE(box.SelLength(), 0); // a new start drops the selection
    // From position 2 only 11 - 2 = 9 characters are left, so a length of 100 is cut down and no
    // failure is raised.
    box.setSelLength(100);
    QCOMPARE(box.SelLength(), 9); // stops at the end of the text
    QCOMPARE(FailureOf([&] { box.setSelStart(-1); }), Failure::InvalidCall);
}

void TestSiteControls::textBoxConversation() {
    // The process id keeps test runs in different processes from answering each other. The "/.."
    // at the end matters for the last check, which needs a name that would leave the folder if it
    // were used in a path as it stands.
    const QString application = QStringLiteral("Browser %1/..").arg(QCoreApplication::applicationPid());
    TextBox box;
    box.setText(QStringLiteral("before"));
    // The part before the bar names the application and the part after it the topic.
    box.setLinkTopic(application + QStringLiteral("|Pages"));
    QCOMPARE(FailureOf([&] { box.setLinkMode(2); }), DdeChannel::NoServerAnswered); // nobody listens yet
    // The conversation could not be opened, so the mode must stay at 0 and not claim a link that
    // is not there.
    QCOMPARE(box.LinkMode(), 0);
    QCOMPARE(FailureOf([&] { box.LinkRequest(); }), DdeChannel::ServerRefused);
    QCOMPARE(FailureOf([&] { box.setLinkMode(1); }), Failure::InvalidCall);

    // The server listens under the name in upper case while the text box keeps using the name as
    // first written, so they meet only if case is ignored.
    test::FakeBrowser browser(application.toUpper(), {{QStringLiteral("Pages"), QStringLiteral("page one")}});
    QVERIFY(browser.isListening());
    box.setLinkMode(2); // names of applications never told case apart
    QCOMPARE(box.LinkMode(), 2);
    box.setLinkItem(QStringLiteral("/web/index.htm,text/html,-1,"));
    box.LinkRequest();
    QCOMPARE(box.Text(), QStringLiteral("page one"));
    box.setLinkItem(QStringLiteral("second"));
    // The second request uses the conversation that is already open; changing the item does not
    // start another.
    box.LinkRequest();
    box.setLinkMode(0);
    QCOMPARE(box.LinkMode(), 0);
    // Mode 0 ends the conversation, so a request afterwards is refused just as it was before the
    // first link.
    QCOMPARE(FailureOf([&] { box.LinkRequest(); }), DdeChannel::ServerRefused);

    box.setLinkTopic(application + QStringLiteral("|Unknown"));
    QCOMPARE(FailureOf([&] { box.setLinkMode(2); }), DdeChannel::NoServerAnswered); // a topic it does not take
    const QList<test::FakeBrowser::Conversation> conversations = browser.conversations();
    // Only one conversation is recorded: the two requests shared it, and the attempt with the
    // unknown topic did not add another.
    QCOMPARE(conversations.size(), 1);
    QCOMPARE(conversations[0].topic, QStringLiteral("Pages"));
    QCOMPARE(conversations[0].items, (QStringList{"/web/index.htm,text/html,-1,", "second"}));

    // The name can never reach outside the user's own runtime folder.
    QCOMPARE(QFileInfo(DdeChannel::ServerName(application)).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

void TestSiteControls::screenPointerNeverStacks() {
    // The screen's pointer is shared by the whole application, so the test first makes sure that
    // nothing is left over from an earlier one.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    Screen::setMousePointer(Pointer::Hourglass);
    // Qt keeps override cursors on a stack, where two calls to set one need two to take them off.
    // Setting the hourglass twice checks that no second entry is pushed.
    Screen::setMousePointer(Pointer::Hourglass);
    QCOMPARE(Screen::MousePointer(), 11);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen::setMousePointer(Pointer::Default);
    QCOMPARE(Screen::MousePointer(), 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr); // one reset undoes any number of hourglasses
    // A reset with no hourglass showing has to be harmless as well.
    Screen::setMousePointer(Pointer::Default);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(FailureOf([] { Screen::setMousePointer(3); }), Failure::InvalidCall);
    QCOMPARE(Screen::MousePointer(), 0);
}

void TestSiteControls::windowPointer() {
    frmBatch window;
    QCOMPARE(window.MousePointer(), 0);
    window.setMousePointer(11);
    // The repeat checks that one reset is enough for a window too, however often the hourglass was
    // set.
    window.setMousePointer(11);
    QCOMPARE(window.MousePointer(), 11);
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    window.setMousePointer(0);
    QCOMPARE(window.MousePointer(), 0);
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(FailureOf([&] { window.setMousePointer(1); }), Failure::InvalidCall);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr); // a window's pointer is its own, not the screen's
}

void TestSiteControls::questionBoxLook_data() {
    QTest::addColumn<QuestionButtons>("buttons");
    QTest::addColumn<QString>("press"); // the button's text, or "Escape"
    QTest::addColumn<Answer>("answer");
    QTest::newRow("OK") << QuestionButtons::OkCancel << "OK" << Answer::Ok;
    QTest::newRow("Cancel") << QuestionButtons::OkCancel << "Cancel" << Answer::Cancel;
    QTest::newRow("Escape cancels") << QuestionButtons::OkCancel << "Escape" << Answer::Cancel;
    QTest::newRow("Yes") << QuestionButtons::YesNo << "Yes" << Answer::Yes;
    QTest::newRow("No") << QuestionButtons::YesNo << "No" << Answer::No;
    // This box has no Cancel button, so Escape has to give the answer No.
    QTest::newRow("Escape says no") << QuestionButtons::YesNo << "Escape" << Answer::No;
}

void TestSiteControls::questionBoxLook() {
    QFETCH(QuestionButtons, buttons);
    QFETCH(QString, press);
    QFETCH(Answer, answer);
    QString title;
    QStringList buttonTexts;
    QString defaultText;
    bool questionIcon = false;
    Qt::TextFormat format = Qt::AutoText;
    // AskQuestion does not return until the box is answered, so the timer has to be set up before
    // the call. It fires inside the box's own event loop, where the box can be inspected and
    // closed.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        // What the box shows is copied into the test's variables before a button is pressed,
        // because the box cannot be relied on after it has been answered.
        title = box->windowTitle();
        questionIcon = box->icon() == QMessageBox::Question;
        format = box->textFormat();
        for (QAbstractButton* button : box->buttons()) {
            // Button texts may hold an ampersand that marks the shortcut letter, so "&Yes" is
            // compared as "Yes".
            buttonTexts << button->text().remove(u'&');
            if (button == static_cast<QAbstractButton*>(box->defaultButton())) {
                defaultText = button->text().remove(u'&');
            }
        }
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove(u'&') == press) {
                button->click();
            }
        }
    });
    QCOMPARE(AskQuestion(QStringLiteral("Delete 3 local items?"), buttons, QStringLiteral("Delete")), answer);
    QCOMPARE(title, QStringLiteral("Delete"));
    QVERIFY(questionIcon);
    QCOMPARE(format, Qt::PlainText);
    // The order of the buttons in a message box depends on the platform, so the texts are sorted
    // before they are compared.
    buttonTexts.sort();
    const bool okCancel = buttons == QuestionButtons::OkCancel;
    QCOMPARE(buttonTexts, okCancel ? (QStringList{"Cancel", "OK"}) : (QStringList{"No", "Yes"}));
    QCOMPARE(defaultText, okCancel ? QStringLiteral("OK") : QStringLiteral("Yes"));
}

void TestSiteControls::questionAnsweredByTests() {
    QList<Question> asked;
    // While this function is set, AskQuestion passes it the question and returns its answer. No
    // box may open here, as nothing in this test would close it.
    QuestionAnswerForTests = [&](const Question& question) {
        asked << question;
        return Answer::No;
    };
    const Answer answer =
        AskQuestion(QStringLiteral("Remove batch?"), QuestionButtons::YesNo, QStringLiteral("Mirtle - Remove Batch"));
    // The function refers to the local list `asked`, so it must be taken away before this test
    // ends. Left in place, it would also answer questions asked by later tests.
    QuestionAnswerForTests = nullptr;
    QCOMPARE(answer, Answer::No);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Remove batch?"));
    QCOMPARE(asked[0].title, QStringLiteral("Mirtle - Remove Batch"));
    QVERIFY(asked[0].buttons == QuestionButtons::YesNo);
}

void TestSiteControls::windowsHoldTheirNamedControls_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QStringList>("others");
    // The names are looked up exactly, case included, so "remoteDirListDate" has to start with a
    // small letter. The first list names hidden list boxes; the second names objects that only
    // have to exist.
    QTest::newRow("frmClient") << "frmClient"
                               << QStringList{"RemoteDirList",  "RemoteDirListSize",  "remoteDirListDate",
                                              "RemoteFileList", "RemoteFileListSize", "RemoteFileListDate"}
                               << QStringList{"ListView1",    "ListView2", "ListView4", "tvwAdd",     "cmbDirLocal",
                                              "cmbDirRemote", "txtDDE",    "lblStatus", "mnuConnect", "mnuDisconnect",
                                              "mnuSchedule",  "mnuRemove", "mnuTimer"};
    QTest::newRow("frmOptions") << "frmOptions" << QStringList{}
                                << QStringList{"optMode",      "optDblClick", "cmbTimeout",    "cmbRetry",  "cmbDelay",
                                               "cmbSend",      "cmbReceive",  "cmbIndexLimit", "cmbTimes",  "txtEmail",
                                               "txtLog",       "chkServer",   "chkTransfer",   "chkAction", "chkError",
                                               "chkOverwrite", "chkDelete",   "chkRetry",      "lblFont"};
    QTest::newRow("frmSites") << "frmSites" << QStringList{} << QStringList{"TreeView1", "mnuConnect"};
    QTest::newRow("frmProgress") << "frmProgress" << QStringList{} << QStringList{"Label1"};
    QTest::newRow("frmSchedule") << "frmSchedule" << QStringList{}
                                 << QStringList{"cmbSecond", "cmbMinute",   "cmbHour",        "cmbDay",
                                                "cmbWeek",   "cmbMonthDay", "cmbMonthMonth",  "cmbMonthTheMonth",
                                                "cmbOccur",  "cmbMonthThe", "cmbMonthTheDay", "lvwSchedule"};
}

void TestSiteControls::windowsHoldTheirNamedControls() {
    QFETCH(QString, window);
    QFETCH(QStringList, lists);
    QFETCH(QStringList, others);
    std::unique_ptr<QWidget> form;
    if (window == QLatin1String("frmClient")) {
        form = std::make_unique<frmClient>();
    } else if (window == QLatin1String("frmOptions")) {
        form = std::make_unique<frmOptions>();
    } else if (window == QLatin1String("frmSites")) {
        form = std::make_unique<frmSites>();
    } else if (window == QLatin1String("frmProgress")) {
        form = std::make_unique<frmProgress>();
    } else {
        // Any other name ends up here. A new data row without a branch of its own would build the
        // wrong window and fail at the check of the object name.
        form = std::make_unique<frmSchedule>();
    }
    QCOMPARE(form->objectName(), window);
    // The window has to be shown before the lists are checked. A child of a hidden window is not
    // visible either, so the check would otherwise pass for any list.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    for (const QString& name : others) {
        // The search is for QObject and not QWidget, so that it also finds named objects that are
        // not widgets, such as menu actions.
        QVERIFY2(form->findChild<QObject*>(name) != nullptr, qPrintable(name));
    }
    for (const QString& name : lists) {
        auto* list = form->findChild<ListBox*>(name);
        QVERIFY2(list != nullptr, qPrintable(name));
        QVERIFY2(!list->isVisible(), qPrintable(name)); // the listing's lists are never shown
    }
}

void TestSiteControls::defaultInstances() {
    QVERIFY(!frmClient::HasDefault());
    frmClient* client = frmClient::Default();
    // The first call to Default creates the window and later calls return the same one until it is
    // released.
    QCOMPARE(frmClient::Default(), client);
    QVERIFY(frmClient::HasDefault());
    QVERIFY(!frmSites::HasDefault()); // each window has its own
    // The added item marks this instance. The default made after the release must have none, which
    // shows that it is a new window. The pointer `client` must not be used once the default is
    // released.
    client->ListView4->ListItems().Add();
    frmClient::ReleaseDefault();
    QVERIFY(!frmClient::HasDefault());
    QCOMPARE(frmClient::Default()->ListView4->ListItems().Count(), 0); // a fresh one
    // The check above created another default, which has to be released as well so that none is
    // left behind.
    frmClient::ReleaseDefault();

    // The panes come with their columns and the folder and file pictures at 1 and 2.
    frmClient fresh;
    QCOMPARE(fresh.ListView1->columnCount(), 3);
    QVERIFY(!fresh.ListView2->SmallIconPicture(1).isNull());
    QVERIFY(!fresh.ListView2->SmallIconPicture(2).isNull());
    frmSites sites;
    // Numbers 31 and 32 must have pictures behind them in the tree of this window.
    QVERIFY(!sites.TreeView1->ImagePicture(31).isNull());
    QVERIFY(!sites.TreeView1->ImagePicture(32).isNull());

    // The same steps are run for two window classes through plain function pointers. The plus sign
    // turns each lambda into such a pointer, which gives both tuples the same type, as the list in
    // the loop requires.
    for (auto [has, make, release] : {
             std::tuple{&frmBatch::HasDefault, +[] { return static_cast<Form*>(frmBatch::Default()); },
                        &frmBatch::ReleaseDefault},
             std::tuple{&frmLibrary::HasDefault, +[] { return static_cast<Form*>(frmLibrary::Default()); },
                        &frmLibrary::ReleaseDefault},
         }) {
        QVERIFY(!has());
        Form* window = make();
        window->Show();
        QVERIFY(window->Visible());
        // Show has to return at once and leave the window open beside the others, without blocking
        // them.
        QVERIFY(!window->isModal());
        // The pointer `window` must not be used after this call.
        release();
        QVERIFY(!has());
    }
}

// Creates the QApplication that the widgets need and runs the test slots. The include after it
// brings in the code moc generates for the class, which is needed because the class is declared in
// a source file and not in a header.
QTEST_MAIN(TestSiteControls)
#include "TestSiteControls.moc"
