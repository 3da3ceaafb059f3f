#pragma once

#include <QString>

#include <functional>

namespace vorlick {

// What became of a request to play a sound file.
enum class SoundOutcome {
    FilePlaying,  // the file is a wave file we can play; it plays on by itself
    DefaultSound, // the file is missing, unreadable or no wave file: the platform's default sound plays instead
};

struct SoundRequest {
    QString path;
    SoundOutcome outcome;
};

// Starts playing a wave file and returns at once; the sound plays on in the background and nothing waits for it.
// A new request cuts off the sound still playing. A machine without an audio device plays nothing and says nothing.
SoundOutcome PlaySoundAsync(const QString& wavPath);

// True for a RIFF/WAVE file with a PCM format chunk and a data chunk, the kind the player decodes.
bool IsPlayableWave(const QString& wavPath);

// One watcher sees every request after its outcome is known (tests listen here). An empty function removes it.
void SetSoundWatcher(std::function<void(const SoundRequest&)> watcher);

} // namespace vorlick
