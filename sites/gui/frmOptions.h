#pragma once

#include "platform/gui/DefaultInstance.h"
#include "platform/gui/Form.h"

namespace vorlick {

class CheckBox;
class ComboBox;
class Label;
class OptionButtons;
class TextBox;

// The fuller client's options window: the controls the options file is written from and read into. What it holds
// when it is first made is what a new options file starts with: binary transfers, a 60-second time-out, three
// tries 5 seconds apart, 4 KB blocks both ways, no logging, and the program's lettering.
class frmOptions : public Form, public DefaultInstance<frmOptions> {
    Q_OBJECT
public:
    frmOptions();

    OptionButtons* optMode = nullptr;     // 0 ASCII, 1 EBCDIC, 2 binary
    OptionButtons* optDblClick = nullptr; // what a double-click on a pane's file does
    ComboBox* cmbTimeout = nullptr;
    ComboBox* cmbRetry = nullptr;
    ComboBox* cmbDelay = nullptr;
    ComboBox* cmbSend = nullptr;
    ComboBox* cmbReceive = nullptr;
    ComboBox* cmbIndexLimit = nullptr;
    ComboBox* cmbTimes = nullptr;
    TextBox* txtEmail = nullptr;
    TextBox* txtLog = nullptr;
    CheckBox* chkServer = nullptr;
    CheckBox* chkTransfer = nullptr;
    CheckBox* chkAction = nullptr;
    CheckBox* chkError = nullptr;
    CheckBox* chkOverwrite = nullptr;
    CheckBox* chkDelete = nullptr;
    CheckBox* chkRetry = nullptr;
    Label* lblFont = nullptr;
};

} // namespace vorlick
