#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace vorlick {

// An FTP server for tests, on 127.0.0.1 and a free port, that answers each command with a default reply unless the
// test has scripted another one: a reply code for a command, a delay, silence, a closed connection, no data
// connection, a data connection that stops being read or is read slowly, a final reply that comes late. It keeps a
// transcript of the commands it received and notes every command that came before the previous one had its final reply.
// One client at a time.
class ScriptedFtpServer : public QObject {
    Q_OBJECT
public:
    // Where a passive reply points: a port that takes the data connection, one where nothing listens (the connect
    // is refused), or one whose listener never answers (its accept queue is full, so connection attempts are
    // dropped without a word, as behind a firewall).
    enum class DataPort { Working, Refused, Unanswered };
    Q_ENUM(DataPort)

    explicit ScriptedFtpServer(QObject* parent = nullptr);
    ~ScriptedFtpServer() override;

    bool start();
    quint16 port() const;

    // Scripting. `verb` is the command in capitals; "GREETING" stands for the reply to a new connection.
    void setReply(const QByteArray& verb, int code, const QString& text = QString());
    // The reply to one command line only ("CWD .."), before any script of its verb.
    void setReplyToCommand(const QString& commandLine, int code, const QString& text = QString());
    void setRawReply(const QByteArray& verb, const QByteArray& bytes); // sent as they are, line ends included
    void setFinalReply(const QByteArray& verb, int code, const QString& text = QString()); // after a transfer's data
    void setFinalDelay(const QByteArray& verb, int milliseconds); // the final reply comes this long after the data
    void setDelay(const QByteArray& verb, int milliseconds);
    void setSilent(const QByteArray& verb);     // the command is never answered
    void setCloseOn(const QByteArray& verb);    // the control connection is closed when the command arrives
    void clearScript(const QByteArray& verb);   // the command gets its default reply again
    void setCloseAfterBytes(qint64 bytes);      // mid-STOR: both connections closed once this much data arrived
    void setNoDataConnection(bool on);          // EPSV and PASV name a port where nobody listens
    void setExtendedPassivePort(DataPort port); // what EPSV's port does; PASV keeps working
    void setPassivePort(DataPort port);         // what PASV's port does; EPSV keeps working
    void setHoldDataAfter(qint64 bytes);        // STOR data is read up to this much, then no more; only ABOR ends it
    // STOR data is read at most this fast, and the data connections of passive replies given from now on take only
    // a little into the kernel ahead of the reader, as a server with a rate cap: the client sees what is read.
    void setReadRate(qint64 bytesPerSecond);
    void setAbortReplies(const QList<int>& codes);     // what ABOR gets during a transfer; default 426, then 226
    void setPasvAddress(const QString& dottedAddress); // the address PASV names; default 127.0.0.1
    void setPassword(const QString& password);         // PASS with anything else gets 530; default: any
    void setFile(const QString& name, const QByteArray& content);
    void setListing(const QByteArray& listing);
    // Closes the client's connections now, as a server that goes away between commands.
    void dropClient();

    QStringList transcript() const { return m_transcript; }
    QStringList commandsBeforeFinalReply() const { return m_early; }
    QByteArray stored(const QString& name) const { return m_files.value(name); }
    bool hasFile(const QString& name) const { return m_files.contains(name); }
    qint64 dataBytesReceived() const { return m_received.size(); }

signals:
    void commandReceived(const QString& line);
    void dataReceived(qint64 total);

private:
    struct Scripted {
        int code = 0;
        QString text;
        QByteArray raw;
        int delayMs = 0;
        bool silent = false;
        bool close = false;
        int finalCode = 0;
        QString finalText;
        int finalDelayMs = 0;
    };

    void acceptControl();
    void readCommands();
    void processQueue();
    void handle(const QByteArray& verb, const QString& argument);
    void reply(int code, const QString& text);
    void answerPassive(bool extended);
    quint16 unansweredPort();
    void acceptData();
    void startTransferIfReady();
    void readData();
    void dataEnded();
    void finishTransfer();
    void sendFinalReply(const QByteArray& verb);
    void closeData();

    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_control;
    QTcpServer* m_dataServer = nullptr;
    QPointer<QTcpSocket> m_data;
    QHash<QByteArray, Scripted> m_script;
    QHash<QString, Scripted> m_commandScript;
    QList<QByteArray> m_queue;
    bool m_waitingDelay = false;
    bool m_finalOwed = false; // a command got no final reply yet

    qint64 m_closeAfterBytes = -1;
    qint64 m_holdAfterBytes = -1;
    qint64 m_readRate = 0;
    QTimer* m_rateTimer = nullptr; // reads on while a rate-capped transfer runs
    QElapsedTimer m_transferClock;
    bool m_dataEndSeen = false; // the client closed the data connection; what it sent may still wait to be read
    bool m_noData = false;
    DataPort m_epsvPort = DataPort::Working;
    DataPort m_pasvPort = DataPort::Working;
    QTcpServer* m_unanswered = nullptr; // listens with a full accept queue; created when first needed
    QTcpSocket* m_queueFiller = nullptr;
    QList<int> m_abortReplies{426, 226};
    QString m_pasvAddress = QStringLiteral("127.0.0.1");
    QString m_password;
    bool m_checkPassword = false;
    QString m_cwd = QStringLiteral("/");
    QString m_renameFrom;

    // The transfer in progress: its verb and name, whether 150 went out, and STOR's data so far.
    QByteArray m_transferVerb;
    QString m_transferName;
    bool m_transferRunning = false;
    QByteArray m_received;

    QHash<QString, QByteArray> m_files;
    QByteArray m_listing;
    QStringList m_transcript;
    QStringList m_early;
};

} // namespace vorlick
