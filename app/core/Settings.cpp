#include "app/core/Settings.h"

#include "platform/core/ProfileFile.h"

namespace vorlick {

QString SettingsPath;

namespace {
// The reader always kept room for a terminating zero in its 250-character buffer.
constexpr int LongestValue = 249;
} // namespace

QString ReadSetting(const QString& section, const QString& key) {
    const QString path = SettingsPath;
    if (path.isEmpty()) {
        return {};
    }
    const QByteArray raw = ProfileFile::read(path, section.toUtf8(), key.toUtf8());
    return QString::fromUtf8(raw).left(LongestValue);
}

void WriteSetting(const QString& section, const QString& key, const QString& value) {
    const QString path = SettingsPath;
    if (path.isEmpty()) {
        return;
    }
    ProfileFile::write(path, section.toUtf8(), key.toUtf8(), value.toUtf8());
}

} // namespace vorlick
