#pragma once

// Real FTP servers (vsftpd, pyftpdlib) that a test starts on loopback for itself: one user, a root folder
// the test can look into, the commands the server received, and a stop that takes every server process
// down with it, so that a test can also pull the server away in the middle of a run and bring it back.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QMetaType>

#include <memory>

namespace vorlick::test {

// What the one user of a test server may do, and how the server treats its data connections.
struct FtpServerOptions {
    QString userName;          // empty: "vorlick"
    QString password;          // empty: a fresh random one
    bool writable = true;      // false: listing and reading only; STOR is refused (550)
    qint64 bytesPerSecond = 0; // data rate limit per connection, 0 for none
    qint64 quotaBytes = 0;     // storage the root folder may hold, 0 for none; an upload past it gets 552
    bool uploadOnly = false;   // a drop box: STOR is taken, DELE, RNFR and RNTO are refused (550)
    // 0: any free port of 127.0.0.1. Another: that port (21, where a client always connects), on a loopback address
    // of 127.0.0.0/8 other than 127.0.0.1 where it is free, so that other tests and worktrees never stand in the way.
    quint16 port = 0;
    QStringList noEnter = {}; // folders below the root, made at the start, that may be listed but not entered
                              // (pyftpdlib only)
};

class RealFtpServer {
public:
    enum class StartResult {
        Started,
        Unavailable, // this machine cannot run the server (not installed, not root): errorString() says why
        Failed,      // it should have run but did not: errorString() says why
    };

    virtual ~RealFtpServer();
    RealFtpServer(const RealFtpServer&) = delete;
    RealFtpServer& operator=(const RealFtpServer&) = delete;

    // Starts the server and returns once it greets clients. After stop() it starts again on the same port.
    StartResult start();
    // Kills the server and every session it runs, at once, as a crash or a pulled cable would look to a
    // client; returns when no process of it is left.
    void stop();
    bool isRunning() const;

    // Gives or takes the user's write access. True when the running server obeys from its next command on
    // (pyftpdlib); false when it takes effect at the next start() (vsftpd reads it only when it starts).
    virtual bool setWritable(bool writable) = 0;

    QString serverName() const { return m_serverName; }
    // The loopback address the server listens on: 127.0.0.1 unless a port was asked for.
    QString host() const { return m_address; }
    quint16 port() const { return m_port; }
    QString userName() const { return m_userName; }
    QString password() const { return m_password; }
    // The folder the user logs into, which is "/" to the client; holds only what the server stored.
    QString rootPath() const { return m_root.path(); }
    QString filePath(const QString& name) const { return m_root.filePath(name); }
    QString errorString() const { return m_errorString; }

    // Every command the server received since it was first started, oldest first, across sessions and
    // restarts, as "VERB argument" with the verb in capitals; the password shows as "PASS ****".
    QStringList commands() const;

    // Whether a server this machine cannot run is a failure rather than a skip (CI, or
    // VORLICK_REQUIRE_REAL_FTP=1): there the tests that need real servers must really run.
    static bool serversRequired();

protected:
    RealFtpServer(const QString& serverName, const FtpServerOptions& options);

    const FtpServerOptions& options() const { return m_options; }
    void setWritableOption(bool writable) { m_options.writable = writable; }
    QString workPath(const QString& name) const { return m_work.filePath(name); }
    QString bannerToken() const { return m_bannerToken; }
    void setErrorString(const QString& text) { m_errorString = text; }

    // Empty when the machine can run this server, otherwise the reason it cannot.
    virtual QString unavailableReason() const = 0;
    // Writes configuration and credentials once, before the first start; false with errorString() set.
    virtual bool prepare() = 0;
    virtual QString program() const = 0;
    // port is 0 when the server may pick one itself and say which.
    virtual QStringList arguments(quint16 port) const = 0;
    // Whether the server can be told to take any free port and report it (else the fixture picks one).
    virtual bool picksItsOwnPort() const = 0;
    // Whether it runs each session in processes of its own, which may outlive it for a moment.
    virtual bool forksSessions() const = 0;
    // Reads the port the server reports for itself, 0 while it has not said yet.
    virtual quint16 reportedPort() const { return 0; }
    // The received commands' texts, oldest first, as the server's own log has them.
    virtual QStringList loggedCommands() const = 0;

    QString standardOutput() const;
    QString standardError() const;

private:
    enum class Attempt {
        Ready,
        Exited, // left before it greeted: the port was taken, or it cannot run here
        Broken, // could not be run, or hung without a greeting
    };
    Attempt attemptStart(quint16 port);
    bool waitUntilGreeting(quint16 port);
    bool probeGreeting(quint16 port) const;

    QString m_serverName;
    FtpServerOptions m_options;
    QTemporaryDir m_root;
    QTemporaryDir m_work; // configuration, credentials, logs: kept apart from what the server stores
    QString m_userName;
    QString m_password;
    QString m_bannerToken;
    QString m_errorString;
    QByteArray m_processName; // as the kernel names the server's session processes; empty if it has none
    QString m_stdoutPath;
    QString m_stderrPath;
    int m_startCount = 0;
    QString m_address = QStringLiteral("127.0.0.1");
    quint16 m_port = 0;
    bool m_prepared = false;
    std::unique_ptr<QProcess> m_process;
};

// vsftpd, logging in through a PAM service of its own that checks a password file of its own (virtual user
// mapped onto root, locked into the root folder). Needs root and libpam-pwdfile; no quota.
class VsftpdServer : public RealFtpServer {
public:
    explicit VsftpdServer(const FtpServerOptions& options = {});
    ~VsftpdServer() override;
    bool setWritable(bool writable) override;

protected:
    QString unavailableReason() const override;
    bool prepare() override;
    QString program() const override;
    QStringList arguments(quint16 port) const override;
    bool picksItsOwnPort() const override { return false; }
    bool forksSessions() const override { return true; }
    QStringList loggedCommands() const override;

private:
    void removeAbandonedPamServices() const;
    QString m_pamServicePath;
};

// pyftpdlib through tests/support/pyftpd_server.py; supports every option, needs no root.
class PyftpdlibServer : public RealFtpServer {
public:
    explicit PyftpdlibServer(const FtpServerOptions& options = {});
    ~PyftpdlibServer() override;
    bool setWritable(bool writable) override;

protected:
    QString unavailableReason() const override;
    bool prepare() override;
    QString program() const override;
    QStringList arguments(quint16 port) const override;
    bool picksItsOwnPort() const override { return true; }
    bool forksSessions() const override { return false; }
    quint16 reportedPort() const override;
    QStringList loggedCommands() const override;
};

// The two kinds, for tests that run the same check against each.
enum class Server { Vsftpd, Pyftpdlib };
std::unique_ptr<RealFtpServer> MakeServer(Server server, const FtpServerOptions& options = {});

} // namespace vorlick::test

Q_DECLARE_METATYPE(vorlick::test::Server)

// Starts a real server inside a test function: skips the test where the machine cannot run it, fails it where
// it should have run (see serversRequired()) or did not start.
#define VORLICK_START_REAL_FTP_SERVER(server)                                                                          \
    do {                                                                                                               \
        const auto vorlickStartResult = (server).start();                                                              \
        if (vorlickStartResult == ::vorlick::test::RealFtpServer::StartResult::Unavailable) {                          \
            if (::vorlick::test::RealFtpServer::serversRequired())                                                     \
                QFAIL(qPrintable((server).serverName() + QStringLiteral(" is required here but ") +                    \
                                 (server).errorString()));                                                             \
            QSKIP(qPrintable((server).serverName() + QStringLiteral(": ") + (server).errorString()));                  \
        }                                                                                                              \
        if (vorlickStartResult != ::vorlick::test::RealFtpServer::StartResult::Started)                                \
            QFAIL(qPrintable((server).serverName() + QStringLiteral(" did not start: ") + (server).errorString()));    \
    } while (false)
