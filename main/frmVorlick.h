#pragma once

#include <QDateTime>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace vorlick {

class CommonDialog;
class FtpClient;
class ThreeDButton;
class ThreeDLabel;
class Timer;

// The program's one working window: the settings fields in a frame on the right, the send animation, Start, the
// caption line, the countdown and Config in a column on the left, the status line along the bottom. Config
// switches between the expanded layout (everything) and the compact one (the left column alone).
class frmVorlick : public QMainWindow {
    Q_OBJECT
public:
    // The one instance every part of the program reaches the window through. The first call creates it and runs
    // Form_Load; it lives until ReleaseDefault (the end of the program).
    static frmVorlick* Default();
    // The program's icon, which every window of the program shows.
    static QIcon ProgramIcon();
    static bool HasDefault();
    static void ReleaseDefault();

    ~frmVorlick() override;

    // The words of the unit list, in the order of its entries.
    static QStringList UnitWords();

    // Handlers of the window and its controls.
    void Form_Load();
    void Form_Activate();
    void chkCheckIfNew_Click();
    void txtIntervl_KeyPress(qint16& KeyAscii);
    void txtIntervl_LostFocus();
    void btnBrowse_Click();
    void cmdConfig_Click();
    void cmdStart_Click();
    // Sees every key before the focused control: KeyCode is the Qt::Key, Shift the modifiers; a KeyCode set to 0
    // keeps the key from the control.
    void Form_KeyDown(int& KeyCode, int Shift);

    // The menu items' handlers ("Exit" belongs with closing the window).
    void mnuStart_Click();
    void mnuConfig_Click();
    void mnuSplash_Click();
    void mnuContents_Click();
    void mnuBrackle_Click();
    void mnAbout_Click();
    // The mouse moving over the window's background, the two big buttons, the frame's bare area and the
    // autostart box: each picks the help topic that F1 opens.
    void Form_MouseMove();
    void cmdStart_MouseMove();
    void cmdConfig_MouseMove();
    void Frame1_MouseMove();
    void chkAutostart_MouseMove();

    // The window's outer size in twips as the layouts give it: frame, title bar and menu bar included.
    QSize WindowSizeTwips() const;
    void setWindowSizeTwips(int widthTwips, int heightTwips);

    // Whether the window counts as the program's active window now (see Activation.cpp).
    bool isProgramActiveWindow() const { return programActiveWindow_ == this; }

    // Fields the load handler sets.
    qint32 HelpContextID = 0;
    QString HelpFile;
    QString RemoteTempName;

    // Controls on the window.
    QLabel* Image1 = nullptr;
    QLabel* img3 = nullptr;
    QLabel* img2 = nullptr;
    QLabel* img1 = nullptr;
    ThreeDButton* cmdStart = nullptr;
    QLabel* lblCounter = nullptr;
    QLabel* lblCount = nullptr;
    ThreeDButton* cmdConfig = nullptr;
    ThreeDLabel* lblStatus = nullptr;
    QFrame* Frame1 = nullptr;
    Timer* tmrPicture = nullptr;
    Timer* tmrCount = nullptr;
    Timer* tmrShortIntervals = nullptr;
    CommonDialog* CommonDialog1 = nullptr;

    // Controls inside Frame1.
    QCheckBox* chkCheckIfNew = nullptr;
    QLabel* lblSendFile = nullptr;
    QLineEdit* txtIntervl = nullptr;
    QComboBox* cmbUnit = nullptr;
    QCheckBox* chkAutostart = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtFileName = nullptr;
    ThreeDButton* btnBrowse = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtHostName = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtUser = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtRemoteDir = nullptr;

    // The menu bar.
    QMenu* mnuSnap = nullptr;
    QAction* mnuStart = nullptr;
    QAction* mnuConfig = nullptr;
    QAction* mnuSplash = nullptr;
    QAction* mnuSep1 = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuContents = nullptr;
    QAction* mnuBrackle = nullptr;
    QAction* mnAbout = nullptr;

    // The upload cycle (UploadCycle.cpp), Start, Stop and closing (StartStop.cpp), the interval and countdown
    // (Interval.cpp) and the reactions to the FTP component's errors (FtpErrors.cpp).
    void ConnectToServer();
    void FtpClient1_Connected();
    void FtpClient1_Reply(int code, const QString& text);
    void FtpClient1_Error(int code, const QString& text, const QString& extra);
    void CheckAndSend();
    void ResetAfterFailure();
    void ReconnectAfterPause();
    void HandleRuntimeError(qint16 number);
    void ApplyInterval();
    void tmrCount_Timer();
    void tmrShortIntervals_Timer();
    void tmrPicture_Timer();
    void Form_Unload();
    void mnuExit_Click();

    // The FTP component, asynchronous: every outcome arrives as one of its events.
    FtpClient* FtpClient1 = nullptr;
    qint16 TransferState = 0;
    qint16 LastFtpError = 0;
    qint16 LastRunError = 0;
    bool BaselineTaken = false;
    // The file's time at the last upload whose replace the server confirmed (or the first check's baseline).
    QDateTime LastSentFileTime;
    qint32 IntervalMs = 0;
    bool LongIntervalMode = false;
    QDateTime NextSendTime;

    // Countdown colours: green while the cycle waits for its next send, teal while sending and when idle.
    static constexpr quint32 CountGreen = 0x00008000;
    static constexpr quint32 CountTeal = 0x00808000;

    // The cycle's guards. Handlers run inside one another wherever one pumps; each guard keeps one road from being
    // taken twice, or behind the cycle's back.
    // A reset or a reconnect is under way: a failure that arrives in its pumps starts no second one, and the
    // countdown starts no check.
    bool Recovering = false;

private:
    // A Stop (or the closing) ran: a wait, a pause or a connect that finds it moved on ends without connecting or
    // sending.
    quint64 stopCount_ = 0;
    // A newer command went out: an event that waited in a pump meanwhile is no answer to it and is not judged.
    quint64 commandSerial_ = 0;
    // A check runs (waiting for the source, pumping before its send): a check that starts inside it returns at
    // once, so that checks never nest, never send twice and never undo each other's send.
    bool checkRunning_ = false;
    // A message box that ends in a Stop is open: no check starts, which would log in again (and fail again) and
    // open one more box inside this one.
    int stoppingMessages_ = 0;
    // A connect call runs (Start's, a reconnect's): a reconnect asked for inside it waits until the call has
    // returned, so that Start sees the failure first and a server that stays away costs retries, not stack.
    int connectCallDepth_ = 0;
    // That waiting reconnect is queued already: a further request adds none.
    bool reconnectQueued_ = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createUploadCycle();
    void startCycle();
    void stopCycle();
    void releaseStart();
    void requestReconnect();
    void showStoppingMessage(const QString& text);
    bool waitForSource();
    void reportFailedCall(int result);
    void startSendAnimation();
    void stopSendAnimation();
    void setCountColor(quint32 color);
    QString finalRemoteName() const;

    // The file's time as the check that started the running upload read it. It becomes LastSentFileTime only when
    // the rename is confirmed: an upload that fails or is aborted leaves the server's old copy, so it must not
    // count as sent.
    std::optional<QDateTime> sendingFileTime_;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    frmVorlick();
    void createControls();
    void createFrameControls();
    void createMenus();
    void connectMenusAndHelp();
    void setFocusOrder();
    void setHelpNumbers();
    int menuBarHeight() const;
    void noteWindowActivated(QWidget* window);
    bool filterIntervalKey(QKeyEvent* event);

    // The last window of the program that was active; message boxes, file dialogs and popups never count, and
    // another application being active changes nothing.
    QPointer<QWidget> programActiveWindow_;
};

} // namespace vorlick
