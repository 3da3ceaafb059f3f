/*
 * Builds the options window and puts the starting values into its controls. It neither reads nor
 * writes the options file and attaches no handlers; other code reaches the controls through the
 * public pointers. When the file is missing, InitMainWindow saves these values and loads them
 * back, so a default changed here reaches new options files, while an existing file keeps its own.
 */
#include "sites/gui/frmOptions.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/OptionButtons.h"
#include "platform/gui/TextBox.h"

#include <QFormLayout>

namespace vorlick {

namespace {

// Sets the text alone: the box gets no list entries here, and nothing checks that the text is a
// number.
ComboBox* NumberBox(QWidget* window, const char* name, const QString& text) {
    auto* box = Named(new ComboBox(window), name);
    box->setText(text);
    return box;
}

// Leaves the tick as CheckBox itself starts it, so a box that should begin ticked needs its own
// call after this one.
CheckBox* Check(QWidget* window, const char* name, const QString& caption) {
    auto* box = Named(new CheckBox(window), name);
    box->setText(caption);
    return box;
}

} // namespace

frmOptions::frmOptions() : Form(QStringLiteral("frmOptions")) {
    setCaption(QStringLiteral("Options"));

    optMode =
        Named(new OptionButtons({QStringLiteral("ASCII"), QStringLiteral("EBCDIC"), QStringLiteral("Binary")}, this),
              "optMode");
    // The value is a position in the captions above, counted from 0, so 2 is Binary. Reordering
    // the captions would change what this selects.
    optMode->setValue(2, true);
    optDblClick =
        Named(new OptionButtons({QStringLiteral("Transfer"), QStringLiteral("View"), QStringLiteral("Nothing")}, this),
              "optDblClick");
    // Position 0 is Transfer.
    optDblClick->setValue(0, true);

    cmbTimeout = NumberBox(this, "cmbTimeout", QStringLiteral("60"));
    cmbRetry = NumberBox(this, "cmbRetry", QStringLiteral("3"));
    cmbDelay = NumberBox(this, "cmbDelay", QStringLiteral("5"));
    // Block sizes are held in KB, as the row labels say, so 4 stands for 4096 bytes.
    cmbSend = NumberBox(this, "cmbSend", QStringLiteral("4"));
    cmbReceive = NumberBox(this, "cmbReceive", QStringLiteral("4"));
    cmbIndexLimit = NumberBox(this, "cmbIndexLimit", QStringLiteral("1"));
    cmbTimes = NumberBox(this, "cmbTimes", QStringLiteral("1"));
    txtEmail = Named(new TextBox(this), "txtEmail");
    txtLog = Named(new TextBox(this), "txtLog");

    chkServer = Check(this, "chkServer", QStringLiteral("Server replies"));
    chkTransfer = Check(this, "chkTransfer", QStringLiteral("Transfers"));
    chkAction = Check(this, "chkAction", QStringLiteral("Actions"));
    chkError = Check(this, "chkError", QStringLiteral("Errors"));
    chkOverwrite = Check(this, "chkOverwrite", QStringLiteral("Ask before overwriting"));
    chkDelete = Check(this, "chkDelete", QStringLiteral("Ask before deleting"));
    chkRetry = Check(this, "chkRetry", QStringLiteral("Retry failed transfers"));

    lblFont = Named(new Label(this), "lblFont");
    // The label shows the name of its own font, so its caption and its look agree from the start.
    lblFont->setCaption(lblFont->Font().Name());

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Transfer type"), optMode);
    layout->addRow(QStringLiteral("Double click"), optDblClick);
    layout->addRow(QStringLiteral("Time-out"), cmbTimeout);
    layout->addRow(QStringLiteral("Retries"), cmbRetry);
    layout->addRow(QStringLiteral("Delay"), cmbDelay);
    layout->addRow(QStringLiteral("Send block (KB)"), cmbSend);
    layout->addRow(QStringLiteral("Receive block (KB)"), cmbReceive);
    layout->addRow(QStringLiteral("Index limit"), cmbIndexLimit);
    layout->addRow(QStringLiteral("Times"), cmbTimes);
    layout->addRow(QStringLiteral("E-mail"), txtEmail);
    layout->addRow(QStringLiteral("Log file"), txtLog);
    // Each check box carries its own caption and so takes a whole row. The order of this list is
    // the order on screen; a new box must be added here too, or it stays outside the layout.
    for (CheckBox* box : {chkServer, chkTransfer, chkAction, chkError, chkOverwrite, chkDelete, chkRetry}) {
        layout->addRow(box);
    }
    layout->addRow(QStringLiteral("Font"), lblFont);
}

} // namespace vorlick
