/*
 * Feeds an FTP reply parser with chunks of bytes and compares the replies it hands out. Bytes go
 * in through feed, and finished replies wait until takeReply fetches them, with hasReply asked
 * first. The parser keeps a half-read line or multi-line reply between calls, so the way a stream
 * is cut must not change the result. Lines that are no reply come out marked as malformed, an
 * endless one is cut off, and reset drops whatever was begun.
 */
#include "platform/ftp/FtpReplyParser.h"

#include <QtTest>

using vorlick::FtpReply;
using vorlick::FtpReplyParser;

namespace {

// A reply as "code|text", or "!|line" for a line that is no reply.
QString describe(const FtpReply& reply) {
    // A malformed reply shows "!" in place of its code, so no expectation depends on the code it
    // carries.
    return (reply.malformed ? QStringLiteral("!") : QString::number(reply.code)) + QLatin1Char('|') + reply.text;
}

// Each call starts with a new parser, so nothing left over from one stream reaches the next.
QStringList parse(const QByteArrayList& chunks) {
    FtpReplyParser parser;
    QStringList replies;
    for (const QByteArray& chunk : chunks) {
        parser.feed(chunk);
        // One chunk can finish several replies or none, so the parser is drained after every feed.
        while (parser.hasReply())
            replies.append(describe(parser.takeReply()));
    }
    return replies;
}

} // namespace

class TestFtpReplyParser : public QObject {
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void everySplitPointGivesTheSameReplies();
    void overlongLineIsRejectedNotBuffered();
    void resetForgetsAHalfReadReply();
};

void TestFtpReplyParser::replies_data() {
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one line") << QByteArrayList{"220 Ready\r\n"} << QStringList{"220|Ready"};
    QTest::newRow("split inside the code") << QByteArrayList{"2", "20 Re", "ady\r\n"} << QStringList{"220|Ready"};
    // The CR alone does not end the line; the reply appears once the LF arrives.
    QTest::newRow("split between CR and LF") << QByteArrayList{"220 Ready\r", "\n"} << QStringList{"220|Ready"};
    QTest::newRow("incomplete line gives nothing") << QByteArrayList{"220 Rea"} << QStringList{};
    QTest::newRow("two replies in one read") << QByteArrayList{"331 Password required\r\n230 Logged in\r\n"}
                                             << QStringList{"331|Password required", "230|Logged in"};
    QTest::newRow("reply and the start of the next")
        << QByteArrayList{"150 Opening\r\n22", "6 Done\r\n"} << QStringList{"150|Opening", "226|Done"};
    // The first line loses "230-" and the last "230 ", while the lines between keep everything,
    // even their own "230-".
    QTest::newRow("multi-line reply is one reply") << QByteArrayList{"230-Welcome\r\n230-Second line\r\n230 Done\r\n"}
                                                   << QStringList{"230|Welcome\n230-Second line\nDone"};
    // Only the opening code followed by a space ends the reply. " 200 MDTM" is indented, 226 is
    // another code and "211End" lacks the space, so all three stay text.
    QTest::newRow("multi-line with lines that look like other replies")
        << QByteArrayList{"211-Features:\r\n 200 MDTM\r\n226 not the end\r\n211End\r\n211 End\r\n"}
        << QStringList{"211|Features:\n 200 MDTM\n226 not the end\n211End\nEnd"};
    QTest::newRow("multi-line split over reads, then one more reply")
        << QByteArrayList{"220-Hel", "lo\r\n220", " There\r\n331 Pass\r\n"}
        << QStringList{"220|Hello\nThere", "331|Pass"};
    QTest::newRow("multi-line not yet ended gives nothing")
        << QByteArrayList{"230-Welcome\r\n230-more\r\n"} << QStringList{};
    QTest::newRow("bare LF ends a line") << QByteArrayList{"200 OK\n250 Fine\n"} << QStringList{"200|OK", "250|Fine"};
    QTest::newRow("code without text") << QByteArrayList{"200\r\n"} << QStringList{"200|"};
    // The literal is split after \xbc because the "c" of "cher" is a hexadecimal digit and would
    // be read into the escape.
    QTest::newRow("text in UTF-8") << QByteArrayList{"257 \"/B\xc3\xbc"
                                                     "cher\"\r\n"}
                                   << QStringList{QStringLiteral("257|\"/B\u00fccher\"")};
    QTest::newRow("line that is no reply") << QByteArrayList{"hello there\r\n"} << QStringList{"!|hello there"};
    QTest::newRow("empty line is no reply") << QByteArrayList{"\r\n"} << QStringList{"!|"};
    QTest::newRow("two digits are no code") << QByteArrayList{"20 OK\r\n"} << QStringList{"!|20 OK"};
    QTest::newRow("first digit beyond 5") << QByteArrayList{"600 OK\r\n"} << QStringList{"!|600 OK"};
    QTest::newRow("code glued to text") << QByteArrayList{"200OK\r\n"} << QStringList{"!|200OK"};
    // A bad line costs only itself: the parser finds the next reply at the following line.
    QTest::newRow("stray line, then a good reply")
        << QByteArrayList{"junk\r\n200 OK\r\n"} << QStringList{"!|junk", "200|OK"};
}

void TestFtpReplyParser::replies() {
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, expected);
    QCOMPARE(parse(chunks), expected);
}

void TestFtpReplyParser::everySplitPointGivesTheSameReplies() {
    const QByteArray stream = "220-Welcome\r\n 220 inner\r\n220 Ready\r\n331 Password\r\n230 In\r\n";
    const QStringList whole = parse({stream});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(whole, (QStringList{"220|Welcome\n 220 inner\nReady", "331|Password", "230|In"}));
    // Every cut from after the first byte to before the last is tried, so it falls inside codes,
    // between CR and LF and within the multi-line reply.
    for (int at = 1; at < stream.size(); ++at)
        QCOMPARE(parse({stream.left(at), stream.mid(at)}), whole);
    QByteArrayList bytes;
    // One byte for each feed is the hardest case, with every possible cut in a single run.
    for (const char c : stream)
        bytes.append(QByteArray(1, c));
    QCOMPARE(parse(bytes), whole);
}

void TestFtpReplyParser::overlongLineIsRejectedNotBuffered() {
    FtpReplyParser parser;
    // Ten bytes over the limit and no line end, so the parser must give up without waiting for
    // one.
    const QByteArray flood(FtpReplyParser::MaxReplyBytes + 10, 'x');
    parser.feed(flood);
    QVERIFY(parser.hasReply());
    const FtpReply rejected = parser.takeReply();
    QVERIFY(rejected.malformed);
    // The flood must not be handed on in the text of the rejected reply.
    QVERIFY(rejected.text.size() < 100);

    // A multi-line reply that never ends is cut off the same way.
    FtpReplyParser endless;
    endless.feed("211-Start\r\n");
    // Each line is short, so it is the total that has to hit the limit. At 42 bytes a line the
    // loop sends at most 420,000 bytes, and its bound ends the test even if no rejection comes.
    for (int i = 0; i < 10000 && !endless.hasReply(); ++i)
        endless.feed(" a line of the reply that goes on and on\r\n");
    QVERIFY(endless.hasReply());
    QVERIFY(endless.takeReply().malformed);
}

void TestFtpReplyParser::resetForgetsAHalfReadReply() {
    FtpReplyParser parser;
    parser.feed("230-Welcome\r\n230-more\r\n22");
    parser.reset();
    parser.feed("220 Fresh\r\n");
    QVERIFY(parser.hasReply());
    QCOMPARE(describe(parser.takeReply()), QStringLiteral("220|Fresh"));
    QVERIFY(!parser.hasReply());
}

QTEST_GUILESS_MAIN(TestFtpReplyParser)
#include "TestFtpReplyParser.moc"
