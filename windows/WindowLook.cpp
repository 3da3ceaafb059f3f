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

QFont WindowFont(double pointSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace vorlick
