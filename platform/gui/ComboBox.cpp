#include "platform/gui/ComboBox.h"

#include "platform/gui/ListEntries.h"

namespace vorlick {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // the list holds what code adds, not what is typed
    setDuplicatesEnabled(true);
    connect(this, &QComboBox::activated, this, &ComboBox::Click);
}

void ComboBox::AddItem(const QString& text) {
    // Adding to an empty list must not select the new entry nor change the text: only ListIndex selects.
    const int index = currentIndex();
    const QString shown = currentText();
    addItem(text);
    if (index == -1) {
        setCurrentIndex(-1);
        setEditText(shown);
    }
}

QString ComboBox::List(int index) const {
    ListEntries::CheckIndex(index, count(), false);
    return itemText(index);
}

void ComboBox::setListIndex(int index) {
    ListEntries::CheckIndex(index, count(), true);
    setCurrentIndex(index);
    if (index == -1) {
        setEditText(QString());
    }
    emit Click();
}

int ComboBox::FindStringExact(const QString& text) const {
    return ListEntries::FindExact(
        count(), [this](int i) { return itemText(i); }, text);
}

} // namespace vorlick
