#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

namespace vorlick::test {

namespace {

const QString SetPriv = QStringLiteral("/usr/bin/setpriv");
// The user and group nobody, nogroup.
const QString NobodyId = QStringLiteral("65534");

} // namespace

bool RunningUnprivileged() {
    return ::geteuid() != 0;
}

UnprivilegedRun RunCurrentRowUnprivileged() {
    UnprivilegedRun run;
    QString selected = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        selected += u':' + QString::fromUtf8(tag);
    QProcess child;
    child.setProgram(SetPriv);
    child.setArguments({QStringLiteral("--reuid=") + NobodyId, QStringLiteral("--regid=") + NobodyId,
                        QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), selected});
    // Somewhere nobody may be: the test's own folders are made below the temporary folder.
    child.setWorkingDirectory(QDir::tempPath());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    if (!child.waitForStarted(10000)) {
        run.output = QStringLiteral("%1 cannot run: %2").arg(SetPriv, child.errorString());
        return run;
    }
    run.started = true;
    if (!child.waitForFinished(5 * 60 * 1000)) {
        child.kill();
        child.waitForFinished();
        run.output = QStringLiteral("the run as nobody did not end\n") + QString::fromLocal8Bit(child.readAll());
        return run;
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    // A row that was not run at all (a tag the program does not know) must not count as passed.
    const QRegularExpression ran(QStringLiteral("^PASS   : \\S+::%1\\b")
                                     .arg(QRegularExpression::escape(QLatin1String(QTest::currentTestFunction()))),
                                 QRegularExpression::MultilineOption);
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && run.output.contains(ran);
    run.skipped = run.output.contains(QLatin1String("SKIP   : "));
    return run;
}

} // namespace vorlick::test
