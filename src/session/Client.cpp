/*
 * Runs one websocket connection to a session as a state machine. join and rejoin open the socket
 * and start the answer timer, and a welcome with a document moves the state from Connecting to
 * Joined. Incoming frames pass from onText through read to handle, which keeps the list of users
 * and emits the signals. Refusals, failures and drops go through end, which tears the connection
 * down before it tells anyone. Outgoing edits pass mine, which checks the state and counts the
 * call as activity for the presence timer.
 */
#include "session/Client.h"

#include <QDateTime>
#include <QWebSocket>

#include <algorithm>

namespace session {

// The signals are cut first, so that abort cannot call back into a Client that is leaving or being
// destroyed. The deletion is deferred because the socket may be let go inside a slot that one of
// its own signals called.
void Client::Later::operator()(QWebSocket* s) const {
  s->disconnect();
  s->abort();
  s->deleteLater();
}

std::optional<Address> Address::parse(const QString& text, QString* problem) {
  const auto refuse = [&](const QString& why) {
    if (problem) *problem = why;
    return std::nullopt;
  };
  QString t = text.trimmed();
  if (t.startsWith(QLatin1String("ws://"), Qt::CaseInsensitive)) t = t.mid(5);
  if (t.isEmpty()) return refuse(QStringLiteral("No address was given: host[:port][/path]."));
  Address a;
  const qsizetype slash = t.indexOf(QLatin1Char('/'));
  QString hostPort = slash < 0 ? t : t.left(slash);
  // The slash stays with the path, and only the path is lower-cased: "Host:8001/Art" gives the
  // host "Host", port 8001 and the path "/art".
  if (slash >= 0) a.path = t.mid(slash).toLower();
  const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
  if (colon >= 0 && !hostPort.startsWith(QLatin1Char('['))) {
    bool ok = false;
    // An empty port, as in "host:", fails the conversion and is refused rather than read as the
    // default.
    const uint port = hostPort.mid(colon + 1).toUInt(&ok);
    if (!ok || port < 1 || port > 65535)
      return refuse(QStringLiteral("\"%1\" is not a port: a number from 1 to 65535.").arg(hostPort.mid(colon + 1)));
    a.port = quint16(port);
    hostPort = hostPort.left(colon);
  }
  a.host = hostPort;
  if (a.host.isEmpty() || a.host.contains(QLatin1Char(' ')))
    return refuse(QStringLiteral("\"%1\" names no host: host[:port][/path].").arg(text.trimmed()));
  // QUrl catches malformed hosts that the splitting above lets through.
  QUrl probe = a.url();
  if (!probe.isValid()) return refuse(QStringLiteral("\"%1\" is not an address: host[:port][/path].").arg(text.trimmed()));
  return a;
}

QUrl Address::url() const {
  QUrl u;
  u.setScheme(QStringLiteral("ws"));
  u.setHost(host);
  u.setPort(port);
  u.setPath(path);
  return u;
}

QString Address::text() const {
  QString t = host;
  // Must match the default of Address::port, or parse would read the shortened text back as
  // another port.
  if (port != 8000) t += QLatin1Char(':') + QString::number(port);
  if (path != QLatin1String("/")) t += path;
  return t;
}

Client::Client(QObject* parent) : QObject(parent) {
  answerTimer_.setSingleShot(true);
  connect(&answerTimer_, &QTimer::timeout, this, &Client::onAnswerTimeout);
  presenceTimer_.setSingleShot(true);
  connect(&presenceTimer_, &QTimer::timeout, this, &Client::onPresenceTimer);
}

Client::~Client() = default;

void Client::setPresenceTimes(std::chrono::milliseconds idleAfter, std::chrono::milliseconds awayAfter) {
  // The new Presence starts as Active with no activity noted, so a joined client gives it one now,
  // before the timer is set from it.
  presence_ = Presence(idleAfter, awayAfter);
  if (isJoined()) {
    presence_.activity(Presence::Clock::now());
    armPresence();
  }
}

void Client::join(JoinRequest request) {
  leave();
  request_ = std::move(request);
  rejoin();
}

void Client::rejoin() {
  leave();
  state_ = State::Connecting;
  socket_.reset(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest));
  QWebSocket* s = socket_.get();
  connect(s, &QWebSocket::connected, this, &Client::onConnected);
  connect(s, &QWebSocket::textMessageReceived, this, &Client::onText);
  connect(s, &QWebSocket::disconnected, this, &Client::onClosed);
  connect(s, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &Client::onError);
  // Runs until the welcome is handled, not just until the socket connects, so a server that
  // accepts and then says nothing also times out.
  answerTimer_.start(answerTimeout_);
  s->open(request_.address.url());
}

void Client::leave() {
  answerTimer_.stop();
  presenceTimer_.stop();
  // Letting the socket go brings no onClosed or onError, as Later cuts its signals first. request_
  // stays, for rejoin needs it.
  socket_.reset();
  users_.clear();
  id_ = -1;
  // A refusal, failure or drop stays readable in state() after a leave; only a live attempt or
  // session falls back to Idle.
  if (state_ == State::Connecting || state_ == State::Joined) state_ = State::Idle;
}

// The pointer is into users_, so it holds only until the list next changes.
const User* Client::user(int id) const {
  const auto it = std::find_if(users_.begin(), users_.end(), [id](const User& u) { return u.id == id; });
  return it == users_.end() ? nullptr : &*it;
}

void Client::end(State state, const QString& message) {
  // Read before leave, which would turn it to Idle and silence the signal below. The final state
  // is set before emitting, so a slot sees it and may call rejoin.
  const State was = state_;
  leave();
  state_ = state;
  if (was == State::Idle) return;
  switch (state) {
    case State::Refused: emit refused(message); break;
    case State::Failed: emit failed(message); break;
    case State::Dropped: emit dropped(message); break;
    default: break;
  }
}

void Client::onConnected() {
  if (state_ != State::Connecting) return;
  send(request_.watchOnly ? write::watch() : write::join(request_.nick, request_.group, request_.password));
}

void Client::onError() {
  if (!socket_) return;
  const QAbstractSocket::SocketError e = socket_->error();
  const QString where = request_.address.text();
  if (state_ == State::Connecting) {
    // A host that hangs up during the join is taken to have no session at that path, so the
    // message names the port and path even where they are the defaults.
    if (e == QAbstractSocket::RemoteHostClosedError)
      end(State::Failed, QStringLiteral("%1 holds no session at %2.")
                             .arg(request_.address.host + QLatin1Char(':') + QString::number(request_.address.port),
                                  request_.address.path));
    else
      end(State::Failed, QStringLiteral("The session at %1 does not answer: %2").arg(where, socket_->errorString()));
  } else if (state_ == State::Joined) {
    end(State::Dropped, QStringLiteral("The session at %1 was lost: %2").arg(where, socket_->errorString()));
  }
}

void Client::onClosed() {
  const QString where = request_.address.text();
  // An error the socket has recorded gives a more exact message than a bare close;
  // UnknownSocketError is what it reports when there was none.
  if (state_ == State::Connecting && socket_ && socket_->error() != QAbstractSocket::UnknownSocketError)
    onError();
  else if (state_ == State::Connecting)
    end(State::Failed, QStringLiteral("The session at %1 closed the connection before answering.").arg(where));
  else if (state_ == State::Joined)
    end(State::Dropped, QStringLiteral("The session at %1 was lost: the server closed the connection.").arg(where));
}

void Client::onAnswerTimeout() {
  if (state_ != State::Connecting) return;
  end(State::Failed, QStringLiteral("The session at %1 does not answer.").arg(request_.address.text()));
}

void Client::onText(const QString& frame) {
  Read r = read(frame.toUtf8());
  if (!r.message) {
    if (r.problem.isEmpty()) return;
    // While connecting, the bad frame may be the welcome itself, so the attempt ends. Once joined,
    // one bad frame is only reported and the session goes on.
    if (state_ == State::Connecting) end(State::Failed, r.problem);
    else emit problem(r.problem);
    return;
  }
  handle(*r.message);
}

void Client::handle(const Message& m) {
  // Until the welcome only two types count; other changes are dropped, as there is no document or
  // list of users to apply them to.
  if (state_ == State::Connecting) {
    if (m.type == Type::Refused) {
      end(State::Refused, QStringLiteral("The session at %1 refused the password.").arg(request_.address.text()));
    } else if (m.type == Type::Connected) {
      if (!m.doc) {
        end(State::Failed, QStringLiteral("The session at %1 sent no document.").arg(request_.address.text()));
        return;
      }
      // State, id and users are all set before the signal, so a slot of joined can already send.
      answerTimer_.stop();
      state_ = State::Joined;
      id_ = m.id;
      users_ = m.users;
      presence_.activity(Presence::Clock::now());
      if (!request_.watchOnly) armPresence();
      Joined j{m.id, *m.doc, m.users, m.chat};
      emit joined(j);
    }
    return;
  }
  if (state_ != State::Joined) return;
  switch (m.type) {
    case Type::Join: {
      User u{m.id, m.nick, m.group, m.status};
      // A repeated id replaces the old entry instead of doubling it, and moves to the end.
      std::erase_if(users_, [&](const User& x) { return x.id == u.id; });
      users_.push_back(u);
      emit userJoined(u);
      break;
    }
    case Type::Leave: {
      QString nick;
      // Copied now, since the erase below ends the entry that the pointer leads to.
      if (const User* u = user(m.id)) nick = u->nick;
      std::erase_if(users_, [&](const User& x) { return x.id == m.id; });
      emit userLeft(m.id, nick);
      break;
    }
    case Type::Status:
      for (User& u : users_)
        if (u.id == m.id) u.status = m.status;
      // Also emitted for an id that users_ does not hold.
      emit statusChanged(m.id, m.status);
      break;
    case Type::Cursor: emit cursorMoved(m.id, m.x, m.y); break;
    case Type::Selection: emit selectionMoved(m.id, m.x, m.y); break;
    case Type::ResizeSelection: emit selectionResized(m.id, m.x, m.y); break;
    case Type::HideCursor: emit cursorHidden(m.id); break;
    case Type::Draw: emit drew(m.id, m.x, m.y, m.block); break;
    case Type::Chat: {
      // A chat line brings a nick and group, which replace those in the list, so a rename shows
      // there too.
      for (User& u : users_)
        if (u.id == m.id) {
          u.nick = m.nick;
          u.group = m.group;
        }
      emit chatted(ChatLine{m.id, m.nick, m.group, m.text, QDateTime::currentMSecsSinceEpoch()});
      break;
    }
    case Type::Sauce: emit sauceChanged(m.sauce); break;
    case Type::IceColors: emit iceChanged(m.value); break;
    case Type::NineColumns: emit nineColumnsChanged(m.value); break;
    case Type::ChangeFont: emit fontChanged(m.fontName); break;
    case Type::CanvasSize: emit canvasResized(m.columns, m.rows); break;
    default: break;
  }
}

void Client::send(const QByteArray& frame) {
  // An empty frame is one the writer would not make valid: never sent,
  // for the server ends on it.
  if (!socket_ || frame.isEmpty()) return;
  socket_->sendTextMessage(QString::fromUtf8(frame));
}

void Client::armPresence() {
  const auto next = presence_.nextChange();
  if (next == Presence::Clock::time_point::max()) {
    presenceTimer_.stop();
    return;
  }
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Presence::Clock::now());
  // The cast cuts fractions off, so 1 ms is added to avoid waking just short of the change: 0.6 ms
  // left becomes 0, then 1. A time already past is negative and counts as 0.
  presenceTimer_.start(std::max(wait, std::chrono::milliseconds(0)) + std::chrono::milliseconds(1));
}

void Client::onPresenceTimer() {
  if (!canSend() || request_.watchOnly) return;
  if (const auto s = presence_.tick(Presence::Clock::now())) send(write::status(id_, *s));
  // Set again even with no change, because activity while Active moves the deadline but not the
  // timer. With activity at 0 s and 40 s and a limit of 60 s, the timer fires at 60 s, finds 20 s
  // of quiet and is set for the 40 s left.
  armPresence();
}

void Client::active() {
  // Only a return from Idle or Away yields a status, so steady work sends no status frames and
  // leaves the timer alone.
  if (const auto s = presence_.activity(Presence::Clock::now())) {
    send(write::status(id_, *s));
    armPresence();
  }
}

void Client::noteActivity() {
  if (!canSend() || request_.watchOnly) return;
  active();
}

// More than a test: a return from Idle or Away sends the new status here, ahead of the frame the
// caller is about to send.
bool Client::mine() {
  if (!canSend() || request_.watchOnly) return false;
  active();
  return true;
}

void Client::sendDraw(int x, int y, Block block) {
  if (mine()) send(write::draw(id_, x, y, block));
}
void Client::sendCursor(int x, int y) {
  if (mine()) send(write::cursor(id_, x, y));
}
void Client::sendSelection(int x, int y) {
  if (mine()) send(write::selection(id_, x, y));
}
void Client::sendResizeSelection(int x, int y) {
  if (mine()) send(write::resizeSelection(id_, x, y));
}
void Client::sendHideCursor() {
  if (mine()) send(write::hideCursor(id_));
}
void Client::sendChat(const QString& text) {
  if (mine()) send(write::chat(id_, request_.nick, request_.group, text));
}
void Client::sendSauce(const SauceFields& fields) {
  if (mine()) send(write::sauce(id_, fields));
}
void Client::sendIce(bool value) {
  if (mine()) send(write::ice(id_, value));
}
void Client::sendNineColumns(bool value) {
  if (mine()) send(write::nineColumns(id_, value));
}
void Client::sendFont(const QString& fontName) {
  if (mine()) send(write::font(id_, fontName));
}
void Client::sendCanvasSize(int columns, int rows) {
  if (mine()) send(write::canvasSize(id_, columns, rows));
}

}  // namespace session
