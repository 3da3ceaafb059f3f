#include "app/gui/Startup.h"

#include "app/core/LeadingNumber.h"
#include "app/core/Paths.h"
#include "app/core/ProgramFolder.h"
#include "app/core/Scrambler.h"
#include "app/core/Settings.h"
#include "main/frmVorlick.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace vorlick {

namespace {

const QString Section = QStringLiteral("Options");

QString Read(const char* key) {
    return ReadSetting(Section, QLatin1String(key));
}

void Write(const char* key, const QString& value) {
    WriteSetting(Section, QLatin1String(key), value);
}

QString TrueOrFalse(bool checked) {
    return checked ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void Main() {
    SettingsPath = JoinPath(ProgramFolder(), QStringLiteral("vorlick.ini"));
    LoadSettings();
    // The splash window, when mnuSplash is checked, shows in this place instead and brings up the main window
    // when its animation ends.
    frmVorlick::Default()->show();
}

void LoadSettings() {
    frmVorlick* window = frmVorlick::Default();
    // The box cuts a longer text to its three characters, so a stored 1000 shows as 100.
    window->txtIntervl->setText(NumberText(LeadingNumber(Read("Cycle"))));
    window->txtFileName->setText(Read("File"));
    window->txtHostName->setText(Read("Host"));
    window->txtUser->setText(Read("User"));
    window->txtPassword->setText(ScramblePassword(Read("Password"), QStringLiteral("DEC")));
    window->txtRemoteDir->setText(Read("Remote"));
    // Exact comparisons throughout: "true" is not "True".
    window->chkAutostart->setChecked(Read("Autostart") == QLatin1String("True"));
    window->chkCheckIfNew->setChecked(Read("Check_if_new") == QLatin1String("True"));
    window->mnuSplash->setChecked(Read("Show_splash") != QLatin1String("False"));
    const qsizetype unit = frmVorlick::UnitWords().indexOf(Read("Units"));
    if (unit >= 0) {
        window->cmbUnit->setCurrentIndex(int(unit));
        // The editable text follows the selection even when the selection does not change.
        window->cmbUnit->setEditText(window->cmbUnit->itemText(int(unit)));
    }
}

void SaveSettings() {
    frmVorlick* window = frmVorlick::Default();
    Write("Cycle", window->txtIntervl->text());
    Write("File", window->txtFileName->text());
    Write("Host", window->txtHostName->text());
    Write("User", window->txtUser->text());
    Write("Password", ScramblePassword(window->txtPassword->text(), QStringLiteral("ENC")));
    Write("Remote", window->txtRemoteDir->text());
    Write("Autostart", TrueOrFalse(window->chkAutostart->isChecked()));
    Write("Check_if_new", TrueOrFalse(window->chkCheckIfNew->isChecked()));
    Write("Show_splash", TrueOrFalse(window->mnuSplash->isChecked()));
    Write("Units", window->cmbUnit->currentText());
}

} // namespace vorlick
