/*
 * Gives an otherwise empty window its caption and starting size.
 */
#include "sites/gui/frmLibrary.h"

namespace vorlick {

frmLibrary::frmLibrary() : Form(QStringLiteral("frmLibrary")) {
    setCaption(QStringLiteral("Library"));
    resize(360, 240);
}

} // namespace vorlick
