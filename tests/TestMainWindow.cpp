// The main window as the user meets it: its defaults, the settings it loads and saves, the interval box, the
// layout switch, the browse button and what counts as the window being activated.
#include "app/core/Paths.h"
#include "app/core/ProgramFolder.h"
#include "app/core/Scrambler.h"
#include "app/core/Settings.h"
#include "app/gui/Startup.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"
#include "platform/gui/Timer.h"
#include "support/DialogAnswers.h"
#include "support/ScriptedFtpServer.h"
#include "windows/Splash.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace vorlick;

namespace {

// Looks a control up by object name and type in the default window, creating that window if there
// is none yet. A wrong name is a mistake in the test itself, so qFatal ends the whole run instead
// of handing back a null pointer.
template <typename T> T* Control(const char* name) {
    T* control = frmVorlick::Default()->findChild<T*>(QLatin1String(name));
    if (control == nullptr) {
        qFatal("no control named %s", name);
    }
    return control;
}

QLineEdit* Box(const char* name) {
    return Control<QLineEdit>(name);
}

// Asks for the role the widget really draws its text with, since a label may have been given
// another one than the usual window text.
QColor TextColor(const QWidget* widget) {
    return widget->palette().color(widget->foregroundRole());
}

// Shows the window and makes it the active window, as the platform does when the program starts.
frmVorlick* ShowAndActivate() {
    frmVorlick* window = frmVorlick::Default();
    window->show();
    // The activation event is delivered before this call returns, so whatever the window does on
    // activation, such as loading the settings again or pressing Start, is done when the caller
    // gets the window. Values a test types must therefore be set afterwards.
    QApplication::setActiveWindow(window);
    return window;
}

} // namespace

// Qt Test calls init and cleanup around each test function, and around each row of those with
// data, so every row starts without a window and with an empty folder.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultsAfterStartWithoutSettingsFile();
    void loadDefaultsBeforeSettings();
    void captionsFitTheirControls();
    void tabWalksTheFocusOrder();
    void handWrittenSettingsLoad();
    void saveWritesTheTenKeysInOrder();
    void savedSettingsLoadBack();
    void exactValues_data();
    void exactValues();
    void cycleValues_data();
    void cycleValues();
    void checkIfNewSetsTheWordsBeforeTheInterval();
    void unitKeepsWhatWasTyped();

    void intervalKeyFilter_data();
    void intervalKeyFilter();
    void intervalLostFocus_data();
    void intervalLostFocus();

    void twoConfigClicksReturnToExpanded();
    void configPressedFromCodeWhileDisabled();

    void browse_data();
    void browse();

    void activation_data();
    void activation();
    void autostartSwitchesLayoutAndPressesStart();
    void autostartWithMissingFileWarnsAtEachActivation();
    void showingIsActivationWithoutThePlatformsFocus();

    void mainUsesTheSettingsFileBesideTheProgram();
    void mainShowsTheSplashFirst();

private:
    void writeSettings(const QByteArray& text);
    QByteArrayList settingsLines() const;

    // Held by pointer so that init can make a new folder for each run and cleanup can remove it.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<test::MessageBoxRecorder> messages_;
};

void TestMainWindow::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // SettingsPath is global. It is set before a test touches the window, so loads and saves go to
    // the temporary folder; the file itself does not exist until a test writes it.
    SettingsPath = folder_->filePath(QStringLiteral("vorlick.ini"));
    // Takes note of the program's message boxes, whose texts the autostart test reads.
    messages_ = std::make_unique<test::MessageBoxRecorder>();
}

void TestMainWindow::cleanup() {
    // The window goes first, while the recorder and the folder still exist, so anything it does on
    // its way out meets both.
    frmVorlick::ReleaseDefault();
    QVERIFY(!frmVorlick::HasDefault());
    messages_.reset();
    folder_.reset();
}

// The file is closed, and so written out, when this function ends; a load right after it sees the
// whole text.
void TestMainWindow::writeSettings(const QByteArray& text) {
    QFile file(SettingsPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Gives an empty list when there is no file, which then fails the caller's comparison.
QByteArrayList TestMainWindow::settingsLines() const {
    QFile file(SettingsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Text that ends in a line feed splits with an empty last part: "a\nb\n" gives "a", "b" and
    // "". Only that one part is removed, so a surplus empty line in the file would still be
    // noticed.
    QByteArrayList lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

void TestMainWindow::defaultsAfterStartWithoutSettingsFile() {
    LoadSettings();
    frmVorlick* window = ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The load handler puts 5 into the box, but a missing Cycle is read as 0 and replaces it.
    QCOMPARE(Box("txtIntervl")->text(), QStringLiteral("0"));
    QCOMPARE(Control<QComboBox>("cmbUnit")->currentText(), QStringLiteral("seconds"));
    QCOMPARE(Control<QComboBox>("cmbUnit")->currentIndex(), 1);
    QCOMPARE(Control<QLabel>("lblCount")->text(), QStringLiteral("- -:- -:- -"));
    QCOMPARE(TextColor(Control<QLabel>("lblCount")), QColor(0, 128, 128));
    QVERIFY(!Control<QCheckBox>("chkCheckIfNew")->isChecked());
    QVERIFY(!Control<QCheckBox>("chkAutostart")->isChecked());
    QCOMPARE(Control<QLabel>("lblSendFile")->text(), QStringLiteral("Send file every"));
    for (const char* name : {"txtFileName", "txtHostName", "txtUser", "txtPassword", "txtRemoteDir"}) {
        QVERIFY2(Box(name)->text().isEmpty(), name);
    }
    // The focus starts at the first control of the tab order.
    QCOMPARE(QApplication::focusWidget(), Control<QCheckBox>("chkCheckIfNew"));
    QVERIFY(Control<QAction>("mnuSplash")->isChecked());
    // The check mark is clear although the window has its expanded layout; it is set only when a
    // switch leads back to that layout.
    QVERIFY(!Control<QAction>("mnuConfig")->isChecked());
    // The blank at the end is significant: the caption with it stands for the expanded layout, the
    // one without it for the compact layout.
    QCOMPARE(Control<ThreeDButton>("cmdConfig")->Caption(), QStringLiteral("        Config "));
    QCOMPARE(Control<ThreeDButton>("cmdStart")->Caption(), QStringLiteral("Start"));
    // Sizes are in twips, 15 to a pixel here, so this is 403 by 279 pixels.
    QCOMPARE(window->WindowSizeTwips(), QSize(6045, 4185));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vorlick"));
    QCOMPARE(window->HelpContextID, 112);
    QCOMPARE(window->RemoteTempName, QStringLiteral("Vorlick.tmp"));
    QVERIFY(Control<QLabel>("img1")->isVisible());
    QVERIFY(!Control<QLabel>("img2")->isVisible());
    QVERIFY(!Control<QLabel>("img3")->isVisible());
    QCOMPARE(Control<QLabel>("img1")->pixmap().size(), QSize(91, 66));
    // Asks for the icon at the size it is expected to fill; a missing icon would give an empty
    // pixmap.
    QCOMPARE(window->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    // Nothing is written until a Start or a close.
    QVERIFY(!QFile::exists(SettingsPath));
}

void TestMainWindow::loadDefaultsBeforeSettings() {
    // The first touch creates the window and runs its load handler; the settings have not been applied yet.
    frmVorlick* window = frmVorlick::Default();
    // This is the load handler's own value; defaultsAfterStartWithoutSettingsFile shows 0 because
    // LoadSettings ran there.
    QCOMPARE(window->txtIntervl->text(), QStringLiteral("5"));
    QCOMPARE(window->cmbUnit->count(), 5);
    QCOMPARE(window->cmbUnit->itemText(0), QStringLiteral("milliseconds"));
    QCOMPARE(window->cmbUnit->itemText(4), QStringLiteral("days"));
    QCOMPARE(window->cmbUnit->currentText(), QStringLiteral("seconds"));
    // Creating the window also makes the program's folder the current one, which the browse test
    // relies on as the place to return to.
    QCOMPARE(QDir::currentPath(), ProgramFolder());
    // A second call gives the same window and does not create another.
    QCOMPARE(frmVorlick::Default(), window);
}

void TestMainWindow::captionsFitTheirControls() {
    frmVorlick* window = ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->chkCheckIfNew->setChecked(true); // the longer of the two captions before the interval
    // The face the layout was measured with; without it installed the captions below need not fit.
    QCOMPARE(QFontInfo(window->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(window->cmdStart->font()).bold(), true);
    // The search goes through nested children too, so labels inside frames are measured as well.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // The frame takes its width on both sides, hence twice. A caption that needs more than the
        // label's width would be cut off.
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->frameWidth();
        QVERIFY2(needed <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(label->objectName()));
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        QStyleOptionButton option;
        option.initFrom(box);
        // The text of a check box starts after the indicator and a gap whose widths the style
        // decides, so both are asked from it and not assumed.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
        QVERIFY2(indicator + box->fontMetrics().horizontalAdvance(box->text()) <= box->width(),
                 qPrintable(box->objectName()));
    }
    for (ThreeDButton* button : window->findChildren<ThreeDButton*>()) {
        // A picture takes its width and 6 pixels of margin on the left; a button without one needs
        // no room there.
        const int picture = button->PictureUp().isNull() ? 0 : button->PictureUp().width() + 6;
        // The caption is centred: its half must clear the picture on the left.
        const int half = button->fontMetrics().horizontalAdvance(button->Caption().trimmed()) / 2;
        // For a button 100 wide with a caption of 40, the text starts at 50 - 20 = 30, so a
        // picture may be up to 24 wide. A button without a caption has nothing to collide with.
        QVERIFY2(button->width() / 2 - half >= picture || button->Caption().isEmpty(),
                 qPrintable(button->objectName()));
    }
    QCOMPARE(window->txtPassword->echoMode(), QLineEdit::Password);
    window->txtPassword->setText(QStringLiteral("secret"));
    // The text itself stays readable to the program; only the display is masked, one asterisk for
    // each of the six characters.
    QCOMPARE(window->txtPassword->displayText(), QStringLiteral("******"));
}

void TestMainWindow::tabWalksTheFocusOrder() {
    frmVorlick* window = ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The list starts with the control that has the focus, so the 12 key presses give 13 names and
    // the last shows that the order closes at its beginning.
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 12; ++i) {
        // The key goes to whichever control has the focus at that moment, as the previous press
        // has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    const QStringList expected = {"chkCheckIfNew", "txtIntervl", "cmbUnit",      "chkAutostart", "txtFileName",
                                  "txtHostName",   "txtUser",    "txtPassword",  "txtRemoteDir", "cmdStart",
                                  "cmdConfig",     "btnBrowse",  "chkCheckIfNew"};
    QCOMPARE(visited, expected);
}

void TestMainWindow::handWrittenSettingsLoad() {
    // The password is stored scrambled, so the hand-written file needs the scrambled form; the
    // second argument has to be the one the load uses, or the password would not come back.
    const QByteArray scrambled = ScramblePassword(QStringLiteral("pa55word"), QStringLiteral("ENC")).toLatin1();
    // The text differs on purpose from what a save writes: section and key in another letter case,
    // blanks around the equals sign and after the value, and a quoted value. The load must accept
    // each of these, dropping the blanks and quotes and keeping the case of values such as
    // "/DATA".
    writeSettings("[OPTIONS]\n"
                  "cycle=15\n"
                  "File=/DATA/report.txt\n"
                  "Host = ftp.example.test \n"
                  "User=\"upload\"\n"
                  "Password=" +
                  scrambled +
                  "\n"
                  "Remote=/incoming\n"
                  "Autostart=False\n"
                  "Check_if_new=True\n"
                  "Show_splash=False\n"
                  "Units=minutes\n");
    // The load fills the controls of the default window, so the values are read from those
    // afterwards.
    LoadSettings();
    frmVorlick* window = frmVorlick::Default();
    QCOMPARE(window->txtIntervl->text(), QStringLiteral("15"));
    QCOMPARE(window->txtFileName->text(), QStringLiteral("/DATA/report.txt"));
    QCOMPARE(window->txtHostName->text(), QStringLiteral("ftp.example.test"));
    QCOMPARE(window->txtUser->text(), QStringLiteral("upload"));
    QCOMPARE(window->txtPassword->text(), QStringLiteral("pa55word"));
    QCOMPARE(window->txtRemoteDir->text(), QStringLiteral("/incoming"));
    QVERIFY(!window->chkAutostart->isChecked());
    QVERIFY(window->chkCheckIfNew->isChecked());
    // The box's click handler ran inside the load.
    QCOMPARE(window->lblSendFile->text(), QStringLiteral("Check file every"));
    QVERIFY(!window->mnuSplash->isChecked());
    QCOMPARE(window->cmbUnit->currentText(), QStringLiteral("minutes"));
}

void TestMainWindow::saveWritesTheTenKeysInOrder() {
    // No settings are loaded first: what is saved comes from the controls as set here.
    frmVorlick* window = frmVorlick::Default();
    window->txtIntervl->setText(QStringLiteral("30"));
    window->txtFileName->setText(QStringLiteral("/DATA/report.txt"));
    window->txtHostName->setText(QStringLiteral("ftp.example.test"));
    window->txtUser->setText(QStringLiteral("upload"));
    window->txtPassword->setText(QStringLiteral("pa55word"));
    // An empty field is still written, as "Remote=" with nothing behind it.
    window->txtRemoteDir->clear();
    window->chkAutostart->setChecked(true);
    window->chkCheckIfNew->setChecked(false);
    window->mnuSplash->setChecked(false);
    // The list starts at 0 with milliseconds, so 3 is hours.
    window->cmbUnit->setCurrentIndex(3);
    SaveSettings();

    const QByteArray scrambled = ScramblePassword(QStringLiteral("pa55word"), QStringLiteral("ENC")).toLatin1();
    // Makes sure that the scrambled form does not hold the plain password, without which the
    // comparison below would prove little.
    QVERIFY(!scrambled.contains("pa55word"));
    const QByteArrayList expected = {"[Options]",
                                     "Cycle=30",
                                     "File=/DATA/report.txt",
                                     "Host=ftp.example.test",
                                     "User=upload",
                                     "Password=" + scrambled,
                                     "Remote=",
                                     "Autostart=True",
                                     "Check_if_new=False",
                                     "Show_splash=False",
                                     "Units=hours"};
    // Compares the whole file, so a surplus line, another order or another spelling of a key fails
    // too.
    QCOMPARE(settingsLines(), expected);
}

void TestMainWindow::savedSettingsLoadBack() {
    frmVorlick* window = frmVorlick::Default();
    // The value is read as a number on loading, which drops the leading zeros and gives 7.
    window->txtIntervl->setText(QStringLiteral("007"));
    window->txtPassword->clear();
    window->txtHostName->setText(QStringLiteral("host"));
    // The unit box can be edited, and a save writes its text as it stands, known unit or not.
    window->cmbUnit->setEditText(QStringLiteral("fortnights"));
    SaveSettings();
    QVERIFY(settingsLines().contains("Password="));
    QVERIFY(settingsLines().contains("Units=fortnights"));

    // Without this the window would still show what was typed above, and the load would prove
    // nothing.
    frmVorlick::ReleaseDefault();
    LoadSettings();
    window = frmVorlick::Default();
    QCOMPARE(window->txtIntervl->text(), QStringLiteral("7"));
    QCOMPARE(window->txtPassword->text(), QString());
    QCOMPARE(window->txtHostName->text(), QStringLiteral("host"));
    // An unknown unit word leaves the list where the load handler put it.
    QCOMPARE(window->cmbUnit->currentText(), QStringLiteral("seconds"));
}

// Values are compared letter for letter, and each key has its own fallback: the first two boxes
// are checked by "True" alone, Show_splash is cleared by "False" alone, and a unit must match a
// list entry exactly or the box stays at seconds.
void TestMainWindow::exactValues_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Autostart True") << QByteArray("Autostart") << QByteArray("True") << "checked";
    QTest::newRow("Autostart true") << QByteArray("Autostart") << QByteArray("true") << "unchecked";
    QTest::newRow("Autostart TRUE") << QByteArray("Autostart") << QByteArray("TRUE") << "unchecked";
    QTest::newRow("Autostart 1") << QByteArray("Autostart") << QByteArray("1") << "unchecked";
    QTest::newRow("Check_if_new True") << QByteArray("Check_if_new") << QByteArray("True") << "checked";
    QTest::newRow("Check_if_new yes") << QByteArray("Check_if_new") << QByteArray("yes") << "unchecked";
    QTest::newRow("Show_splash False") << QByteArray("Show_splash") << QByteArray("False") << "unchecked";
    // A small first letter is enough for the value not to count as "False", so the splash stays
    // on.
    QTest::newRow("Show_splash false") << QByteArray("Show_splash") << QByteArray("false") << "checked";
    QTest::newRow("Show_splash empty") << QByteArray("Show_splash") << QByteArray("") << "checked";
    QTest::newRow("Show_splash True") << QByteArray("Show_splash") << QByteArray("True") << "checked";
    QTest::newRow("Units days") << QByteArray("Units") << QByteArray("days") << "days";
    QTest::newRow("Units milliseconds") << QByteArray("Units") << QByteArray("milliseconds") << "milliseconds";
    QTest::newRow("Units Minutes") << QByteArray("Units") << QByteArray("Minutes") << "seconds";
    QTest::newRow("Units HOURS") << QByteArray("Units") << QByteArray("HOURS") << "seconds";
    QTest::newRow("Units empty") << QByteArray("Units") << QByteArray("") << "seconds";
}

void TestMainWindow::exactValues() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    // Only the key under test is in the file, so the other controls cannot account for the result.
    writeSettings("[Options]\n" + key + "=" + stored + "\n");
    LoadSettings();
    frmVorlick* window = frmVorlick::Default();
    // Turns a check mark into a word, so that one text column can serve the boxes and the unit
    // list.
    auto state = [](bool checked) { return checked ? QStringLiteral("checked") : QStringLiteral("unchecked"); };
    if (key == "Autostart") {
        QCOMPARE(state(window->chkAutostart->isChecked()), shown);
    } else if (key == "Check_if_new") {
        QCOMPARE(state(window->chkCheckIfNew->isChecked()), shown);
    } else if (key == "Show_splash") {
        QCOMPARE(state(window->mnuSplash->isChecked()), shown);
    } else {
        QCOMPARE(window->cmbUnit->currentText(), shown);
    }
}

void TestMainWindow::cycleValues_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12abc") << QByteArray("12abc") << "12";
    // No number at the start counts as 0, which is shown as it is; the 5 put in for a zero comes
    // only when the box loses the focus.
    QTest::newRow("abc") << QByteArray("abc") << "0";
    // The box takes three characters, so the last digit is lost and 1000 becomes 100.
    QTest::newRow("1000 is cut by the box") << QByteArray("1000") << "100";
    // The blank between the digits is passed over, as in the size column of a listing.
    QTest::newRow("1 2") << QByteArray("1 2") << "12";
    // A value from the file does not pass the key filter, so a fraction can get into the box
    // although a point cannot be typed.
    QTest::newRow("fraction") << QByteArray("2.5") << "2.5";
    QTest::newRow("empty") << QByteArray("") << "0";
    QTest::newRow("quoted") << QByteArray("\"45\"") << "45";
}

void TestMainWindow::cycleValues() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    writeSettings("[Options]\nCycle=" + stored + "\n");
    LoadSettings();
    QCOMPARE(Box("txtIntervl")->text(), shown);
}

void TestMainWindow::checkIfNewSetsTheWordsBeforeTheInterval() {
    frmVorlick* window = frmVorlick::Default();
    QLabel* words = window->lblSendFile;
    const int left = words->x();
    QCOMPARE(words->text(), QStringLiteral("Send file every"));
    // 1300 / 15 is 86.67, rounded to 87 pixels; for the longer words 1400 / 15 is 93.33, rounded
    // to 93.
    QCOMPARE(words->width(), 87); // 1300 twips
    window->chkCheckIfNew->click();
    QCOMPARE(words->text(), QStringLiteral("Check file every"));
    QCOMPARE(words->width(), 93); // 1400 twips
    // The label grows to the right only, so its left edge must stay; the right alignment keeps the
    // words against the interval box.
    QCOMPARE(words->x(), left);
    QVERIFY(words->alignment() & Qt::AlignRight);
    window->chkCheckIfNew->click();
    QCOMPARE(words->text(), QStringLiteral("Send file every"));
}

void TestMainWindow::unitKeepsWhatWasTyped() {
    // What the user types stays as typed: no completion from the list, which would make "m" read "milliseconds"
    // and an unknown word a known one.
    frmVorlick* window = ShowAndActivate();
    // The editing line inside the box receives the keys, so the box needs the focus first.
    window->cmbUnit->setFocus();
    window->cmbUnit->lineEdit()->selectAll();
    QTest::keyClicks(window->cmbUnit, QStringLiteral("m"));
    QCOMPARE(window->cmbUnit->currentText(), QStringLiteral("m"));
    // Selecting the text makes the next typed letters replace it instead of following the "m".
    window->cmbUnit->lineEdit()->selectAll();
    QTest::keyClicks(window->cmbUnit, QStringLiteral("ho"));
    // Leaving the box is the other moment at which an editable list could swap the text for one of
    // its entries; "ho" must not turn into "hours".
    QTest::keyClick(window->cmbUnit, Qt::Key_Tab);
    QCOMPARE(window->cmbUnit->currentText(), QStringLiteral("ho"));
}

void TestMainWindow::intervalKeyFilter_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("digit") << "5"
                           << "7"
                           << "57";
    // Zeros at the front are accepted while typing; nothing is normalised at this point.
    QTest::newRow("every digit") << ""
                                 << "098"
                                 << "098";
    QTest::newRow("letter") << "5"
                            << "a"
                            << "5";
    QTest::newRow("point") << "5"
                           << "."
                           << "5";
    QTest::newRow("minus") << "5"
                           << "-"
                           << "5";
    QTest::newRow("blank") << "5"
                           << " "
                           << "5";
    QTest::newRow("plus and exponent") << "5"
                                       << "+e"
                                       << "5";
    // Backspace arrives as a character too, so a filter that let only digits through would block
    // it.
    QTest::newRow("backspace deletes") << "57"
                                       << "\b"
                                       << "5";
    // A digit passes the filter, but the box is full at three characters.
    QTest::newRow("fourth digit refused") << "123"
                                          << "4"
                                          << "123";
    // The refused letter must not disturb the digits around it: "1", "x", "2" leaves 12.
    QTest::newRow("letters between digits") << ""
                                            << "1x2"
                                            << "12";
}

void TestMainWindow::intervalKeyFilter() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    frmVorlick* window = ShowAndActivate();
    window->txtIntervl->setFocus();
    // Set after the activation, which loads the settings and would overwrite it.
    window->txtIntervl->setText(before);
    // Puts the cursor at the end without selecting anything, so that typed keys append and
    // backspace takes the last digit.
    window->txtIntervl->end(false);
    QTest::keyClicks(window->txtIntervl, typed);
    QCOMPARE(window->txtIntervl->text(), after);
}

// The box falls back to 5 when left empty or with the text "0".
void TestMainWindow::intervalLostFocus_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("becomes");
    QTest::newRow("empty") << ""
                           << "5";
    QTest::newRow("zero") << "0"
                          << "5";
    // The comparison is with the text and not with the number, so "00" is left alone although its
    // value is zero as well.
    QTest::newRow("two zeros stay") << "00"
                                    << "00";
    QTest::newRow("three zeros stay") << "000"
                                      << "000";
    QTest::newRow("a number stays") << "7"
                                    << "7";
}

void TestMainWindow::intervalLostFocus() {
    QFETCH(QString, left);
    QFETCH(QString, becomes);
    frmVorlick* window = ShowAndActivate();
    // Focus changes below count only while the window is really active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->txtIntervl->setFocus(Qt::TabFocusReason);
    window->txtIntervl->setText(left);
    // Another application taking the focus is no loss of focus for the box.
    QApplication::setActiveWindow(nullptr);
    // The box does lose the focus here, but because the window was deactivated; the text has to
    // stay as it was, even if empty.
    QCOMPARE(window->txtIntervl->text(), left);
    QApplication::setActiveWindow(window);
    // The focus returns to the box with the window, so the next step is a true move away from it.
    QCOMPARE(QApplication::focusWidget(), window->txtIntervl);
    // A move to another control of the same window is what sets off the correction.
    window->txtHostName->setFocus(Qt::TabFocusReason);
    QCOMPARE(window->txtIntervl->text(), becomes);
}

void TestMainWindow::twoConfigClicksReturnToExpanded() {
    LoadSettings();
    frmVorlick* window = ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ThreeDButton* config = window->cmdConfig;
    ThreeDLabel* status = window->lblStatus;
    // Pixmaps have no comparison of their own, so they are turned into images and compared by
    // their pixels.
    const QImage expandedPicture = config->PictureUp().toImage();
    const QImage compactPicture = config->PictureHeld().toImage();
    QVERIFY(expandedPicture != compactPicture);
    // Taken before the first click: each switch changes the size, and the window's corner must not
    // move with it.
    const QPoint corner = window->pos();

    // A click switches the layout and shows it in several places at once: window size, status
    // label, caption, menu mark and the button's pictures.
    QTest::mouseClick(config, Qt::LeftButton);
    QCOMPARE(window->WindowSizeTwips(), QSize(1935, 4500));
    QCOMPARE(status->geometry(), QRect(2, 203, 117, 50));
    QCOMPARE(config->Caption(), QStringLiteral("        Config"));
    QVERIFY(!window->mnuConfig->isChecked());
    // The pictures change roles: the one used for the held button now serves both up and down, and
    // the former up picture becomes the held one. The second click turns this back.
    QCOMPARE(config->PictureUp().toImage(), compactPicture);
    QCOMPARE(config->PictureDown().toImage(), compactPicture);
    QCOMPARE(config->PictureHeld().toImage(), expandedPicture);
    // The button does not stay down after the click, so the next click is a new press.
    QCOMPARE(config->Value(), 0);
    QCOMPARE(window->pos(), corner);
    // The frame with the fields lies outside the compact window.
    QVERIFY(window->Frame1->x() >= window->centralWidget()->width());

    QTest::mouseClick(config, Qt::LeftButton);
    QCOMPARE(window->WindowSizeTwips(), QSize(6045, 4185));
    // In the wide window the status label is one flat strip, 388 by 28; in the compact one it is
    // 117 wide and 50 high.
    QCOMPARE(status->geometry(), QRect(2, 203, 388, 28));
    QCOMPARE(config->Caption(), QStringLiteral("        Config "));
    // Set now, though it was clear in this same layout after the start, so at the start the mark
    // does not tell the layout.
    QVERIFY(window->mnuConfig->isChecked());
    QCOMPARE(config->PictureUp().toImage(), expandedPicture);
    QCOMPARE(config->PictureHeld().toImage(), compactPicture);
    QCOMPARE(window->pos(), corner);
}

void TestMainWindow::configPressedFromCodeWhileDisabled() {
    frmVorlick* window = frmVorlick::Default();
    window->cmdConfig->setEnabled(false);
    // Setting the value from code presses the button even while it is disabled; being disabled
    // stops only the user.
    window->cmdConfig->setValue(1);
    QCOMPARE(window->cmdConfig->Caption(), QStringLiteral("        Config"));
    // Any caption other than the compact one counts as the expanded layout.
    window->cmdConfig->setCaption(QStringLiteral("Config"));
    // -1 presses the button as 1 does. Had the new caption not counted as expanded, this second
    // press would have led back to the expanded layout.
    window->cmdConfig->setValue(-1);
    QCOMPARE(window->cmdConfig->Caption(), QStringLiteral("        Config"));
    QCOMPARE(window->WindowSizeTwips(), QSize(1935, 4500));
}

// The columns are the text in the box, the file picked, the name and folder the dialog is opened
// with, and the text in the box afterwards.
void TestMainWindow::browse_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer"); // empty: the dialog is cancelled
    QTest::addColumn<QString>("openedWith");
    QTest::addColumn<QString>("openedIn");
    QTest::addColumn<QString>("after");
    const QString program = ProgramFolder();
    // An empty box is given "*.*" before the dialog opens, and that text remains when the dialog
    // is cancelled.
    QTest::newRow("empty box, cancelled") << ""
                                          << ""
                                          << "*.*" << program << "*.*";
    QTest::newRow("empty box, chosen") << ""
                                       << "/DATA/report.txt"
                                       << "*.*" << program << "/DATA/report.txt";
    QTest::newRow("path, cancelled") << "/DATA/report.txt"
                                     << ""
                                     << "/DATA/report.txt"
                                     << "/DATA/"
                                     << "/DATA/report.txt";
    // The folder is what is left after cutting the name from the end. Removing the name wherever
    // it occurs would turn "/srv/report.txt/" into "/srv//".
    QTest::newRow("name also earlier in the path") << "/srv/report.txt/report.txt"
                                                   << ""
                                                   << "/srv/report.txt/report.txt"
                                                   << "/srv/report.txt/"
                                                   << "/srv/report.txt/report.txt";
    // Without a slash there is no folder to take from the text, so the dialog is given an empty
    // one.
    QTest::newRow("bare name starts in the current folder") << "report.txt"
                                                            << ""
                                                            << "report.txt"
                                                            << ""
                                                            << "report.txt";
    QTest::newRow("path, another chosen") << "/DATA/report.txt"
                                          << "/home/u/new.csv"
                                          << "/DATA/report.txt"
                                          << "/DATA/"
                                          << "/home/u/new.csv";
}

void TestMainWindow::browse() {
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, openedWith);
    QFETCH(QString, openedIn);
    QFETCH(QString, after);
    // Stands in for the file dialog while it lives, so it is made before the click. No value means
    // that the user cancels; an empty column is turned into that.
    test::FileDialogAnswer dialog(answer.isEmpty() ? std::nullopt : std::optional<QString>(answer));
    frmVorlick* window = ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Typed after the activation, since loading the settings would clear it.
    window->txtFileName->setText(typed);
    // Moves the current folder away, so that the last check shows the click really put it back.
    QDir::setCurrent(QDir::tempPath());

    QTest::mouseClick(window->btnBrowse, Qt::LeftButton);

    QCOMPARE(dialog.requests.size(), 1);
    QCOMPARE(dialog.requests.constFirst().fileName, openedWith);
    QCOMPARE(dialog.requests.constFirst().initDir, openedIn);
    QCOMPARE(dialog.requests.constFirst().filter, QStringLiteral("AnyFile|*.*"));
    QCOMPARE(window->txtFileName->text(), after);
    // The cursor goes behind the last character, which keeps the file name in view when the path
    // is longer than the box.
    QCOMPARE(window->txtFileName->cursorPosition(), int(after.length()));
    QCOMPARE(QApplication::focusWidget(), window->txtFileName);
    QCOMPARE(QDir::currentPath(), ProgramFolder());
}

// Only a return from one of the program's own windows counts as activation and loads the settings
// again; another application, a message box or a file dialog does not.
void TestMainWindow::activation_data() {
    QTest::addColumn<QString>("away");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("another application") << "application" << false;
    QTest::newRow("message box") << "message box" << false;
    QTest::newRow("file dialog") << "file dialog" << false;
    QTest::newRow("modal window of the program") << "modal window" << true;
}

void TestMainWindow::activation() {
    QFETCH(QString, away);
    QFETCH(bool, reloads);
    writeSettings("[Options]\nHost=stored.example.test\nAutostart=False\n");
    LoadSettings();
    frmVorlick* window = ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(window->isProgramActiveWindow());
    // Differs from the stored host, so the box tells whether a load took place: it would put the
    // stored name back.
    window->txtHostName->setText(QStringLiteral("typed.example.test"));

    // Declared after the window was fetched and destroyed at the end of this function, so the
    // dialog is gone before cleanup releases the window that is its parent.
    std::unique_ptr<QWidget> other;
    if (away == QLatin1String("message box")) {
        other = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("Vorlick"), QStringLiteral("text"),
                                              QMessageBox::Ok, window);
    } else if (away == QLatin1String("file dialog")) {
        other = std::make_unique<QFileDialog>(window);
    } else if (away == QLatin1String("modal window")) {
        other = std::make_unique<QDialog>(window);
    }
    if (other) {
        // Modality takes effect when a window is shown, so it is set first. show is used because
        // exec would wait for an answer.
        other->setWindowModality(Qt::ApplicationModal);
        other->show();
        QApplication::setActiveWindow(other.get());
        QCOMPARE(QApplication::activeWindow(), other.get());
        // A visible application-modal window blocks the others, so it is hidden before the main
        // window becomes active again.
        other->hide();
    } else {
        QApplication::setActiveWindow(nullptr);
    }
    QApplication::setActiveWindow(window);
    QCOMPARE(QApplication::activeWindow(), window);

    QCOMPARE(window->txtHostName->text(),
             reloads ? QStringLiteral("stored.example.test") : QStringLiteral("typed.example.test"));
    // The program regards the window as its active one after each kind of return, with or without
    // a load.
    QVERIFY(window->isProgramActiveWindow());
}

void TestMainWindow::autostartSwitchesLayoutAndPressesStart() {
    // A Start that passes its checks, so that the press leaves the button down: an existing file and a server.
    ScriptedFtpServer server;
    QVERIFY(server.start());
    const QString local = folder_->filePath(QStringLiteral("report.txt"));
    {
        // The block closes the file, so its content is on disk before Start looks for it.
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("content");
    }
    writeSettings("[Options]\nAutostart=True\nHost=127.0.0.1\nFile=" + local.toUtf8() + "\n");
    LoadSettings();
    frmVorlick* window = frmVorlick::Default();
    // Showing the window presses Start at once, so the port must be set before; the spy below has
    // to be in place for the same reason.
    window->FtpClient1->setRemotePort(server.port());
    QSignalSpy startClicks(window->cmdStart, &ThreeDButton::Click);
    window->show();
    QApplication::setActiveWindow(window);

    // The first activation: compact layout, its check mark cleared, Start pressed once.
    QCOMPARE(window->cmdConfig->Caption(), QStringLiteral("        Config"));
    QCOMPARE(window->WindowSizeTwips(), QSize(1935, 4500));
    QVERIFY(!window->mnuConfig->isChecked());
    // The button stays down while the transfer is under way, and that is why a later press raises
    // no click.
    QCOMPARE(window->cmdStart->Value(), 1);
    QCOMPARE(startClicks.count(), 1);

    // Back from another application: nothing happens.
    QApplication::setActiveWindow(nullptr);
    // From another application the program does not see an activation, so neither the layout nor
    // Start is touched.
    QApplication::setActiveWindow(window);
    QCOMPARE(window->cmdConfig->Caption(), QStringLiteral("        Config"));
    QCOMPARE(startClicks.count(), 1);

    // Back from a window of the program: the layout switches back; Start, already down, raises no click.
    QDialog about(window);
    about.show();
    QApplication::setActiveWindow(&about);
    about.hide();
    // This return counts as an activation: the settings are loaded, Autostart is found set once
    // more, and both buttons are pressed again from code.
    QApplication::setActiveWindow(window);
    QCOMPARE(window->cmdConfig->Caption(), QStringLiteral("        Config "));
    QVERIFY(window->mnuConfig->isChecked());
    QCOMPARE(window->cmdStart->Value(), 1);
    QCOMPARE(startClicks.count(), 1);
}

void TestMainWindow::autostartWithMissingFileWarnsAtEachActivation() {
    writeSettings("[Options]\nAutostart=True\nHost=127.0.0.1\nFile=" +
                  folder_->filePath(QStringLiteral("gone.txt")).toUtf8() + "\n");
    LoadSettings();
    frmVorlick* window = ShowAndActivate();
    // The expected list after the first activation: exactly one message with this text.
    const QStringList missing{QStringLiteral("Cannot find specified local filename.")};
    // Idle means that nothing of the failed start is left: no transfer state, Start up and usable,
    // the fields open for editing, both timers stopped and no connection.
    const auto idle = [window] {
        return window->TransferState == 0 && window->cmdStart->Caption() == QLatin1String("Start") &&
               window->cmdStart->Value() == 0 && window->cmdStart->isEnabled() && window->Frame1->isEnabled() &&
               !window->tmrCount->Enabled() && !window->tmrShortIntervals->Enabled() &&
               !window->FtpClient1->IsConnected();
    };
    QCOMPARE(messages_->texts, missing);
    QVERIFY(idle());
    // The layout is switched before the missing file stops the start, so the window is compact
    // despite the warning.
    QCOMPARE(window->WindowSizeTwips(), QSize(1935, 4500)); // compact

    // Every later activation from another window of the program: the message again, still idle, the layout
    // switched all the same.
    for (int activation = 2; activation <= 3; ++activation) {
        QDialog other(window);
        other.show();
        QApplication::setActiveWindow(&other);
        other.hide();
        QApplication::setActiveWindow(window);
        // The recorder keeps earlier texts, so the number of messages must equal the number of
        // activations.
        QCOMPARE(messages_->texts.size(), activation);
        QCOMPARE(messages_->texts.last(), missing.first());
        QVERIFY(idle());
        // The layout alternates: compact after activation 1, expanded after 2, compact after 3, so
        // odd numbers are compact. The comparison of two truth values checks both directions.
        QCOMPARE(window->WindowSizeTwips() == QSize(1935, 4500), activation % 2 == 1);
    }
}

void TestMainWindow::showingIsActivationWithoutThePlatformsFocus() {
    // A window manager that keeps the focus elsewhere never reports the window as activated.
    class SwallowActivation : public QObject {
    public:
        // Returning true drops the event. Only activation of the main window is held back; other
        // events and other widgets go on as usual.
        bool eventFilter(QObject* watched, QEvent* event) override {
            return event->type() == QEvent::WindowActivate && qobject_cast<frmVorlick*>(watched) != nullptr;
        }
    };
    // LoadSettings is not called here, so the host can get into the box only through an
    // activation.
    writeSettings("[Options]\nHost=stored.example.test\n");
    frmVorlick* window = frmVorlick::Default();
    SwallowActivation platformKeepsFocus;
    qApp->installEventFilter(&platformKeepsFocus); // the latest filter sees events first
    QVERIFY(window->txtHostName->text().isEmpty());
    window->show();
    // The window counts itself as activated some time after show, once the event loop has run, so
    // the check is repeated until the text appears or the time is up.
    QTRY_COMPARE(window->txtHostName->text(), QStringLiteral("stored.example.test"));
    QVERIFY(window->isProgramActiveWindow());
}

void TestMainWindow::mainUsesTheSettingsFileBesideTheProgram() {
    // The canonical path follows symbolic links, so this is the folder where the program file
    // really lies.
    const QString besideProgram =
        JoinPath(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath(), QStringLiteral("vorlick.ini"));
    // A file left there by an interrupted run would otherwise be read in place of this one.
    QFile::remove(besideProgram);
    {
        QFile file(besideProgram);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Options]\nShow_splash=False\nHost=beside.example.test\n");
    }
    // Main sets SettingsPath itself, replacing the temporary path from init.
    Main();
    // Removed before the checks, because a failed one leaves the function and the file would stay
    // beside the program for the next test.
    QFile::remove(besideProgram);
    QCOMPARE(SettingsPath, besideProgram);
    QVERIFY(frmVorlick::HasDefault());
    QVERIFY(frmVorlick::Default()->isVisible());
    QCOMPARE(frmVorlick::Default()->txtHostName->text(), QStringLiteral("beside.example.test"));
    // Show_splash=False leads straight to the main window without creating the splash.
    QVERIFY(!Splash::HasDefaultInstance());
}

void TestMainWindow::mainShowsTheSplashFirst() {
    // No settings file: the splash is shown, and the main window only once the splash has ended.
    QFile::remove(JoinPath(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath(), "vorlick.ini"));
    // Main returns while the splash is still open; the main window is shown later from the event
    // loop.
    Main();
    QVERIFY(Splash::HasDefaultInstance());
    // Asking for the default window may create it but does not show it, so this check does not
    // spoil what it measures.
    QVERIFY(!frmVorlick::Default()->isVisible());
    Splash::DefaultInstance()->close();
    // The main window follows the end of the splash through the event loop, so the test waits for
    // it and then finds the splash released.
    QTRY_VERIFY(frmVorlick::Default()->isVisible());
    QVERIFY(!Splash::HasDefaultInstance());
}

// Widgets, focus and window activation need a full QApplication, unlike the tests that run without
// a display.
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
