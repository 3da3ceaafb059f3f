#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vorlick {

// One complete server reply. A multi-line reply (RFC 959 4.2: "NNN-" first line ... "NNN " last line) is one reply;
// its text is the first line's text, the lines between as sent, and the last line's text, joined by "\n".
// `malformed` marks a line that is no reply (or a reply beyond the size limit): the session cannot be trusted then.
struct FtpReply {
    int code = 0;
    QString text;
    bool malformed = false;

    bool operator==(const FtpReply&) const = default;
};

// Turns the bytes of the control connection, in whatever pieces they arrive, into complete replies.
class FtpReplyParser {
public:
    // Replies and stray lines beyond this size are taken as malformed rather than buffered without end.
    static constexpr qsizetype MaxReplyBytes = 64 * 1024;

    void feed(QByteArrayView bytes);
    bool hasReply() const { return !m_ready.isEmpty(); }
    FtpReply takeReply() { return m_ready.takeFirst(); }
    void reset();

private:
    void takeLine(QByteArray line);
    void reject(const QByteArray& line);

    QByteArray m_partialLine;
    int m_openCode = 0; // code of the multi-line reply being read, 0 when none
    QStringList m_openLines;
    qsizetype m_openBytes = 0;
    QList<FtpReply> m_ready;
};

} // namespace vorlick
