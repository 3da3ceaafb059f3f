#pragma once

#include "platform/gui/ControlFont.h"

#include <QBasicTimer>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <optional>

class QTreeWidgetItem;

namespace vorlick {

class ListView;

// One item of a list view, as a handle: copies name the same item, and an item that is no longer in its list
// raises ObjectMissing when it is used. Text is the first column, SubItems(n) the n-th column after it (any n from
// 1; a sub-item never set reads as the empty text). SmallIcon and Icon are positions in the view's small and large
// picture lists (from 1; 0 none); the panes tell a folder (1) from a file (2) by SmallIcon.
class ListItem {
public:
    QString Text() const;
    void setText(const QString& text);
    // n below 1 raises SubscriptOutOfRange.
    QString SubItems(int n) const;
    void setSubItems(int n, const QString& text);
    int SmallIcon() const;
    void setSmallIcon(int position);
    int Icon() const;
    void setIcon(int position);
    // A text of the program's own that goes with the item and is never shown; empty until set.
    QString Tag() const;
    void setTag(const QString& tag);
    bool Selected() const;
    void setSelected(bool selected);
    // Scrolls the list as far as needed to show the item. An item the view has laid out is scrolled to at once; one
    // appended since is scrolled to when the view catches up with its appended rows (see ListView), or at once when
    // anyone asks where an item is. Scrolling the list, or asking it to scroll, before then cancels it.
    void EnsureVisible();
    // Position in the list, from 1.
    int Index() const;

    bool operator==(const ListItem& other) const { return index_ == other.index_; }

private:
    friend class ListView;
    friend class ListItemCollection;
    ListItem(ListView* view, QTreeWidgetItem* item);
    QTreeWidgetItem* item() const;

    ListView* view_;
    QPersistentModelIndex index_;
};

// What an item is added with: its text, its pictures, its sub-items from 1 on and its tag.
struct ListItemFields {
    QString text;
    int icon = 0;
    int smallIcon = 0;
    QStringList subItems;
    QString tag = {};
};

// The items of a list view, by position from 1 in the order they were added (the list is never sorted).
class ListItemCollection {
public:
    // Appends an empty item: no text, no sub-items, no icon.
    ListItem Add();
    // Appends the items in their order, each as Add() followed by setSmallIcon, setIcon, setText, setSubItems from
    // 1 on and setTag would. The items are complete before they enter the list, and they enter it together, so the
    // view hears of one change instead of several per item.
    void AddAll(const QList<ListItemFields>& items);
    void Clear();
    int Count() const;
    // A position outside 1 to Count() raises IndexOutOfBounds.
    ListItem Item(int position) const;

private:
    friend class ListView;
    explicit ListItemCollection(ListView* view) : view_(view) {}
    ListView* view_;
};

// A list view in report form: one row per item, columns for the text and the sub-items, several items selectable.
//
// Rows appended at the end of the list are laid out late: the view lays out all its rows each time, so a log that
// gains a line between two turns of the message loop would pay for every line at every line. Appended rows wait
// for a catch-up whose delay is nine times what the last layout and paint took, so catch-ups take about a tenth
// of the time however long the list grows. Until then they are not drawn, except where they would fill empty
// room in view.
// Anything that asks where such a row is, or what lies at a point, the keyboard, the mouse, selecting all and a
// search lay them out at once; any other change of the rows (a removal, a clear, an insertion elsewhere) lays out
// all rows when the message loop next turns, as before.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    ListItemCollection ListItems() { return ListItemCollection(this); }

    // The item the user works on: the current item when it is selected, otherwise the first selected item; none
    // when no item is selected. Setting it makes that item the current and only selected one.
    std::optional<ListItem> SelectedItem() const;
    void setSelectedItem(const ListItem& item);

    // The item shown as the target of a drag, none when there is none.
    std::optional<ListItem> DropHighlight() const;
    void setDropHighlight(const std::optional<ListItem>& item);

    // Opens the editing of SelectedItem's text; raises ObjectMissing when no item is selected.
    void StartLabelEdit();
    // Whether a name is being edited (the editor is open).
    bool LabelEditing() const;

    bool Enabled() const { return isEnabled(); }
    ControlFont Font() { return ControlFont(this); }

    // The column headings: the text's column first, then one per sub-item.
    void setColumnHeaders(const QStringList& headers);
    // The picture lists that SmallIcon and Icon point into, the first picture at position 1. The small pictures are
    // the ones shown in report form.
    void setSmallIcons(const QList<QIcon>& pictures);
    void setIcons(const QList<QIcon>& pictures);
    QIcon SmallIconPicture(int position) const;

    // Lays out the rows, then scrolls to the item that EnsureVisible asked for last.
    void doItemsLayout() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void selectAll() override;
    void keyboardSearch(const QString& search) override;

    // The view's own, which are not virtual: they would pass over rows awaiting the catch-up.
    QModelIndex indexAbove(const QModelIndex& index) const;
    QModelIndex indexBelow(const QModelIndex& index) const;
    QTreeWidgetItem* itemAbove(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* itemBelow(const QTreeWidgetItem* item) const;

public Q_SLOTS:
    // The view's own, as above; each also cancels what EnsureVisible asked.
    void scrollToItem(const QTreeWidgetItem* item, QAbstractItemView::ScrollHint hint = EnsureVisible);
    void scrollToTop();
    void scrollToBottom();

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    int sizeHintForColumn(int column) const override;
    QSize viewportSizeHint() const override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    friend class ListItem;
    friend class ListItemCollection;
    QTreeWidgetItem* itemAt(const QPersistentModelIndex& index) const;
    void showPicture(QTreeWidgetItem* item);
    void ensureShown(const QPersistentModelIndex& index);
    // Whether the row was appended since the last layout, and whether any row was.
    bool awaitsLayout(const QModelIndex& index) const;
    bool rowsAwaitLayout() const { return laidOutRows_ < topLevelItemCount(); }
    // Whether a whole row's height is left empty below the laid-out rows in view, where appended rows would show.
    bool showsRoomBelowRows() const;
    // Lays out the rows when some await it; const for the members that only ask.
    void catchUp() const;
    void scheduleCatchUp();

    QList<QIcon> smallIcons_;
    QList<QIcon> icons_;
    QPersistentModelIndex dropHighlight_;
    // The item that EnsureVisible asked for, shown once the rows are laid out.
    QPersistentModelIndex toShow_;
    // The rows the last layout saw; rows from here on await the catch-up. After a removal or a clear the view lays
    // out all rows before it reads any, whatever this says.
    int laidOutRows_ = 0;
    qint64 lastLayoutNanoseconds_ = 0;
    qint64 lastPaintNanoseconds_ = 0;
    QBasicTimer catchUpTimer_;
};

} // namespace vorlick
