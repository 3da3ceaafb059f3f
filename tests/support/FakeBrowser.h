#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

namespace vorlick::test {

// A browser at the other end of a text box's conversation (platform/core/DdeChannel.h), serving on its own thread
// so that a client that blocks while it waits for an answer gets one. It takes up the topics it has an answer for
// and refuses the others, answers every request in a topic with that topic's answer, and records each
// conversation: its topic and the items asked for in it.
class FakeBrowser {
public:
    struct Conversation {
        QString topic;
        QStringList items;
    };

    // Listens under the application's name until it is destroyed.
    explicit FakeBrowser(const QString& application, QMap<QString, QString> answers);
    ~FakeBrowser();
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;

    bool isListening() const;
    QList<Conversation> conversations() const;

private:
    friend class FakeBrowserServer;
    QThread thread_;
    mutable QMutex mutex_;
    QMap<QString, QString> answers_;
    QList<Conversation> conversations_;
    bool listening_ = false;
};

} // namespace vorlick::test
