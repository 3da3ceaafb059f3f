#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vorlick::test {

// While it lives, the program's folder is a fresh temporary one holding a copy of the pictures folder "images"
// that the build put beside the program, so a test may remove or spoil a picture without touching the build's.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    QString path() const { return folder_.path(); }
    // The path of a file in the program's folder, or in its pictures folder.
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    QString picturePath(const QString& name) const { return folder_.filePath(QStringLiteral("images/") + name); }

    // Takes one picture away, or puts other bytes in its place.
    void removePicture(const QString& name) const;
    void spoilPicture(const QString& name, const QByteArray& contents) const;

private:
    QTemporaryDir folder_;
};

} // namespace vorlick::test
