#pragma once

#include <QListView>
#include <QStringList>

namespace vorlick {

class ListBoxEntries;

// A list box: an unsorted list that keeps the order of AddItem, read by index from 0; ListIndex is the selected
// entry (-1 none) and Text its text. Created hidden, it serves as a store that no user sees (the hidden lists of a
// remote listing), so its entries are plain texts in one list rather than an item object each.
class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    // Appends the texts in their order, as AddItem one by one would.
    void AddItems(const QStringList& texts);
    void Clear();
    int ListCount() const;
    // An index outside 0 to ListCount() - 1 raises SubscriptOutOfRange.
    QString List(int index) const;
    int ListIndex() const { return currentIndex().row(); }
    // -1 selects nothing; any other index outside the list raises SubscriptOutOfRange.
    void setListIndex(int index);
    // The selected entry's text; empty when none is selected.
    QString Text() const;
    // The index of the first entry equal to `text`, letters compared without regard to case; -1 when none is.
    int FindStringExact(const QString& text) const;

signals:
    void Click();

private:
    ListBoxEntries* m_entries;
};

} // namespace vorlick
