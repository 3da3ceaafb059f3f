#pragma once

#include <QString>

class QWidget;

namespace vorlick {

// The font of one control, changed one attribute at a time as the routines change it (name, bold, size, italic);
// each change applies at once. A handle: it holds no font of its own and reads the control's every time.
class ControlFont {
public:
    explicit ControlFont(QWidget* control) : control_(control) {}

    QString Name() const;
    // An empty name raises InvalidCall: a control always has a face.
    void setName(const QString& name);
    bool Bold() const;
    void setBold(bool bold);
    bool Italic() const;
    void setItalic(bool italic);
    // In points. A size of 0 or below raises InvalidCall.
    double Size() const;
    void setSize(double points);

private:
    QWidget* control_;
};

} // namespace vorlick
