#pragma once
// One person's place in a session of the collaboration server: the
// connection, the join and what the others say, over a QWebSocket. Knows
// no widget and no picture (PictureLink joins one to it). The password is
// kept for the join alone and never written anywhere else.
#include "session/Presence.h"
#include "session/Protocol.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QWebSocket;

namespace session {

// host[:port][/path]: port 8000 when none is given, the path lower-cased as
// the server takes it ("/" when none).
struct Address {
  QString host;
  quint16 port = 8000;
  QString path = QStringLiteral("/");
  // None, with the reason in words, for text that is not an address.
  static std::optional<Address> parse(const QString& text, QString* problem = nullptr);
  QUrl url() const;
  QString text() const;  // as parse reads it back
  bool operator==(const Address&) const = default;
};

struct JoinRequest {
  Address address;
  QString nick;
  QString group;
  QString password;
  bool watchOnly = false;  // join as a viewer: sees, never draws or talks
};

// What joining brought.
struct Joined {
  int id = -1;
  Doc doc;
  std::vector<User> users;  // the others there on joining
  std::vector<ChatLine> chat;
};

class Client : public QObject {
  Q_OBJECT
 public:
  enum class State { Idle, Connecting, Joined, Refused, Failed, Dropped };

  explicit Client(QObject* parent = nullptr);
  ~Client() override;

  // Connects and joins; the answer is joined(), refused() or failed(). A
  // session already joined is left first.
  void join(JoinRequest request);
  // The last join again (after a drop, a refusal or a failure), password
  // and all: it is kept in memory for this alone.
  void rejoin();
  // Leaves the session (says nothing of it: no dropped()).
  void leave();

  State state() const { return state_; }
  bool isJoined() const { return state_ == State::Joined; }
  // The user's id in the session; -1 when not joined.
  int id() const { return id_; }
  bool watchOnly() const { return request_.watchOnly; }
  const Address& address() const { return request_.address; }
  const QString& nick() const { return request_.nick; }
  const QString& group() const { return request_.group; }
  // Everyone else there now, in the order they came.
  const std::vector<User>& users() const { return users_; }
  const User* user(int id) const;
  Status status() const { return presence_.status(); }

  // How long a join waits for the server's answer (5 s unless set).
  void setAnswerTimeout(std::chrono::milliseconds timeout) { answerTimeout_ = timeout; }
  // The user's idle and away times (a minute and five unless set).
  void setPresenceTimes(std::chrono::milliseconds idleAfter, std::chrono::milliseconds awayAfter);

  // What the user does, sent when joined (and not watching); a no-op else.
  // Coordinates are the server's, from 0. Each counts as activity.
  void sendDraw(int x, int y, Block block);
  void sendCursor(int x, int y);
  void sendSelection(int x, int y);
  void sendResizeSelection(int x, int y);
  void sendHideCursor();
  void sendChat(const QString& text);
  void sendSauce(const SauceFields& fields);
  void sendIce(bool value);
  void sendNineColumns(bool value);
  void sendFont(const QString& fontName);
  void sendCanvasSize(int columns, int rows);
  // The user did something that sends nothing (a key, a move of the mouse).
  void noteActivity();

 signals:
  void joined(const session::Joined& joined);
  // Each with the reason in words, for the status bar.
  void refused(const QString& message);  // a wrong password
  void failed(const QString& message);   // no answer, no session there, a document too large
  void dropped(const QString& message);  // the connection ended after joining

  void userJoined(const session::User& user);
  void userLeft(int id, const QString& nick);
  void statusChanged(int id, session::Status status);  // the user's own included
  void cursorMoved(int id, int x, int y);
  void selectionMoved(int id, int x, int y);
  void selectionResized(int id, int x, int y);
  void cursorHidden(int id);
  void drew(int id, int x, int y, session::Block block);
  void chatted(const session::ChatLine& line);
  void sauceChanged(const session::SauceFields& fields);
  void iceChanged(bool value);
  void nineColumnsChanged(bool value);
  void fontChanged(const QString& fontName);
  void canvasResized(int columns, int rows);
  // A frame from the server passed over, in words.
  void problem(const QString& message);

 private:
  void onConnected();
  void onText(const QString& frame);
  void onClosed();
  void onError();
  void onAnswerTimeout();
  void onPresenceTimer();
  void handle(const Message& m);
  void end(State state, const QString& message);
  bool canSend() const { return state_ == State::Joined && id_ >= 0; }
  void send(const QByteArray& frame);
  void active();
  // Whether the user may send now; counts as activity when so.
  bool mine();
  void armPresence();

  struct Later {
    void operator()(QWebSocket* s) const;
  };
  std::unique_ptr<QWebSocket, Later> socket_;
  JoinRequest request_;
  State state_ = State::Idle;
  int id_ = -1;
  std::vector<User> users_;
  std::chrono::milliseconds answerTimeout_{5000};
  QTimer answerTimer_;
  QTimer presenceTimer_;
  Presence presence_;
};

}  // namespace session
