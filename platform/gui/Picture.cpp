#include "platform/gui/Picture.h"

#include "platform/core/RoutineFailure.h"

#include <QFileInfo>
#include <QImageReader>

namespace vorlick {

QImage LoadPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        RaiseFailure(Failure::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    }
    QImageReader reader(path);
    // The format is told by the bytes, never by the name: a text file named .bmp is no picture.
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        RaiseFailure(Failure::InvalidPicture,
                     QStringLiteral("Invalid picture: %1 (%2)").arg(path, reader.errorString()));
    }
    return picture;
}

} // namespace vorlick
