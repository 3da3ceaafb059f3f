#include "sites/gui/BatchPictures.h"

#include <QPixmap>

// Resources of a static library are only linked in when something asks for them by name.
static void RegisterSitePictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(sites);
        return true;
    }();
    (void)registered;
}

namespace vorlick {

QList<QIcon> BatchPictures() {
    RegisterSitePictures();
    QList<QIcon> pictures;
    for (const char* name :
         {"batch_folder", "batch_file", "batch_size", "batch_date", "schedule_ran", "schedule_out_of_period"}) {
        pictures.append(QIcon(QPixmap(QStringLiteral(":/sites/%1.bmp").arg(QLatin1String(name)))));
    }
    return pictures;
}

} // namespace vorlick
