#include "windows/frmAbout.h"

#include "app/gui/CenterForm.h"
#include "app/gui/ModalOpening.h"
#include "main/frmVorlick.h"
#include "platform/gui/ImageControl.h"
#include "platform/gui/ProgramFont.h"
#include "windows/WindowLook.h"
#include "windows/frmEasterEgg.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace vorlick {

namespace {

// The slot does not own the box. If the parent destroys it, the QPointer turns null by itself and
// the next DefaultInstance call builds a new one.
QPointer<frmAbout>& DefaultSlot() {
    static QPointer<frmAbout> slot;
    return slot;
}

// Layout positions are in twips, 15 to a pixel.
QRect Twips(int left, int top, int width, int height) {
    // Integer division truncates toward zero: Twips(-15, 90, 2055, 435) gives x -1, y 6, width 137
    // and height 29.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(align | Qt::AlignTop);
    KeepMouseClicks(label); // a double-click on a text is not one on the background
    return label;
}

// The two value labels: a field look, window colours inside a single sunken line.
QLabel* MakeValueLabel(QWidget* parent, const char* name, QRect place) {
    QLabel* label = MakeLabel(parent, name, QString(), place, Qt::AlignLeft);
    label->setTextFormat(Qt::PlainText); // the machine's name comes from outside: never read it as markup
    // Replaces the top alignment that MakeLabel has just set, so the value sits centred in the
    // height of its field.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setBackgroundRole(QPalette::Base);
    label->setForegroundRole(QPalette::Text);
    label->setAutoFillBackground(true);
    label->setIndent(2);
    return label;
}

} // namespace

frmAbout* frmAbout::DefaultInstance(QWidget* parent, const LocalMachine& machine) {
    if (DefaultSlot().isNull()) {
        DefaultSlot() = new frmAbout(parent, machine);
    }
    return DefaultSlot();
}

bool frmAbout::HasDefaultInstance() {
    return !DefaultSlot().isNull();
}

void frmAbout::ShowModal(QWidget* parent, const LocalMachine& machine) {
    QPointer<frmAbout> box = DefaultInstance(parent, machine);
    if (box->isVisible()) {
        return; // already open: its own modal call is still running
    }
    // Blocks in a nested event loop until the box is hidden. A title-bar close also schedules its
    // deletion, so code added after this line must test box for null first.
    box->exec();
}

frmAbout::frmAbout(QWidget* parent, LocalMachine machine)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Machine(std::move(machine)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Vorlick"));
    setWindowIcon(frmVorlick::ProgramIcon());
    setFixedSize(350, 136);
    setFont(ProgramFont(8.25)); // every label but the title

    Label1 = MakeLabel(this, "Label1", QStringLiteral("Vorlick v1.1"), Twips(-15, 90, 2055, 435), Qt::AlignHCenter);
    Label1->setFont(ProgramFont(13.5));
    QPalette green = Label1->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Label1->setPalette(green);

    Label2 = MakeLabel(this, "Label2", QStringLiteral("\u00A9 2026 Vorlick Works"), Twips(60, 480, 2055, 255),
                       Qt::AlignHCenter);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setLineWidth(1);
    Line1->setGeometry(0, 840 / 15, 5160 / 15 + 1, 1);

    Label3 = MakeLabel(this, "Label3", QStringLiteral("Local host:"), Twips(120, 1020, 1095, 195), Qt::AlignRight);
    lblLocalHost = MakeValueLabel(this, "lblLocalHost", Twips(1380, 960, 3795, 255));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Local address:"), Twips(120, 1320, 1095, 195), Qt::AlignRight);
    lblLocalAddress = MakeValueLabel(this, "lblLocalAddress", Twips(1380, 1260, 3795, 255));

    Image1 = new ImageControl(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(WindowPicture(QStringLiteral("about_logo.png")));
    Image1->move(4215 / 15, 15 / 15);
    connect(Image1, &ImageControl::DblClick, this, &frmAbout::Image1_DblClick);

    cmdOk = new QPushButton(QStringLiteral("Cool"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(Twips(2220, 1620, 975, 375));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // it.
    cmdOk->setAutoDefault(false);
    cmdOk->setDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);

    Form_Load();
}

void frmAbout::Form_Load() {
    CenterForm(this);
    // Hiding and reopening the box does not come through here, so a box once armed stays armed
    // until it is closed and built anew.
    HiddenWindowArmed = false;
    // Calling an empty std::function throws, and a default LocalMachine holds two of them, so a
    // missing source leaves its label blank instead.
    lblLocalHost->setText(Machine.hostName ? Machine.hostName() : QString());
    lblLocalAddress->setText(Machine.address ? Machine.address() : QString());
}

void frmAbout::Form_Activate() {
    // Reached from event() on every activation, not just the first, so coming back from another
    // window repeats the centring.
    CenterForm(this);
}

void frmAbout::Form_DblClick() {
    HiddenWindowArmed = true;
}

void frmAbout::Image1_DblClick() {
    if (HiddenWindowArmed) {
        // The hidden window runs the whole program inside its animation, and it must not do so inside a check.
        OpenModalWindow(this, [this] { frmEasterEgg::ShowModal(this); });
    }
}

void frmAbout::cmdOk_Click() {
    hide(); // stays loaded; the modal call returns
}

bool frmAbout::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        Form_Activate();
    }
    return QDialog::event(event);
}

void frmAbout::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Form_DblClick();
    }
    event->accept();
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // The box has no cancel button: Escape does nothing, as on any window without one.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would turn Escape into reject() and hide the box, so the key stops
        // here.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::closeEvent(QCloseEvent* event) {
    // Closing through the title bar unloads the box: the next opening loads it again.
    event->accept();
    // The slot is emptied at once because deleteLater() leaves the object alive until an event
    // loop gets to it; until then DefaultInstance would hand out the closed box.
    if (DefaultSlot() == this) {
        DefaultSlot().clear();
    }
    deleteLater();
}

} // namespace vorlick
