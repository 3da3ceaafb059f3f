// The listing reader: a remote folder's long listing read into the six hidden lists of the client window.

#include "platform/ftp/FtpControl.h"
#include "platform/gui/ListBox.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/RemoteListing.h"
#include "sites/gui/frmClient.h"
#include "support/RaisedFailure.h"
#include "support/ScriptedClientSession.h"

#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// Copies the rows in order, so that a whole list is compared at once and a failure points to the
// first row that differs.
QStringList entries(const ListBox* list) {
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

} // namespace

// The lists belong to the shared default client window and the buffer sizes are globals, so both
// outlast a test and are reset after each one and each data row.
class TestRemoteListing : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void listingFillsTheHiddenListsInOrder();
    void listingOfTheOpenCases_data();
    void listingOfTheOpenCases();
    void listingBrokenOffKeepsWhatCame();
};

void TestRemoteListing::cleanup() {
    frmClient::ReleaseDefault();
    SendBufferBytes = 0;
    ReceiveBufferBytes = 0;
}

void TestRemoteListing::listingFillsTheHiddenListsInOrder() {
    ScriptedClientSession s;
    s.server.setListing("total 12\r\n"
                        "drwxr-xr-x    2 0        0            4096 Nov 30  2020 docs\r\n"
                        "-rw-r--r--    1 0        0            1234 Dec 21 23:40 a.txt\r\n"
                        "lrwxrwxrwx    1 0        0               4 Dec 21 23:40 latest -> docs\r\n"
                        "drwxr-xr-x    2 0        0            4096 Dec 21 23:40 rep -> old\r\n"
                        "prw-r--r--    1 0        0               0 Dec 21 23:40 pipe1\r\n");
    SendBufferBytes = 2048;
    ReceiveBufferBytes = 3072;
    ReadRemoteListing(QStringLiteral("/pub"));
    frmClient* client = frmClient::Default();
    QCOMPARE(entries(client->RemoteDirList), QStringList({"docs", "latest -> docs", "rep -> old"}));
    QCOMPARE(entries(client->RemoteDirListSize), QStringList({" 4096", " 4", " 4096"}));
    QCOMPARE(entries(client->remoteDirListDate), QStringList({"Nov 30  2020", "Dec 21 23:40", "Dec 21 23:40"}));
    // Beside them, what each is: the link is the one the listing marked.
    QCOMPARE(entries(client->RemoteDirListKind), QStringList({"d", "l", "d"}));
    QCOMPARE(entries(client->RemoteFileList), QStringList({"a.txt", "pipe1"}));
    QCOMPARE(entries(client->RemoteFileListSize), QStringList({" 1234", " 0"}));
    QCOMPARE(entries(client->RemoteFileListDate), QStringList({"Dec 21 23:40", "Dec 21 23:40"}));
    QCOMPARE(s.ftp->SendLen(), 2048);
    QCOMPARE(s.ftp->RecvLen(), 3072);
    const QStringList commands = s.server.transcript();
    QVERIFY(commands.indexOf(QStringLiteral("CWD /pub")) < commands.indexOf(QStringLiteral("LIST")));

    // The next listing replaces the last; a refused change lists the current folder, and an empty one empties all.
    s.server.setReply("CWD", 550);
    s.server.setListing("total 0\r\n");
    ReadRemoteListing(QStringLiteral("missing"));
    for (ListBox* list :
         {client->RemoteDirList, client->RemoteDirListSize, client->remoteDirListDate, client->RemoteDirListKind,
          client->RemoteFileList, client->RemoteFileListSize, client->RemoteFileListDate})
        QCOMPARE(list->ListCount(), 0);
}

void TestRemoteListing::listingOfTheOpenCases_data() {
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QStringList>("files");
    // A complete entry up to its name, so the rows differ only in what they add to it.
    const QByteArray line = "-rw-r--r-- 1 0 0 5 Mar 01 10:00 ";
    QTest::newRow("last line without a line end") << line + "first\r\n" + line + "last" << QStringList{"first", "last"};
    // A name this long forces a single line to be put together from several reads, and the entry
    // after it shows that reading resumes at the right place.
    const QByteArray longName = QByteArray(700, 'x');
    QTest::newRow("line longer than one read") << line + longName + "\r\n" + line + "after\r\n"
                                               << QStringList{QString::fromLatin1(longName), "after"};
    QTest::newRow("LF alone") << line + "one\n" + line + "two\n" << QStringList{"one", "two"};
    // The date in digits offers no month name to find the columns by, so the entry is dropped
    // while its neighbours a and b are kept.
    QTest::newRow("kept line without a month")
        << line + "a\r\n-rw-r--r-- 1 0 0 5 2024-03-01 10:00 iso\r\n" + line + "b\r\n"
        << QStringList{"a", "b"};
    // The month starts at the fifth character, which leaves no room for the columns expected
    // before it, so the line is passed over without an error.
    QTest::newRow("kept line with its month too far left") << "-rw Jan 01 10:00 short\r\n" + line + "b\r\n"
                                                           << QStringList{"b"};
}

void TestRemoteListing::listingOfTheOpenCases() {
    QFETCH(QByteArray, listing);
    QFETCH(QStringList, files);
    ScriptedClientSession s;
    s.server.setListing(listing);
    // Zero means that no error was raised: lines that cannot be read are skipped and do not end
    // the listing.
    QCOMPARE(FailureOf([] { ReadRemoteListing(QStringLiteral(".")); }), 0);
    QCOMPARE(entries(frmClient::Default()->RemoteFileList), files);
}

void TestRemoteListing::listingBrokenOffKeepsWhatCame() {
    ScriptedClientSession s;
    s.server.setListing("-rw-r--r-- 1 0 0 5 Mar 01 10:00 a\r\n-rw-r--r-- 1 0 0 5 Mar 01 10:00 b\r\n");
    s.server.setFinalReply("LIST", 421, QStringLiteral("Going away"));
    ReceiveBufferBytes = 4096;
    QCOMPARE(FailureOf([] { ReadRemoteListing(QStringLiteral(".")); }), int(FtpError::ConnectionLost));
    QCOMPARE(entries(frmClient::Default()->RemoteFileList), QStringList({"a", "b"}));
    // The block size was not given back, and the read that failed returned no count: its limit stays.
    QCOMPARE(s.ftp->RecvLen(), 512);

    // Without a connection the listing fails at its first step.
    QCOMPARE(FailureOf([] { ReadRemoteListing(QStringLiteral(".")); }), int(FtpError::NotConnected));
}

// The client window and its list boxes need an application with a GUI, unlike the tests that only
// touch files or sockets.
QTEST_MAIN(TestRemoteListing)
#include "TestRemoteListing.moc"
