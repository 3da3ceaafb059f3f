/*
 * Places one label in a small window; it gets no text here, so callers set it through Label1.
 */
#include "sites/gui/frmProgress.h"

#include "platform/gui/Label.h"

#include <QVBoxLayout>

namespace vorlick {

frmProgress::frmProgress() : Form(QStringLiteral("frmProgress")) {
    setCaption(QStringLiteral("Progress"));
    Label1 = Named(new Label(this), "Label1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    resize(320, 80);
}

} // namespace vorlick
