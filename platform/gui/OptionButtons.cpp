#include "platform/gui/OptionButtons.h"

#include "platform/core/RoutineFailure.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorlick {

OptionButtons::OptionButtons(const QStringList& captions, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        group_->addButton(button, static_cast<int>(i));
        layout->addWidget(button);
        buttons_.append(button);
    }
}

QRadioButton* OptionButtons::Button(int index) const {
    if (index < 0 || index >= Count()) {
        RaiseFailure(Failure::SubscriptOutOfRange, QStringLiteral("There is no option button %1.").arg(index));
    }
    return buttons_[index];
}

bool OptionButtons::Value(int index) const {
    return Button(index)->isChecked();
}

void OptionButtons::setValue(int index, bool selected) {
    QRadioButton* button = Button(index);
    if (selected) {
        button->setChecked(true); // the exclusive group clears the one selected before
        return;
    }
    // An exclusive group keeps its last button checked; clearing it on purpose leaves none selected.
    group_->setExclusive(false);
    button->setChecked(false);
    group_->setExclusive(true);
}

} // namespace vorlick
