#include "app/core/Settings.h"

#include "platform/core/ProfileFile.h"

namespace vorlick {

QString SettingsPath;

QString ReadSetting(const QString& section, const QString& key) {
    const QString path = SettingsPath;
    if (path.isEmpty()) {
        return {};
    }
    // Read whole: the program writes longer values itself (a scrambled password of some 60 characters and up, a
    // deep path), and a cut one would come back wrong and be saved over the good one.
    return QString::fromUtf8(ProfileFile::read(path, section.toUtf8(), key.toUtf8()));
}

void WriteSetting(const QString& section, const QString& key, const QString& value) {
    const QString path = SettingsPath;
    if (path.isEmpty()) {
        return;
    }
    ProfileFile::write(path, section.toUtf8(), key.toUtf8(), value.toUtf8());
}

} // namespace vorlick
