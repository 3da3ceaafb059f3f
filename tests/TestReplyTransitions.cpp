// The reply handler's transition rows that the FTP component's own pairing of replies with error events hides
// end to end (a refusal's error event usually decides first): each row on the window directly, no server.
#include "main/frmVorlick.h"
#include "platform/gui/ThreeDLabel.h"
#include "support/CycleDriver.h"

#include <QLabel>
#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

class TestReplyTransitions : public QObject {
    Q_OBJECT
private slots:
    void reply_data();
    void reply();
};

void TestReplyTransitions::reply_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("recovering");
    QTest::addColumn<QString>("status"); // the status line afterwards; "before" is the text it had
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<QString>("caption"); // the caption line afterwards; "before" is the text it had

    const QString uploadFailed = QStringLiteral("Error during upload.Will try again next interval");
    const QString deleteFailed =
        QStringLiteral("Error during delete of old file. Will try again next interval. Check your access privileges.");
    const QString renameFailed = QStringLiteral(
        "Error during delete and rename process. Will try again next interval. Check your access privileges.");
    // Without a connection the reset's abort leaves the state where it was.
    QTest::newRow("3 refused upload") << 3 << 451 << false << uploadFailed << 3 << "before";
    QTest::newRow("3 refused upload, 599") << 3 << 599 << false << uploadFailed << 3 << "before";
    QTest::newRow("3 refused upload, recovering") << 3 << 451 << true << "before" << 3 << "before";
    QTest::newRow("3 data connection opening") << 3 << 150 << false << "before" << 3 << "before";
    QTest::newRow("3 type accepted") << 3 << 200 << false << "before" << 3 << "before";
    QTest::newRow("3 below the failures") << 3 << 399 << false << "before" << 3 << "before";
    QTest::newRow("3 above the failures") << 3 << 600 << false << "before" << 3 << "before";
    QTest::newRow("3 upload done") << 3 << 226 << false << "Deleting old server file" << 4 << "before";
    QTest::newRow("4 deleted") << 4 << 250 << false << "before" << 5 << "before";
    QTest::newRow("4 nothing to delete") << 4 << 550 << false << "before" << 5 << "before";
    QTest::newRow("4 delete refused") << 4 << 450 << false << deleteFailed << 4 << "before";
    QTest::newRow("4 delete refused, recovering") << 4 << 553 << true << "before" << 4 << "before";
    QTest::newRow("5 renamed, no connection") << 5 << 250 << false << "Not connected" << 2 << "Waiting till next send";
    QTest::newRow("5 rename refused") << 5 << 553 << false << renameFailed << 5 << "before";
    QTest::newRow("5 rename refused, recovering") << 5 << 450 << true << "before" << 5 << "before";
    QTest::newRow("5 rename from accepted") << 5 << 350 << false << "before" << 5 << "before";
    // The first upload went straight to the final name: its 226 ends it, with no delete or rename behind it.
    QTest::newRow("8 first upload done") << 8 << 226 << false << "Successful first upload" << 2 << "before";
    QTest::newRow("8 refused") << 8 << 550 << false << "before" << 8 << "before";
    QTest::newRow("1 logged in") << 1 << 230 << false << "Logged in" << 1 << "before";
    QTest::newRow("1 other positive reply") << 1 << 220 << false << "before" << 1 << "before";
    for (const int state : {0, 2, 7}) {
        for (const int code : {226, 250, 550, 230}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 reply %2").arg(state).arg(code)))
                << state << code << false << "before" << state << "before";
        }
    }
}

void TestReplyTransitions::reply() {
    QFETCH(int, state);
    QFETCH(int, code);
    QFETCH(bool, recovering);
    QFETCH(QString, status);
    QFETCH(int, stateAfter);
    QFETCH(QString, caption);
    CycleDriver driver;
    frmVorlick* window = frmVorlick::Default();
    window->TransferState = qint16(state);
    window->Recovering = recovering;
    window->lblStatus->setCaption(QStringLiteral("before"));
    window->lblCounter->setText(QStringLiteral("before"));
    window->FtpClient1_Reply(code, QStringLiteral("the server's words are never shown"));
    QCOMPARE(window->lblStatus->Caption(), status);
    QCOMPARE(int(window->TransferState), stateAfter);
    QCOMPARE(window->lblCounter->text(), caption);
    QVERIFY(driver.messages.isEmpty());
}

QTEST_MAIN(TestReplyTransitions)
#include "TestReplyTransitions.moc"
