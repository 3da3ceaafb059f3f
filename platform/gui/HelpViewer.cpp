/*
 * Shows the topics of an HTML help file in one reusable window. WinHelp creates the viewer when
 * there is none, makes the file name a full path and hands it to showTopic, which reads the file
 * anew on each call, cuts the topic out with HelpTopicHtml and puts it, or a message, into the
 * text browser. A click on a link comes in through followLink, which calls showTopic again with
 * the file used last. The static instance_ ties the calls together and becomes null by itself when
 * the window is destroyed.
 */
#include "platform/gui/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVBoxLayout>

namespace vorlick {

namespace {

// Quotes, letter case and blanks inside the tags may vary; capture 1 holds the number. An anchor
// that encloses text or carries other attributes does not match, so it neither starts nor ends a
// topic.
const QRegularExpression& topicAnchor() {
    static const QRegularExpression anchor(QStringLiteral(R"re(<a\s+name\s*=\s*"?(\d+)"?\s*>\s*</a\s*>)re"),
                                           QRegularExpression::CaseInsensitiveOption);
    return anchor;
}

// The style sheet of the file's head goes with every topic, so a topic looks the same whichever way it was reached.
QString styleOf(const QString& html) {
    static const QRegularExpression style(QStringLiteral(R"re(<style\b[^>]*>.*?</style\s*>)re"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return style.match(html).captured(0);
}

QString titleOf(const QString& html) {
    static const QRegularExpression title(QStringLiteral(R"re(<title\b[^>]*>(.*?)</title\s*>)re"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return QTextDocumentFragment::fromHtml(title.match(html).captured(1)).toPlainText().simplified();
}

} // namespace

QString HelpTopicHtml(const QString& helpFileHtml, int context) {
    auto anchors = topicAnchor().globalMatch(helpFileHtml);
    while (anchors.hasNext()) {
        const auto start = anchors.next();
        // "0112" names topic 112 as well: numbers are compared, not their spelling.
        bool numeric = false;
        // A number too long for 64 bits gives 0 with numeric false; the second test keeps it from
        // passing as topic 0.
        if (start.captured(1).toLongLong(&numeric) != context || !numeric) {
            continue;
        }
        // With anchors 1, 26 and 112, topic 26 ends where anchor 112 starts; the last topic runs
        // to the body's end tag, or to the end of the text without one. Of two anchors with the
        // same number the first counts.
        qsizetype end = helpFileHtml.size();
        if (anchors.hasNext()) {
            end = anchors.peekNext().capturedStart(0);
        }
        const qsizetype bodyEnd =
            helpFileHtml.indexOf(QLatin1String("</body"), start.capturedEnd(0), Qt::CaseInsensitive);
        if (bodyEnd >= 0 && bodyEnd < end) {
            end = bodyEnd;
        }
        // The anchor itself is included, so even a topic without text is not null and showTopic
        // can tell it from a missing one.
        return helpFileHtml.mid(start.capturedStart(0), end - start.capturedStart(0));
    }
    return {};
}

QPointer<HelpViewer> HelpViewer::instance_;

HelpViewer* HelpViewer::instance() {
    return instance_.data();
}

HelpViewer::HelpViewer(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing the viewer only hides it: the next call shows the same window again, where the user left it.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    // Links are followed here, between the topics of the file; nothing is fetched from anywhere else.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    setWindowTitle(tr("Help"));
    resize(520, 440);
}

QString HelpViewer::shownText() const {
    return browser_->toPlainText();
}

void HelpViewer::showMessage(Shown what, const QString& message) {
    browser_->setPlainText(message);
    shown_ = what;
    ++timesShown_;
}

void HelpViewer::showTopic(const QString& filePath, int context) {
    shownFile_ = filePath;
    shownContext_ = context;
    const QString fileName = QFileInfo(filePath).fileName();
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        setWindowTitle(tr("Help"));
        // Both texts go in with one arg call, so a percent sign in the file name is not taken for
        // a placeholder.
        showMessage(Shown::MissingFile, tr("The help file %1 cannot be opened. It was looked for as %2.")
                                            .arg(fileName, QDir::toNativeSeparators(filePath)));
        return;
    }
    const QString html = QString::fromUtf8(file.readAll());
    const QString title = titleOf(html);
    setWindowTitle(title.isEmpty() ? fileName : title);
    const QString topic = HelpTopicHtml(html, context);
    if (topic.isNull()) {
        showMessage(Shown::MissingTopic,
                    tr("The help file %1 has no topic for the context number %2.").arg(fileName).arg(context));
        return;
    }
    browser_->setHtml(styleOf(html) + topic);
    shown_ = Shown::Topic;
    ++timesShown_;
}

void HelpViewer::followLink(const QUrl& url) {
    // Only a bare fragment passes: #26 goes on, while other.html#26 has a path and is ignored.
    if (!url.scheme().isEmpty() || !url.path().isEmpty() || !url.hasFragment()) {
        return;
    }
    bool numeric = false;
    const int context = url.fragment().toInt(&numeric);
    if (numeric) {
        showTopic(shownFile_, context);
    }
}

bool WinHelp(QWidget* window, const QString& file, int command, int context) {
    if (command != HelpContextCommand) {
        return false;
    }
    if (!HelpViewer::instance_) {
        // The first caller's whole window becomes the owner, not the control that asked; later
        // callers share the viewer without owning it.
        HelpViewer::instance_ = new HelpViewer(window ? window->window() : nullptr);
    }
    HelpViewer* viewer = HelpViewer::instance_;
    viewer->showTopic(QDir::current().absoluteFilePath(file), context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

} // namespace vorlick
