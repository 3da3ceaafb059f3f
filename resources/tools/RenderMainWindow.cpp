// Renders the main window in both layouts to PNG files, so its look can be checked without a screen:
//   QT_QPA_PLATFORM=offscreen build/resources/tools/RenderMainWindow <folder>
// writes expanded.png and compact.png there. The settings come from an empty temporary file.
#include "app/core/Settings.h"
#include "app/gui/Startup.h"
#include "main/frmVorlick.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    QTemporaryDir settings;
    vorlick::SettingsPath = settings.filePath(QStringLiteral("vorlick.ini"));

    vorlick::LoadSettings();
    vorlick::frmVorlick* window = vorlick::frmVorlick::Default();
    window->show();
    QApplication::processEvents();
    window->lblStatus->setCaption(QStringLiteral("Waiting till next send"));
    bool written = window->grab().save(folder.filePath(QStringLiteral("expanded.png")));
    window->cmdConfig->setValue(1);
    QApplication::processEvents();
    written &= window->grab().save(folder.filePath(QStringLiteral("compact.png")));
    vorlick::frmVorlick::ReleaseDefault();
    return written ? 0 : 1;
}
