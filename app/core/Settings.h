#pragma once

#include <QString>

namespace vorlick {

// Full path of the settings file in use. Start-up points it at vorlick.ini beside the program; the site routines
// point it at their own options file. Every read and write uses the value it holds at the moment of the call.
extern QString SettingsPath;

// The value of one entry of the file SettingsPath names: empty when the file, section or key is missing, when the
// value is empty and when reading fails; otherwise the whole value, however long.
QString ReadSetting(const QString& section, const QString& key);

// Stores one entry in the file SettingsPath names. An empty value leaves the key with an empty entry, it never
// removes it. A failure is silent and leaves the file as it was.
void WriteSetting(const QString& section, const QString& key, const QString& value);

} // namespace vorlick
