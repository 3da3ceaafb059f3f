#include "platform/gui/ListView.h"

#include "platform/core/RoutineFailure.h"

#include <QHeaderView>

#include <algorithm>

namespace vorlick {

namespace {
constexpr int SmallIconRole = Qt::UserRole + 1;
constexpr int IconRole = Qt::UserRole + 2;
constexpr int TagRole = Qt::UserRole + 3;

[[noreturn]] void RaiseItemGone() {
    RaiseFailure(Failure::ObjectMissing, QStringLiteral("The list item is no longer in its list."));
}

// An item that is in no list yet: setting its fields signals nothing to the view. A list item never holds items of
// its own, and saying so spares the view a look for children at every item each time it lays out the list.
QTreeWidgetItem* NewEditableItem() {
    auto* item = new QTreeWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
    return item;
}
} // namespace

ListItem::ListItem(ListView* view, QTreeWidgetItem* item) : view_(view), index_(view->indexFromItem(item)) {}

QTreeWidgetItem* ListItem::item() const {
    QTreeWidgetItem* found = view_->itemAt(index_);
    if (!found) {
        RaiseItemGone();
    }
    return found;
}

QString ListItem::Text() const {
    return item()->text(0);
}

void ListItem::setText(const QString& text) {
    item()->setText(0, text);
}

QString ListItem::SubItems(int n) const {
    QTreeWidgetItem* it = item();
    if (n < 1) {
        RaiseFailure(Failure::SubscriptOutOfRange, QStringLiteral("There is no sub-item %1.").arg(n));
    }
    return it->text(n);
}

void ListItem::setSubItems(int n, const QString& text) {
    QTreeWidgetItem* it = item();
    if (n < 1) {
        RaiseFailure(Failure::SubscriptOutOfRange, QStringLiteral("There is no sub-item %1.").arg(n));
    }
    if (n >= view_->columnCount()) {
        view_->setColumnCount(n + 1);
    }
    it->setText(n, text);
}

int ListItem::SmallIcon() const {
    return item()->data(0, SmallIconRole).toInt();
}

void ListItem::setSmallIcon(int position) {
    QTreeWidgetItem* it = item();
    it->setData(0, SmallIconRole, position);
    view_->showPicture(it);
}

int ListItem::Icon() const {
    return item()->data(0, IconRole).toInt();
}

void ListItem::setIcon(int position) {
    item()->setData(0, IconRole, position);
}

QString ListItem::Tag() const {
    return item()->data(0, TagRole).toString();
}

void ListItem::setTag(const QString& tag) {
    item()->setData(0, TagRole, tag);
}

bool ListItem::Selected() const {
    return item()->isSelected();
}

void ListItem::setSelected(bool selected) {
    item()->setSelected(selected);
}

void ListItem::EnsureVisible() {
    // Scrolling now would lay out every row again, and an item added after this one would undo that work: a log
    // that scrolls to each new line would pay for all its lines at every line.
    item(); // an item no longer in its list raises here, as in every other member
    view_->toShow_ = index_;
    view_->scheduleDelayedItemsLayout();
}

int ListItem::Index() const {
    return view_->indexOfTopLevelItem(item()) + 1;
}

ListItem ListItemCollection::Add() {
    QTreeWidgetItem* item = NewEditableItem();
    view_->addTopLevelItem(item);
    return ListItem(view_, item);
}

void ListItemCollection::AddAll(const QList<ListItemFields>& items) {
    QList<QTreeWidgetItem*> made;
    made.reserve(items.size());
    int columns = view_->columnCount();
    for (const ListItemFields& fields : items) {
        QTreeWidgetItem* item = NewEditableItem();
        item->setData(0, SmallIconRole, fields.smallIcon);
        view_->showPicture(item);
        item->setData(0, IconRole, fields.icon);
        item->setText(0, fields.text);
        if (!fields.tag.isEmpty())
            item->setData(0, TagRole, fields.tag);
        for (int n = 1; n <= fields.subItems.size(); ++n)
            item->setText(n, fields.subItems[n - 1]);
        columns = std::max(columns, int(fields.subItems.size()) + 1);
        made.append(item);
    }
    if (columns > view_->columnCount())
        view_->setColumnCount(columns);
    view_->addTopLevelItems(made);
}

void ListItemCollection::Clear() {
    view_->clear();
}

int ListItemCollection::Count() const {
    return view_->topLevelItemCount();
}

ListItem ListItemCollection::Item(int position) const {
    if (position < 1 || position > Count()) {
        RaiseFailure(Failure::IndexOutOfBounds, QStringLiteral("There is no list item %1.").arg(position));
    }
    return ListItem(view_, view_->topLevelItem(position - 1));
}

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // names are edited only when StartLabelEdit asks
    setUniformRowHeights(true);
    setColumnCount(1);
    header()->setStretchLastSection(true);
}

void ListView::doItemsLayout() {
    QTreeWidget::doItemsLayout();
    if (QTreeWidgetItem* item = itemAt(toShow_)) {
        toShow_ = QPersistentModelIndex();
        scrollToItem(item, QAbstractItemView::EnsureVisible);
    }
}

QTreeWidgetItem* ListView::itemAt(const QPersistentModelIndex& index) const {
    if (!index.isValid()) {
        return nullptr;
    }
    return itemFromIndex(index);
}

std::optional<ListItem> ListView::SelectedItem() const {
    QTreeWidgetItem* current = currentItem();
    if (current && current->isSelected()) {
        return ListItem(const_cast<ListView*>(this), current);
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected()) {
            return ListItem(const_cast<ListView*>(this), topLevelItem(i));
        }
    }
    return std::nullopt;
}

void ListView::setSelectedItem(const ListItem& item) {
    setCurrentItem(item.item(), 0, QItemSelectionModel::ClearAndSelect);
}

std::optional<ListItem> ListView::DropHighlight() const {
    QTreeWidgetItem* item = itemAt(dropHighlight_);
    if (!item) {
        return std::nullopt;
    }
    return ListItem(const_cast<ListView*>(this), item);
}

void ListView::setDropHighlight(const std::optional<ListItem>& item) {
    if (QTreeWidgetItem* old = itemAt(dropHighlight_)) {
        for (int column = 0; column < columnCount(); ++column) {
            old->setBackground(column, QBrush());
        }
    }
    dropHighlight_ = QPersistentModelIndex();
    if (!item) {
        return;
    }
    QTreeWidgetItem* target = item->item();
    dropHighlight_ = QPersistentModelIndex(indexFromItem(target));
    for (int column = 0; column < columnCount(); ++column) {
        target->setBackground(column, palette().brush(QPalette::Highlight));
    }
}

void ListView::StartLabelEdit() {
    const std::optional<ListItem> selected = SelectedItem();
    if (!selected) {
        RaiseFailure(Failure::ObjectMissing, QStringLiteral("No list item is selected."));
    }
    editItem(selected->item(), 0);
}

bool ListView::LabelEditing() const {
    return state() == QAbstractItemView::EditingState;
}

void ListView::setColumnHeaders(const QStringList& headers) {
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
}

void ListView::setSmallIcons(const QList<QIcon>& pictures) {
    smallIcons_ = pictures;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        showPicture(topLevelItem(i));
    }
}

void ListView::setIcons(const QList<QIcon>& pictures) {
    icons_ = pictures;
}

QIcon ListView::SmallIconPicture(int position) const {
    if (position < 1 || position > smallIcons_.size()) {
        return QIcon();
    }
    return smallIcons_[position - 1];
}

void ListView::showPicture(QTreeWidgetItem* item) {
    item->setIcon(0, SmallIconPicture(item->data(0, SmallIconRole).toInt()));
}

} // namespace vorlick
