#pragma once

#include <QString>

#include <optional>

class QIODevice;

namespace vorlick {

// The conversation between a text box as a client and a server application such as a web browser, carried over a
// local socket of the user's own. The server of application A listens on ServerName(A): a socket in the user's
// runtime folder (which only the user can enter), the application's name folded to lower case, as these names
// never told case apart, and encoded so that no name can point outside that folder.
//
// Each message is one frame: a verb and a text. The client opens a conversation with Initiate (the topic) and
// asks with Request (the item); the server answers Initiate with Acknowledge or Refuse and Request with Data (the
// answer) or Refuse. Closing the socket ends the conversation.
namespace DdeChannel {

inline constexpr const char* Initiate = "INITIATE";
inline constexpr const char* Request = "REQUEST";
inline constexpr const char* Acknowledge = "ACK";
inline constexpr const char* Refuse = "NACK";
inline constexpr const char* Data = "DATA";

// How long the client waits for any one answer before it gives up.
inline constexpr int AnswerMilliseconds = 5000;

// The failure numbers of a conversation, as its callers always knew them.
inline constexpr int NoServerAnswered = 282; // no server took up the topic
inline constexpr int ServerRefused = 285;    // the server would not do what was asked
inline constexpr int NoAnswerInTime = 286;   // the server took too long to answer

struct Message {
    QString verb;
    QString text;
};

QString ServerName(const QString& application);

void Write(QIODevice& device, const Message& message);
// The next whole message if one has arrived; none (and nothing consumed) while it is still incomplete.
std::optional<Message> TryRead(QIODevice& device);

} // namespace DdeChannel
} // namespace vorlick
