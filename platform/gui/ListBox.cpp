#include "platform/gui/ListBox.h"

#include "platform/gui/ListEntries.h"

namespace vorlick {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, &ListBox::Click);
}

void ListBox::AddItem(const QString& text) {
    addItem(text);
}

QString ListBox::List(int index) const {
    ListEntries::CheckIndex(index, count(), false);
    return item(index)->text();
}

void ListBox::setListIndex(int index) {
    ListEntries::CheckIndex(index, count(), true);
    setCurrentRow(index);
    emit Click();
}

QString ListBox::Text() const {
    const QListWidgetItem* selected = currentItem();
    return selected ? selected->text() : QString();
}

int ListBox::FindStringExact(const QString& text) const {
    return ListEntries::FindExact(
        count(), [this](int i) { return item(i)->text(); }, text);
}

} // namespace vorlick
