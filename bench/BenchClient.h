#pragma once

// What the bench programs share: the component logged in from the command line's HOST PORT USER PASSWORD_FILE, and
// the process's peak memory for the figures they print.

#include "platform/ftp/FtpClient.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace vorlick::bench {

// Peak resident set size of this process in KiB (VmHWM), 0 when it cannot be read.
inline qint64 peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Sets the client up in waiting mode from arguments HOST PORT USER PASSWORD_FILE at `first` and connects it; every
// error event goes to stderr. The password is read from a file so that it never shows in a process list.
inline bool connectFromArguments(FtpClient& client, const QStringList& args, int first) {
    QFile passwordFile(args[first + 3]);
    if (!passwordFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the password file\n");
        return false;
    }
    client.setBlocking(true);
    client.setHostName(args[first]);
    client.setRemotePort(args[first + 1].toInt());
    client.setUserName(args[first + 2]);
    client.setPassword(QString::fromUtf8(passwordFile.readAll()).trimmed());
    client.setFileType(FtpClient::Binary);
    QObject::connect(&client, &FtpClient::Error, [](int code, const QString& text, const QString& extra) {
        std::fprintf(stderr, "error %d: %s (%s)\n", code, qPrintable(text), qPrintable(extra));
    });
    return client.Connect() == 0;
}

} // namespace vorlick::bench
