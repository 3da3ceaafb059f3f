#pragma once

#include <QString>
#include <QToolBar>

#include <memory>
#include <optional>
#include <vector>

class QAction;

namespace vorlick {

class ImageList;
class Toolbar;

// The styles of a toolbar entry, by the values the routines pass.
enum ButtonStyle : int {
    PushStyle = 0,      // an ordinary button that springs back
    CheckStyle = 1,     // stays down when pressed until it is pressed again
    GroupStyle = 2,     // of a run of neighbouring group buttons at most one is down
    SeparatorStyle = 3, // a gap with no key, picture or tip
};

// One entry of a toolbar: a button or a separator.
class ToolbarButton {
public:
    ToolbarButton(Toolbar& toolbar, QAction* action, QString key, int style, QString image);

    // Position in the toolbar, from 1.
    int Index() const;
    const QString& Key() const { return key_; }
    QString Caption() const;
    int Style() const { return style_; }
    // The key of its picture in the toolbar's image list; empty for none.
    const QString& Image() const { return image_; }

    const QString& ToolTipText() const { return toolTip_; }
    void setToolTipText(const QString& text);
    const QString& Description() const { return description_; }
    void setDescription(const QString& text);

    // 0 up, 1 down. Only check and group buttons go down; setting 1 on a group button releases the others of its
    // run, as a press does. Any number other than 0 counts as down.
    int Value() const;
    void setValue(int value);

    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);

    QAction* action() const { return action_; }

private:
    Toolbar& toolbar_;
    QAction* action_;
    QString key_;
    int style_;
    QString image_;
    QString toolTip_;
    QString description_;
};

// The entries of a toolbar, left to right, at positions counted from 1. A key, when given, is unique within the
// toolbar and compared exactly; separators and buttons without a key may stand any number of times.
class ToolbarButtonCollection {
public:
    explicit ToolbarButtonCollection(Toolbar& toolbar) : toolbar_(toolbar) {}

    // Inserts an entry at `position` (1 to Count() + 1; appended when none is given) and gives back the new entry.
    // `image` names a picture of the attached image list by key (empty: no picture). Raises IndexOutOfBounds for a
    // position outside that range, InvalidCall for a style other than the four or a picture named with no image list
    // attached, KeyNotUnique for a key already present and ElementNotFound for a picture the list lacks; nothing is
    // added after a failure.
    ToolbarButton& Add(std::optional<int> position, const QString& key, const QString& caption, int style,
                       const QString& image);

    int Count() const { return static_cast<int>(buttons_.size()); }
    // By position from 1 (IndexOutOfBounds outside) or by key (ElementNotFound).
    ToolbarButton& Item(int index) const;
    ToolbarButton& Item(const QString& key) const;

private:
    friend class Toolbar;
    friend class ToolbarButton;

    ToolbarButton* find(const QString& key) const;
    int indexOf(const ToolbarButton* button) const;

    Toolbar& toolbar_;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

// The toolbar control: a row of buttons whose pictures come from an attached image list by key. Pressing a button
// raises ButtonClick with its key; a handler tells the buttons apart by their keys.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;

    // The image list the buttons take their pictures from; the toolbar shows pictures at the size of its first one.
    ImageList* imageList() const { return imageList_; }
    void setImageList(ImageList* list);

    ToolbarButtonCollection& Buttons() { return buttons_; }
    const ToolbarButtonCollection& Buttons() const { return buttons_; }

signals:
    void ButtonClick(const QString& key);

private:
    friend class ToolbarButton;
    friend class ToolbarButtonCollection;

    void pressed(ToolbarButton& button);
    // Lets the one group button of its run be down.
    void releaseRunOf(const ToolbarButton& button);

    ImageList* imageList_ = nullptr;
    ToolbarButtonCollection buttons_;
};

} // namespace vorlick
