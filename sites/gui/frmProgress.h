#pragma once

#include "platform/gui/DefaultInstance.h"
#include "platform/gui/Form.h"

namespace vorlick {

class Label;

// The connect and progress window: one line of text, Label1, that says what a connect attempt is doing.
class frmProgress : public Form, public DefaultInstance<frmProgress> {
    Q_OBJECT
public:
    frmProgress();

    Label* Label1 = nullptr;
};

} // namespace vorlick
