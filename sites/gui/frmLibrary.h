#pragma once

#include "platform/gui/DefaultInstance.h"
#include "platform/gui/Form.h"

namespace vorlick {

// The library window, shown modeless; the routines ask nothing else of it.
class frmLibrary : public Form, public DefaultInstance<frmLibrary> {
    Q_OBJECT
public:
    frmLibrary();
};

} // namespace vorlick
