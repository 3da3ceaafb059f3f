/*
 * Lets tests work the default client window without a user: log its FTP control in, read and
 * select pane items, and find one by its text. The window and the module values are shared by the
 * whole process, so a FreshClientWindow is meant to enclose the other calls: it releases the
 * window and zeroes the values at both ends of its life. Each call to frmClient::Default() fetches
 * the window anew; no helper keeps a pointer to it.
 */
#include "support/ClientWindow.h"

#include "platform/core/LocalFiles.h"
#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpControl.h"
#include "platform/gui/MessageBox.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/frmClient.h"
#include "support/RealFtpServers.h"

namespace vorlick::test {

namespace {

void ResetModuleValues() {
    ActivePane = 0;
    BatchMode = false;
    DeleteMode = false;
    SelectedCount = 0;
    DownloadTotal = 0;
    BytesTransferred = 0;
}

} // namespace

bool LogInTo(const RealFtpServer& server) {
    FtpControl& ftp = *frmClient::Default()->FtpClient1;
    ftp.setHostName(server.host());
    ftp.setRemotePort(int(server.port()));
    ftp.setUserName(server.userName());
    ftp.setPassword(server.password());
    ftp.setFileType(FtpClient::Binary);
    ftp.setTimeout(20);
    try {
        ftp.Connect();
    } catch (const RoutineFailure&) {
        return false;
    }
    // Connect() returning without a failure is not enough; the control must also report that it is
    // connected.
    return ftp.Connected();
}

QStringList PaneTexts(ListView& pane) {
    QStringList texts;
    const int count = pane.ListItems().Count();
    // List positions count from 1, so the last item is at `count` itself.
    for (int position = 1; position <= count; ++position)
        texts << pane.ListItems().Item(position).Text();
    return texts;
}

QStringList LogLines() {
    return PaneTexts(*frmClient::Default()->ListView4);
}

bool SelectOnly(ListView& pane, const QStringList& texts) {
    int found = 0;
    const int count = pane.ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        ListItem item = pane.ListItems().Item(position);
        const bool wanted = texts.contains(item.Text());
        item.setSelected(wanted);
        found += wanted ? 1 : 0;
    }
    // `found` counts items, not distinct texts: two items named "a" against the list {"a"} give 2
    // and 1, hence false.
    return found == texts.size();
}

ListItem PaneItem(ListView& pane, const QString& text) {
    const int count = pane.ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        if (pane.ListItems().Item(position).Text() == text)
            return pane.ListItems().Item(position);
    }
    RaiseFailure(Failure::ObjectMissing, QStringLiteral("no item %1 in the pane").arg(text));
}

FreshClientWindow::FreshClientWindow() {
    // folder_ is filled by its member initializer before this body runs, so it holds the folder
    // the destructor goes back to.
    frmClient::ReleaseDefault();
    ResetModuleValues();
}

FreshClientWindow::~FreshClientWindow() {
    frmClient::ReleaseDefault();
    ResetModuleValues();
    SetLocalRemovalHook({});
    QuestionAnswerForTests = nullptr;
    QDir::setCurrent(folder_);
}

} // namespace vorlick::test
