#pragma once

#include <QCheckBox>

namespace vorlick {

// A check box with the three values the options keep: 0 unchecked, 1 checked, 2 greyed.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr int Unchecked = 0;
    static constexpr int Checked = 1;
    static constexpr int Grayed = 2;

    explicit CheckBox(QWidget* parent = nullptr);

    int Value() const;
    // Any value but 0, 1 and 2 raises InvalidCall and leaves the box as it was.
    void setValue(int value);
};

} // namespace vorlick
