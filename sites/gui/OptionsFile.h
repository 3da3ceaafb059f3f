#pragma once

namespace vorlick {

// The options file mirtle.ini in the program's folder and the options window frmOptions.

// Appends the numbers 1 to 32 to the lists of cmbTimeout, cmbRetry, cmbDelay, cmbSend, cmbReceive, cmbIndexLimit
// and cmbTimes, clearing nothing first.
void FillOptionLists();

// Points SettingsPath at mirtle.ini in the program's folder, where it stays, and writes the options window's
// controls there, with the site file's path taken from frmSites' caption. A failing step ends the routine; the
// entries before it stay written.
void SaveOptions();

// Reads the options from the file SettingsPath names into the options window, and the font into the two panes
// of frmClient. A value that a control cannot take ends the routine at that step with the control's failure.
void LoadOptions();

} // namespace vorlick
