#pragma once

namespace vorlick {

// The entry routine: points SettingsPath at vorlick.ini beside the program, loads the settings into the main
// window (whose first use creates it) and shows the first window.
void Main();

// Copy the ten entries of the section Options into the main window's fields, and back.
void LoadSettings();
void SaveSettings();

} // namespace vorlick
