#pragma once

#include <QPixmap>
#include <QString>

namespace vorlick {

// A picture of the splash, About or hidden window by its file name in resources/windows/. The pictures live in
// a static library, whose resource data the linker would drop unless someone asks for it, which this does.
QPixmap WindowPicture(const QString& name);

} // namespace vorlick
