#include "app/gui/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vorlick::Main();
    return app.exec();
}
