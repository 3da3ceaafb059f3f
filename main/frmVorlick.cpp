/*
 * Builds the main window and puts it into its starting state. Default() makes the single instance
 * in two steps: the constructor creates the menus, controls and upload cycle, then Form_Load
 * writes the starting values into them, so Form_Load depends on a finished constructor. Inside the
 * constructor the central widget comes first because the controls are its children, and tab order
 * and help numbers come after the widgets they refer to. The small handlers further down keep the
 * interval field, its label and the file name consistent while the user edits them.
 */
#include "main/frmVorlick.h"
#include "platform/gui/ProgramFont.h"

#include "app/core/Paths.h"
#include "app/core/ProgramFolder.h"
#include "main/Twips.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/CommonDialog.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"
#include "platform/gui/Timer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

// Resources of a static library are only linked in when something asks for them by name.
static void LoadMainWindowResources() {
    // The macro declares a function in the scope where it stands, so it has to be used outside any
    // namespace; that is why this helper sits above namespace vorlick.
    Q_INIT_RESOURCE(mainwindow);
}

namespace vorlick {

namespace {

// A QPointer turns null by itself when the window is destroyed, by whatever route, so HasDefault()
// never reports a window that is already gone.
QPointer<frmVorlick> DefaultInstance;

constexpr double WindowFontPoints = 8.25;

// Changes two roles in a copy of the widget's palette and writes the copy back, so roles set
// earlier survive. No colour group is named, so the active, inactive and disabled states all get
// the same colours. Widgets that paint from other roles than WindowText and Window must pass those
// roles.
void SetColors(QWidget* widget, quint32 text, quint32 background, QPalette::ColorRole textRole = QPalette::WindowText,
               QPalette::ColorRole backgroundRole = QPalette::Window) {
    QPalette palette = widget->palette();
    palette.setColor(textRole, OleColor(text));
    palette.setColor(backgroundRole, OleColor(background));
    widget->setPalette(palette);
}

// Passwords show as a row of "*", whatever the style's own choice of mask character.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        // Other hints have to reach the base class, or the password field would lose the look and
        // behaviour of the underlying style.
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// "go" becomes ":/main/go.png". The resources must be registered before the first call; otherwise
// the result is a null pixmap and the control simply shows no picture.
QPixmap Picture(const char* name) {
    return QPixmap(QStringLiteral(":/main/%1.png").arg(QLatin1String(name)));
}

} // namespace

frmVorlick* frmVorlick::Default() {
    if (DefaultInstance.isNull()) {
        DefaultInstance = new frmVorlick();
        // The pointer is set before Form_Load runs, so a call to Default() from inside Form_Load
        // gets this same window. During the constructor it is still null, so nothing called from
        // there may use Default(): it would start building another window.
        DefaultInstance->Form_Load();
    }
    return DefaultInstance.data();
}

bool frmVorlick::HasDefault() {
    return !DefaultInstance.isNull();
}

// Does nothing when no window exists. The deletion is immediate, so no handler of the window may
// still be running. A later Default() would build and load a new window.
void frmVorlick::ReleaseDefault() {
    delete DefaultInstance.data();
}

QIcon frmVorlick::ProgramIcon() {
    // Being static, this can be called before the window exists, so it cannot count on the
    // constructor having registered the resources.
    LoadMainWindowResources();
    return QIcon(QStringLiteral(":/main/vorlick32.png"));
}

frmVorlick::frmVorlick() {
    LoadMainWindowResources();
    setObjectName(QStringLiteral("frmVorlick"));
    setWindowTitle(QStringLiteral("Vorlick"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont(WindowFontPoints));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // A plain child widget does not paint its palette background unless this is set.
    client->setAutoFillBackground(true);
    SetColors(client, 0x80000012, 0x00C0C0C0);
    // createControls fetches its parent through centralWidget(), so this must come before it.
    setCentralWidget(client);

    createMenus();
    createControls();
    createUploadCycle();
    setFocusOrder();
    setHelpNumbers();
    connectMenusAndHelp();
    // The window is not shown yet; Qt remembers the choice and gives the box the focus once the
    // window becomes active.
    chkCheckIfNew->setFocus();

    // Key preview: the window sees every key before the control that has the focus. The same filter watches the
    // program's windows becoming active.
    qApp->installEventFilter(this);

    // These are twips, 1440 to the inch: at 96 dpi, 15 twips make a pixel and 6045 by 4185 comes
    // to 403 by 279 pixels. The size covers the frame, title bar and menu bar, not just the client
    // area.
    setWindowSizeTwips(6045, 4185);
    move(PixelsFromTwips(3435), PixelsFromTwips(3990));
}

// The controls, menus and timers made here have Qt parents and are deleted with them, and Qt drops
// the application's event filter when the window goes.
frmVorlick::~frmVorlick() = default;

// The order matters: Form_Load selects entry 1, "seconds", by position, so a word inserted ahead
// of it would change the starting unit.
QStringList frmVorlick::UnitWords() {
    return {QStringLiteral("milliseconds"), QStringLiteral("seconds"), QStringLiteral("minutes"),
            QStringLiteral("hours"), QStringLiteral("days")};
}

void frmVorlick::createMenus() {
    // No item has an access key: an ampersand in a caption would be one, and none is written.
    mnuSnap = menuBar()->addMenu(QStringLiteral("Vorlick"));
    mnuSnap->setObjectName(QStringLiteral("mnuSnap"));
    mnuStart = mnuSnap->addAction(QStringLiteral("Start/Stop"));
    mnuStart->setObjectName(QStringLiteral("mnuStart"));
    mnuConfig = mnuSnap->addAction(QStringLiteral("Config"));
    mnuConfig->setObjectName(QStringLiteral("mnuConfig"));
    // Qt flips a checkable item's mark before it emits triggered, so a click handler reads the new
    // state.
    mnuConfig->setCheckable(true);
    mnuConfig->setChecked(false);
    mnuSplash = mnuSnap->addAction(QStringLiteral("Show splash at startup"));
    mnuSplash->setObjectName(QStringLiteral("mnuSplash"));
    mnuSplash->setCheckable(true);
    mnuSplash->setChecked(true);
    mnuSep1 = mnuSnap->addSeparator();
    mnuSep1->setObjectName(QStringLiteral("mnuSep1"));
    mnuExit = mnuSnap->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuContents = mnuHelp->addAction(QStringLiteral("Contents"));
    mnuContents->setObjectName(QStringLiteral("mnuContents"));
    mnuBrackle = mnuHelp->addAction(QStringLiteral("Brackle"));
    mnuBrackle->setObjectName(QStringLiteral("mnuBrackle"));
    mnAbout = mnuHelp->addAction(QStringLiteral("About..."));
    mnAbout->setObjectName(QStringLiteral("mnAbout"));
}

void frmVorlick::createControls() {
    QWidget* client = centralWidget();

    // Created bottom-up, so that each later picture lies over the earlier ones: img1, img2, img3, then the
    // bordered, see-through Image1 over all three.
    auto makePicture = [client](const char* name, const char* file) {
        auto* picture = new QLabel(client);
        picture->setObjectName(QLatin1String(name));
        picture->setGeometry(RectFromTwips(270, 45, 1365, 990));
        picture->setPixmap(Picture(file));
        // Mouse events pass through to the client widget, so moving over the emblem counts as
        // moving over the window's background.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        return picture;
    };
    img1 = makePicture("img1", "emblem_rest");
    img2 = makePicture("img2", "emblem_motion");
    // Of the three stacked pictures only img1 starts visible.
    img2->hide();
    img3 = makePicture("img3", "emblem_flash");
    img3->hide();
    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Starts 30 twips further left and 15 higher than the pictures but shares their right and
    // bottom edges: 240 + 1395 = 270 + 1365 = 1635, and 30 + 1005 = 45 + 990 = 1035.
    Image1->setGeometry(RectFromTwips(240, 30, 1395, 1005));
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setLineWidth(1);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    cmdStart = new ThreeDButton(ThreeDButton::Kind::TwoState, client);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setGeometry(RectFromTwips(30, 1155, 1755, 495));
    cmdStart->setCaption(QStringLiteral("Start"));
    cmdStart->setFont(ProgramFont(9.75, true));
    cmdStart->setForeColor(OleColor(0x80000012));
    cmdStart->setBackColor(OleColor(0x00C0C0C0));
    cmdStart->setPictureUp(Picture("go"));
    cmdStart->setPictureDown(Picture("stop"));
    cmdStart->setPictureHeld(Picture("bolt"));
    connect(cmdStart, &ThreeDButton::Click, this, &frmVorlick::cmdStart_Click);

    lblCounter = new QLabel(client);
    lblCounter->setObjectName(QStringLiteral("lblCounter"));
    lblCounter->setGeometry(RectFromTwips(15, 1680, 1755, 240));
    lblCounter->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without this, QLabel guesses the format and would render text that looks like markup as rich
    // text.
    lblCounter->setTextFormat(Qt::PlainText);

    lblCount = new QLabel(client);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setGeometry(RectFromTwips(30, 1935, 1755, 480));
    lblCount->setAlignment(Qt::AlignCenter);
    lblCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblCount->setLineWidth(1);
    // The label would otherwise be see-through and its dark background colour would not appear.
    lblCount->setAutoFillBackground(true);
    lblCount->setFont(ProgramFont(13.5));
    lblCount->setTextFormat(Qt::PlainText);
    lblCount->setText(QStringLiteral("- -:- -:- -"));
    SetColors(lblCount, 0x00808000, 0x00000040);

    cmdConfig = new ThreeDButton(ThreeDButton::Kind::Push, client);
    cmdConfig->setObjectName(QStringLiteral("cmdConfig"));
    cmdConfig->setGeometry(RectFromTwips(30, 2460, 1755, 495));
    cmdConfig->setCaption(QStringLiteral("        Config "));
    cmdConfig->setFont(ProgramFont(9.75, true));
    cmdConfig->setForeColor(OleColor(0x80000012));
    cmdConfig->setBackColor(OleColor(0x00000000));
    cmdConfig->setPictureUp(Picture("tools_left"));
    cmdConfig->setPictureDown(Picture("tools_left"));
    cmdConfig->setPictureHeld(Picture("tools_right"));
    connect(cmdConfig, &ThreeDButton::Click, this, &frmVorlick::cmdConfig_Click);

    lblStatus = new ThreeDLabel(client);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(RectFromTwips(30, 3045, 5820, 420));
    lblStatus->setForeColor(OleColor(0x00000000));
    lblStatus->setBackColor(OleColor(0x00C0C0C0));

    Frame1 = new QFrame(client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The top edge lies above the client area, so only the sides and the bottom of the frame show.
    Frame1->setGeometry(RectFromTwips(1875, -60, 3975, 3030));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setAutoFillBackground(true);
    SetColors(Frame1, 0x00C0C0C0, 0x00C0C0C0);
    // Needs Frame1 to exist. Positions inside it count from the frame's own corner, which lies 60
    // twips above the client area: a control at 180 in the frame appears 120 below the client's
    // top edge.
    createFrameControls();

    tmrPicture = new Timer(this);
    tmrPicture->setObjectName(QStringLiteral("tmrPicture"));
    tmrPicture->setEnabled(false);
    tmrPicture->setInterval(150);
    // This timer and tmrShortIntervals get their intervals and their disabled state in Form_Load,
    // not here.
    tmrCount = new Timer(this);
    tmrCount->setObjectName(QStringLiteral("tmrCount"));
    tmrShortIntervals = new Timer(this);
    tmrShortIntervals->setObjectName(QStringLiteral("tmrShortIntervals"));

    CommonDialog1 = new CommonDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
}

void frmVorlick::createFrameControls() {
    auto makeLabel = [this](const char* name, const QRect& place, const QString& caption) {
        auto* label = new QLabel(caption, Frame1);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(place);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetColors(label, 0x00000000, 0x00C0C0C0);
        return label;
    };
    auto makeTextBox = [this](const char* name, const QRect& place, quint32 textColor) {
        auto* box = new QLineEdit(Frame1);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(place);
        box->setTextMargins(0, 0, 0, 0);
        // A line edit draws its text with the Text role on Base, so the default roles of SetColors
        // would leave the field itself unchanged.
        SetColors(box, textColor, 0x00E0E0E0, QPalette::Text, QPalette::Base);
        return box;
    };
    auto makeCheckBox = [this](const char* name, const QRect& place, const QString& caption, quint32 textColor) {
        auto* box = new QCheckBox(caption, Frame1);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(place);
        box->setAutoFillBackground(true);
        SetColors(box, textColor, 0x00C0C0C0);
        // Depending on the style, a check box takes its colours from the window roles or the
        // button roles, so both pairs are set. The second call starts from the palette the first
        // one wrote.
        SetColors(box, textColor, 0x00C0C0C0, QPalette::ButtonText, QPalette::Button);
        return box;
    };

    chkCheckIfNew = makeCheckBox("chkCheckIfNew", RectFromTwips(105, 180, 2595, 195),
                                 QStringLiteral(" Only upload file if new"), 0x00000000);
    // toggled fires only when the state changes, whether by a click or from code, so the starting
    // state needs the direct call at the end of Form_Load.
    connect(chkCheckIfNew, &QCheckBox::toggled, this, &frmVorlick::chkCheckIfNew_Click);

    // The caption is empty and the width provisional; chkCheckIfNew_Click sets both.
    lblSendFile = makeLabel("lblSendFile", RectFromTwips(285, 480, 1395, 255), QString());
    lblSendFile->setAlignment(Qt::AlignRight | Qt::AlignTop);

    txtIntervl = makeTextBox("txtIntervl", RectFromTwips(1755, 435, 435, 315), 0x00000040);
    // Limits the interval to 999 in the chosen unit. The restriction to digits comes from
    // txtIntervl_KeyPress.
    txtIntervl->setMaxLength(3);

    cmbUnit = new QComboBox(Frame1);
    cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    cmbUnit->setGeometry(RectFromTwips(2235, 435, 1515, 315));
    cmbUnit->setEditable(true);
    // Pressing Enter on typed text adds no entry, so the list stays equal to UnitWords(), while
    // the current text may be a word that is not in it.
    cmbUnit->setInsertPolicy(QComboBox::NoInsert);
    // The text stays as typed: completing "m" to "milliseconds" would choose a unit the user did not write.
    cmbUnit->setCompleter(nullptr);
    SetColors(cmbUnit, 0x00000040, 0x00FFFFFF, QPalette::Text, QPalette::Base);

    chkAutostart = makeCheckBox("chkAutostart", RectFromTwips(120, 825, 2940, 195),
                                QStringLiteral(" Autostart transfer at startup"), 0x80000012);

    Label6 = makeLabel("Label6", RectFromTwips(420, 1230, 855, 255), QStringLiteral("File Name"));
    txtFileName = makeTextBox("txtFileName", RectFromTwips(1305, 1185, 2085, 285), 0x00000000);

    btnBrowse = new ThreeDButton(ThreeDButton::Kind::Push, Frame1);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setGeometry(RectFromTwips(3405, 1200, 345, 285));
    btnBrowse->setForeColor(OleColor(0x80000012));
    btnBrowse->setBackColor(OleColor(0x8000000F));
    btnBrowse->setPictureUp(Picture("folder_arrow"));
    btnBrowse->setPictureDown(Picture("folder_arrow_wide"));
    btnBrowse->setPictureHeld(Picture("folder_arrow_wide"));
    connect(btnBrowse, &ThreeDButton::Click, this, &frmVorlick::btnBrowse_Click);

    Label2 = makeLabel("Label2", RectFromTwips(420, 1575, 855, 255), QStringLiteral("Hostname"));
    txtHostName = makeTextBox("txtHostName", RectFromTwips(1305, 1545, 2460, 285), 0x00000040);
    Label3 = makeLabel("Label3", RectFromTwips(405, 1905, 855, 255), QStringLiteral("Username"));
    txtUser = makeTextBox("txtUser", RectFromTwips(1305, 1890, 2460, 285), 0x00000040);
    Label4 = makeLabel("Label4", RectFromTwips(420, 2250, 735, 255), QStringLiteral("Password"));
    txtPassword = makeTextBox("txtPassword", RectFromTwips(1305, 2235, 2460, 285), 0x00000040);
    auto* starStyle = new StarPasswordStyle();
    // setStyle does not take ownership, so the style is parented to the field and is deleted along
    // with it.
    starStyle->setParent(txtPassword);
    txtPassword->setStyle(starStyle);
    // Masks the display only; text() still returns the password as typed.
    txtPassword->setEchoMode(QLineEdit::Password);
    Label7 = makeLabel("Label7", RectFromTwips(405, 2625, 855, 255), QStringLiteral("Remote Dir"));
    txtRemoteDir = makeTextBox("txtRemoteDir", RectFromTwips(1305, 2595, 2460, 285), 0x00000040);
}

void frmVorlick::setFocusOrder() {
    QWidget* order[] = {chkCheckIfNew, txtIntervl,  cmbUnit,      chkAutostart, txtFileName, txtHostName,
                        txtUser,       txtPassword, txtRemoteDir, cmdStart,     cmdConfig,   btnBrowse};
    // Qt builds the chain pair by pair, so the pairs must run from front to back. The 12 entries
    // give 11 calls, the last one linking cmdConfig to btnBrowse; the i + 1 bound keeps order[i +
    // 1] inside the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

void frmVorlick::setHelpNumbers() {
    // What's-this numbers stay with the controls for a help file to refer to; the window does not switch
    // what's-this help on. Start and the autostart box also carry topics of their own.
    const std::pair<QWidget*, int> whatsThis[] = {
        {cmdStart, 1},     {lblCount, 2},      {cmdConfig, 3},   {chkCheckIfNew, 4}, {txtIntervl, 5},
        {cmbUnit, 5},      {chkAutostart, 6},  {txtFileName, 8}, {txtHostName, 9},   {txtUser, 10},
        {txtPassword, 11}, {txtRemoteDir, 12}, {lblStatus, 13}};
    for (const auto& [control, number] : whatsThis) {
        // A property name the widget's class does not declare is stored as a dynamic property and
        // can be read back with property(). Numbers need not be unique: the interval field and its
        // unit list share topic 5.
        control->setProperty("WhatsThisHelpID", number);
    }
    cmdStart->setProperty("HelpContextID", 6);
    chkAutostart->setProperty("HelpContextID", 27);
    // A menu's title is represented by its menuAction(), so the number goes there.
    mnuHelp->menuAction()->setProperty("HelpContextID", 6);
}

void frmVorlick::Form_Load() {
    HelpContextID = 112;
    // A bare name: the help viewer finds it from the current folder, which stays the program's own.
    HelpFile = QStringLiteral("Vorlick.hlp");
    RemoteTempName = QStringLiteral("Vorlick.tmp");
    // The starting values have to agree: "5" with entry 1, "seconds", matches the 5000 given to
    // tmrShortIntervals.
    txtIntervl->setText(QStringLiteral("5"));
    cmbUnit->addItems(UnitWords());
    cmbUnit->setCurrentIndex(1);
    tmrShortIntervals->setInterval(5000);
    tmrCount->setInterval(1000);
    tmrCount->setEnabled(false);
    tmrShortIntervals->setEnabled(false);
    // Replaces the text colour alone; the dark background set in createControls stays.
    QPalette countColors = lblCount->palette();
    countColors.setColor(QPalette::WindowText, OleColor(0x00808000));
    lblCount->setPalette(countColors);
    lblCount->setText(QStringLiteral("- -:- -:- -"));
    QDir::setCurrent(ProgramFolder());
    // Dereferences FtpClient1, so the component must exist before Form_Load runs. From here on its
    // calls do not wait for the server, and results reach the window through the component's
    // events.
    FtpClient1->setBlocking(false);
    // No toggled signal has fired for the starting state, so this call gives lblSendFile its first
    // text and width.
    chkCheckIfNew_Click();
}

void frmVorlick::chkCheckIfNew_Click() {
    // The label keeps its left edge and is right-aligned, so the shorter words end further from the box.
    if (chkCheckIfNew->isChecked()) {
        // The label starts at 285 and the interval box at 1755. A width of 1400 ends the text at
        // 1685, 70 twips before the box; the 1300 of the other branch ends it at 1585, leaving
        // 170.
        lblSendFile->resize(PixelsFromTwips(1400), lblSendFile->height());
        lblSendFile->setText(QStringLiteral("Check file every"));
    } else {
        lblSendFile->resize(PixelsFromTwips(1300), lblSendFile->height());
        lblSendFile->setText(QStringLiteral("Send file every"));
    }
}

// The reference parameter carries the answer: an accepted key keeps its code and a refused one
// becomes 0. '7' (55) and backspace (8) pass, while '-' (45), letters and Enter (13) are refused.
void frmVorlick::txtIntervl_KeyPress(qint16& KeyAscii) {
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    const bool backspace = KeyAscii == 8;
    if (!digit && !backspace) {
        KeyAscii = 0;
    }
}

// Runs when editing is over, so the field may be empty while the user retypes the number. The
// fallback is the same "5" that Form_Load starts with.
void frmVorlick::txtIntervl_LostFocus() {
    const QString text = txtIntervl->text();
    if (text.isEmpty() || text == QLatin1String("0")) {
        txtIntervl->setText(QStringLiteral("5"));
    }
}

void frmVorlick::btnBrowse_Click() {
    const QString typed = txtFileName->text();
    // Keeps everything up to and including the last separator. With a backslash as separator,
    // "C:\web\cam.jpg" has its last one at index 6, so the first 7 characters, "C:\web\", remain.
    // A bare file name gives index -1 and therefore an empty folder.
    const QString initialFolder = typed.isEmpty() ? ProgramFolder() : typed.left(typed.lastIndexOf(LocalSeparator) + 1);
    CommonDialog1->setFileName(typed.isEmpty() ? QStringLiteral("*.*") : typed);
    CommonDialog1->setInitDir(initialFolder);
    // The part before the bar is the wording shown to the user, the part after it the pattern.
    CommonDialog1->setFilter(QStringLiteral("AnyFile|*.*"));
    CommonDialog1->ShowOpen(this);
    txtFileName->setText(CommonDialog1->FileName());
    // The caret goes to the end, so a long path shows its file name.
    txtFileName->setCursorPosition(int(txtFileName->text().length()));
    // A file dialog can change the process's current folder. Putting it back keeps the bare name
    // in HelpFile resolvable, as Form_Load arranged.
    QDir::setCurrent(ProgramFolder());
    txtFileName->setFocus();
}

} // namespace vorlick
