/*
 * Backs a list view with a plain string list. The box forwards adding, clearing and reading to
 * ListBoxEntries, which announces each change to the view, while the selection lives in the view's
 * selection model. Index checks and text search come from ListEntries. Click goes out both for the
 * view's own clicks and for a selection made through setListIndex.
 */
#include "platform/gui/ListBox.h"

#include "platform/gui/ListEntries.h"

#include <QAbstractListModel>

namespace vorlick {

// The texts of a list box in the order they were added, as the model its view shows. Appending many is one
// insertion, so a listing of thousands of entries costs no more than copying their texts.
class ListBoxEntries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_texts.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_texts.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return m_texts[index.row()];
    }

    // Unchecked: callers pass a row already bounded by CheckIndex, the selection or the count.
    const QString& text(int row) const { return m_texts[row]; }

    void append(const QStringList& texts) {
        if (texts.isEmpty())
            return;
        // The last row is inclusive: 2 texts added to 3 give rows 3 to 4. No texts would put the
        // last row before the first, hence the early return.
        beginInsertRows(QModelIndex(), int(m_texts.size()), int(m_texts.size() + texts.size() - 1));
        m_texts += texts;
        endInsertRows();
    }

    void clear() {
        beginResetModel();
        m_texts.clear();
        endResetModel();
    }

private:
    QStringList m_texts;
};

ListBox::ListBox(QWidget* parent) : QListView(parent), m_entries(new ListBoxEntries(this)) {
    setModel(m_entries);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QAbstractItemView::clicked, this, &ListBox::Click);
}

void ListBox::AddItem(const QString& text) {
    m_entries->append({text});
}

void ListBox::AddItems(const QStringList& texts) {
    m_entries->append(texts);
}

void ListBox::Clear() {
    // Done while the rows still exist, so the selection model signals the change; a reset alone
    // drops the selection silently.
    selectionModel()->clear();
    m_entries->clear();
}

int ListBox::ListCount() const {
    return m_entries->rowCount();
}

QString ListBox::List(int index) const {
    ListEntries::CheckIndex(index, ListCount(), false);
    return m_entries->text(index);
}

void ListBox::setListIndex(int index) {
    ListEntries::CheckIndex(index, ListCount(), true);
    // For -1 the model index is invalid, which leaves no entry current, so ListIndex reads -1.
    // Click follows in that case too.
    selectionModel()->setCurrentIndex(m_entries->index(index), QItemSelectionModel::ClearAndSelect);
    emit Click();
}

QString ListBox::Text() const {
    const int selected = ListIndex();
    return selected >= 0 ? m_entries->text(selected) : QString();
}

int ListBox::FindStringExact(const QString& text) const {
    return ListEntries::FindExact(
        ListCount(), [this](int i) { return m_entries->text(i); }, text);
}

} // namespace vorlick
