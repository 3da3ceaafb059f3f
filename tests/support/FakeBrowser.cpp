/*
 * Serves DdeChannel messages over a local socket from a separate thread. The constructor starts
 * the thread, hands it a FakeBrowserServer and blocks until that has tried to listen. Each socket
 * carries its topic and the index of its conversation as properties, while answers, conversations
 * and the listening flag sit in FakeBrowser behind mutex_, which the test's thread takes too when
 * it reads the results.
 */
#include "support/FakeBrowser.h"

#include "platform/core/DdeChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSemaphore>
#include <QVariant>

namespace vorlick::test {

// Lives on the browser's thread: takes connections and answers their messages.
class FakeBrowserServer : public QObject {
public:
    explicit FakeBrowserServer(FakeBrowser* browser) : browser_(browser) {}

    bool listen(const QString& name) {
        // On Unix a socket file left by a process that crashed would make listen() fail.
        QLocalServer::removeServer(name);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&server_, &QLocalServer::newConnection, this, &FakeBrowserServer::accept);
        return server_.listen(name);
    }

private:
    void accept() {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    }

    void answer(QLocalSocket* socket) {
        // One readyRead can stand for several messages, so this reads on until TryRead yields
        // none.
        while (std::optional<DdeChannel::Message> message = DdeChannel::TryRead(*socket)) {
            QMutexLocker lock(&browser_->mutex_);
            // Null until an Initiate on this socket has been accepted; a Request that comes
            // earlier ends in the refusal below.
            const QString topic = socket->property("topic").toString();
            if (message->verb == QLatin1String(DdeChannel::Initiate)) {
                if (!browser_->answers_.contains(message->text)) {
                    DdeChannel::Write(*socket, {QLatin1String(DdeChannel::Refuse), QString()});
                    continue;
                }
                socket->setProperty("topic", message->text);
                // The size before the append is the new entry's index: with two conversations
                // recorded, this one gets 2. The index stays valid because entries are only ever
                // appended.
                socket->setProperty("conversation", static_cast<int>(browser_->conversations_.size()));
                browser_->conversations_.append({message->text, {}});
                DdeChannel::Write(*socket, {QLatin1String(DdeChannel::Acknowledge), QString()});
            } else if (message->verb == QLatin1String(DdeChannel::Request) && !topic.isNull()) {
                browser_->conversations_[socket->property("conversation").toInt()].items << message->text;
                DdeChannel::Write(*socket, {QLatin1String(DdeChannel::Data), browser_->answers_.value(topic)});
            } else {
                DdeChannel::Write(*socket, {QLatin1String(DdeChannel::Refuse), QString()});
            }
        }
    }

    FakeBrowser* browser_;
    QLocalServer server_{this}; // a child, so that it moves to the browser's thread with its owner
};

FakeBrowser::FakeBrowser(const QString& application, QMap<QString, QString> answers) : answers_(std::move(answers)) {
    thread_.start();
    QSemaphore started;
    auto* server = new FakeBrowserServer(this);
    server->moveToThread(&thread_);
    // Deletes the server on the thread it lives on, once the event loop has ended.
    QObject::connect(&thread_, &QThread::finished, server, &QObject::deleteLater);
    const QString name = DdeChannel::ServerName(application);
    // The server belongs to the other thread, so this call is queued and listen() runs there.
    QMetaObject::invokeMethod(server, [this, server, name, &started] {
        const bool ok = server->listen(name);
        {
            QMutexLocker lock(&mutex_);
            listening_ = ok;
        }
        started.release();
    });
    // Keeps `started` alive until the queued call has released it, and makes isListening() final
    // once the constructor returns.
    started.acquire();
}

FakeBrowser::~FakeBrowser() {
    thread_.quit();
    // The server uses the mutex and lists of this object, so its thread must have ended before
    // they are destroyed.
    thread_.wait();
}

bool FakeBrowser::isListening() const {
    QMutexLocker lock(&mutex_);
    return listening_;
}

QList<FakeBrowser::Conversation> FakeBrowser::conversations() const {
    QMutexLocker lock(&mutex_);
    return conversations_;
}

} // namespace vorlick::test
