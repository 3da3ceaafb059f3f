#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

namespace vorlick {

// A picture of the splash, About or hidden window by its file name in resources/windows/. The pictures live in
// a static library, whose resource data the linker would drop unless someone asks for it, which this does.
QPixmap WindowPicture(const QString& name);

// The windows' lettering: MS Sans Serif where it exists, else a sans-serif face of the same widths, so that the
// texts fit the label sizes the layouts were drawn for.
QFont WindowFont(double pointSize, bool bold = false);

} // namespace vorlick
