#pragma once

#include <QImage>
#include <QString>

namespace vorlick {

// A picture read from a file by path (a bitmap, or any other format the image readers know by its content).
// A file that does not exist raises FileNotFound; one that exists but holds no readable picture raises
// InvalidPicture. The path is taken as it stands, blanks included.
QImage LoadPicture(const QString& path);

} // namespace vorlick
