/*
 * Answers an FTP client from Qt signals alone, so replies go out only while the event loop runs.
 * Command lines pass from readCommands() through a queue to handle(), which looks for a scripted
 * answer before it falls back to the default one. A transfer needs two things that may come in
 * either order, the command and the data connection opened after EPSV or PASV;
 * startTransferIfReady() is called for both and acts on the second. finishTransfer() then stores
 * an upload and sends the final reply, while closeData() is the common way out for normal ends,
 * aborts and dropped clients.
 */
#include "support/ScriptedFtpServer.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace vorlick {

namespace {

// A port on 127.0.0.1 on which nothing listens (taken and given back at once).
quint16 deadPort() {
    // The port number is read before the probe is destroyed, so the listener is gone by the time
    // the caller has the number.
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
}

} // namespace

// Reading has two triggers, new data and the timer. The timer stays stopped here and runs only
// during a rate-capped STOR, where data already waiting would otherwise give no further signal to
// read on.
ScriptedFtpServer::ScriptedFtpServer(QObject* parent) : QObject(parent) {
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedFtpServer::acceptControl);
    m_rateTimer = new QTimer(this);
    m_rateTimer->setInterval(20);
    connect(m_rateTimer, &QTimer::timeout, this, &ScriptedFtpServer::readData);
}

ScriptedFtpServer::~ScriptedFtpServer() {
    closeData();
    if (m_control)
        m_control->abort();
}

// Port 0 lets the system choose, so port() means something only after this has returned true.
bool ScriptedFtpServer::start() {
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
}

quint16 ScriptedFtpServer::port() const {
    return m_server->serverPort();
}

// The key is compared with the line as handle() rebuilds it, verb in capitals and argument
// unchanged: a client's "cwd .." matches "CWD ..", but "CWD ../" does not.
void ScriptedFtpServer::setReplyToCommand(const QString& commandLine, int code, const QString& text) {
    m_commandScript[commandLine].code = code;
    m_commandScript[commandLine].text = text;
}

// The setters for a verb fill in fields of one shared entry, so a delay and a reply code work
// together. They do not undo each other either: after setSilent() a setReply() has no effect until
// clearScript() removes the whole entry.
void ScriptedFtpServer::setReply(const QByteArray& verb, int code, const QString& text) {
    m_script[verb].code = code;
    m_script[verb].text = text;
}

void ScriptedFtpServer::setRawReply(const QByteArray& verb, const QByteArray& bytes) {
    m_script[verb].raw = bytes;
}

// Consulted only once the data has passed, so the 150 and the transfer itself go on as usual;
// setReply() on the same verb would replace the transfer altogether.
void ScriptedFtpServer::setFinalReply(const QByteArray& verb, int code, const QString& text) {
    m_script[verb].finalCode = code;
    m_script[verb].finalText = text;
}

void ScriptedFtpServer::setFinalDelay(const QByteArray& verb, int milliseconds) {
    m_script[verb].finalDelayMs = milliseconds;
}

void ScriptedFtpServer::setDelay(const QByteArray& verb, int milliseconds) {
    m_script[verb].delayMs = milliseconds;
}

void ScriptedFtpServer::setSilent(const QByteArray& verb) {
    m_script[verb].silent = true;
}

void ScriptedFtpServer::setCloseOn(const QByteArray& verb) {
    m_script[verb].close = true;
}

void ScriptedFtpServer::clearScript(const QByteArray& verb) {
    m_script.remove(verb);
}

void ScriptedFtpServer::setCloseAfterBytes(qint64 bytes) {
    m_closeAfterBytes = bytes;
}

void ScriptedFtpServer::setNoDataConnection(bool on) {
    m_noData = on;
}

void ScriptedFtpServer::setExtendedPassivePort(DataPort port) {
    m_epsvPort = port;
}

void ScriptedFtpServer::setPassivePort(DataPort port) {
    m_pasvPort = port;
}

void ScriptedFtpServer::setHoldDataAfter(qint64 bytes) {
    m_holdAfterBytes = bytes;
}

void ScriptedFtpServer::setReadRate(qint64 bytesPerSecond) {
    m_readRate = bytesPerSecond;
}

void ScriptedFtpServer::setAbortReplies(const QList<int>& codes) {
    m_abortReplies = codes;
}

void ScriptedFtpServer::setPasvAddress(const QString& dottedAddress) {
    m_pasvAddress = dottedAddress;
}

void ScriptedFtpServer::setPassword(const QString& password) {
    m_password = password;
    m_checkPassword = true;
}

// RETR and DELE look for the name exactly as the client sends it; the current directory is not
// added to it.
void ScriptedFtpServer::setFile(const QString& name, const QByteArray& content) {
    m_files.insert(name, content);
}

void ScriptedFtpServer::setListing(const QByteArray& listing) {
    m_listing = listing;
}

// The listener stays open, and files, scripts and transcript are kept, so the client can connect
// again and go on.
void ScriptedFtpServer::dropClient() {
    closeData();
    if (m_control)
        m_control->abort();
}

// A new client replaces the one before it. Commands still queued from the old connection are
// dropped, so they are not answered on the new one.
void ScriptedFtpServer::acceptControl() {
    QTcpSocket* socket = m_server->nextPendingConnection();
    if (m_control)
        m_control->abort();
    closeData();
    m_control = socket;
    m_queue.clear();
    m_finalOwed = false;
    connect(socket, &QIODevice::readyRead, this, &ScriptedFtpServer::readCommands);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // Read at the moment of connecting, so a greeting has to be scripted before the client
    // connects. Silence goes before raw bytes, and those before a code.
    const Scripted greeting = m_script.value("GREETING");
    if (greeting.silent)
        return;
    if (!greeting.raw.isEmpty())
        socket->write(greeting.raw);
    else if (greeting.code != 0)
        reply(greeting.code, greeting.text);
    else
        reply(220, QStringLiteral("Scripted server ready"));
}

// An incomplete line stays in the socket's buffer until its end arrives. The control connection is
// tested on each round because handling ABOR, or a slot on commandReceived, may close it.
void ScriptedFtpServer::readCommands() {
    while (m_control && m_control->canReadLine()) {
        QByteArray line = m_control->readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        m_transcript.append(QString::fromUtf8(line));
        emit commandReceived(QString::fromUtf8(line));
        const QByteArray verb = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
        // ABOR skips the queue, so it is answered even while another command waits out its delay.
        // A delay scripted for ABOR itself therefore has no effect, and it is not noted as an
        // early command.
        if (verb == "ABOR") {
            // ABOR is the one command that may come while another is running (RFC 959 4.1.3).
            handle(verb, QString());
            continue;
        }
        // An early command is only noted, not refused: it is queued and answered like the others.
        if (m_finalOwed || m_waitingDelay)
            m_early.append(QString::fromUtf8(line));
        m_queue.append(line);
    }
    processQueue();
}

// Takes commands in order and stops only for a scripted delay, not for a running transfer. The
// timer's callback handles the delayed command and then calls back here, so the commands behind it
// keep their order.
void ScriptedFtpServer::processQueue() {
    while (!m_waitingDelay && !m_queue.isEmpty() && m_control) {
        const QByteArray line = m_queue.takeFirst();
        const QByteArray verb = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
        const qsizetype blank = line.indexOf(' ');
        // Everything after the first blank belongs to the argument: "RNFR a b.txt" gives the name
        // "a b.txt".
        const QString argument = blank < 0 ? QString() : QString::fromUtf8(line.mid(blank + 1));
        // Set before handle(), because the reply sent there clears it. A silent command leaves it
        // set, so what the client sends next counts as early.
        m_finalOwed = true;
        const int delay = m_script.value(verb).delayMs;
        if (delay > 0) {
            m_waitingDelay = true;
            QTimer::singleShot(delay, this, [this, verb, argument] {
                m_waitingDelay = false;
                handle(verb, argument);
                processQueue();
            });
            return;
        }
        handle(verb, argument);
    }
}

void ScriptedFtpServer::reply(int code, const QString& text) {
    if (!m_control)
        return;
    m_control->write(QByteArray::number(code) + ' ' + text.toUtf8() + "\r\n");
    // Codes below 200 are preliminary: 150 leaves the command open, 226 or 550 closes it. 331 and
    // 350 close it too, since the client must then send its next command.
    if (code >= 200)
        m_finalOwed = false;
}

// The order of the checks decides which script wins: exact command line, close, silence, raw
// bytes, then the code, then the default.
void ScriptedFtpServer::handle(const QByteArray& verb, const QString& argument) {
    const QString commandLine = QString::fromLatin1(verb) + (argument.isEmpty() ? QString() : u' ' + argument);
    if (const auto exact = m_commandScript.constFind(commandLine); exact != m_commandScript.cend()) {
        reply(exact->code, exact->text.isEmpty() ? QStringLiteral("Scripted reply") : exact->text);
        return;
    }
    const Scripted scripted = m_script.value(verb);
    if (scripted.close) {
        closeData();
        if (m_control)
            m_control->abort();
        return;
    }
    if (scripted.silent)
        return;
    // Raw bytes count as the final reply whatever they contain, even if they look like a
    // preliminary one or lack a line end.
    if (!scripted.raw.isEmpty()) {
        m_control->write(scripted.raw);
        m_finalOwed = false;
        return;
    }

    if (verb == "ABOR") {
        // The verb is set as soon as a transfer command is accepted, so ABOR also ends one that
        // still waits for its data connection. Clearing it first means no final reply of the
        // transfer follows. With the default codes the client gets 426, then 226. Upload data read
        // so far is not stored as a file.
        if (!m_transferVerb.isEmpty()) {
            m_transferVerb.clear();
            m_transferRunning = false;
            closeData();
            for (const int code : std::as_const(m_abortReplies))
                reply(code, code < 300 ? QStringLiteral("Abort done") : QStringLiteral("Transfer aborted"));
        } else {
            reply(scripted.code ? scripted.code : 225, QStringLiteral("No transfer to abort"));
        }
        return;
    }
    if (scripted.code != 0) {
        // A scripted refusal (or answer) replaces the command's whole default handling.
        reply(scripted.code, scripted.text.isEmpty() ? QStringLiteral("Scripted reply") : scripted.text);
        // No transfer will use the passive port now, so it is given up along with any connection
        // already made to it.
        if (verb == "STOR" || verb == "RETR" || verb == "LIST" || verb == "NLST")
            closeData();
        return;
    }

    if (verb == "USER") {
        reply(331, QStringLiteral("Password required"));
    } else if (verb == "PASS") {
        if (m_checkPassword && argument != m_password)
            reply(530, QStringLiteral("Login incorrect"));
        else
            reply(230, QStringLiteral("Logged in"));
    } else if (verb == "TYPE") {
        reply(200, QStringLiteral("Type set to ") + argument);
    } else if (verb == "EPSV" || verb == "PASV") {
        answerPassive(verb == "EPSV");
    } else if (verb == "STOR" || verb == "RETR" || verb == "LIST" || verb == "NLST") {
        if (verb == "RETR" && !m_files.contains(argument)) {
            reply(550, QStringLiteral("No such file"));
            closeData();
            return;
        }
        // Only records the transfer; 150 waits for the data connection. The byte count of the last
        // upload stays readable until this point.
        m_transferVerb = verb;
        m_transferName = argument;
        m_received.clear();
        startTransferIfReady();
    } else if (verb == "CWD") {
        // As real servers do, ".." leads to the parent.
        m_cwd = QDir::cleanPath(argument.startsWith(QLatin1Char('/')) ? argument : m_cwd + u'/' + argument);
        reply(250, QStringLiteral("Directory changed"));
    } else if (verb == "PWD") {
        // A quote inside the path is doubled so that the client can tell it from the closing one:
        // /a"b is sent as "/a""b".
        QString quoted = m_cwd;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        reply(257, QLatin1Char('"') + quoted + QStringLiteral("\" is the current directory"));
    } else if (verb == "MKD") {
        reply(257, QLatin1Char('"') + argument + QStringLiteral("\" created"));
    } else if (verb == "RMD") {
        reply(250, QStringLiteral("Directory removed"));
    } else if (verb == "DELE") {
        if (m_files.remove(argument) > 0)
            reply(250, QStringLiteral("File deleted"));
        else
            reply(550, QStringLiteral("No such file"));
    } else if (verb == "RNFR") {
        m_renameFrom = argument;
        reply(350, QStringLiteral("Ready for RNTO"));
    } else if (verb == "RNTO") {
        m_files.insert(argument, m_files.take(m_renameFrom));
        reply(250, QStringLiteral("Renamed"));
    } else if (verb == "NOOP") {
        reply(200, QStringLiteral("OK"));
    } else if (verb == "QUIT") {
        // disconnectFromHost() sends what is still to be written before it closes; abort() would
        // throw the goodbye away.
        reply(221, QStringLiteral("Goodbye"));
        m_control->disconnectFromHost();
    } else {
        reply(502, QStringLiteral("Command not implemented"));
    }
}

// Built once and kept, as the port goes unanswered only while the filler connection occupies the
// queue.
quint16 ScriptedFtpServer::unansweredPort() {
    if (!m_unanswered) {
        // A backlog of none holds one connection that is never accepted; once it is there the kernel drops every
        // further attempt, which the client sees as a connect that gets no answer.
        m_unanswered = new QTcpServer(this);
        // The backlog size must be set before listen() to take effect.
        m_unanswered->setListenBacklogSize(0);
        m_unanswered->listen(QHostAddress(QHostAddress::LocalHost), 0);
        // Without this Qt would accept the filler connection and free its place in the queue.
        m_unanswered->pauseAccepting();
        m_queueFiller = new QTcpSocket(this);
        m_queueFiller->connectToHost(QHostAddress(QHostAddress::LocalHost), m_unanswered->serverPort());
        // Waits, for two seconds at most, so that the queue is full before the client learns the
        // port.
        m_queueFiller->waitForConnected(2000);
    }
    return m_unanswered->serverPort();
}

// Each passive command gives up the port and data connection of the one before.
// setNoDataConnection() overrides the port behaviour set for either command.
void ScriptedFtpServer::answerPassive(bool extended) {
    closeData();
    quint16 port = 0;
    const DataPort scripted = extended ? m_epsvPort : m_pasvPort;
    if (m_noData || scripted == DataPort::Refused) {
        port = deadPort();
    } else if (scripted == DataPort::Unanswered) {
        port = unansweredPort();
    } else {
        m_dataServer = new QTcpServer(this);
        m_dataServer->listen(QHostAddress(QHostAddress::LocalHost), 0);
        if (m_readRate > 0) {
            // The accepted connection inherits a small receive buffer, so the kernel takes little more than the
            // reader has read, and the client's kernel holds the rest until it is.
            const int bytes = 32 * 1024;
            ::setsockopt(int(m_dataServer->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        }
        connect(m_dataServer, &QTcpServer::newConnection, this, &ScriptedFtpServer::acceptData);
        port = m_dataServer->serverPort();
    }
    if (extended) {
        reply(229, QStringLiteral("Entering Extended Passive Mode (|||%1|)").arg(port));
    } else {
        // Only the announced address changes; the listener stays on loopback. EPSV's reply carries
        // no address, so it is unaffected.
        QString address = m_pasvAddress;
        address.replace(QLatin1Char('.'), QLatin1Char(','));
        // The port goes out as two bytes, high one first: 50000 becomes 195,80, as 195 * 256 + 80
        // = 50000.
        reply(227, QStringLiteral("Entering Passive Mode (%1,%2,%3)").arg(address).arg(port / 256).arg(port % 256));
    }
}

void ScriptedFtpServer::acceptData() {
    if (!m_dataServer)
        return;
    QTcpSocket* socket = m_dataServer->nextPendingConnection();
    // One connection for each passive reply. The server object is closed but not deleted, because
    // the accepted socket is its child and would go with it.
    m_dataServer->close();
    if (!socket)
        return;
    m_data = socket;
    m_dataEndSeen = false;
    // With Qt's default unlimited buffer the socket would take in everything at once, and the
    // client would not notice that reading has stopped or slowed.
    if (m_holdAfterBytes >= 0 || m_readRate > 0)
        socket->setReadBufferSize(16 * 1024);
    connect(socket, &QIODevice::readyRead, this, &ScriptedFtpServer::readData);
    connect(socket, &QAbstractSocket::disconnected, this, &ScriptedFtpServer::dataEnded);
    startTransferIfReady();
}

// The running flag keeps a transfer from starting, and sending 150, twice.
void ScriptedFtpServer::startTransferIfReady() {
    if (m_transferVerb.isEmpty() || m_transferRunning || !m_data)
        return;
    m_transferRunning = true;
    reply(150, QStringLiteral("Opening data connection"));
    if (m_transferVerb == "RETR" || m_transferVerb == "LIST" || m_transferVerb == "NLST") {
        m_data->write(m_transferVerb == "RETR" ? m_files.value(m_transferName) : m_listing);
        m_data->disconnectFromHost();
        // A client that had already closed the connection causes no new disconnected signal, so
        // the transfer is finished here. If the signal did come during disconnectFromHost(),
        // dataEnded() has finished it and cleared m_data, which prevents a second final reply.
        if (m_data && m_data->state() == QAbstractSocket::UnconnectedState)
            finishTransfer();
    } else {
        m_transferClock.start();
        if (m_readRate > 0)
            m_rateTimer->start();
        // Data that arrived before STOR has already given its readyRead signal, and readData()
        // ignored it then, so it is fetched now.
        readData();
    }
}

void ScriptedFtpServer::readData() {
    if (!m_data || m_transferVerb != "STOR" || !m_transferRunning)
        return;
    while (m_data && m_data->bytesAvailable() > 0) {
        qint64 room = m_data->bytesAvailable();
        // With a hold at 1000 and 800 bytes received, 200 more are read; after that room is 0 and
        // the function returns before it can finish the transfer.
        if (m_holdAfterBytes >= 0)
            room = std::min(room, m_holdAfterBytes - m_received.size());
        // The allowance counts from the start of the transfer: at 10000 bytes a second, 3000 are
        // due after 300 ms, so with 2400 received 600 more may be read. The next timer tick brings
        // more.
        if (m_readRate > 0)
            room = std::min(room, m_readRate * m_transferClock.elapsed() / 1000 - m_received.size());
        if (room <= 0)
            return;
        m_received.append(m_data->read(room));
        emit dataReceived(m_received.size());
        // Tested after each read, so the total may pass the limit by part of a chunk. The cut-off
        // upload is not stored.
        if (m_closeAfterBytes >= 0 && m_received.size() >= m_closeAfterBytes) {
            closeData();
            if (m_control)
                m_control->abort();
            return;
        }
    }
    // A reader held back by its rate comes to the end of the data only once it has read all of it.
    if (m_dataEndSeen && m_data && m_data->bytesAvailable() == 0 && m_holdAfterBytes < 0)
        finishTransfer();
}

void ScriptedFtpServer::dataEnded() {
    if (sender() != m_data.data())
        return;
    if (m_transferVerb == "STOR") {
        m_dataEndSeen = true;
        // Reads what is left and may finish the transfer itself; m_transferRunning is then false
        // and the check below returns.
        readData();
        // A held transfer stands for a server that only notices the end of the data when ABOR comes; a slow one
        // notices it once it has read the rest.
        if (m_holdAfterBytes >= 0 || !m_transferRunning || (m_data && m_data->bytesAvailable() > 0))
            return;
    }
    // For RETR and the listings the end of the connection ends the transfer, whether the server
    // closed it after sending or the client closed it early.
    if (!m_transferVerb.isEmpty() && m_transferRunning)
        finishTransfer();
}

// The file is stored before the final reply, so a client that has seen 226 finds it there. During
// a final delay no transfer is recorded any more: ABOR is answered as if nothing were running,
// while other commands still count as early.
void ScriptedFtpServer::finishTransfer() {
    const QByteArray verb = m_transferVerb;
    m_transferVerb.clear();
    m_transferRunning = false;
    closeData();
    if (verb == "STOR")
        m_files.insert(m_transferName, m_received);
    const int delay = m_script.value(verb).finalDelayMs;
    if (delay > 0)
        QTimer::singleShot(delay, this, [this, verb] { sendFinalReply(verb); });
    else
        sendFinalReply(verb);
}

void ScriptedFtpServer::sendFinalReply(const QByteArray& verb) {
    // Looked up when the reply is sent, so a script changed during the final delay still counts.
    const Scripted scripted = m_script.value(verb);
    if (scripted.finalCode != 0)
        reply(scripted.finalCode, scripted.finalText.isEmpty() ? QStringLiteral("Scripted final") : scripted.finalText);
    else
        reply(226, QStringLiteral("Transfer complete"));
}

// May be called at any time, also with nothing open. Deletion is deferred because the call often
// comes from a slot of the very socket or server being closed.
void ScriptedFtpServer::closeData() {
    m_rateTimer->stop();
    if (m_dataServer) {
        m_dataServer->close();
        m_dataServer->deleteLater();
        m_dataServer = nullptr;
    }
    if (m_data) {
        QTcpSocket* data = m_data;
        m_data = nullptr;
        // Cut off before abort(), which emits disconnected: dataEnded() must not take a deliberate
        // close for the end of a transfer.
        data->disconnect(this);
        data->abort();
        data->deleteLater();
    }
}

} // namespace vorlick
