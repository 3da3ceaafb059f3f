/*
 * Shows a borderless window and animates it in a blocking loop rather than from a timer. ShowModal
 * creates the window, shows it and calls Form_Activate, which stays in its orbit loop and handles
 * events between frames. A click handled there reaches CloseWindow and then closeEvent, which
 * raises Closed; the loop sees the flag and returns, and ShowModal deletes the window.
 */
#include "windows/frmEasterEgg.h"

#include "app/gui/CenterForm.h"
#include "platform/gui/ImageControl.h"
#include "platform/gui/ProgramFont.h"
#include "windows/WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <cmath>

namespace vorlick {

namespace {

QPointer<frmEasterEgg>& DefaultSlot() {
    static QPointer<frmEasterEgg> slot;
    return slot;
}

constexpr int TwipsPerPixel = 15;

int TwipsToPixels(int twips) {
    // Rounds to the nearest pixel but never goes below 1: 1 twip gives 1, 101 give 7 and 2901 give
    // 193.
    return std::max(1, static_cast<int>(std::lround(twips / double(TwipsPerPixel))));
}

QLabel* MakeText(QWidget* parent, const char* name, const QString& text, QRect place, QColor colour, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    label->setFont(ProgramFont(8.25, bold));
    KeepMouseClicks(label); // the texts have no handlers and close nothing
    return label;
}

} // namespace

frmEasterEgg* frmEasterEgg::DefaultInstance(QWidget* parent) {
    if (DefaultSlot().isNull()) {
        DefaultSlot() = new frmEasterEgg(parent);
    }
    return DefaultSlot();
}

bool frmEasterEgg::HasDefaultInstance() {
    return !DefaultSlot().isNull();
}

void frmEasterEgg::ShowModal(QWidget* parent) {
    // Held in a QPointer because events handled during the animation can destroy the window, for
    // instance along with its parent.
    QPointer<frmEasterEgg> window = DefaultInstance(parent);
    if (window->Animating) {
        return; // already open and running
    }
    // Modality has to be set while the window is still hidden; Qt does not apply a change to a
    // visible one.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->Form_Activate(); // runs until the window has been closed
    // Closed: nothing of it may stay behind, not even an invisible copy.
    if (!window.isNull()) {
        if (!window->Closed) {
            window->close();
        }
        // Form_Activate has returned by now, so its loop no longer uses the object being deleted.
        delete window.data();
    }
}

frmEasterEgg::frmEasterEgg(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmEasterEgg"));
    setWindowTitle(QStringLiteral("Form1"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(255, 0, 0));
    setPalette(colours);
    setAutoFillBackground(true);
    resize(269, 243);

    // Created bottom-up, so that the later ones lie above.
    imgMove2 = new ImageControl(this);
    imgMove2->setObjectName(QStringLiteral("imgMove2"));
    imgMove2->setPicture(WindowPicture(QStringLiteral("egg_move2.png")));
    imgMove2->move(45, 35);
    connect(imgMove2, &ImageControl::Click, this, &frmEasterEgg::imgMove2_Click);

    Label1 = MakeText(this, "Label1", QStringLiteral("Pixel, our chief night tester"), QRect(16, 194, 179, 17),
                      QColor(0, 255, 255), false);

    imgMove = new ImageControl(this);
    imgMove->setObjectName(QStringLiteral("imgMove"));
    imgMove->setPicture(WindowPicture(QStringLiteral("egg_move.png")));
    imgMove->move(72, 35);
    connect(imgMove, &ImageControl::Click, this, &frmEasterEgg::imgMove_Click);

    Label2 = MakeText(this, "Label2",
                      QStringLiteral("For the night shift,\nwho kept the files\ncurrent and the\ncoffee hot.\n\n"
                                     "Thank you."),
                      QRect(25, 31, 148, 133), QColor(255, 0, 0), true);
}

void frmEasterEgg::Form_Activate() {
    if (Animating || Closed) {
        return; // a second activation while the orbit runs must not start another one inside it
    }
    Animating = true;
    CenterForm(this);

    // Growth from a dot: no events are handled, each step is painted at once.
    for (int side = 1; side <= 3000; side += 100) {
        // The side runs from 1 to 2901 twips in 30 steps, so the window ends 193 pixels square,
        // its corner 30 pixels up and left of where it started.
        move(x() - 1, y() - 1);
        resize(TwipsToPixels(side), TwipsToPixels(side));
        repaint();
    }

    // The base point comes from the layout position, 72 - 100 and 35 - 100, which gives (-28,
    // -65), beyond the window's top left corner. It must be read before the loop starts moving
    // imgMove.
    const float bx = static_cast<float>(imgMove->x() - 100);
    const float by = static_cast<float>(imgMove->y() - 100);
    double a = 2.0;
    double r1 = 0;
    double r2 = 185;
    QPointer<frmEasterEgg> self = this;
    // The null test comes first: once the window is destroyed, reading Closed would touch freed
    // memory. The check after the loop guards Animating for the same reason.
    while (!self.isNull() && !Closed) {
        // One radius grows as the other shrinks, so they keep adding up to 185, and the opposite
        // signs below hold the pictures that far apart across the base point. A full turn takes
        // about 1257 frames. After some 3700 frames r2 passes zero and both pictures lie on the
        // same side, still 185 apart.
        a += 0.005;
        r1 += 0.05;
        r2 -= 0.05;
        const double x1 = bx + r1 * std::cos(a);
        const double y1 = by + r1 * std::sin(a);
        const double x2 = bx - r2 * std::cos(a);
        const double y2 = by - r2 * std::sin(a);
        imgMove->moveTo(static_cast<float>(x1), static_cast<float>(y1));
        imgMove2->moveTo(static_cast<float>(x2), static_cast<float>(y2));
        // The caption follows the second picture from the computed values, not from where the picture landed.
        Label1->move(PixelOf(static_cast<float>(x2 - 16)), PixelOf(static_cast<float>(y2 + 163)));
        imgMove->repaint();
        ++OrbitFrames;
        QCoreApplication::processEvents(); // the rest of the program runs here, a close included
    }
    if (!self.isNull()) {
        Animating = false;
    }
}

void frmEasterEgg::Form_DblClick() {
    CloseWindow();
}

void frmEasterEgg::imgMove_Click() {
    CloseWindow();
}

void frmEasterEgg::imgMove2_Click() {
    CloseWindow();
}

void frmEasterEgg::CloseWindow() {
    // The slot is emptied before close(), so DefaultInstance no longer returns this window while
    // it is closing. closeEvent repeats the test for closes that do not come through here.
    if (DefaultSlot() == this) {
        DefaultSlot().clear();
    }
    close();
}

void frmEasterEgg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Form_DblClick();
    }
    event->accept();
}

void frmEasterEgg::closeEvent(QCloseEvent* event) {
    event->accept();
    // Only marks the end. Deleting the window here would pull it from under the orbit loop, which
    // may still be on the call stack.
    Closed = true;
    if (DefaultSlot() == this) {
        DefaultSlot().clear();
    }
}

} // namespace vorlick
