/*
 * Drains Qt's event queue, then optionally keeps a nested loop running.
 */
#include "platform/core/Pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace vorlick {

void Pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpAWhile(int milliseconds) {
    Pump();
    QEventLoop loop;
    // An arriving event does not end the loop early; the timer does.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace vorlick
