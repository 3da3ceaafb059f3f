/*
 * Carries the program's options between the controls of frmOptions and the settings file.
 * SaveOptions writes each control under a section and key, and LoadOptions reads the same pairs
 * back, so a key changed in one must be changed in the other; the site path is the exception,
 * being only written here. Numbers and truth values are converted on loading, and a text that does
 * not convert raises a failure that ends the load at that point. The one stored font is applied to
 * the sample label and to both file panes.
 */
#include "sites/gui/OptionsFile.h"

#include "app/core/LeadingNumber.h"
#include "app/core/Paths.h"
#include "app/core/ProgramFolder.h"
#include "app/core/Settings.h"
#include "platform/core/RoutineFailure.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ControlFont.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListView.h"
#include "platform/gui/OptionButtons.h"
#include "platform/gui/TextBox.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmOptions.h"
#include "sites/gui/frmSites.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vorlick {

namespace {

// Section names as they stand in the file; changing one cuts off the values already stored under
// it. Some words also serve as keys: "Transfer" and "Action" are keys within Log, and "Retry"
// occurs in both Login and Action, so a key is unique only together with its section.
const QString Transfer = QStringLiteral("Transfer");
const QString Action = QStringLiteral("Action");
const QString Login = QStringLiteral("Login");
const QString Log = QStringLiteral("Log");
const QString FontSection = QStringLiteral("Font");

constexpr int LowestListNumber = 1;
constexpr int HighestListNumber = 32;
// Shared by both button groups, mode and double click, whose indexes run from 0 to 2.
constexpr int OptionCount = 3;

// The words are fixed and not translated, because TruthOf accepts no others when the file is read
// again.
QString TruthText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// "True" or "False", letters in any case; anything else is no truth value.
bool TruthOf(const QString& text) {
    // The whole text is compared, without trimming: "TRUE" passes, while an empty text or "True "
    // with a trailing space ends in the failure below.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    RaiseFailure(Failure::TypeMismatch, QStringLiteral("\"%1\" is neither True nor False.").arg(text));
}

// The leading number of a stored value as a whole number, halves to the even neighbour.
int WholeLeadingNumber(const QString& text) {
    // "2.5" gives 2 and "3.5" gives 4.
    const double number = RoundHalfEven(LeadingNumber(text));
    // The negated comparison also refuses NaN. The limit is symmetric: 2147483647 and -2147483647
    // pass, but -2147483648 is refused, although an int could hold it.
    if (!(std::fabs(number) <= std::numeric_limits<int>::max())) {
        RaiseFailure(Failure::Overflow, QStringLiteral("\"%1\" is too large a number.").arg(text));
    }
    return static_cast<int>(number);
}

// The caption reads "Mirtle Site Manager - " and the path: the path begins two characters after the first "-".
QString SitePathOf(const QString& caption) {
    // The first dash is the one in the title, so dashes within the path do no harm: in "Mirtle
    // Site Manager - /a-b" it stands at index 20, and the text from index 22 on is "/a-b".
    const qsizetype dash = caption.indexOf(u'-');
    return caption.mid(dash + 2);
}

// The size in the user's own number format, as the options file always held it.
QString SizeText(double points) {
    // FloatingPointShortest gives the fewest digits that still identify the same double, so 8.25
    // is written with two decimals and no padding; the decimal sign is that of the default locale.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(points, 'g', QLocale::FloatingPointShortest);
}

// The parameter is a handle on a control's font, so the setters change the control itself. Values
// are applied as they are read: if Bold is no truth value, the name has already changed, while
// size and italic have not.
void LoadFont(ControlFont font) {
    font.setName(ReadSetting(FontSection, QStringLiteral("Name")));
    font.setBold(TruthOf(ReadSetting(FontSection, QStringLiteral("Bold"))));
    font.setSize(LeadingNumber(ReadSetting(FontSection, QStringLiteral("Size"))));
    font.setItalic(TruthOf(ReadSetting(FontSection, QStringLiteral("Italic"))));
}

} // namespace

// Adds to the lists without clearing them, so a second call on the same form would enter all the
// numbers twice.
void FillOptionLists() {
    frmOptions* options = frmOptions::Default();
    // Both ends are included, giving 32 entries per list; in a list that was empty, the entry at
    // index i reads i + 1.
    for (int number = LowestListNumber; number <= HighestListNumber; ++number) {
        const QString text = QString::number(number);
        for (ComboBox* list : {options->cmbTimeout, options->cmbRetry, options->cmbDelay, options->cmbSend,
                               options->cmbReceive, options->cmbIndexLimit, options->cmbTimes}) {
            list->AddItem(text);
        }
    }
}

void SaveOptions() {
    // Set before the first write, since the settings calls below name only a section and a key,
    // not a file.
    SettingsPath = JoinPath(ProgramFolder(), QStringLiteral("mirtle.ini"));
    WriteSetting(QStringLiteral("File"), QStringLiteral("Site"), SitePathOf(frmSites::Default()->Caption()));

    frmOptions* options = frmOptions::Default();
    // Only the index of a chosen button is written. If no button of a group is chosen, its key is
    // not touched and keeps what it held before.
    for (int index = 0; index < OptionCount; ++index) {
        if (options->optMode->Value(index)) {
            WriteSetting(Transfer, QStringLiteral("Mode"), QString::number(index));
        }
        if (options->optDblClick->Value(index)) {
            WriteSetting(Action, QStringLiteral("Double Click"), QString::number(index));
        }
    }

    // The texts are stored as they stand in the boxes, without checking that they are numbers or
    // within the range offered by the lists.
    WriteSetting(Login, QStringLiteral("Timeout"), options->cmbTimeout->Text());
    WriteSetting(Login, QStringLiteral("Retry"), options->cmbRetry->Text());
    WriteSetting(Login, QStringLiteral("Delay"), options->cmbDelay->Text());
    WriteSetting(Login, QStringLiteral("Email"), options->txtEmail->Text());
    WriteSetting(Transfer, QStringLiteral("Send"), options->cmbSend->Text());
    WriteSetting(Transfer, QStringLiteral("Receive"), options->cmbReceive->Text());
    WriteSetting(Log, QStringLiteral("File"), options->txtLog->Text());
    // A check box holds a number rather than a bool, so it is saved as digits and read back
    // through WholeLeadingNumber, unlike the font's True and False.
    WriteSetting(Log, QStringLiteral("Server"), QString::number(options->chkServer->Value()));
    WriteSetting(Log, QStringLiteral("Transfer"), QString::number(options->chkTransfer->Value()));
    WriteSetting(Log, QStringLiteral("Action"), QString::number(options->chkAction->Value()));
    WriteSetting(Log, QStringLiteral("Error"), QString::number(options->chkError->Value()));
    WriteSetting(Action, QStringLiteral("Overwrite"), QString::number(options->chkOverwrite->Value()));
    WriteSetting(Action, QStringLiteral("Delete"), QString::number(options->chkDelete->Value()));
    WriteSetting(Action, QStringLiteral("Retry"), QString::number(options->chkRetry->Value()));

    ControlFont font = options->lblFont->Font();
    // The name comes from the label's caption, not from its font. LoadOptions sets caption and
    // font name from this same key, which keeps the two in step.
    WriteSetting(FontSection, QStringLiteral("Name"), options->lblFont->Caption());
    WriteSetting(FontSection, QStringLiteral("Bold"), TruthText(font.Bold()));
    WriteSetting(FontSection, QStringLiteral("Italic"), TruthText(font.Italic()));
    WriteSetting(FontSection, QStringLiteral("Size"), SizeText(font.Size()));
}

void LoadOptions() {
    frmOptions* options = frmOptions::Default();
    // The stored number is the index of the button to choose: "2" turns on button 2, matching the
    // index that SaveOptions wrote.
    options->optMode->setValue(WholeLeadingNumber(ReadSetting(Transfer, QStringLiteral("Mode"))), true);
    options->optDblClick->setValue(WholeLeadingNumber(ReadSetting(Action, QStringLiteral("Double Click"))), true);

    // These values go into the boxes as plain text, so no conversion can fail here and whatever
    // was saved comes back unchanged.
    options->cmbTimeout->setText(ReadSetting(Login, QStringLiteral("Timeout")));
    options->cmbRetry->setText(ReadSetting(Login, QStringLiteral("Retry")));
    options->cmbDelay->setText(ReadSetting(Login, QStringLiteral("Delay")));
    options->txtEmail->setText(ReadSetting(Login, QStringLiteral("Email")));
    options->cmbSend->setText(ReadSetting(Transfer, QStringLiteral("Send")));
    options->cmbReceive->setText(ReadSetting(Transfer, QStringLiteral("Receive")));
    options->txtLog->setText(ReadSetting(Log, QStringLiteral("File")));

    // Each of these conversions can raise a failure that is not caught here; the controls set
    // before it then keep their new values, and the later ones their old.
    options->chkServer->setValue(WholeLeadingNumber(ReadSetting(Log, QStringLiteral("Server"))));
    options->chkTransfer->setValue(WholeLeadingNumber(ReadSetting(Log, QStringLiteral("Transfer"))));
    options->chkAction->setValue(WholeLeadingNumber(ReadSetting(Log, QStringLiteral("Action"))));
    options->chkError->setValue(WholeLeadingNumber(ReadSetting(Log, QStringLiteral("Error"))));
    options->chkOverwrite->setValue(WholeLeadingNumber(ReadSetting(Action, QStringLiteral("Overwrite"))));
    options->chkDelete->setValue(WholeLeadingNumber(ReadSetting(Action, QStringLiteral("Delete"))));
    options->chkRetry->setValue(WholeLeadingNumber(ReadSetting(Action, QStringLiteral("Retry"))));

    options->lblFont->setCaption(ReadSetting(FontSection, QStringLiteral("Name")));
    // The sample label comes first, so a bad Bold or Italic value raises its failure before either
    // file pane has been changed.
    LoadFont(options->lblFont->Font());
    frmClient* client = frmClient::Default();
    LoadFont(client->ListView1->Font());
    LoadFont(client->ListView2->Font());
}

} // namespace vorlick
