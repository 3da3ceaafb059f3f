#pragma once

#include <QLineEdit>

#include <memory>

class QLocalSocket;

namespace vorlick {

// A one-line text box, with the selection as the routines see it, and able to be the client end of a conversation
// with another application (platform/core/DdeChannel.h).
//
// LinkTopic names the server and the topic as "application|topic", LinkItem the item to ask for. LinkMode 0 is
// no conversation; setting it to 2 opens one on LinkTopic and raises DdeChannel::NoServerAnswered when no server
// takes it up (the mode then stays 0). LinkRequest asks once for LinkItem, and the answer becomes the text; with
// no conversation open, or when the server refuses or takes too long, it raises and the text stays as it was.
// Setting LinkMode to 0 ends the conversation. Every wait is bounded by DdeChannel::AnswerMilliseconds and
// handles no window messages.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int LinkNone = 0;
    static constexpr int LinkManual = 2;

    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    QString Text() const { return text(); }
    // setText is QLineEdit's.

    // The selection: its start (the cursor's place when nothing is selected) and its length, in characters. A
    // negative value raises InvalidCall; values past the end of the text stop at the end.
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    QString LinkTopic() const { return linkTopic_; }
    void setLinkTopic(const QString& topic) { linkTopic_ = topic; }
    QString LinkItem() const { return linkItem_; }
    void setLinkItem(const QString& item) { linkItem_ = item; }
    int LinkMode() const { return linkMode_; }
    // Any mode but 0 and 2 raises InvalidCall.
    void setLinkMode(int mode);
    void LinkRequest();

private:
    void endConversation();

    QString linkTopic_;
    QString linkItem_;
    int linkMode_ = LinkNone;
    std::unique_ptr<QLocalSocket> conversation_;
};

} // namespace vorlick
