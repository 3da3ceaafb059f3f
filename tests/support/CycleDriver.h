#pragma once

// Drives the main window's upload cycle the way a user would: settings stored and loaded, the window shown, Start
// clicked. Message boxes are answered at once and their texts kept; the end of the program is recorded instead of
// ending the test.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace vorlick {
class frmVorlick;
}

namespace vorlick::test {

struct CycleSettings {
    QString file; // full path of the local file
    QString host = QStringLiteral("127.0.0.1");
    QString user = QStringLiteral("vorlick");
    QString password;
    QString remote; // remote directory, empty for none
    QString interval = QStringLiteral("1");
    QString unit = QStringLiteral("seconds");
    bool onlyIfNew = false;
};

// Settings for a cycle whose checks come every `count` `unit`.
CycleSettings Every(const QString& count, const QString& unit);

// The whole content of a file, or "<missing>" when it cannot be read.
QByteArray FileContents(const QString& path);

class CycleDriver {
public:
    CycleDriver();
    ~CycleDriver();
    CycleDriver(const CycleDriver&) = delete;
    CycleDriver& operator=(const CycleDriver&) = delete;

    // Stores the settings, creates and shows the main window, and points its FTP component at `port`.
    frmVorlick* open(const CycleSettings& settings, quint16 port);
    // Creates and shows the main window anew from the settings file as it is, as a new start of the program
    // would; a window still open is released first.
    frmVorlick* reopen(quint16 port);
    frmVorlick* window() const { return window_; }

    // A local file in the driver's folder with this content; returns its path.
    QString writeLocal(const QString& name, const QByteArray& content);
    QString folder() const { return folder_.path(); }
    QString settingsPath() const;

    // Opens the window on a real server's port with its user and password, the local file `file`, and clicks Start.
    template <typename Server> void startOn(const Server& server, CycleSettings settings, const QString& file) {
        settings.file = file;
        settings.user = server.userName();
        settings.password = server.password();
        open(settings, server.port());
        pressStart();
    }

    // Clicks Start (or Stop: the same button).
    void pressStart();
    QString status() const;
    QString startCaption() const;

    // The countdown's text colour.
    QColor countColor() const;

    // Whether the window is idle in every respect that Stop promises.
    bool isIdle() const;

    // Whether the status line has shown `text` since the last click of Start (or Stop). Each status text is
    // recorded as it is set, so one that the next step replaces at once is seen all the same.
    bool sawStatus(const QString& text) const { return sinceLastPress_.contains(text); }

    QStringList messages;      // the texts of the message boxes, in order
    QStringList statusHistory; // every status text shown, in order, as it was set
    int programEnds = 0;

private:
    void noteStatus(const QString& text);

    QTemporaryDir folder_;
    frmVorlick* window_ = nullptr;
    QStringList sinceLastPress_;
};

// Steps that a test takes from inside the event loop. The cycle waits for its source file inside a nested event
// loop, under whatever the test is doing at that moment; code after a plain wait would only run once that loop
// ends, so a test that has to act while the cycle waits (write the file, press Stop) takes its steps from here.
class StepRunner {
public:
    // The next step runs `action` once `ready` holds.
    void when(std::function<bool()> ready, std::function<void()> action = {});
    // The next step runs `action` once `milliseconds` have passed since the step before it ran.
    void after(int milliseconds, std::function<void()> action = {});
    // Runs the steps; true when all of them ran within `timeoutMs`.
    bool run(int timeoutMs = 20000);
    // The number of steps that ran.
    int done() const { return next_; }

private:
    struct Step {
        std::function<bool()> ready;
        int delayMs = -1;
        std::function<void()> action;
    };
    QList<Step> steps_;
    int next_ = 0;
};

// Runs the event loop until `condition` holds or `timeoutMs` has passed; returns the condition's last value.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

} // namespace vorlick::test
