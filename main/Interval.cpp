// Interval scheduling: turning the count and unit into milliseconds, the two ways of pacing the checks, the
// countdown and the send animation.
#include "main/Interval.h"

#include "app/core/Clock.h"
#include "app/core/LeadingNumber.h"
#include "main/TransferState.h"
#include "main/frmVorlick.h"
#include "platform/ftp/FtpClient.h"
#include "platform/gui/Timer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace vorlick {

namespace {

std::optional<qint32> WholeMilliseconds(double value) {
    const double rounded = RoundHalfEven(value);
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max())) {
        return std::nullopt;
    }
    return qint32(rounded);
}

QString TwoDigitTime(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IntervalCountNeedsDefault(const QString& count) {
    // Empty, no number, or a number that is 0: LeadingNumber gives 0 for all three.
    return LeadingNumber(count) == 0.0;
}

std::optional<qint32> IntervalMilliseconds(const QString& count, const QString& unit) {
    // The same reading as Start's 20-day limit, so the interval checked is the interval run.
    const double value = LeadingNumber(count);
    for (const IntervalUnitWord& entry : IntervalUnits) {
        if (unit == QLatin1String(entry.word)) {
            return WholeMilliseconds(value * double(entry.factor));
        }
    }
    return std::nullopt;
}

qint64 IntervalSeconds(qint32 intervalMs, int slackMs) {
    return qint64(RoundHalfEven((double(intervalMs) + slackMs) / 1000.0));
}

QString CountdownText(qint64 secondsLeft, int transferState, const QString& shown) {
    constexpr qint64 Day = 86400;
    if (secondsLeft >= Day) {
        if (transferState == StateFirstUpload) {
            return shown;
        }
        return QStringLiteral(" %1: %2: %3").arg(secondsLeft / 3600).arg(secondsLeft / 60 % 60).arg(secondsLeft % 60);
    }
    if (secondsLeft >= 0) {
        return TwoDigitTime(secondsLeft);
    }
    return TwoDigitTime((secondsLeft % Day + Day) % Day);
}

void frmVorlick::ApplyInterval() {
    if (IntervalCountNeedsDefault(txtIntervl->text())) {
        txtIntervl->setText(QStringLiteral("5"));
    }
    // Read afresh, so that a "5" just written is the one used.
    if (const std::optional<qint32> milliseconds = IntervalMilliseconds(txtIntervl->text(), cmbUnit->currentText())) {
        IntervalMs = *milliseconds;
    }
    if (IntervalMs < LongIntervalFromMs) {
        LongIntervalMode = false;
        tmrShortIntervals->setInterval(IntervalMs);
        tmrShortIntervals->setEnabled(true);
    } else {
        tmrShortIntervals->setEnabled(false);
        LongIntervalMode = true;
    }
}

void frmVorlick::tmrCount_Timer() {
    if (TransferState == StateWaiting) {
        // A later upload returns to waiting without ending its animation; the first tick there ends it.
        img3->hide();
        img2->hide();
        tmrPicture->setEnabled(false);
    }
    const qint64 secondsLeft = NowWholeSeconds().secsTo(NextSendTime);
    lblCount->setText(CountdownText(secondsLeft, TransferState, lblCount->text()));
    // A connection lost while the cycle waits (servers close idle sessions after a few minutes) would otherwise never
    // be restored in this mode: the check finds it lost and connects again, as a short-interval tick does.
    if (LongIntervalMode && secondsLeft <= 0 && !Recovering) {
        CheckAndSend();
    }
}

void frmVorlick::tmrShortIntervals_Timer() {
    CheckAndSend();
}

void frmVorlick::tmrPicture_Timer() {
    img3->setVisible(!img3->isVisible());
    img3->repaint();
}

void frmVorlick::startSendAnimation() {
    img2->show();
    img2->repaint();
    img3->show();
    tmrPicture->setEnabled(true);
}

void frmVorlick::stopSendAnimation() {
    img3->hide();
    img2->hide();
    tmrPicture->setEnabled(false);
}

} // namespace vorlick
