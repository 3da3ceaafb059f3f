#include "platform/gui/ListView.h"

#include "platform/core/RoutineFailure.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <utility>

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

// The item must already be in the view: one outside it has no valid index, and the handle would
// raise ObjectMissing at its first use.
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
    // Looked up before n is checked, so a vanished item raises ObjectMissing whatever n is.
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
    // Sub-item n sits in column n, after the text in column 0, so setting sub-item 3 needs 4
    // columns.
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
    item(); // an item no longer in its list raises here, as in every other member
    view_->ensureShown(index_);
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
    // Handles to the removed items and the drop highlight lose their index here: the handles raise
    // ObjectMissing from now on, and DropHighlight gives none.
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
    // Sorting would break the rule that positions follow the order of adding.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // names are edited only when StartLabelEdit asks
    setUniformRowHeights(true);
    setColumnCount(1);
    header()->setStretchLastSection(true);
}

void ListView::doItemsLayout() {
    QElapsedTimer clock;
    clock.start();
    // Taken first: the layout may move the scroll bar, which is nobody's scroll of the list.
    const QPersistentModelIndex toShow = std::exchange(toShow_, QPersistentModelIndex());
    // Counted before: what the layout asks of the view (where an open editor's row is) must not start another.
    laidOutRows_ = topLevelItemCount();
    catchUpTimer_.stop();
    QTreeWidget::doItemsLayout();
    if (toShow.isValid()) {
        QTreeWidget::scrollTo(toShow, QAbstractItemView::EnsureVisible);
    }
    lastLayoutNanoseconds_ = clock.nsecsElapsed();
}

void ListView::ensureShown(const QPersistentModelIndex& index) {
    if (awaitsLayout(index)) {
        // Scrolling now would lay out every row, and the next appended line would undo that work: a log that
        // scrolls to each new line would pay for all its lines at every line.
        toShow_ = index;
        scheduleCatchUp();
        return;
    }
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

bool ListView::awaitsLayout(const QModelIndex& index) const {
    return index.isValid() && index.row() >= laidOutRows_ && index.model() == model() && !index.parent().isValid();
}

void ListView::catchUp() const {
    if (rowsAwaitLayout()) {
        const_cast<ListView*>(this)->doItemsLayout();
    }
}

void ListView::scheduleCatchUp() {
    // A catch-up costs its layout and the paint of the rows it scrolls into view; waiting nine times that between
    // two keeps them to a tenth of the time, and lets more rows gather for each as the list grows.
    if (!catchUpTimer_.isActive()) {
        const qint64 nanoseconds = 9 * (lastLayoutNanoseconds_ + lastPaintNanoseconds_);
        const qint64 milliseconds = (nanoseconds + 999999) / 1000000;
        catchUpTimer_.start(int(std::min<qint64>(milliseconds, INT_MAX)), this);
    }
}

void ListView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != catchUpTimer_.timerId()) {
        QTreeWidget::timerEvent(event);
        return;
    }
    catchUpTimer_.stop();
    if (isVisible()) { // a hidden list catches up when it is shown, as the view does with its own layouts
        catchUp();
    }
}

void ListView::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    if (rowsAwaitLayout()) {
        scheduleDelayedItemsLayout(); // laid out before the first paint
    }
}

void ListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    if (parent != rootIndex() || end != model()->rowCount(parent) - 1) {
        QTreeWidget::rowsInserted(parent, start, end);
        return;
    }
    // Rows appended at the end move none of the rows laid out, so they can wait; the tree view would lay out all
    // rows again when the message loop next turns.
    QAbstractItemView::rowsInserted(parent, start, end);
    scheduleCatchUp();
}

void ListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // Rows awaiting the catch-up are drawn as they are then; looking for them among the laid-out rows would search
    // them all at every change.
    if (awaitsLayout(topLeft) && awaitsLayout(bottomRight)) {
        return;
    }
    QTreeWidget::dataChanged(topLeft, bottomRight, roles);
}

QRect ListView::visualRect(const QModelIndex& index) const {
    if (awaitsLayout(index)) {
        catchUp();
    }
    return QTreeWidget::visualRect(index);
}

void ListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    toShow_ = QPersistentModelIndex(); // the later request has the last word
    if (awaitsLayout(index)) {
        catchUp();
    }
    QTreeWidget::scrollTo(index, hint);
}

void ListView::scrollToItem(const QTreeWidgetItem* item, QAbstractItemView::ScrollHint hint) {
    scrollTo(indexFromItem(item), hint); // the tree widget's own calls the tree view's scrollTo, past the catch-up
}

QModelIndex ListView::indexAbove(const QModelIndex& index) const {
    catchUp();
    return QTreeWidget::indexAbove(index);
}

QModelIndex ListView::indexBelow(const QModelIndex& index) const {
    catchUp();
    return QTreeWidget::indexBelow(index);
}

QTreeWidgetItem* ListView::itemAbove(const QTreeWidgetItem* item) const {
    catchUp();
    return QTreeWidget::itemAbove(item);
}

QTreeWidgetItem* ListView::itemBelow(const QTreeWidgetItem* item) const {
    catchUp();
    return QTreeWidget::itemBelow(item);
}

void ListView::scrollToTop() {
    toShow_ = QPersistentModelIndex();
    QTreeWidget::scrollToTop();
}

void ListView::scrollToBottom() {
    toShow_ = QPersistentModelIndex();
    catchUp();
    QTreeWidget::scrollToBottom();
}

QModelIndex ListView::indexAt(const QPoint& point) const {
    const QModelIndex found = QTreeWidget::indexAt(point);
    if (found.isValid() || !rowsAwaitLayout()) {
        return found;
    }
    catchUp(); // the point may lie on a row appended since
    return QTreeWidget::indexAt(point);
}

void ListView::selectAll() {
    catchUp();
    QTreeWidget::selectAll();
}

void ListView::keyboardSearch(const QString& search) {
    catchUp();
    QTreeWidget::keyboardSearch(search);
}

QModelIndex ListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    catchUp();
    return QTreeWidget::moveCursor(cursorAction, modifiers);
}

void ListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    catchUp();
    QTreeWidget::setSelection(rect, command);
}

int ListView::sizeHintForColumn(int column) const {
    catchUp();
    return QTreeWidget::sizeHintForColumn(column);
}

QSize ListView::viewportSizeHint() const {
    catchUp();
    return QTreeWidget::viewportSizeHint();
}

void ListView::scrollContentsBy(int dx, int dy) {
    toShow_ = QPersistentModelIndex(); // whoever scrolled the list after EnsureVisible asked has the last word
    QTreeWidget::scrollContentsBy(dx, dy);
}

void ListView::paintEvent(QPaintEvent* event) {
    if (rowsAwaitLayout() && showsRoomBelowRows()) {
        catchUp();
    }
    QElapsedTimer clock;
    clock.start();
    QTreeWidget::paintEvent(event);
    lastPaintNanoseconds_ = clock.nsecsElapsed();
}

bool ListView::showsRoomBelowRows() const {
    // Asked of the laid-out rows only. Where they fill the view, appended rows lie below it; a part of a row's
    // height is left below the last row whenever the list is scrolled to its end, so that room does not count.
    const QModelIndex top = QTreeWidget::indexAt(QPoint(0, 0));
    if (!top.isValid()) {
        return true;
    }
    const int room = std::max(0, viewport()->height() - QTreeWidget::visualRect(top).height());
    return !QTreeWidget::indexAt(QPoint(0, room)).isValid();
}

QTreeWidgetItem* ListView::itemAt(const QPersistentModelIndex& index) const {
    if (!index.isValid()) {
        return nullptr;
    }
    return itemFromIndex(index);
}

std::optional<ListItem> ListView::SelectedItem() const {
    QTreeWidgetItem* current = currentItem();
    // In extended selection the current item can be deselected, for instance by a Ctrl click, so
    // being current is not enough.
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
    // Reset before item() is called, since that may raise: the old colour is already gone, so no
    // highlight may stay recorded.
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
    // Set first because setHeaderLabels adds missing columns but does not remove surplus ones.
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
}

void ListView::setSmallIcons(const QList<QIcon>& pictures) {
    smallIcons_ = pictures;
    // The items keep their positions, so a new list changes their pictures without SmallIcon being
    // set again.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        showPicture(topLevelItem(i));
    }
}

void ListView::setIcons(const QList<QIcon>& pictures) {
    icons_ = pictures;
}

QIcon ListView::SmallIconPicture(int position) const {
    // With 2 pictures, positions 0 and 3 give an empty icon, with which showPicture clears the one
    // shown before.
    if (position < 1 || position > smallIcons_.size()) {
        return QIcon();
    }
    return smallIcons_[position - 1];
}

void ListView::showPicture(QTreeWidgetItem* item) {
    item->setIcon(0, SmallIconPicture(item->data(0, SmallIconRole).toInt()));
}

} // namespace vorlick
