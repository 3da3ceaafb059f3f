/*
 * Runs the event loop, then releases the main window while QApplication still exists, as widgets
 * require.
 */
#include "app/gui/Startup.h"
#include "main/frmVorlick.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vorlick::Main();
    const int exitCode = app.exec();
    vorlick::frmVorlick::ReleaseDefault();
    return exitCode;
}
