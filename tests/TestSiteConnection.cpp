// Connecting to a site or a user account of the site tree, against real servers on loopback and the scripted one.

#include "platform/ftp/FtpControl.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DirListBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListView.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MousePointer.h"
#include "platform/gui/OptionButtons.h"
#include "platform/gui/TextBox.h"
#include "platform/gui/TreeView.h"
#include "sites/core/ModuleValues.h"
#include "sites/gui/FilePanes.h"
#include "sites/gui/SiteConnection.h"
#include "sites/gui/frmClient.h"
#include "sites/gui/frmOptions.h"
#include "sites/gui/frmProgress.h"
#include "sites/gui/frmSites.h"
#include "support/CurrentFolder.h"
#include "support/DialogAnswers.h"
#include "support/RealFtpServers.h"
#include "support/ScriptedFtpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vorlick;
using namespace vorlick::test;

namespace {

// The address doubles as the anonymous password. It is both the default that setOptions types in
// and the password given to the servers that check it, so the two sides must keep using the same
// value for an anonymous login to succeed.
const QString Email = QStringLiteral("someone@example.com");
const QString NotASite = QStringLiteral("Select a site or a user to connect to.");

// Builds the site manager's tree: the root, then nodes added as the last child of a parent key.
struct SiteTree {
    // Points into the default site manager form. It is valid only until cleanup releases that
    // form, so a SiteTree has to stay local to one test function.
    TreeView* tree = frmSites::Default()->TreeView1;

    // The root must exist before any other node, because site() and the tests name its key "ROO"
    // as a parent.
    SiteTree() { tree->Nodes().Add(QStringLiteral("ROO"), QStringLiteral("FTP Sites")).setImage(31); }
    // Accounts and settings share the default image 5, while site() uses 3. The nodes below a site
    // carry its settings: the key says which setting it is and the text holds the value.
    TreeNode add(const QString& parent, const QString& key, const QString& text, int image = 5) {
        TreeNode node = tree->Nodes().Add(parent, TreeRelationship::Child, key, text);
        node.setImage(image);
        return node;
    }
    TreeNode site(const QString& key, const QString& host) { return add(QStringLiteral("ROO"), key, host, 3); }
    void select(const TreeNode& node) { tree->setSelectedItem(node); }
    // The site S1 on 127.0.0.1 at the port, selected.
    TreeNode selectLoopbackSite(quint16 port) {
        // The key S1 is fixed, so this can be used once per tree. Tests may add further settings
        // below S1 afterwards.
        const TreeNode node = site(QStringLiteral("S1"), QStringLiteral("127.0.0.1"));
        add(QStringLiteral("S1"), QStringLiteral("POR1"), QString::number(port));
        select(node);
        return node;
    }
};

// Fills in the options form that ConnectSite draws on, so it has to run before the connection
// attempt. The block sizes are given as text in kilobytes, and the timeout is fixed at 20, which
// the first test reads back from the control.
void setOptions(int mode, const QString& send, const QString& receive, const QString& email = Email) {
    frmOptions* options = frmOptions::Default();
    options->optMode->setValue(mode, true);
    options->cmbSend->setText(send);
    options->cmbReceive->setText(receive);
    options->cmbTimeout->setText(QStringLiteral("20"));
    options->txtEmail->setText(email);
}

// The caption stays at the last text written, so it shows how far an attempt got. An empty string
// means that no attempt reported anything since the form was made.
QString progress() {
    return frmProgress::Default()->Label1->Caption();
}

// Turns each row of a pane into one string of icon, name, size and date, so that a whole listing
// can be compared at once. Icon 2 with a.txt, for example, gives "2|a.txt| 1234|Nov 30  2020".
QStringList paneItems(ListView* pane) {
    QStringList out;
    // The list's positions start at 1, so the loop runs up to and including the count.
    for (int position = 1; position <= pane->ListItems().Count(); ++position) {
        const ListItem item = pane->ListItems().Item(position);
        // The three texts go into a single arg call, which fills them in one pass. With chained
        // calls a file name containing something like %3 would be taken for a placeholder.
        out << QStringLiteral("%1|%2|%3|%4").arg(item.SmallIcon()).arg(item.Text(), item.SubItems(1), item.SubItems(2));
    }
    return out;
}

// Looks at both forms, since each has its own Connect item and both must be off during a
// connection.
bool menusSayConnected() {
    return !frmClient::Default()->mnuConnect->Enabled() && frmClient::Default()->mnuDisconnect->Enabled() &&
           !frmSites::Default()->mnuConnect->Enabled();
}

// Leaves out the Connect item of the site manager, so tests that care about it check it
// separately.
bool menusSayNotConnected() {
    return frmClient::Default()->mnuConnect->Enabled() && !frmClient::Default()->mnuDisconnect->Enabled();
}

// Sets the date of a file or folder to a whole second. A link would be dated itself, not its
// target. Failure ends the test program, because the expected listings would be wrong from then
// on.
void setModified(const QString& path, const QDateTime& when) {
    const timespec time{time_t(when.toSecsSinceEpoch()), 0};
    // The first entry is the access time and the second the modification time, which is the one a
    // listing shows.
    const timespec times[2] = {time, time};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        qFatal("cannot date %s", qPrintable(path));
}

// A remote folder /pub with a folder, files, a link and a file over 4 GiB, its dates fixed.
QStringList fillPublicFolder(const RealFtpServer& server) {
    const QString pub = server.filePath(QStringLiteral("pub"));
    QDir().mkpath(pub + QStringLiteral("/docs"));
    // Listings print the year for old files and the time of day for recent ones. One date of each
    // kind makes the pane show both forms. The recent one is two days back, and its expected text
    // is built from UTC, so the servers have to list in UTC too.
    const QDateTime old(QDate(2020, 11, 30), QTime(12, 0), Qt::UTC);
    const QDateTime recent = QDateTime::currentDateTimeUtc().addDays(-2);
    for (const auto& [name, size] : {std::pair{"a.txt", 1234}, std::pair{"my file.txt", 3}}) {
        QFile file(pub + QLatin1Char('/') + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'x'));
    }
    QFile big(pub + QStringLiteral("/big.iso"));
    big.open(QIODevice::WriteOnly);
    // Resizing sets the length without writing the data. The size is 4294968530, more than 32 bits
    // can hold, and the pane is expected to show 294968530, its last nine digits.
    big.resize(4294967296 + 1234);
    big.close();
    // The target is relative, so it leads to the docs folder beside the link. Its four letters are
    // also the size 4 that the listing gives for the link.
    QFile::link(QStringLiteral("docs"), pub + QStringLiteral("/latest"));
    // The dates come last because writing to a file, or resizing it, would set its modification
    // time to now again.
    setModified(pub + QStringLiteral("/docs"), old);
    setModified(pub + QStringLiteral("/a.txt"), old);
    setModified(pub + QStringLiteral("/big.iso"), old);
    setModified(pub + QStringLiteral("/my file.txt"), recent);
    // The C locale keeps the month names English whatever the language of the machine.
    const QString recentText = QLocale::c().toString(recent, QStringLiteral("MMM dd hh:mm"));
    // The rows are in the order the pane shows them: folders and the link first with icon 1, then
    // files with icon 2, by name within each group. The 4096 for docs relies on the file system
    // reporting that size for an empty folder.
    return {"1|docs| 4096|Nov 30  2020",
            "1|latest -> docs| 4|" + QLocale::c().toString(QDateTime::currentDateTimeUtc(), "MMM dd hh:mm"),
            "2|a.txt| 1234|Nov 30  2020", "2|big.iso| 294968530|Nov 30  2020", "2|my file.txt| 3|" + recentText};
}

QStringList historyEntries() {
    QStringList out;
    for (int i = 0; i < frmClient::Default()->cmbDirRemote->ListCount(); ++i)
        out << frmClient::Default()->cmbDirRemote->List(i);
    return out;
}

} // namespace

class TestSiteConnection : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void siteConnectsAnonymouslyAndListsItsRemoteFolder_data();
    void siteConnectsAnonymouslyAndListsItsRemoteFolder();
    void userConnectsWithItsPassword_data();
    void userConnectsWithItsPassword();
    void wrongPasswordLeavesConnectEnabled();
    void hostNotFound();
    void loggedOnButInvalidUser();
    void connectWhileConnectedBreaksTheConnectionFirst();
    void transferTypeOfASite_data();
    void transferTypeOfASite();
    void blockSizesFromTheOptions_data();
    void blockSizesFromTheOptions();
    void nothingToConnectTo_data();
    void nothingToConnectTo();
    void disconnectWithAndWithoutAConnection();
};

// Qt Test runs this after each test function and each data row, failed ones included. The forms
// and the three globals are shared by the whole program, so without it settings, tree nodes or an
// open connection would leak into the next test.
void TestSiteConnection::cleanup() {
    frmClient::ReleaseDefault();
    frmSites::ReleaseDefault();
    frmOptions::ReleaseDefault();
    frmProgress::ReleaseDefault();
    SiteFtpError = 0;
    SendBufferBytes = 0;
    ReceiveBufferBytes = 0;
}

void TestSiteConnection::siteConnectsAnonymouslyAndListsItsRemoteFolder_data() {
    QTest::addColumn<Server>("kind");
    QTest::newRow("vsftpd") << Server::Vsftpd;
    QTest::newRow("pyftpdlib") << Server::Pyftpdlib;
}

void TestSiteConnection::siteConnectsAnonymouslyAndListsItsRemoteFolder() {
    QFETCH(Server, kind);
    // vsftpd checks the anonymous password like any other; pyftpdlib takes any.
    const auto server = MakeServer(kind, {QStringLiteral("anonymous"), Email});
    VORLICK_START_REAL_FTP_SERVER(*server);
    const QStringList expected = fillPublicFolder(*server);
    QTemporaryDir local;
    CurrentFolder keep(QDir::tempPath());

    setOptions(0, QStringLiteral("32"), QStringLiteral("8"));
    SiteTree sites;
    const TreeNode site = sites.site(QStringLiteral("S1"), server->host());
    sites.add(QStringLiteral("S1"), QStringLiteral("LOC1"), local.path());
    sites.add(QStringLiteral("S1"), QStringLiteral("REM1"), QStringLiteral("/docs"));
    sites.add(QStringLiteral("S1"), QStringLiteral("POR1"), QString::number(server->port()));
    sites.add(QStringLiteral("S1"), QStringLiteral("TRA1"), QStringLiteral("BINARY"));
    sites.add(QStringLiteral("S1"), QStringLiteral("REM2"), QStringLiteral("/pub"));
    sites.select(site);
    frmSites::Default()->Show();
    MessageBoxRecorder boxes;
    ConnectSite();

    frmClient* client = frmClient::Default();
    FtpControl* ftp = client->FtpClient1;
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(SiteFtpError, 0);
    QVERIFY(ftp->Connected());
    QCOMPARE(ftp->UserName(), QStringLiteral("anonymous"));
    QCOMPARE(ftp->Password(), Email);
    QCOMPARE(ftp->RemotePort(), int(server->port()));
    QCOMPARE(ftp->FileType(), 2);
    QCOMPARE(SendBufferBytes, 32768);
    QCOMPARE(ReceiveBufferBytes, 8192);
    QCOMPARE(ftp->SendLen(), 32768);
    QCOMPARE(ftp->RecvLen(), 8192);
    QCOMPARE(ftp->Timeout(), 20);
    QCOMPARE(progress(), QStringLiteral("Connected! Retreiving remote dir..."));
    QVERIFY(!frmProgress::Default()->Visible()); // gone with the site manager
    QCOMPARE(client->Caption(), QStringLiteral("Mirtle - ") + server->host());
    QCOMPARE(client->Dir1->Path(), local.path());
    QStringList shown = paneItems(client->ListView2);
    // The link's date is the moment it was made; only its form is certain.
    QCOMPARE(shown.size(), expected.size());
    shown[1] = shown[1].left(shown[1].lastIndexOf(QLatin1Char('|')));
    QCOMPARE(shown[1], expected[1].left(expected[1].lastIndexOf(QLatin1Char('|'))));
    shown.removeAt(1);
    QStringList rest = expected;
    rest.removeAt(1);
    QCOMPARE(shown, rest);
    QCOMPARE(client->cmbDirRemote->List(0), QStringLiteral("/pub"));
    QVERIFY(!frmSites::Default()->Visible());
    QVERIFY(menusSayConnected());
    QCOMPARE(client->MousePointer(), Pointer::Default);
}

void TestSiteConnection::userConnectsWithItsPassword_data() {
    siteConnectsAnonymouslyAndListsItsRemoteFolder_data();
}

void TestSiteConnection::userConnectsWithItsPassword() {
    QFETCH(Server, kind);
    // A user account always connects on the standard port: the server takes it on a loopback address of its own.
    // Its password holds "#" twice; only the key's first "#" comes before it.
    FtpServerOptions options;
    options.port = 21;
    options.password = QStringLiteral("pass#word#2");
    const auto server = MakeServer(kind, options);
    VORLICK_START_REAL_FTP_SERVER(*server);
    QCOMPARE(server->port(), quint16(21));
    QVERIFY(server->host() != QLatin1String("127.0.0.1"));
    QDir().mkpath(server->filePath(QStringLiteral("home")));

    setOptions(1, QStringLiteral("4"), QStringLiteral("4"));
    SiteTree sites;
    sites.site(QStringLiteral("S1"), server->host());
    // The site's settings are not read for one of its users.
    sites.add(QStringLiteral("S1"), QStringLiteral("POR1"), QStringLiteral("1"));
    sites.add(QStringLiteral("S1"), QStringLiteral("REM1"), QStringLiteral("/home"));
    const TreeNode wrong = sites.add(QStringLiteral("S1"), QStringLiteral("U1"), server->userName());
    sites.add(QStringLiteral("U1"), QStringLiteral("P1#not the password"), QString());
    const TreeNode user = sites.add(QStringLiteral("S1"), QStringLiteral("U2"), server->userName());
    sites.add(QStringLiteral("U2"), QStringLiteral("P2#") + server->password(), QString());

    // A wrong password leaves Connect enabled for another try.
    sites.select(wrong);
    ConnectSite();
    QCOMPARE(SiteFtpError, int(FtpError::PasswordRefused));
    QVERIFY(!frmClient::Default()->FtpClient1->Connected());
    QVERIFY(menusSayNotConnected());
    QVERIFY(frmSites::Default()->mnuConnect->Enabled());

    sites.select(user);
    ConnectSite();

    FtpControl* ftp = frmClient::Default()->FtpClient1;
    QCOMPARE(SiteFtpError, 0);
    QVERIFY(ftp->Connected());
    QCOMPARE(ftp->RemotePort(), 21);
    QCOMPARE(ftp->FileType(), 1);
    QCOMPARE(ftp->Password(), server->password());
    QCOMPARE(paneItems(frmClient::Default()->ListView2).value(0).section(QLatin1Char('|'), 0, 1), "1|home");
    QVERIFY(menusSayConnected());

    // The history holds and picks the folders as the server names them, not the "." of the connect nor the
    // relative names of later moves: moving back up finds the entry it made at the connect.
    QCOMPARE(historyEntries(), QStringList{"/"});
    ShowRemoteFolder(QStringLiteral("home"));
    QCOMPARE(historyEntries(), (QStringList{"/", "/home"}));
    QCOMPARE(frmClient::Default()->cmbDirRemote->ListIndex(), 1);
    ShowRemoteFolder(QStringLiteral(".."));
    QCOMPARE(historyEntries(), (QStringList{"/", "/home"}));
    QCOMPARE(frmClient::Default()->cmbDirRemote->ListIndex(), 0);
}

void TestSiteConnection::wrongPasswordLeavesConnectEnabled() {
    const auto server = MakeServer(Server::Vsftpd, {QStringLiteral("anonymous"), Email});
    VORLICK_START_REAL_FTP_SERVER(*server);
    setOptions(2, QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("wrong@example.com"));
    SiteTree sites;
    const TreeNode site = sites.site(QStringLiteral("S1"), server->host());
    sites.add(QStringLiteral("S1"), QStringLiteral("POR1"), QString::number(server->port()));
    sites.select(site);
    ConnectSite();
    QCOMPARE(SiteFtpError, int(FtpError::PasswordRefused));
    QVERIFY(!frmClient::Default()->FtpClient1->Connected());
    QCOMPARE(progress(), QStringLiteral("Connecting ") + server->host() + QStringLiteral("..."));
    QVERIFY(frmProgress::Default()->Visible());
    QVERIFY(menusSayNotConnected());
    QVERIFY(frmSites::Default()->mnuConnect->Enabled());

    // The site's own anonymous password replaces the options' address.
    sites.add(QStringLiteral("S1"), QStringLiteral("ANO1"), Email);
    ConnectSite();
    QCOMPARE(SiteFtpError, 0);
    QVERIFY(!frmProgress::Default()->Visible());
    QCOMPARE(frmClient::Default()->FtpClient1->UserName(), QStringLiteral("anonymous"));
    QVERIFY(menusSayConnected());
}

void TestSiteConnection::hostNotFound() {
    QTemporaryDir local;
    CurrentFolder keep(QDir::tempPath());
    setOptions(2, QStringLiteral("4"), QStringLiteral("4"));
    SiteTree sites;
    const TreeNode site = sites.site(QStringLiteral("S1"), QStringLiteral("no-such-host.invalid"));
    sites.add(QStringLiteral("S1"), QStringLiteral("LOC1"), local.path());
    sites.select(site);
    frmSites::Default()->Show();
    ConnectSite();
    QCOMPARE(SiteFtpError, int(FtpError::HostNotFound));
    QCOMPARE(progress(), QStringLiteral("Could not connected (not found)."));
    QVERIFY(frmProgress::Default()->Visible()); // up with its message, beside the site manager
    QVERIFY(menusSayNotConnected());
    QVERIFY(frmSites::Default()->mnuConnect->Enabled());
    QVERIFY(frmSites::Default()->Visible());
    // The local pane changed before the attempt, all the same.
    QCOMPARE(frmClient::Default()->Dir1->Path(), local.path());
    QCOMPARE(frmClient::Default()->MousePointer(), Pointer::Default);
}

void TestSiteConnection::loggedOnButInvalidUser() {
    ScriptedFtpServer server;
    QVERIFY(server.start());
    // Reply 332 to the password means that the server wants an account as well, so the login is
    // neither refused nor complete.
    server.setReply("PASS", 332, QStringLiteral("Need account for login"));
    setOptions(2, QStringLiteral("4"), QStringLiteral("4"));
    SiteTree sites;
    sites.selectLoopbackSite(server.port());
    ConnectSite();
    QCOMPARE(SiteFtpError, int(FtpError::AccountRequired));
    QCOMPARE(progress(), QStringLiteral("Logged on, but invalid user."));
    QVERIFY(menusSayNotConnected());
}

void TestSiteConnection::connectWhileConnectedBreaksTheConnectionFirst() {
    ScriptedFtpServer server;
    QVERIFY(server.start());
    setOptions(2, QStringLiteral("4"), QStringLiteral("4"));
    SiteTree sites;
    sites.selectLoopbackSite(server.port());
    MessageBoxRecorder boxes;
    ConnectSite();
    QVERIFY(frmClient::Default()->FtpClient1->Connected());
    ConnectSite();
    QCOMPARE(boxes.texts, QStringList{"Breaking existing connection."});
    // One login for each ConnectSite call, so the second call really logged on again and did not
    // keep the old connection.
    QCOMPARE(server.transcript().count(QStringLiteral("USER anonymous")), 2);
    QVERIFY(frmClient::Default()->FtpClient1->Connected());
    QVERIFY(menusSayConnected());
}

void TestSiteConnection::transferTypeOfASite_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fileType"); // the options say 1, EBCDIC
    QTest::newRow("BINARY") << "TRA1"
                            << "BINARY" << 2;
    QTest::newRow("ASCII") << "TRA1"
                           << "ASCII" << 0;
    // The key's prefix and the setting's text are compared exactly, letter case and all.
    QTest::newRow("binary in small letters") << "TRA1"
                                             << "binary" << 1;
    QTest::newRow("Ascii capitalised") << "TRA1"
                                       << "Ascii" << 1;
    QTest::newRow("a blank after the type") << "TRA1"
                                            << "BINARY " << 1;
    QTest::newRow("prefix in small letters") << "tra1"
                                             << "BINARY" << 1;
    QTest::newRow("prefix capitalised") << "Tra1"
                                        << "ASCII" << 1;
}

void TestSiteConnection::transferTypeOfASite() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, fileType);
    ScriptedFtpServer server;
    QVERIFY(server.start());
    setOptions(1, QStringLiteral("4"), QStringLiteral("4"));
    SiteTree sites;
    sites.selectLoopbackSite(server.port());
    sites.add(QStringLiteral("S1"), key, text);
    ConnectSite();
    QCOMPARE(SiteFtpError, 0);
    QCOMPARE(frmClient::Default()->FtpClient1->FileType(), fileType);
}

// Sizes are multiplied by 1024, fractions included: 0.5 gives 512 and 2.5 gives 2560. Text that is
// no number counts as 0.
void TestSiteConnection::blockSizesFromTheOptions_data() {
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("receive");
    QTest::addColumn<int>("sendBytes");
    QTest::addColumn<int>("receiveBytes");
    QTest::newRow("1 and 4") << "1"
                             << "4" << 1024 << 4096;
    QTest::newRow("32, the largest offered") << "32"
                                             << "32" << 32768 << 32768;
    QTest::newRow("half a kilobyte") << "0.5"
                                     << "2.5" << 512 << 2560;
    QTest::newRow("no number") << ""
                               << "lots" << 0 << 0;
    // Beyond what the lists offer the conversion fails as it always did: the earlier values stay.
    QTest::newRow("33 is too large") << "33"
                                     << "64" << 111 << 222;
}

void TestSiteConnection::blockSizesFromTheOptions() {
    QFETCH(QString, send);
    QFETCH(QString, receive);
    QFETCH(int, sendBytes);
    QFETCH(int, receiveBytes);
    ScriptedFtpServer server;
    QVERIFY(server.start());
    setOptions(2, send, receive);
    SiteTree sites;
    sites.selectLoopbackSite(server.port());
    // A site's own block size entries take the options' values once more.
    sites.add(QStringLiteral("S1"), QStringLiteral("SEN1"), QStringLiteral("16"));
    sites.add(QStringLiteral("S1"), QStringLiteral("REC1"), QStringLiteral("16"));
    // Marker values that none of the option texts would produce. They show whether the conversion
    // stored a result or, as in the row with 33 and 64, left the globals alone.
    SendBufferBytes = 111;
    ReceiveBufferBytes = 222;
    ConnectSite();
    QCOMPARE(SendBufferBytes, sendBytes);
    QCOMPARE(ReceiveBufferBytes, receiveBytes);
    QCOMPARE(SiteFtpError, 0);
    // The listing after the login gives the block sizes back to the control (below 1: its default).
    FtpControl* ftp = frmClient::Default()->FtpClient1;
    QCOMPARE(ftp->SendLen(), sendBytes > 0 ? sendBytes : FtpClient::DefaultBlockBytes);
    QCOMPARE(ftp->RecvLen(), receiveBytes > 0 ? receiveBytes : FtpClient::DefaultBlockBytes);
}

void TestSiteConnection::nothingToConnectTo_data() {
    QTest::addColumn<QString>("selected");
    QTest::newRow("nothing") << "";
    QTest::newRow("root") << "ROO";
    QTest::newRow("site setting") << "POR1";
    QTest::newRow("password") << "P1#secret";
    QTest::newRow("folder of sites") << "F1";
    // This node has the same image as a real account, so only its place below a folder instead of
    // a site tells the two apart.
    QTest::newRow("node below a folder of sites") << "F1U";
}

void TestSiteConnection::nothingToConnectTo() {
    QFETCH(QString, selected);
    setOptions(2, QStringLiteral("4"), QStringLiteral("4"));
    SiteTree sites;
    sites.site(QStringLiteral("S1"), QStringLiteral("127.0.0.1"));
    sites.add(QStringLiteral("S1"), QStringLiteral("POR1"), QStringLiteral("2121"), 7);
    sites.add(QStringLiteral("S1"), QStringLiteral("U1"), QStringLiteral("user"));
    sites.add(QStringLiteral("U1"), QStringLiteral("P1#secret"), QString());
    sites.add(QStringLiteral("ROO"), QStringLiteral("F1"), QStringLiteral("Work sites"), 9);
    sites.add(QStringLiteral("F1"), QStringLiteral("F1U"), QStringLiteral("someone"));
    if (!selected.isEmpty())
        sites.select(sites.tree->Nodes().Item(selected));
    // An arbitrary marker: a selection that can't be connected to must leave the last error code
    // as it was.
    SiteFtpError = 77;
    MessageBoxRecorder boxes;
    ConnectSite();
    QCOMPARE(boxes.texts, QStringList{NotASite});
    QCOMPARE(SiteFtpError, 77);
    QCOMPARE(progress(), QString());
    QCOMPARE(frmClient::Default()->FtpClient1->HostName(), QString());
    QCOMPARE(frmClient::Default()->MousePointer(), Pointer::Default);
}

void TestSiteConnection::disconnectWithAndWithoutAConnection() {
    ScriptedFtpServer server;
    QVERIFY(server.start());
    setOptions(2, QStringLiteral("4"), QStringLiteral("4"));
    SiteTree sites;
    sites.selectLoopbackSite(server.port());
    // The listing is set before connecting, since it is fetched right after the login. Its one
    // file gives the pane a row, so the empty pane after disconnecting means something.
    server.setListing("-rw-r--r-- 1 0 0 5 Mar 01 10:00 a\r\n");
    ConnectSite();
    frmClient* client = frmClient::Default();
    QCOMPARE(client->ListView2->ListItems().Count(), 1);
    // The first round ends a live connection and the second finds none. Both must give the same
    // message and the same cleared state. The recorder is made anew in each round, so each one
    // sees only its own box.
    for (int round = 0; round < 2; ++round) {
        MessageBoxRecorder boxes;
        DisconnectSite();
        QCOMPARE(boxes.texts, QStringList{"Disconnected"});
        QVERIFY(!client->FtpClient1->Connected());
        QCOMPARE(client->cmbDirRemote->ListCount(), 0);
        QCOMPARE(client->cmbDirRemote->Text(), QStringLiteral("Not connected"));
        QCOMPARE(client->ListView2->ListItems().Count(), 0);
        QVERIFY(menusSayNotConnected());
    }
    // Waits with the event loop running, because the scripted server may read the QUIT only after
    // DisconnectSite has returned.
    QTRY_VERIFY(server.transcript().contains(QStringLiteral("QUIT")));
}

// The moc include after this line is needed because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestSiteConnection)
#include "TestSiteConnection.moc"
