#pragma once

#include "platform/gui/ListView.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace vorlick::test {

class RealFtpServer;

// The default client window as the tests of the transfers, walks and deletes drive it.

// Logs the window's FtpClient1 in to the server, in binary mode; false when the login failed.
bool LogInTo(const RealFtpServer& server);

// The texts of a pane's items, in order, and of the transfer log's lines.
QStringList PaneTexts(ListView& pane);
QStringList LogLines();

// Selects exactly the items with these texts; false when one of them is not in the pane.
bool SelectOnly(ListView& pane, const QStringList& texts);
// The item with that text; raises ObjectMissing when there is none.
ListItem PaneItem(ListView& pane, const QString& text);

// While it lives, the client window and the module values start afresh; afterwards the window is released, the
// current folder is the one before and no test hook of the file layer or the message boxes is left.
class FreshClientWindow {
public:
    FreshClientWindow();
    ~FreshClientWindow();
    FreshClientWindow(const FreshClientWindow&) = delete;
    FreshClientWindow& operator=(const FreshClientWindow&) = delete;

private:
    QString folder_ = QDir::currentPath();
};

} // namespace vorlick::test
