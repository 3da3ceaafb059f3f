#pragma once

#include <QDir>
#include <QString>

namespace vorlick::test {

// While it lives, the current folder is the one given; the previous one comes back afterwards, also when a check
// fails half-way.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

} // namespace vorlick::test
