#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <optional>

class QTreeWidgetItem;

namespace vorlick {

class TreeView;

// One node of a tree view, as a handle: copies name the same node, and a node that was removed raises
// ObjectMissing when it is used. Image and ExpandedImage are positions in the view's picture list (from 1; 0
// none), the second shown while the node is expanded; an expanded node without one shows its Image.
class TreeNode {
public:
    QString Text() const;
    void setText(const QString& text);
    QString Key() const;
    int Image() const;
    void setImage(int position);
    int ExpandedImage() const;
    void setExpandedImage(int position);
    bool Expanded() const;
    void setExpanded(bool expanded);
    bool Selected() const;
    void setSelected(bool selected);
    // Position in the view's node list, from 1.
    int Index() const;
    // None for a top-level node, for a node without children and for the last of its siblings.
    std::optional<TreeNode> Parent() const;
    std::optional<TreeNode> Child() const;
    std::optional<TreeNode> Next() const;

    bool operator==(const TreeNode& other) const { return index_ == other.index_; }

private:
    friend class TreeView;
    friend class TreeNodeCollection;
    TreeNode(TreeView* view, QTreeWidgetItem* item);
    QTreeWidgetItem* item() const;

    TreeView* view_;
    QPersistentModelIndex index_;
};

// How a node is placed against its relative; the routines only ever add a node as its relative's last child.
namespace TreeRelationship {
inline constexpr int Child = 4;
}

// The nodes of a tree view as one list in the order they were added, position 1 first; removing a node leaves the
// others in their order. Keys are unique in the whole tree (an empty key is no key and never clashes) and compared
// exactly.
class TreeNodeCollection {
public:
    // A top-level node after the existing ones. A key already present raises KeyNotUnique.
    TreeNode Add(const QString& key, const QString& text);
    // The last child of the node whose key is `relativeKey`; relationship must be TreeRelationship::Child (any
    // other raises InvalidCall). A relative that names no node (the empty key included: no node has it) raises
    // ElementNotFound, a key already present KeyNotUnique; either way nothing is added. The top-level form above
    // is the one without a relative.
    TreeNode Add(const QString& relativeKey, int relationship, const QString& key, const QString& text);
    void Clear();
    int Count() const;
    // A position outside 1 to Count() raises IndexOutOfBounds.
    TreeNode Item(int position) const;
    // The node with that key; an unknown key raises ElementNotFound.
    TreeNode Item(const QString& key) const;
    // Removes the node at that position and everything below it; a position outside the list raises
    // IndexOutOfBounds.
    void Remove(int position);

private:
    friend class TreeView;
    explicit TreeNodeCollection(TreeView* view) : view_(view) {}
    TreeView* view_;
};

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    TreeNodeCollection Nodes() { return TreeNodeCollection(this); }
    // The one selected node, none when no node is selected.
    std::optional<TreeNode> SelectedItem() const;
    void setSelectedItem(const TreeNode& node);

    // The picture list that Image and ExpandedImage point into, the first picture at position 1.
    void setImages(const QList<QIcon>& pictures);
    QIcon ImagePicture(int position) const;

private:
    friend class TreeNode;
    friend class TreeNodeCollection;
    QTreeWidgetItem* itemAt(const QPersistentModelIndex& index) const;
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& key, const QString& text);
    void forget(QTreeWidgetItem* item);
    void showPicture(QTreeWidgetItem* item);

    QList<QTreeWidgetItem*> order_;
    QHash<QString, QTreeWidgetItem*> keys_;
    QList<QIcon> images_;
};

} // namespace vorlick
