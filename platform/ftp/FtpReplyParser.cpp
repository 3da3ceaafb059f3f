/*
 * Cuts the control connection's byte stream into lines and the lines into replies. feed keeps an
 * unfinished line in m_partialLine until its LF arrives and passes finished ones to takeLine,
 * which queues a reply in m_ready or, while m_openCode is not 0, collects the lines of a
 * multi-line reply. Callers must see hasReply return true before they call takeReply.
 */
#include "platform/ftp/FtpReplyParser.h"

#include "platform/ftp/FtpNames.h"

#include <algorithm>

namespace vorlick {

namespace {

// The code at the start of a reply line, or 0 when the line does not start with one (RFC 959 4.2: three digits,
// the first from 1 to 5).
int leadingCode(const QByteArray& line) {
    if (line.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
    }
    if (line[0] < '1' || line[0] > '5')
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

QString textAfterCode(const QByteArray& line) {
    return FtpTextFromWire(QByteArrayView(line).sliced(std::min<qsizetype>(4, line.size())));
}

} // namespace

// Drops queued replies too, along with the half-read line and the open reply.
void FtpReplyParser::reset() {
    m_partialLine.clear();
    m_openCode = 0;
    m_openLines.clear();
    m_openBytes = 0;
    m_ready.clear();
}

void FtpReplyParser::feed(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0) {
            m_partialLine.append(bytes);
            if (m_partialLine.size() > MaxReplyBytes) {
                reject(m_partialLine.left(80));
                m_partialLine.clear();
            }
            return;
        }
        m_partialLine.append(bytes.first(end));
        bytes = bytes.sliced(end + 1);
        // The swap empties m_partialLine, so the next line starts afresh.
        QByteArray line;
        line.swap(m_partialLine);
        // Lines end in CR LF; a bare LF is taken as well, as lenient clients do.
        if (line.endsWith('\r'))
            line.chop(1);
        takeLine(std::move(line));
    }
}

void FtpReplyParser::takeLine(QByteArray line) {
    const int code = leadingCode(line);
    const bool last = code != 0 && (line.size() == 3 || line[3] == ' ');

    if (m_openCode != 0) {
        // Only the opening code followed by a space, or by nothing, closes the reply. "230-Hi",
        // "250 x", "230 Done" give one reply with code 230 and the text "Hi", "250 x", "Done" on
        // three lines.
        if (code == m_openCode && last) {
            m_openLines.append(textAfterCode(line));
            m_ready.append(FtpReply{m_openCode, m_openLines.join(QLatin1Char('\n')), false});
            m_openCode = 0;
            m_openLines.clear();
            m_openBytes = 0;
            return;
        }
        m_openBytes += line.size() + 1;
        if (m_openBytes > MaxReplyBytes) {
            reject(line.left(80));
            return;
        }
        m_openLines.append(FtpTextFromWire(line));
        return;
    }

    if (code != 0 && last) {
        m_ready.append(FtpReply{code, textAfterCode(line), false});
        return;
    }
    // line[3] exists here: a line of three characters with a valid code was already taken as a
    // last line.
    if (code != 0 && line[3] == '-') {
        m_openCode = code;
        m_openLines = {textAfterCode(line)};
        m_openBytes = line.size() + 1;
        return;
    }
    reject(line);
}

// Queues the malformed reply behind those already complete and abandons any open one, so the next
// line is read as the start of a new reply.
void FtpReplyParser::reject(const QByteArray& line) {
    m_ready.append(FtpReply{0, FtpTextFromWire(line), true});
    m_openCode = 0;
    m_openLines.clear();
    m_openBytes = 0;
}

} // namespace vorlick
