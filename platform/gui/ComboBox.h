#pragma once

#include <QComboBox>

namespace vorlick {

// A combo box with a text field of its own and an unsorted list: AddItem appends, List(i) reads by index from 0,
// ListIndex is the selected entry (-1 none). Setting ListIndex raises Click at once, also when code sets it, so the
// window's handler runs inside the routine that set it.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    // An index outside 0 to ListCount() - 1 raises SubscriptOutOfRange.
    QString List(int index) const;
    int ListIndex() const { return currentIndex(); }
    // -1 selects nothing and empties the text; any other index outside the list raises SubscriptOutOfRange.
    void setListIndex(int index);
    QString Text() const { return currentText(); }
    void setText(const QString& text) { setEditText(text); }
    // The index of the first entry equal to `text`, letters compared without regard to case; -1 when none is.
    int FindStringExact(const QString& text) const;

signals:
    void Click();
};

} // namespace vorlick
