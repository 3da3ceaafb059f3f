/*
 * Adds a clamped selection and a request-and-answer conversation over a local socket to a line
 * edit. setLinkMode ends the old conversation, connects, sends the topic and keeps the socket only
 * after an acknowledgement. LinkRequest then asks for the item over that socket and puts the data
 * in the text. Both block in AwaitAnswer until a message, a disconnection or the deadline.
 */
#include "platform/gui/TextBox.h"

#include "platform/core/DdeChannel.h"
#include "platform/core/RoutineFailure.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace vorlick {

namespace {

void CheckNotNegative(int value) {
    if (value < 0) {
        RaiseFailure(Failure::InvalidCall, QStringLiteral("A selection cannot start or run at %1.").arg(value));
    }
}

// The server's next message, waiting at most until the deadline without handling any window message.
std::optional<DdeChannel::Message> AwaitAnswer(QLocalSocket& socket, const QDeadlineTimer& deadline) {
    for (;;) {
        // Reading comes before the checks, so a message already received still counts after the
        // server has disconnected or the time has run out.
        if (std::optional<DdeChannel::Message> message = DdeChannel::TryRead(socket)) {
            return message;
        }
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState) {
            return std::nullopt;
        }
        // The deadline can pass between the check and this call, hence the minimum of 1 ms.
        socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
}

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

// Defined here, where QLocalSocket is a complete type, as the unique_ptr needs to delete it.
TextBox::~TextBox() = default;

int TextBox::SelStart() const {
    // The cursor may stand at either end of a selection, so its place alone would not give the
    // start.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int start) {
    CheckNotNegative(start);
    // Moving the cursor drops the selection, so the start has to be set before the length.
    setCursorPosition(qMin(start, static_cast<int>(text().size())));
}

int TextBox::SelLength() const {
    return static_cast<int>(selectedText().size());
}

void TextBox::setSelLength(int length) {
    CheckNotNegative(length);
    const int start = SelStart();
    // With 10 characters and a start of 7, a length of 5 selects 3.
    setSelection(start, qMin(length, static_cast<int>(text().size()) - start));
}

void TextBox::setLinkMode(int mode) {
    if (mode != LinkNone && mode != LinkManual) {
        RaiseFailure(Failure::InvalidCall, QStringLiteral("There is no link mode %1.").arg(mode));
    }
    // Ending the old conversation first leaves the mode at 0 if the new attempt fails.
    endConversation();
    if (mode == LinkNone) {
        return;
    }

    // Only the first bar divides: "a|b|c" gives application "a" and topic "b|c"; without a bar the
    // topic is empty.
    const qsizetype bar = linkTopic_.indexOf(u'|');
    const QString application = bar < 0 ? linkTopic_ : linkTopic_.left(bar);
    const QString topic = bar < 0 ? QString() : linkTopic_.mid(bar + 1);
    // Started before connecting, so time spent there shortens the wait for the acknowledgement.
    const QDeadlineTimer deadline(DdeChannel::AnswerMilliseconds);
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(DdeChannel::ServerName(application));
    bool taken = false;
    if (!application.isEmpty() && socket->waitForConnected(DdeChannel::AnswerMilliseconds)) {
        DdeChannel::Write(*socket, {QLatin1String(DdeChannel::Initiate), topic});
        socket->flush();
        const std::optional<DdeChannel::Message> answer = AwaitAnswer(*socket, deadline);
        taken = answer && answer->verb == QLatin1String(DdeChannel::Acknowledge);
    }
    if (!taken) {
        RaiseFailure(DdeChannel::NoServerAnswered,
                     QStringLiteral("No application answered for \"%1\".").arg(linkTopic_));
    }
    conversation_ = std::move(socket);
    linkMode_ = LinkManual;
}

void TextBox::LinkRequest() {
    if (!conversation_ || conversation_->state() != QLocalSocket::ConnectedState) {
        RaiseFailure(DdeChannel::ServerRefused, QStringLiteral("No conversation is open to ask in."));
    }
    DdeChannel::Write(*conversation_, {QLatin1String(DdeChannel::Request), linkItem_});
    conversation_->flush();
    const std::optional<DdeChannel::Message> answer =
        AwaitAnswer(*conversation_, QDeadlineTimer(DdeChannel::AnswerMilliseconds));
    if (!answer) {
        RaiseFailure(DdeChannel::NoAnswerInTime, QStringLiteral("The application did not answer in time."));
    }
    if (answer->verb != QLatin1String(DdeChannel::Data)) {
        RaiseFailure(DdeChannel::ServerRefused,
                     QStringLiteral("The application would not give \"%1\".").arg(linkItem_));
    }
    setText(answer->text);
}

void TextBox::endConversation() {
    if (conversation_) {
        conversation_->abort();
        conversation_.reset();
    }
    linkMode_ = LinkNone;
}

} // namespace vorlick
