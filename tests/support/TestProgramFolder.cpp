/*
 * Builds a private copy of the build's pictures in a temporary folder and points the program at it
 * until destruction. A failed copy, removal or write ends the test process through qFatal, so no
 * test goes on with the wrong pictures.
 */
#include "support/TestProgramFolder.h"

#include "app/core/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace vorlick::test {

TestProgramFolder::TestProgramFolder() {
    const QDir built(QStringLiteral(VORLICK_BUILD_DIR "/images"));
    const QString copy = folder_.filePath(QStringLiteral("images"));
    QDir().mkpath(copy);
    for (const QString& name : built.entryList(QDir::Files)) {
        if (!QFile::copy(built.filePath(name), QDir(copy).filePath(name))) {
            qFatal("cannot copy the picture %s", qPrintable(name));
        }
    }
    SetProgramFolder(folder_.path());
}

TestProgramFolder::~TestProgramFolder() {
    // Runs before folder_ is destroyed, so the setting changes while the directory still exists.
    SetProgramFolder(QString());
}

void TestProgramFolder::removePicture(const QString& name) const {
    if (!QFile::remove(picturePath(name))) {
        qFatal("cannot remove the picture %s", qPrintable(name));
    }
}

void TestProgramFolder::spoilPicture(const QString& name, const QByteArray& contents) const {
    QFile file(picturePath(name));
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size()) {
        qFatal("cannot write the picture %s", qPrintable(name));
    }
}

} // namespace vorlick::test
