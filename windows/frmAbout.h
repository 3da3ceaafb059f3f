#pragma once

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace vorlick {

class ImageControl;

// The About box: name, version, legal line, and the local machine's name and address as the main window's FTP
// component reports them. "Cool" only hides it, so it keeps its state until it is closed through its title bar;
// the next opening after that loads it afresh. A double-click on its background arms the hidden window, which a
// double-click on the picture then opens.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Where the two local values come from; read once, when the box loads.
    struct LocalMachine {
        std::function<QString()> hostName;
        std::function<QString()> address;
    };

    // The program's one About box, loaded on first use with the given parent and values; later calls return the
    // same box and ignore their arguments until it has been closed.
    static frmAbout* DefaultInstance(QWidget* parent = nullptr, const LocalMachine& machine = {});
    static bool HasDefaultInstance();

    // Shows the About box modally; returns when "Cool" hides it or its title bar closes it.
    static void ShowModal(QWidget* parent, const LocalMachine& machine);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblLocalHost = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblLocalAddress = nullptr;
    ImageControl* Image1 = nullptr;
    QPushButton* cmdOk = nullptr;

    bool hiddenWindowArmed() const { return HiddenWindowArmed; }

    void Form_Load();
    void Form_Activate();
    void Form_DblClick();
    void Image1_DblClick();
    void cmdOk_Click();

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmAbout(QWidget* parent, LocalMachine machine);

    LocalMachine Machine;
    bool HiddenWindowArmed = false;
};

} // namespace vorlick
