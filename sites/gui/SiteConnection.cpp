#include "sites/gui/SiteConnection.h"

#include "app/core/LeadingNumber.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/OptionButtons.h"
#include "platform/gui/TextBox.h"
#include "platform/gui/TreeView.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/ProgressLog.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmOptions.h"
#include "sites/gui/frmProgress.h"
#include "sites/gui/frmSites.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace vorlick {

namespace {

constexpr int SiteImage = 3;
const QStringList SettingPrefixes{QStringLiteral("LOC"), QStringLiteral("REM"), QStringLiteral("ANO"),
                                  QStringLiteral("POR"), QStringLiteral("TRA"), QStringLiteral("SEN"),
                                  QStringLiteral("REC")};

// The block sizes are kept as 16-bit numbers, but the option lists offer up to 32 KiB, one more than 16 bits hold:
// 32 KiB is taken as offered, and only what lies beyond it fails as the conversion always did.
constexpr double LargestBlockBytes = 32 * 1024;

// Converts KiB to bytes: "32" gives 32768 and passes, "33" gives 33792 and raises Overflow.
int BlockBytes(const QString& kilobytes) {
    const double bytes = RoundHalfEven(LeadingNumber(kilobytes) * 1024);
    // The range test is negated so that a NaN, for which both comparisons are false, fails too.
    if (!(bytes >= -32768 && bytes <= LargestBlockBytes))
        RaiseFailure(Failure::Overflow, QStringLiteral("Overflow"));
    return int(bytes);
}

// Rounds halves to the even neighbour, so "2.5" gives 2 and "3.5" gives 4. The range is checked
// before the cast, because converting a double that int cannot hold is undefined.
int WholeNumber(const QString& text) {
    const double number = RoundHalfEven(LeadingNumber(text));
    if (!(number >= -2147483648.0 && number <= 2147483647.0))
        RaiseFailure(Failure::Overflow, QStringLiteral("Overflow"));
    return int(number);
}

void TakeSendBlock(FtpControl& ftp) {
    // When the text cannot be converted, SendBufferBytes keeps its earlier value, and the next
    // step still hands that value to the control.
    PassOver([&] { SendBufferBytes = BlockBytes(frmOptions::Default()->cmbSend->Text()); });
    PassOver([&] { ftp.setSendLen(SendBufferBytes); });
}

void TakeReceiveBlock(FtpControl& ftp) {
    PassOver([&] { ReceiveBufferBytes = BlockBytes(frmOptions::Default()->cmbReceive->Text()); });
    PassOver([&] { ftp.setRecvLen(ReceiveBufferBytes); });
}

bool IsSite(const TreeNode& node) {
    return node.Image() == SiteImage;
}

// A user account: a child of a site that is none of the site's settings.
bool IsUser(const TreeNode& node) {
    const std::optional<TreeNode> parent = node.Parent();
    if (!parent || !IsSite(*parent))
        return false;
    // A user is recognised only by what its key is not, so a new kind of setting needs its prefix
    // in this list, or its nodes would count as users to connect as.
    for (const QString& prefix : SettingPrefixes) {
        if (node.Key().startsWith(prefix))
            return false;
    }
    return true;
}

// Keeps the two menu items opposite to each other; each has its own PassOver, so a failure on one
// still lets the other change.
void SetConnectMenus(bool connected) {
    frmClient* client = frmClient::Default();
    PassOver([&] { client->mnuConnect->setEnabled(!connected); });
    PassOver([&] { client->mnuDisconnect->setEnabled(connected); });
}

// Walks the site's children in tree order, so of two settings of the same kind the later one wins.
// Kinds not named here, such as user accounts, are skipped.
void ApplySiteSettings(const TreeNode& site, FtpControl& ftp, QString& remoteFolder) {
    for (std::optional<TreeNode> child = site.Child(); child; child = child->Next()) {
        const TreeNode setting = *child;
        const QString kind = setting.Key().left(3);
        // The PassOver sits inside the loop, so one bad setting is dropped and those after it
        // still apply.
        PassOver([&] {
            if (kind == QLatin1String("LOC")) {
                ShowLocalFolder(setting.Text());
            } else if (kind == QLatin1String("REM")) {
                remoteFolder = setting.Text();
            } else if (kind == QLatin1String("ANO")) {
                ftp.setPassword(setting.Text());
            } else if (kind == QLatin1String("POR")) {
                ftp.setRemotePort(setting.Text());
            } else if (kind == QLatin1String("TRA")) {
                const QStringList types{QStringLiteral("ASCII"), QStringLiteral("EBCDIC"), QStringLiteral("BINARY")};
                // The position in the list is the file type number: ASCII 0, EBCDIC 1, BINARY 2.
                // Any other text gives -1 and leaves the type chosen in the options window.
                const int type = int(types.indexOf(setting.Text()));
                if (type >= 0)
                    ftp.setFileType(type);
            } else if (kind == QLatin1String("SEN")) {
                TakeSendBlock(ftp);
            } else if (kind == QLatin1String("REC")) {
                TakeReceiveBlock(ftp);
            }
        });
    }
}

} // namespace

void ConnectSite() {
    frmClient* client = frmClient::Default();
    FtpControl& ftp = *client->FtpClient1;
    std::optional<TreeNode> node;
    PassOver([&] { node = frmSites::Default()->TreeView1->SelectedItem(); });
    if (!node || !(IsSite(*node) || IsUser(*node))) {
        MsgBox(QStringLiteral("Select a site or a user to connect to."));
        return;
    }

    if (ftp.Connected()) {
        MsgBox(QStringLiteral("Breaking existing connection."));
        PassOver([&] { ftp.Disconnect(); });
        SetConnectMenus(false);
    }
    QString remoteFolder = QStringLiteral(".");
    PassOver([&] { client->setMousePointer(Pointer::Hourglass); });
    PassOver([&] { ftp.setRemotePort(21); });
    PassOver([&] {
        OptionButtons* modes = frmOptions::Default()->optMode;
        for (int index = 0; index < 3; ++index) {
            if (modes->Value(index))
                ftp.setFileType(index);
        }
    });
    TakeSendBlock(ftp);
    TakeReceiveBlock(ftp);
    PassOver([&] { ftp.setTimeout(WholeNumber(frmOptions::Default()->cmbTimeout->Text())); });

    if (IsSite(*node)) {
        ftp.setHostName(node->Text());
        ftp.setUserName(QStringLiteral("anonymous"));
        PassOver([&] { ftp.setPassword(frmOptions::Default()->txtEmail->Text()); });
        ApplySiteSettings(*node, ftp, remoteFolder);
    } else {
        PassOver([&] { ftp.setHostName(node->Parent()->Text()); });
        ftp.setUserName(node->Text());
        const std::optional<TreeNode> password = node->Child();
        const QString key = password ? password->Key() : QString();
        ftp.setPassword(key.mid(key.indexOf(QLatin1Char('#')) + 1));
    }

    PassOver([&] { frmProgress::Default()->Show(); });
    PassOver([&] { SetProgressText(QStringLiteral("Connecting ") + ftp.HostName() + QStringLiteral("...")); });
    PassOver([&] { ftp.Connect(); });
    if (SiteFtpError == int(FtpError::HostNotFound))
        PassOver([] { SetProgressText(QStringLiteral("Could not connected (not found).")); });
    if (SiteFtpError == int(FtpError::AccountRequired))
        PassOver([] { SetProgressText(QStringLiteral("Logged on, but invalid user.")); });
    if (SiteFtpError == 0) {
        PassOver([] { SetProgressText(QStringLiteral("Connected! Retreiving remote dir...")); });
        PassOver([&] { client->setCaption(QStringLiteral("Mirtle - ") + ftp.HostName()); });
        PassOver([&] { ShowRemoteFolder(remoteFolder); });
        // The progress window goes with the site manager; after a failure both stay up, the message with them.
        PassOver([] { frmSites::Default()->Hide(); });
        PassOver([] { frmProgress::Default()->Hide(); });
        PassOver([] { frmSites::Default()->mnuConnect->setEnabled(false); });
        SetConnectMenus(true);
    } else {
        PassOver([] { frmSites::Default()->mnuConnect->setEnabled(true); });
        SetConnectMenus(false);
    }
    PassOver([&] { client->setMousePointer(Pointer::Default); });
}

void DisconnectSite() {
    frmClient* client = frmClient::Default();
    FtpControl& ftp = *client->FtpClient1;
    if (ftp.Connected()) {
        ftp.Disconnect();
        client->mnuConnect->setEnabled(true);
        client->mnuDisconnect->setEnabled(false);
    }
    MsgBox(QStringLiteral("Disconnected"));
    client->cmbDirRemote->Clear();
    client->cmbDirRemote->setText(QStringLiteral("Not connected"));
    client->ListView2->ListItems().Clear();
    client->RemotePaneFolder.clear();
}

} // namespace vorlick
