// The sound layer: which files it will play, and that a file it cannot play gives the default sound instead.
#include "platform/gui/Sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace vorlick;

namespace {

// Builds small wave files in memory and checks which of them IsPlayableWave accepts, then checks
// what PlaySoundAsync reports for a real and a missing file. Chunk writes one length-prefixed
// block, Format uses it for the format block, and Riff puts the file header before the joined
// chunks, so that a data row can spoil one part of a file. The length field leaves out the padding
// byte: a body of three bytes gives length 3 and a chunk of 12 bytes.
QByteArray Chunk(const QByteArray& id, const QByteArray& body) {
    QByteArray chunk = id;
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), length);
    chunk.append(length, 4).append(body);
    if (body.size() % 2 == 1) {
        chunk.append('\0'); // chunks are padded to an even length
    }
    return chunk;
}

// The rate is fixed at 22050 and two fields are derived: two channels of 8 bits give 44100 bytes a
// second and 2 bytes a sample frame. Zero channels or zero bits make both 0.
QByteArray Format(quint16 tag, quint16 channels, quint16 bits) {
    QByteArray body(16, '\0');
    qToLittleEndian<quint16>(tag, body.data());
    qToLittleEndian<quint16>(channels, body.data() + 2);
    qToLittleEndian<quint32>(22050, body.data() + 4);
    qToLittleEndian<quint32>(22050 * channels * bits / 8, body.data() + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(channels * bits / 8), body.data() + 12);
    qToLittleEndian<quint16>(bits, body.data() + 14);
    return Chunk("fmt ", body);
}

// The length counts the four bytes of WAVE but not the eight before them. Format and Samples
// together are 24 + 208 bytes, so the field holds 236.
QByteArray Riff(const QByteArray& chunks) {
    QByteArray file = "RIFF";
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(chunks.size() + 4), length);
    return file.append(length, 4).append("WAVE").append(chunks);
}

const QByteArray Samples = Chunk("data", QByteArray(200, '\x10'));

} // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void playableWave_data();
    void playableWave();
    void committedSoundIsPlayable();
    void requestsReportTheirOutcome();

private:
    QTemporaryDir folder;
};

void TestSound::playableWave_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("playable");
    QTest::newRow("pcm 16 bit") << Riff(Format(1, 1, 16) + Samples) << true;
    QTest::newRow("pcm 8 bit stereo") << Riff(Format(1, 2, 8) + Samples) << true;
    // Both extra bodies have an odd size, so a reader that does not step over the padding byte
    // looks for the next chunk one byte early.
    QTest::newRow("odd chunk before format")
        << Riff(Chunk("LIST", "abc") + Format(1, 1, 16) + Chunk("fact", "x") + Samples) << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("this is not a sound\n") << false;
    QTest::newRow("riff but not wave") << Riff(Format(1, 1, 16) + Samples).replace(8, 4, "AVI ") << false;
    QTest::newRow("compressed format") << Riff(Format(85, 1, 0) + Samples) << false;
    QTest::newRow("no channels") << Riff(Format(1, 0, 16) + Samples) << false;
    QTest::newRow("data before format") << Riff(Samples + Format(1, 1, 16)) << false;
    QTest::newRow("no data chunk") << Riff(Format(1, 1, 16)) << false;
    QTest::newRow("format cut short") << Riff(Chunk("fmt ", QByteArray(8, '\1'))) << false;
    // The little-endian length is 0x0fffffff, far more than the bytes left, so skipping by it
    // never arrives at the data chunk.
    QTest::newRow("chunk running past the end")
        << Riff(Format(1, 1, 16) + QByteArray("LIST\xff\xff\xff\x0f", 8) + Samples) << false;
}

void TestSound::playableWave() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, playable);
    const QString path = folder.filePath(QStringLiteral("sound.wav"));
    QFile file(path);
    // The rows share one path; truncating keeps the tail of a longer earlier row out.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    QCOMPARE(IsPlayableWave(path), playable);
}

void TestSound::committedSoundIsPlayable() {
    // The build copies the start-up sound next to the program.
    QVERIFY(IsPlayableWave(QStringLiteral(VORLICK_BUILD_DIR "/Vor.wav")));
    QVERIFY(!IsPlayableWave(folder.filePath(QStringLiteral("missing.wav"))));
    QVERIFY(!IsPlayableWave(folder.path())); // a folder
}

void TestSound::requestsReportTheirOutcome() {
    QList<SoundRequest> heard;
    SetSoundWatcher([&](const SoundRequest& request) { heard.append(request); });
    const QString real = QStringLiteral(VORLICK_BUILD_DIR "/Vor.wav");
    const QString missing = folder.filePath(QStringLiteral("missing.wav"));
    QCOMPARE(PlaySoundAsync(real), SoundOutcome::FilePlaying);
    QCOMPARE(PlaySoundAsync(missing), SoundOutcome::DefaultSound);
    QCOMPARE(PlaySoundAsync(real), SoundOutcome::FilePlaying); // cuts off the one before
    QTest::qWait(300); // let the player load and play in the background (or find no audio device) unharmed
    // The watcher holds a reference to the local list, so it must go before the function returns.
    // The request after it has to leave the count at 3.
    SetSoundWatcher({});
    PlaySoundAsync(missing);

    QCOMPARE(heard.size(), 3);
    QCOMPARE(heard[0].path, real);
    QCOMPARE(heard[0].outcome, SoundOutcome::FilePlaying);
    QCOMPARE(heard[1].path, missing);
    QCOMPARE(heard[1].outcome, SoundOutcome::DefaultSound);
}

QTEST_MAIN(TestSound)
#include "TestSound.moc"
