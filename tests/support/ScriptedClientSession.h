#pragma once

#include "platform/ftp/FtpControl.h"
#include "sites/gui/frmClient.h"
#include "support/ScriptedFtpServer.h"

#include <QtGlobal>

namespace vorlick::test {

// A scripted server and the default client window's FtpClient1, logged in to it.
struct ScriptedClientSession {
    ScriptedFtpServer server;
    FtpControl* ftp = frmClient::Default()->FtpClient1;

    ScriptedClientSession() {
        if (!server.start())
            qFatal("scripted server did not start");
        ftp->setHostName(QStringLiteral("127.0.0.1"));
        ftp->setRemotePort(int(server.port()));
        ftp->setUserName(QStringLiteral("u"));
        ftp->setPassword(QStringLiteral("p"));
        ftp->setTimeout(5);
        ftp->Connect();
    }
};

} // namespace vorlick::test
