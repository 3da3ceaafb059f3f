/*
 * Loads window pictures from the program's compiled-in Qt resources, registering the windows
 * resource set before the first load.
 */
#include "windows/WindowLook.h"

static void RegisterWindowPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(windows);
        return true;
    }();
    (void)registered;
}

namespace vorlick {

QPixmap WindowPicture(const QString& name) {
    RegisterWindowPictures();
    return QPixmap(QStringLiteral(":/windows/") + name);
}

} // namespace vorlick
