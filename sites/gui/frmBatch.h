#pragma once

#include "platform/gui/DefaultInstance.h"
#include "platform/gui/Form.h"

namespace vorlick {

// The batch window, shown modeless; the routines ask nothing else of it.
class frmBatch : public Form, public DefaultInstance<frmBatch> {
    Q_OBJECT
public:
    frmBatch();
};

} // namespace vorlick
