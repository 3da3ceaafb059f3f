/*
 * Wraps three system services: a blocking wait, starting a program and finding the system folder.
 * They share no state.
 */
#include "sites/core/SystemUtilities.h"

#include "platform/core/RoutineFailure.h"
#include "platform/core/SystemFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <thread>

namespace vorlick {

void WaitSeconds(int seconds) {
    if (seconds <= 0) {
        return;
    }
    QElapsedTimer clock; // monotonic
    clock.start();
    const qint64 wait = qint64(seconds) * 1000;
    // The time left is measured again after each sleep, so a sleep that ends early is continued.
    for (qint64 left = wait - clock.elapsed(); left > 0; left = wait - clock.elapsed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
}

qint64 RunProgram(const QString& program, const QString& argument) {
    const QStringList arguments = argument.isEmpty() ? QStringList() : QStringList{argument};
    qint64 id = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &id)) {
        // A name with "/" is checked as a path, a bare name along the search path, so that a file
        // which exists but will not start raises InvalidCall.
        const bool found =
            program.contains(u'/') ? QFileInfo::exists(program) : !QStandardPaths::findExecutable(program).isEmpty();
        RaiseFailure(found ? Failure::InvalidCall : Failure::FileNotFound,
                     QStringLiteral("Cannot start \"%1\".").arg(program));
    }
    return id;
}

std::optional<QString> WindowsDirectory() {
    std::optional<QString> folder;
    PassOver([&] { folder = SystemFolder(); });
    return folder;
}

} // namespace vorlick
