/*
 * Keeps a list of button records in step with the QActions shown on a QToolBar. Add creates the
 * action, puts it on the bar and stores its record at the same place; from then on the action's
 * triggered signal leads through pressed to ButtonClick. Caption, down state, enabling and
 * visibility live in the action, while key, style and the tip texts are held in the record.
 * Pictures are fetched once, during Add, so the image list has to be attached before a button that
 * names a picture is added.
 */
#include "platform/gui/Toolbar.h"

#include "platform/core/RoutineFailure.h"
#include "platform/gui/ImageList.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace vorlick {

ToolbarButton::ToolbarButton(Toolbar& toolbar, QAction* action, QString key, int style, QString image)
    : toolbar_(toolbar), action_(action), key_(std::move(key)), style_(style), image_(std::move(image)) {}

int ToolbarButton::Index() const {
    // Searched for on each call, so it stays right after a later Add puts a button in front of
    // this one.
    return toolbar_.buttons_.indexOf(this);
}

QString ToolbarButton::Caption() const {
    return action_->text();
}

void ToolbarButton::setToolTipText(const QString& text) {
    toolTip_ = text;
    action_->setToolTip(text);
}

void ToolbarButton::setDescription(const QString& text) {
    description_ = text;
    action_->setStatusTip(text);
}

int ToolbarButton::Value() const {
    return action_->isChecked() ? 1 : 0;
}

void ToolbarButton::setValue(int value) {
    if (!action_->isCheckable()) {
        return; // push buttons and separators are never down
    }
    // setChecked does not emit triggered, so a value set from code raises no ButtonClick.
    action_->setChecked(value != 0);
    if (value != 0 && style_ == GroupStyle) {
        toolbar_.releaseRunOf(*this);
    }
}

bool ToolbarButton::Enabled() const {
    return action_->isEnabled();
}

void ToolbarButton::setEnabled(bool enabled) {
    action_->setEnabled(enabled);
}

bool ToolbarButton::Visible() const {
    return action_->isVisible();
}

void ToolbarButton::setVisible(bool visible) {
    action_->setVisible(visible);
}

ToolbarButton& ToolbarButtonCollection::Add(std::optional<int> position, const QString& key, const QString& caption,
                                            int style, const QString& image) {
    // With three buttons and no position given, this is 4, one past the last, which appends.
    const int at = position.value_or(Count() + 1);
    if (at < 1 || at > Count() + 1) {
        RaiseFailure(Failure::IndexOutOfBounds, QStringLiteral("Index out of bounds: %1").arg(at));
    }
    if (style < PushStyle || style > SeparatorStyle) {
        RaiseFailure(Failure::InvalidCall, QStringLiteral("Invalid button style: %1").arg(style));
    }
    if (!key.isEmpty() && find(key) != nullptr) {
        RaiseFailure(Failure::KeyNotUnique, QStringLiteral("Key is not unique in collection: %1").arg(key));
    }
    QIcon icon;
    if (!image.isEmpty()) {
        if (toolbar_.imageList_ == nullptr) {
            RaiseFailure(Failure::InvalidCall, QStringLiteral("No image list attached for picture %1").arg(image));
        }
        // Raises ElementNotFound for a key the list lacks, before anything is added.
        icon = QIcon(QPixmap::fromImage(toolbar_.imageList_->ListImages().Item(image).Picture()));
    }

    // The toolbar owns the action as its QObject parent; the record only points to it.
    auto* action = new QAction(icon, caption, &toolbar_);
    action->setSeparator(style == SeparatorStyle);
    action->setCheckable(style == CheckStyle || style == GroupStyle);
    // The entry now at that position moves right: adding at 2 of 3 inserts before buttons_[1].
    // When appending there is none, and insertAction takes null as the end.
    QAction* before = at <= Count() ? buttons_[at - 1]->action() : nullptr;
    toolbar_.insertAction(before, action);
    auto inserted = buttons_.insert(buttons_.begin() + (at - 1),
                                    std::make_unique<ToolbarButton>(toolbar_, action, key, style, image));
    // The vector holds pointers, so this reference, which the lambda below keeps, survives later
    // insertions that move the vector's storage.
    ToolbarButton& button = **inserted;
    QObject::connect(action, &QAction::triggered, &toolbar_, [this, &button] { toolbar_.pressed(button); });
    return button;
}

ToolbarButton& ToolbarButtonCollection::Item(int index) const {
    if (index < 1 || index > Count()) {
        RaiseFailure(Failure::IndexOutOfBounds, QStringLiteral("Index out of bounds: %1").arg(index));
    }
    return *buttons_[index - 1];
}

ToolbarButton& ToolbarButtonCollection::Item(const QString& key) const {
    ToolbarButton* button = find(key);
    if (button == nullptr) {
        RaiseFailure(Failure::ElementNotFound, QStringLiteral("Element not found: %1").arg(key));
    }
    return *button;
}

ToolbarButton* ToolbarButtonCollection::find(const QString& key) const {
    if (key.isEmpty()) {
        return nullptr;
    }
    for (const auto& button : buttons_) {
        if (button->Key() == key) {
            return button.get();
        }
    }
    return nullptr;
}

int ToolbarButtonCollection::indexOf(const ToolbarButton* button) const {
    for (int i = 0; i < Count(); ++i) {
        if (buttons_[i].get() == button) {
            return i + 1;
        }
    }
    return 0;
}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent), buttons_(*this) {
    setMovable(false);
    setFloatable(false);
}

Toolbar::~Toolbar() = default;

void Toolbar::setImageList(ImageList* list) {
    imageList_ = list;
    // An empty or null list leaves the icon size as it was. Buttons already added keep their
    // pictures.
    if (list != nullptr && list->ListImages().Count() > 0) {
        setIconSize(list->ListImages().Item(1).Picture().size());
    }
}

void Toolbar::pressed(ToolbarButton& button) {
    // QAction has flipped its checked state before triggered arrives, so pressing a group button
    // that was down gets here with it up.
    if (button.Style() == GroupStyle) {
        // A group button stays down when pressed again; pressing it releases the rest of its run.
        button.action()->setChecked(true);
        releaseRunOf(button);
    }
    // Sent last, so a handler already sees the run settled.
    emit ButtonClick(button.Key());
}

// Walks outwards from the button until an entry of another style or the end of the bar. With group
// buttons at 1, 2 and 4 and a separator at 3, pressing 2 releases 1, stops at 3 and leaves 4
// alone.
void Toolbar::releaseRunOf(const ToolbarButton& button) {
    const int index = button.Index();
    const auto release = [this](int position) {
        ToolbarButton& neighbour = *buttons_.buttons_[position - 1];
        if (neighbour.Style() != GroupStyle) {
            return false;
        }
        neighbour.action()->setChecked(false);
        return true;
    };
    for (int left = index - 1; left >= 1 && release(left); --left) {
    }
    for (int right = index + 1; right <= buttons_.Count() && release(right); ++right) {
    }
}

} // namespace vorlick
