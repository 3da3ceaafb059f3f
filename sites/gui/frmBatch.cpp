/*
 * Gives an otherwise empty window its caption and starting size.
 */
#include "sites/gui/frmBatch.h"

namespace vorlick {

frmBatch::frmBatch() : Form(QStringLiteral("frmBatch")) {
    setCaption(QStringLiteral("Batches"));
    resize(360, 240);
}

} // namespace vorlick
