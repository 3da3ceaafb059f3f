#pragma once

#include <QString>
#include <QtTest>

namespace vorlick::test {

// Rows about rights must run as a user whom the rights bind: the tests run as root, who may enter, read and change
// any folder whatever its mode, so such a row would pass with the code that keeps the rights out removed. Such a
// test function runs its current row once more, in a process of the same program as the user nobody (setpriv),
// and passes or fails with that run; the row's body then runs only there.

// Whether this process runs without root's rights, so that a row about rights can run here.
bool RunningUnprivileged();

struct UnprivilegedRun {
    bool started = false; // false: setpriv could not run the program; `output` says why
    bool passed = false;
    bool skipped = false;
    QString output;
};

// Runs the current test function's current row in this program as nobody and waits for it.
UnprivilegedRun RunCurrentRowUnprivileged();

} // namespace vorlick::test

// At the start of a test function whose rows are about rights: as root, runs the row as nobody and ends the function
// with that run's outcome; without root's rights, goes on with the body.
#define VORLICK_RUN_AS_UNPRIVILEGED_USER()                                                                             \
    do {                                                                                                               \
        if (!::vorlick::test::RunningUnprivileged()) {                                                                 \
            const ::vorlick::test::UnprivilegedRun vorlickRun = ::vorlick::test::RunCurrentRowUnprivileged();          \
            if (!vorlickRun.started)                                                                                   \
                QFAIL(qPrintable(vorlickRun.output));                                                                  \
            if (vorlickRun.skipped)                                                                                    \
                QSKIP(qPrintable(vorlickRun.output));                                                                  \
            QVERIFY2(vorlickRun.passed, qPrintable(QStringLiteral("as nobody:\n") + vorlickRun.output));               \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)
