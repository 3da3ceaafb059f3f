#pragma once

#include "platform/gui/ControlFont.h"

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
    // Scrolls the list as far as needed to show the item. The scroll is made when the view next lays out its rows,
    // which it does once however many items were added meanwhile, and at once when anyone asks where an item is.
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

private:
    friend class ListItem;
    friend class ListItemCollection;
    QTreeWidgetItem* itemAt(const QPersistentModelIndex& index) const;
    void showPicture(QTreeWidgetItem* item);

    QList<QIcon> smallIcons_;
    QList<QIcon> icons_;
    QPersistentModelIndex dropHighlight_;
    // The item that EnsureVisible asked for, shown once the rows are laid out.
    QPersistentModelIndex toShow_;
};

} // namespace vorlick
