#include "platform/gui/TreeView.h"

#include "platform/core/RoutineFailure.h"

namespace vorlick {

namespace {
// Qt leaves the roles from Qt::UserRole up to the application, so these do not collide with the
// item's text or icon.
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
constexpr int ExpandedImageRole = Qt::UserRole + 3;
} // namespace

// A persistent index follows its row when siblings come or go and turns invalid once the row is
// removed, which is how item() notices a node that is gone.
TreeNode::TreeNode(TreeView* view, QTreeWidgetItem* item) : view_(view), index_(view->indexFromItem(item)) {}

QTreeWidgetItem* TreeNode::item() const {
    QTreeWidgetItem* found = view_->itemAt(index_);
    if (!found) {
        RaiseFailure(Failure::ObjectMissing, QStringLiteral("The node is no longer in its tree."));
    }
    return found;
}

QString TreeNode::Text() const {
    return item()->text(0);
}

void TreeNode::setText(const QString& text) {
    item()->setText(0, text);
}

QString TreeNode::Key() const {
    return item()->data(0, KeyRole).toString();
}

int TreeNode::Image() const {
    return item()->data(0, ImageRole).toInt();
}

void TreeNode::setImage(int position) {
    QTreeWidgetItem* it = item();
    // Stored even when the list has no such picture yet; a later setImages will then show it.
    it->setData(0, ImageRole, position);
    view_->showPicture(it);
}

int TreeNode::ExpandedImage() const {
    return item()->data(0, ExpandedImageRole).toInt();
}

void TreeNode::setExpandedImage(int position) {
    QTreeWidgetItem* it = item();
    it->setData(0, ExpandedImageRole, position);
    view_->showPicture(it);
}

bool TreeNode::Expanded() const {
    return item()->isExpanded();
}

void TreeNode::setExpanded(bool expanded) {
    item()->setExpanded(expanded);
}

bool TreeNode::Selected() const {
    return item()->isSelected();
}

void TreeNode::setSelected(bool selected) {
    QTreeWidgetItem* it = item();
    if (selected) {
        // In single selection mode, making the item current also selects it and unselects the
        // former one.
        view_->setCurrentItem(it);
    } else {
        it->setSelected(false);
    }
}

int TreeNode::Index() const {
    return static_cast<int>(view_->order_.indexOf(item())) + 1;
}

std::optional<TreeNode> TreeNode::Parent() const {
    QTreeWidgetItem* parent = item()->parent();
    if (!parent) {
        return std::nullopt;
    }
    return TreeNode(view_, parent);
}

std::optional<TreeNode> TreeNode::Child() const {
    QTreeWidgetItem* it = item();
    if (it->childCount() == 0) {
        return std::nullopt;
    }
    return TreeNode(view_, it->child(0));
}

std::optional<TreeNode> TreeNode::Next() const {
    QTreeWidgetItem* it = item();
    QTreeWidgetItem* parent = it->parent();
    // child() and topLevelItem() both give null for an index past the end, so the last sibling has
    // no next node.
    QTreeWidgetItem* next = nullptr;
    if (parent) {
        next = parent->child(parent->indexOfChild(it) + 1);
    } else {
        next = view_->topLevelItem(view_->indexOfTopLevelItem(it) + 1);
    }
    if (!next) {
        return std::nullopt;
    }
    return TreeNode(view_, next);
}

TreeNode TreeNodeCollection::Add(const QString& key, const QString& text) {
    return TreeNode(view_, view_->addItem(nullptr, key, text));
}

TreeNode TreeNodeCollection::Add(const QString& relativeKey, int relationship, const QString& key,
                                 const QString& text) {
    if (relationship != TreeRelationship::Child) {
        RaiseFailure(
            Failure::InvalidCall,
            QStringLiteral("Nodes are added only as the last child of their relative, not by %1.").arg(relationship));
    }
    // value() gives null for a key the hash lacks, so an unknown key and an empty one end in the
    // same failure.
    QTreeWidgetItem* relative = relativeKey.isEmpty() ? nullptr : view_->keys_.value(relativeKey);
    if (!relative) {
        RaiseFailure(Failure::ElementNotFound, QStringLiteral("No node has the key \"%1\".").arg(relativeKey));
    }
    return TreeNode(view_, view_->addItem(relative, key, text));
}

void TreeNodeCollection::Clear() {
    // Emptied first, so that code run by signals during clear() finds no pointers to items being
    // deleted.
    view_->order_.clear();
    view_->keys_.clear();
    view_->clear();
}

int TreeNodeCollection::Count() const {
    return static_cast<int>(view_->order_.size());
}

TreeNode TreeNodeCollection::Item(int position) const {
    if (position < 1 || position > Count()) {
        RaiseFailure(Failure::IndexOutOfBounds, QStringLiteral("There is no node %1.").arg(position));
    }
    return TreeNode(view_, view_->order_[position - 1]);
}

TreeNode TreeNodeCollection::Item(const QString& key) const {
    QTreeWidgetItem* found = key.isEmpty() ? nullptr : view_->keys_.value(key);
    if (!found) {
        RaiseFailure(Failure::ElementNotFound, QStringLiteral("No node has the key \"%1\".").arg(key));
    }
    return TreeNode(view_, found);
}

void TreeNodeCollection::Remove(int position) {
    QTreeWidgetItem* item = Item(position).item();
    // Must come before the delete, since forget reads the keys and children of the items.
    view_->forget(item);
    delete item; // takes its children with it
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Expanding or collapsing, by the user or from code, swaps the node between its two pictures.
    connect(this, &QTreeWidget::itemExpanded, this, &TreeView::showPicture);
    connect(this, &QTreeWidget::itemCollapsed, this, &TreeView::showPicture);
}

QTreeWidgetItem* TreeView::itemAt(const QPersistentModelIndex& index) const {
    if (!index.isValid()) {
        return nullptr;
    }
    return itemFromIndex(index);
}

QTreeWidgetItem* TreeView::addItem(QTreeWidgetItem* parent, const QString& key, const QString& text) {
    // Checked before the item is created, so a clash leaves the tree and both records untouched.
    if (!key.isEmpty() && keys_.contains(key)) {
        RaiseFailure(Failure::KeyNotUnique, QStringLiteral("A node with the key \"%1\" is already there.").arg(key));
    }
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KeyRole, key);
    if (parent) {
        parent->addChild(item);
    } else {
        addTopLevelItem(item);
    }
    // The order is that of adding, not of display: after top-level nodes A and B, a child added to
    // A gets position 3 although it is shown above B.
    order_.append(item);
    if (!key.isEmpty()) {
        keys_.insert(key, item);
    }
    return item;
}

// Drops an item and everything below it from order_ and keys_ without deleting anything. With a,
// its children b and c, and then d in the list, forgetting a leaves d at position 1.
void TreeView::forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
        forget(item->child(i));
    }
    order_.removeOne(item);
    const QString key = item->data(0, KeyRole).toString();
    if (!key.isEmpty()) {
        keys_.remove(key);
    }
}

std::optional<TreeNode> TreeView::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return TreeNode(const_cast<TreeView*>(this), selected.first());
}

void TreeView::setSelectedItem(const TreeNode& node) {
    setCurrentItem(node.item());
}

void TreeView::setImages(const QList<QIcon>& pictures) {
    images_ = pictures;
    // order_ holds nodes of every depth, so no walk through the tree is needed.
    for (QTreeWidgetItem* item : order_) {
        showPicture(item);
    }
}

QIcon TreeView::ImagePicture(int position) const {
    // Position 0, which is also what an item without a stored position reads as, gives an empty
    // icon.
    if (position < 1 || position > images_.size()) {
        return QIcon();
    }
    return images_[position - 1];
}

void TreeView::showPicture(QTreeWidgetItem* item) {
    int position = item->data(0, ImageRole).toInt();
    // A node without a picture of its own for the expanded state keeps its usual one when it opens.
    if (item->isExpanded() && item->data(0, ExpandedImageRole).toInt() != 0) {
        position = item->data(0, ExpandedImageRole).toInt();
    }
    item->setIcon(0, ImagePicture(position));
}

} // namespace vorlick
