/*
 * Turns the signals of an FtpClient into two parallel lists, appending to both for each event so
 * that an index in one fits the other. The code lists are parsed back out of the event strings, so
 * the wording used when recording and the prefixes used when reading must change together.
 */
#include "support/FtpEventRecorder.h"

#include <QCoreApplication>

namespace vorlick {

FtpEventRecorder::FtpEventRecorder(FtpClient* client, QObject* parent) : QObject(parent) {
    connect(client, &FtpClient::Connected, this, [this] {
        events.append(QStringLiteral("connected"));
        texts.append(QString());
    });
    connect(client, &FtpClient::Reply, this, [this](int code, const QString& text) {
        events.append(QStringLiteral("reply %1").arg(code));
        texts.append(text);
        if (pumpInReplies) {
            // Events delivered here are appended before this reply's end mark, so nesting shows:
            // "reply 230", "reply 250", "end reply 250", "end reply 230".
            QCoreApplication::processEvents();
            events.append(QStringLiteral("end reply %1").arg(code));
            texts.append(QString());
        }
    });
    connect(client, &FtpClient::Error, this, [this](int code, const QString& text, const QString& extra) {
        events.append(QStringLiteral("error %1").arg(code));
        texts.append(text + QStringLiteral(" | ") + extra);
    });
}

QList<int> FtpEventRecorder::replyCodes() const {
    QList<int> codes;
    for (const QString& event : events) {
        // An end mark starts with "end", so a pumped reply is counted once. The prefix is six
        // characters long, hence mid(6).
        if (event.startsWith(QLatin1String("reply ")))
            codes.append(event.mid(6).toInt());
    }
    return codes;
}

QList<int> FtpEventRecorder::errorCodes() const {
    QList<int> codes;
    for (const QString& event : events) {
        if (event.startsWith(QLatin1String("error ")))
            codes.append(event.mid(6).toInt());
    }
    return codes;
}

void FtpEventRecorder::clear() {
    // Both lists are emptied together to keep their indexes matched; pumpInReplies stays as set.
    events.clear();
    texts.clear();
}

} // namespace vorlick
