#include "platform/gui/Sound.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace vorlick {

namespace {

std::function<void(const SoundRequest&)>& Watcher() {
    static std::function<void(const SoundRequest&)> watcher;
    return watcher;
}

constexpr quint16 WavePcm = 1;
constexpr quint16 WaveExtensible = 0xFFFE;

// One player for the whole program, owned by the application so that it goes away before the audio system does.
QSoundEffect* Player() {
    static QPointer<QSoundEffect> player;
    if (player.isNull() && QCoreApplication::instance() != nullptr) {
        player = new QSoundEffect(QCoreApplication::instance());
        // A file that passed our check but that the decoder still refuses gets the default sound, as a missing one.
        QObject::connect(player, &QSoundEffect::statusChanged, player, [] {
            if (player->status() == QSoundEffect::Error) {
                QApplication::beep();
            }
        });
    }
    return player;
}

} // namespace

bool IsPlayableWave(const QString& wavPath) {
    QFile file(wavPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") {
        return false;
    }
    bool formatUsable = false;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8) {
            return false; // no data chunk
        }
        const QByteArray id = header.left(4);
        const quint32 length = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 next = file.pos() + length + (length & 1); // chunks are padded to an even length
        if (id == "fmt ") {
            const QByteArray format = file.read(16);
            if (format.size() < 16) {
                return false;
            }
            const quint16 tag = qFromLittleEndian<quint16>(format.constData());
            const quint16 channels = qFromLittleEndian<quint16>(format.constData() + 2);
            const quint16 bits = qFromLittleEndian<quint16>(format.constData() + 14);
            formatUsable = (tag == WavePcm || tag == WaveExtensible) && channels >= 1 &&
                           (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        } else if (id == "data") {
            return formatUsable; // the format must come first, as every player expects
        }
        if (next > file.size() || !file.seek(next)) {
            return false;
        }
    }
}

SoundOutcome PlaySoundAsync(const QString& wavPath) {
    SoundOutcome outcome = SoundOutcome::DefaultSound;
    QSoundEffect* player = IsPlayableWave(wavPath) ? Player() : nullptr;
    if (player != nullptr) {
        player->stop();
        player->setSource(QUrl::fromLocalFile(QFileInfo(wavPath).absoluteFilePath()));
        player->play(); // loads in the background and starts when ready
        outcome = SoundOutcome::FilePlaying;
    } else {
        QApplication::beep();
    }
    if (Watcher()) {
        Watcher()(SoundRequest{wavPath, outcome});
    }
    return outcome;
}

void SetSoundWatcher(std::function<void(const SoundRequest&)> watcher) {
    Watcher() = std::move(watcher);
}

} // namespace vorlick
