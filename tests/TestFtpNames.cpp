#include "platform/core/RoutineFailure.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/ftp/FtpNames.h"
#include "support/RaisedFailure.h"

#include <QtTest>

using namespace vorlick;
using vorlick::test::FailureOf;

namespace {

// The text's UTF-16 units in hexadecimal, so that an escape shows as what it is.
QString units(const QString& text) {
    // Four digits for each unit, so "a" shows as 0061 and an escaped E9 byte as DCE9. Lone
    // surrogates would not be readable in a failure message otherwise.
    QStringList out;
    for (const QChar c : text)
        out << QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestFtpNames : public QObject {
    Q_OBJECT
private slots:
    void serverBytesRoundTrip_data();
    void serverBytesRoundTrip();
    void strayTextIsSentAsReplacement();
    void localNameOfAServerName_data();
    void localNameOfAServerName();
    void namesThatMustNotBecomeLocal_data();
    void namesThatMustNotBecomeLocal();
};

void TestFtpNames::serverBytesRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");      // as UTF-16 units
    QTest::addColumn<QString>("localName"); // as UTF-16 units
    QTest::newRow("ASCII") << QByteArray("a b.txt") << "0061 0020 0062 002E 0074 0078 0074"
                           << "0061 0020 0062 002E 0074 0078 0074";
    QTest::newRow("UTF-8 name") << QByteArray("caf\xC3\xA9") << "0063 0061 0066 00E9"
                                << "0063 0061 0066 00E9";
    // E9 opens a three-byte sequence, but nothing follows. It is escaped as DC00 + E9 = DCE9, and
    // the local name gets 00E9.
    QTest::newRow("Latin-1 name") << QByteArray("caf\xE9") << "0063 0061 0066 DCE9"
                                  << "0063 0061 0066 00E9";
    QTest::newRow("C1 byte") << QByteArray("a\x85") << "0061 DC85"
                             << "0061 0085";
    // A lenient decoder would read C0 AF as "/". Both bytes are escaped instead, and the local
    // name holds 00C0 00AF, so no separator slips in.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << "DCC0 DCAF"
                                    << "00C0 00AF";
    // These bytes would decode to the surrogate D800, which UTF-8 forbids, so each of the three is
    // escaped alone.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << "DCED DCA0 DC80"
                                       << "00ED 00A0 0080";
    QTest::newRow("sequence cut at the end") << QByteArray("x\xE2\x82") << "0078 DCE2 DC82"
                                             << "0078 00E2 0082";
    // Decoded, this would be U+110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << "DCF4 DC90 DC80 DC80"
                                     << "00F4 0090 0080 0080";
    // A valid character above U+FFFF becomes a true surrogate pair, which the local name must
    // leave as it is.
    QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80") << "D83D DE00"
                                         << "D83D DE00";
    // Its low half lies in the escape range and must stay the character's.
    QTest::newRow("character with a low half like an escape") << QByteArray("\xF0\x90\x82\x80") << "D800 DC80"
                                                              << "D800 DC80";
    // The explicit length is needed, because the literal would otherwise end at its NUL.
    QTest::newRow("NUL byte") << QByteArray("a\0b", 3) << "0061 0000 0062"
                              << "0061 0000 0062";
}

void TestFtpNames::serverBytesRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, localName);
    const QString decoded = FtpTextFromWire(bytes);
    QCOMPARE(units(decoded), text);
    // The round trip must be exact, or a later command would name another file than the one the
    // server listed.
    QCOMPARE(FtpTextToWire(decoded).toHex(' '), bytes.toHex(' '));
    QCOMPARE(units(FtpLocalName(decoded)), localName);
    // Applying the conversion twice must change nothing more, so a name that is already local may
    // pass through again.
    QCOMPARE(FtpLocalName(FtpLocalName(decoded)), FtpLocalName(decoded));
}

void TestFtpNames::strayTextIsSentAsReplacement() {
    // Lone surrogates outside the escapes come from no server; they go out as U+FFFD rather than as bytes.
    QCOMPARE(FtpTextToWire(QString(QChar(u'\xD800')) + QLatin1Char('a')).toHex(' '), QByteArray("ef bf bd 61"));
    // DC41 would stand for byte 41, but ASCII bytes are never escaped. Sending a plain "A" would
    // let an escape smuggle in an ASCII character.
    QCOMPARE(FtpTextToWire(QString(QChar(u'\xDC41'))).toHex(' '), QByteArray("ef bf bd"));
}

void TestFtpNames::localNameOfAServerName_data() {
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");
    QTest::newRow("plain") << "report.txt"
                           << "report.txt";
    QTest::newRow("dot name") << ".profile"
                              << ".profile";
    QTest::newRow("three dots") << "..."
                                << "...";
    // Dots are refused only as the whole name "." or "..", so this one and the two rows above stay
    // as they are.
    QTest::newRow("dots before a name") << "..a"
                                        << "..a";
    QTest::newRow("blanks") << " a b "
                            << " a b ";
    QTest::newRow("Latin-1 byte") << FtpTextFromWire("caf\xE9.txt") << QString::fromUtf8("caf\xC3\xA9.txt");
    QTest::newRow("link text") << "latest -> docs"
                               << "latest -> docs";
}

void TestFtpNames::localNameOfAServerName() {
    QFETCH(QString, remote);
    QFETCH(QString, local);
    QCOMPARE(LocalNameOf(remote), local);
}

void TestFtpNames::namesThatMustNotBecomeLocal_data() {
    QTest::addColumn<QString>("remote");
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("slash") << "/";
    // A name with a slash is refused as a whole; it is not cut down to its last part.
    QTest::newRow("path") << "../../etc/passwd";
    QTest::newRow("folder and name") << "a/b";
    QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3);
}

void TestFtpNames::namesThatMustNotBecomeLocal() {
    QFETCH(QString, remote);
    // The returned name does not matter here, only the code of the failure raised.
    QCOMPARE(FailureOf([&] { LocalNameOf(remote); }), int(FtpError::LocalNameRefused));
}

QTEST_GUILESS_MAIN(TestFtpNames)
#include "TestFtpNames.moc"
