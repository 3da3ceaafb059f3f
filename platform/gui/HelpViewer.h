#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace vorlick {

// The help command that shows the topic of a context number.
inline constexpr int HelpContextCommand = 1;

// Opens the help viewer at a topic and returns at once. With HelpContextCommand, `file` is looked for from the
// current folder (a bare name is taken there) and the topic whose number is `context` is shown in the one viewer
// window, which is created on the first call and reused afterwards; it is not modal. A missing or unreadable file
// and a missing topic are said in the viewer's own window. `window` is the window asking for help; the viewer
// stays on top of it and goes when it goes. Other commands are not known and do nothing. The result says whether
// the viewer was shown; callers need not look at it.
bool WinHelp(QWidget* window, const QString& file, int command, int context);

// The help file is HTML. Each topic begins with an anchor whose name is its context number, standing on its own
// between blocks (`<a name="112"></a>`), and runs to the next such anchor or to the end of the body. A link to
// `#26` in a topic leads to topic 26 of the same file. Returns the HTML of the topic, or a null string when the
// file has no topic of that number.
QString HelpTopicHtml(const QString& helpFileHtml, int context);

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    enum class Shown { Nothing, Topic, MissingFile, MissingTopic };

    // The one viewer window; null before the first WinHelp call and after the window it was opened for went.
    static HelpViewer* instance();

    // What the window shows now, for whoever needs to know (the tests among them).
    Shown shown() const { return shown_; }
    // The context number asked for last, also when the file or the topic was missing.
    int shownContext() const { return shownContext_; }
    // The full path of the help file looked for last.
    QString shownFile() const { return shownFile_; }
    QString shownText() const;
    // How often a topic or a message has been put into the window: tells a new call from an old one.
    int timesShown() const { return timesShown_; }
    QTextBrowser* browser() const { return browser_; }

    void showTopic(const QString& filePath, int context);

private:
    explicit HelpViewer(QWidget* owner);
    void followLink(const QUrl& url);
    void showMessage(Shown what, const QString& message);

    friend bool WinHelp(QWidget*, const QString&, int, int);
    static QPointer<HelpViewer> instance_;

    QTextBrowser* browser_ = nullptr;
    Shown shown_ = Shown::Nothing;
    int shownContext_ = 0;
    QString shownFile_;
    int timesShown_ = 0;
};

} // namespace vorlick
