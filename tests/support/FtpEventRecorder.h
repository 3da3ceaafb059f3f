#pragma once

#include "platform/ftp/FtpClient.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vorlick {

// Keeps every event of an FtpClient, in the order of arrival, as "connected", "reply 230" or "error 22039", with
// the texts beside. With `pumpInReplies` each reply handler first lets pending events run, as the main window's
// does, and marks its end with "end reply NNN", so a test sees which events arrived inside that pump.
class FtpEventRecorder : public QObject {
    Q_OBJECT
public:
    explicit FtpEventRecorder(FtpClient* client, QObject* parent = nullptr);

    QStringList events;
    QStringList texts; // the reply text, or the error's text and extra joined by " | ", for each event
    bool pumpInReplies = false;

    bool has(const QString& event) const { return events.contains(event); }
    QList<int> replyCodes() const;
    QList<int> errorCodes() const;
    void clear();
};

} // namespace vorlick
