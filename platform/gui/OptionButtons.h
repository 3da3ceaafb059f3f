#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace vorlick {

// A group of option buttons that share one name and are told apart by their indexes from 0, at most one of them
// selected. Selecting one clears the others; clearing the selected one leaves none selected.
class OptionButtons : public QWidget {
    Q_OBJECT
public:
    OptionButtons(const QStringList& captions, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(buttons_.size()); }
    // An index outside 0 to Count() - 1 raises SubscriptOutOfRange.
    bool Value(int index) const;
    void setValue(int index, bool selected);
    // The button itself, for a user's click.
    QRadioButton* Button(int index) const;

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

} // namespace vorlick
