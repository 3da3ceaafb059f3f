/*
 * Sends each message as two strings through QDataStream and reads it back in a transaction, so a
 * frame may arrive in pieces.
 */
#include "platform/core/DdeChannel.h"

#include <QDataStream>
#include <QStandardPaths>
#include <QUrl>

namespace vorlick::DdeChannel {

namespace {
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;
}

QString ServerName(const QString& application) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A slash becomes %2F: "A/B" gives a socket name ending in "a%2Fb".
    const QByteArray name = QUrl::toPercentEncoding(application.toCaseFolded());
    return folder + QStringLiteral("/vorlick-dde-") + QString::fromLatin1(name);
}

void Write(QIODevice& device, const Message& message) {
    QDataStream out(&device);
    out.setVersion(StreamVersion);
    out << message.verb << message.text;
}

std::optional<Message> TryRead(QIODevice& device) {
    QDataStream in(&device);
    in.setVersion(StreamVersion);
    in.startTransaction();
    Message message;
    in >> message.verb >> message.text;
    // When the frame runs past the bytes that have arrived, the commit fails and rewinds the
    // device, so a later call rereads it from the start.
    if (!in.commitTransaction()) {
        return std::nullopt;
    }
    return message;
}

} // namespace vorlick::DdeChannel
