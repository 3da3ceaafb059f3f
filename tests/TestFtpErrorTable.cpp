// The main window's reactions to the FTP component's error events: the decision as a table of state, code and
// the recovering flag, then the few things only the window itself shows (the first pump decides the state).
#include "main/FtpErrors.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/ThreeDButton.h"
#include "platform/gui/ThreeDLabel.h"
#include "support/CycleDriver.h"

#include <QLineEdit>
#include <QtTest>

using namespace vorlick;
using namespace vorlick::test;

using Steps = QList<ErrorStep>;
// Test columns travel as QVariant, so addColumn, the row stream and QFETCH need this type
// registered. The macro must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(FtpErrorReaction)

namespace {

// Steps are compared as an ordered list, so the Pump between the box and Stop is part of what the
// rows expect.
const Steps MessageStop{ErrorStep::ShowMessage, ErrorStep::Pump, ErrorStep::Stop};
const QString NoWriteFirst =
    QStringLiteral("This userid does not have write access to that directory. Cannot upload files.");
// Differs from the first-upload text only in wording, so a row for state 3 fails if it gets the
// text of state 8, and the other way round.
const QString NoWriteLater =
    QStringLiteral("Userid does not have write access to the specified directory. Cannot upload files.");
const QString Quota = QStringLiteral("Upload exceeded storage allocation on server.");
const QString MissingFile = QStringLiteral("Could not find local file. No file uploaded.");
// A general failure of the first upload ends the cycle with this text in a box, while the same
// code in a later upload only shows a status and reconnects.
const QString FirstUploadFailed = QStringLiteral(
    "Error during first upload. Have you specified correct directory? Have you got write access to that directory?");
const QString LaterUploadFailed = QStringLiteral("Error during upload. Trying again next time.");
const QString LoginFailed = QStringLiteral("Login failed. Check username and password.");

FtpErrorReaction Reaction(const QString& text, const Steps& steps) {
    return FtpErrorReaction{text, steps};
}

} // namespace

class TestFtpErrorTable : public QObject {
    Q_OBJECT
private slots:
    void reaction_data();
    void reaction();
    void codesOutsideTheRangeAreOnlyRecorded_data();
    void codesOutsideTheRangeAreOnlyRecorded();

    void stateAfterTheFirstPumpDecides();
    void recordsEveryCode();
    void lostWhileDeletingOrRenamingReconnects();
    void recoveringStartsNoSecondReconnect();
};

void TestFtpErrorTable::reaction_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("recovering");
    QTest::addColumn<FtpErrorReaction>("expected");

    // The values must be streamed in the order of the addColumn calls above: state, code,
    // recovering, expected.
    const auto row = [](const char* name, int state, int code, bool recovering, const FtpErrorReaction& expected) {
        QTest::newRow(name) << state << code << recovering << expected;
    };
    // Default-constructed, it stands for no reaction: neither a text nor a step.
    const FtpErrorReaction nothing;

    // Connecting and logging in.
    row("1 invalid host", 1, 22005, false,
        Reaction("Invalid host name", {ErrorStep::ShowMessage, ErrorStep::Stop, ErrorStep::FocusHostName}));
    row("1 invalid host, recovering", 1, 22005, true,
        Reaction("Invalid host name", {ErrorStep::ShowMessage, ErrorStep::Stop, ErrorStep::FocusHostName}));
    row("1 network", 1, 22004, false,
        Reaction("Could not initialise network", {ErrorStep::ShowStatus, ErrorStep::Reconnect}));
    // While connecting, the recovering flag takes away only the Reconnect step; the status text
    // still appears. A code such as 22005, which stops the cycle, keeps all its steps.
    row("1 network, recovering", 1, 22004, true, Reaction("Could not initialise network", {ErrorStep::ShowStatus}));
    // Three codes share one reaction. Each row gets its own name, such as "1 socket 22006", and
    // the temporary text behind qPrintable may die with the statement because QtTest copies the
    // name.
    for (const int code : {22006, 22010, 22014}) {
        QTest::newRow(qPrintable(QStringLiteral("1 socket %1").arg(code)))
            << 1 << code << false << Reaction("Could not create socket", {ErrorStep::ShowStatus, ErrorStep::Reconnect});
    }
    row("1 socket, recovering", 1, 22014, true, Reaction("Could not create socket", {ErrorStep::ShowStatus}));
    // Busy (22028) gives no reaction here or in states 2, 6 and 8. In state 3 it counts as a
    // failed upload and reconnects.
    row("1 busy", 1, 22028, false, nothing);
    row("1 server address", 1, 22034, false,
        Reaction("Could not determine server address", {ErrorStep::ShowStatus, ErrorStep::Reconnect}));
    row("1 password refused", 1, 22039, false,
        Reaction(LoginFailed, {ErrorStep::ShowMessage, ErrorStep::Pump, ErrorStep::Stop, ErrorStep::FocusUser}));
    // A refused login stops the cycle even while a recovery runs, so this row sets the flag and
    // still expects every step, down to the focus on the user field.
    row("1 user refused, recovering", 1, 22012, true,
        Reaction(LoginFailed, {ErrorStep::ShowMessage, ErrorStep::Pump, ErrorStep::Stop, ErrorStep::FocusUser}));
    row("1 refused connection", 1, 22007, false,
        Reaction("Failed to connect. Will try again.", {ErrorStep::ShowStatus, ErrorStep::Pump, ErrorStep::Reconnect}));
    // 22001 and 22052 are the two ends of the accepted range. Both fall through to the general
    // connect failure in state 1, while their neighbours 22000 and 22053 must give nothing in any
    // state.
    row("1 lowest code", 1, 22001, false,
        Reaction("Failed to connect. Will try again.", {ErrorStep::ShowStatus, ErrorStep::Pump, ErrorStep::Reconnect}));
    row("1 highest code", 1, 22052, false,
        Reaction("Failed to connect. Will try again.", {ErrorStep::ShowStatus, ErrorStep::Pump, ErrorStep::Reconnect}));
    row("1 refused connection, recovering", 1, 22007, true,
        Reaction("Failed to connect. Will try again.", {ErrorStep::ShowStatus, ErrorStep::Pump}));

    // Connected and waiting: the component's own words, nothing else.
    row("2 lost", 2, 22009, false, Reaction("Error:Connection to the server lost", {ErrorStep::ShowStatus}));
    row("2 lost, recovering", 2, 22009, true, Reaction("Error:Connection to the server lost", {ErrorStep::ShowStatus}));
    row("2 busy", 2, 22028, false, nothing);
    // In state 2 the code does not choose the words: the text is "Error:" plus the description,
    // and reaction() passes the same description for every row. So a write-access code still
    // expects the lost-connection text.
    row("2 write access", 2, 22030, false, Reaction("Error:Connection to the server lost", {ErrorStep::ShowStatus}));

    // The first upload.
    row("8 no write access", 8, 22030, false, Reaction(NoWriteFirst, MessageStop));
    // In the first upload, refused access, a full quota and a missing local file stop the cycle
    // whatever the recovering flag says. Only the general failure is silenced by it.
    row("8 name not allowed", 8, 22049, true, Reaction(NoWriteFirst, MessageStop));
    row("8 quota", 8, 22050, false, Reaction(Quota, MessageStop));
    row("8 quota, recovering", 8, 22050, true, Reaction(Quota, MessageStop));
    row("8 busy", 8, 22028, false, nothing);
    row("8 missing local file", 8, 22036, false, Reaction(MissingFile, MessageStop));
    row("8 missing local file, recovering", 8, 22036, true, Reaction(MissingFile, MessageStop));
    row("8 lost", 8, 22009, false, Reaction(FirstUploadFailed, MessageStop));
    // The one difference the flag makes in state 8: the same 22009 that stops the cycle in the row
    // above is ignored here, since a reconnect is already under way.
    row("8 lost, recovering", 8, 22009, true, nothing);

    // A later upload.
    row("3 no write access", 3, 22030, false, Reaction(NoWriteLater, MessageStop));
    row("3 name not allowed, recovering", 3, 22049, true, Reaction(NoWriteLater, MessageStop));
    row("3 quota", 3, 22050, false, Reaction(Quota, MessageStop));
    // The same code in state 8 shows a box and stops. Here the cycle goes on: a status text and a
    // Reset, with no box.
    row("3 missing local file", 3, 22036, false, Reaction(MissingFile, {ErrorStep::ShowStatus, ErrorStep::Reset}));
    // With the flag set, a missing file must not start a Reset inside the recovery already
    // running, and the status is left alone too.
    row("3 missing local file, recovering", 3, 22036, true, nothing);
    // Here busy is not ignored as in the other states: it takes the same road as a lost connection
    // or a time-out.
    row("3 busy", 3, 22028, false, Reaction(LaterUploadFailed, {ErrorStep::ShowStatus, ErrorStep::Reconnect}));
    row("3 lost", 3, 22009, false, Reaction(LaterUploadFailed, {ErrorStep::ShowStatus, ErrorStep::Reconnect}));
    row("3 time-out", 3, 22008, false, Reaction(LaterUploadFailed, {ErrorStep::ShowStatus, ErrorStep::Reconnect}));
    row("3 lost, recovering", 3, 22009, true, nothing);

    // Changing directory.
    row("6 refused", 6, 22013, false, Reaction("Could not change to specified server directory.", MessageStop));
    row("6 refused, recovering", 6, 22013, true,
        Reaction("Could not change to specified server directory.", MessageStop));
    row("6 busy", 6, 22028, false, nothing);

    // Idle, deleting, renaming and closing, with the connection standing: only recorded.
    for (const int state : {0, 4, 5, 7}) {
        // Each of these codes causes a stop or a reconnect in some other state, so the sixteen
        // rows show that the state alone silences them.
        for (const int code : {22005, 22009, 22030, 22050}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 code %2").arg(state).arg(code)))
                << state << code << false << nothing;
        }
    }
}

void TestFtpErrorTable::reaction() {
    QFETCH(int, state);
    QFETCH(int, code);
    QFETCH(bool, recovering);
    QFETCH(FtpErrorReaction, expected);
    // The last parameter is left at its default, which means that the connection still stands.
    // lostWhileDeletingOrRenamingReconnects passes it explicitly.
    const FtpErrorReaction actual =
        FtpErrorReactionFor(state, code, QStringLiteral("Connection to the server lost"), recovering);
    // Text and steps are compared apart, so a failing row shows which of the two differs.
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.steps, expected.steps);
}

void TestFtpErrorTable::codesOutsideTheRangeAreOnlyRecorded_data() {
    QTest::addColumn<int>("code");
    // One below the lowest accepted code, 22001; the next row is one above the highest, 22052.
    QTest::newRow("below") << 22000;
    QTest::newRow("above") << 22053;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("socket error number") << 10061;
}

void TestFtpErrorTable::codesOutsideTheRangeAreOnlyRecorded() {
    QFETCH(int, code);
    // Nine states with both flag values make eighteen calls for each code. The range check must
    // therefore come before anything that depends on the state, such as the "Error:" text of state
    // 2.
    for (int state = 0; state <= 8; ++state) {
        for (const bool recovering : {false, true}) {
            const FtpErrorReaction actual = FtpErrorReactionFor(state, code, QStringLiteral("text"), recovering);
            QVERIFY2(actual.steps.isEmpty() && actual.text.isEmpty(), qPrintable(QString::number(state)));
        }
    }
}

void TestFtpErrorTable::stateAfterTheFirstPumpDecides() {
    // The event arrives while the cycle connects; a handler that runs in the first pump has moved it to waiting
    // (its connected event, say), so the failure is judged as one while waiting: a status text, no reconnect.
    CycleDriver driver;
    frmVorlick* window = frmVorlick::Default();
    window->TransferState = 1;
    // A zero timer fires only when events are processed. The test does not return to an event loop
    // before the call below, so the change from 1 to 2 happens during a pump inside
    // FtpClient1_Error.
    QTimer::singleShot(0, window, [window] { window->TransferState = 2; });
    window->FtpClient1_Error(22007, QStringLiteral("Connection refused by the server"), QString());
    // Judged by the state at entry, 1, the label would read "Failed to connect. Will try again."
    // instead.
    QCOMPARE(window->lblStatus->Caption(), QStringLiteral("Error:Connection refused by the server"));
    QCOMPARE(window->LastFtpError, qint16(22007));
    QCOMPARE(window->TransferState, qint16(2));
    QVERIFY(driver.messages.isEmpty());

    // And the other way: moved into the first upload, a write-access failure stops the cycle with its box. The
    // button is down under "Stop", as while a cycle runs.
    window->cmdStart->setCaption(QStringLiteral("Stop"));
    {
        // Setting the value would otherwise emit the button's signals and could run its click
        // handling. The inner block ends the blocking before the error arrives.
        const QSignalBlocker quiet(window->cmdStart);
        window->cmdStart->setValue(1);
    }
    window->TransferState = 2;
    // With the state still at 2, code 22030 would only write "Error:" to the label. The box
    // appears only if the handler reads the state again after its pump.
    QTimer::singleShot(0, window, [window] { window->TransferState = 8; });
    window->FtpClient1_Error(22030, QString(), QString());
    QCOMPARE(driver.messages, QStringList{NoWriteFirst});
    // The Stop step brings the state back to 0 and the caption back to "Start", which is why both
    // were set to running values first.
    QCOMPARE(window->TransferState, qint16(0));
    QCOMPARE(window->cmdStart->Caption(), QStringLiteral("Start"));
}

void TestFtpErrorTable::recordsEveryCode() {
    CycleDriver driver;
    frmVorlick* window = frmVorlick::Default();
    for (const int state : {0, 7}) {
        window->TransferState = qint16(state);
        window->lblStatus->setCaption(QStringLiteral("before"));
        window->FtpClient1_Error(22009, QStringLiteral("lost"), QString());
        // QCOMPARE wants the same type on both sides, hence the cast. The codes up to 22052 fit in
        // sixteen signed bits, whose highest value is 32767.
        QCOMPARE(window->LastFtpError, qint16(22009));
        QCOMPARE(window->lblStatus->Caption(), QStringLiteral("before"));
        QCOMPARE(window->TransferState, qint16(state));
    }
    window->TransferState = 2;
    // State 2 shows a status for nearly any code in the range, so an unchanged label here comes
    // from the code being outside it. The code is recorded all the same.
    window->FtpClient1_Error(21999, QStringLiteral("outside"), QString());
    QCOMPARE(window->LastFtpError, qint16(21999));
    QCOMPARE(window->lblStatus->Caption(), QStringLiteral("before"));
    // The counterpart with a code inside the range and an empty description: the label now
    // changes, to the bare prefix.
    window->FtpClient1_Error(22013, QString(), QString());
    QCOMPARE(window->lblStatus->Caption(), QStringLiteral("Error:"));
    QVERIFY(driver.messages.isEmpty());
}

void TestFtpErrorTable::lostWhileDeletingOrRenamingReconnects() {
    // Nothing else would ever send again: the short timer waits for the rename and the countdown for a check.
    const QString lost = QStringLiteral("Connection to the server lost");
    for (const int state : {4, 5}) {
        // The last argument says whether the connection stands. With false, a lost connection
        // gives the status text and a reconnect in states 4 and 5, where the table rows with the
        // default expect nothing.
        QCOMPARE(FtpErrorReactionFor(state, 22009, lost, false, false),
                 Reaction("Error:" + lost, {ErrorStep::ShowStatus, ErrorStep::Reconnect}));
        // A recovery already running silences the loss, so no second reconnect starts.
        QCOMPARE(FtpErrorReactionFor(state, 22009, lost, true, false), FtpErrorReaction());
        // With the connection standing, a refused command while deleting or renaming is only
        // recorded.
        QCOMPARE(FtpErrorReactionFor(state, 22013, lost, false, true), FtpErrorReaction());
    }
}

void TestFtpErrorTable::recoveringStartsNoSecondReconnect() {
    // While a reset or reconnect runs, a failed later upload writes nothing and starts nothing: the state stays,
    // and no pause (which would hold this call for seconds and move the next-send time) begins.
    CycleDriver driver;
    frmVorlick* window = frmVorlick::Default();
    window->TransferState = 3;
    // Set by hand, as if a reset or reconnect were waiting further up the call stack.
    window->Recovering = true;
    window->lblStatus->setCaption(QStringLiteral("before"));
    // A pause sets a new end in NextSendTime, so an unchanged value at the end shows that none
    // began.
    const QDateTime next = window->NextSendTime;
    window->FtpClient1_Error(22009, QStringLiteral("lost"), QString());
    // Without the flag this code would show the missing-file status and run a Reset, a different
    // road from the reconnect tried in the line above.
    window->FtpClient1_Error(22036, QStringLiteral("missing"), QString());
    QCOMPARE(window->lblStatus->Caption(), QStringLiteral("before"));
    QCOMPARE(window->TransferState, qint16(3));
    QCOMPARE(window->NextSendTime, next);
    QVERIFY(window->Recovering);

    // Connecting: the status text, still no reconnect.
    window->TransferState = 1;
    window->FtpClient1_Error(22007, QStringLiteral("refused"), QString());
    QCOMPARE(window->lblStatus->Caption(), QStringLiteral("Failed to connect. Will try again."));
    QCOMPARE(window->NextSendTime, next);
    QCOMPARE(window->TransferState, qint16(1));
}

// The tests drive real widgets, so this main builds a full application object; the guiless variant
// would not do.
QTEST_MAIN(TestFtpErrorTable)
#include "TestFtpErrorTable.moc"
