// Drawing together: joining a session of the collaboration server, the
// session's picture taking the document's place, the others' marks on the
// canvas, the Session panel with who is there and the chat, and what a
// drop, a reconnect and leaving do. The session logic is the session
// library's; this is what the window shows of it and asks about it.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "session/SessionDoc.h"
#include "widgets/JoinDialog.h"
#include "widgets/Prompts.h"
#include "widgets/SessionPanel.h"
#include "window/SessionSide.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

namespace {

// How long someone shows as joining or leaving in the panel.
constexpr int kArrivalMs = 3000;

QString statusName(session::Status s) {
  switch (s) {
    case session::Status::Active: return QStringLiteral("active");
    case session::Status::Idle: return QStringLiteral("idle");
    case session::Status::Away: return QStringLiteral("away");
    case session::Status::Watching: return QStringLiteral("watching");
  }
  return QStringLiteral("active");
}

// An empty answer means the address can be read. Otherwise it is the parser's reason, or a general
// hint when the parser gave none.
QString addressCheck(const QString& text) {
  QString problem;
  if (session::Address::parse(text, &problem)) return QString();
  return problem.isEmpty() ? QStringLiteral("That is no address: write host, host:port or host:port/path.") : problem;
}

}  // namespace

// Makes session_, which the join, leave and show methods use without a check, so it has to run
// before them. The menu calls the client, and the client answers by signals: joined leads to
// sessionJoined, the failures and drops to sessionEnded, and what others do to showPeople and
// showPeers.
void MainWindow::connectSession() {
  session_ = std::make_unique<SessionSide>();
  session::Client& client = session_->client;
  joinAction_ = makeAction(QStringLiteral("joinSessionAction"), QStringLiteral("Join Session..."), {});
  joinAction_->setToolTip(QStringLiteral("Join Session: draw together with others through a collaboration server"));
  reconnectAction_ = makeAction(QStringLiteral("reconnectAction"), QStringLiteral("Reconnect"), {});
  reconnectAction_->setToolTip(QStringLiteral("Reconnect: join the dropped session again and take its picture"));
  leaveAction_ = makeAction(QStringLiteral("leaveSessionAction"), QStringLiteral("Leave Session"), {});
  reconnectAction_->setEnabled(false);
  leaveAction_->setEnabled(false);
  connect(joinAction_, &QAction::triggered, this, [this] { joinSession(); });
  connect(reconnectAction_, &QAction::triggered, this, [this] { reconnectSession(); });
  connect(leaveAction_, &QAction::triggered, this, &MainWindow::leaveSession);

  connect(&client, &session::Client::joined, this, [this](const session::Joined& j) {
    // Kept because sessionJoined reads the picture and the chat from it; a session that ends or is
    // left clears it.
    session_->pendingJoin = j;
    sessionJoined();
  });
  // The flag says whether a running session was lost. Only dropped sets it, and sessionEnded then
  // keeps a copy of the picture for a later reconnect.
  connect(&client, &session::Client::refused, this, [this](const QString& m) { sessionEnded(m, false); });
  connect(&client, &session::Client::failed, this, [this](const QString& m) { sessionEnded(m, false); });
  connect(&client, &session::Client::dropped, this, [this](const QString& m) { sessionEnded(m, true); });

  connect(&client, &session::Client::userJoined, this, [this](const session::User& u) {
    // Someone back within three seconds of leaving would otherwise be listed twice, as leaving and
    // as joining.
    session_->leaving.erase(u.id);
    session_->arriving[u.id] = u.nick;
    // The id is copied, as u is only a reference into the signal's call. When the time is up the
    // entry goes and the panel shows the person's own status.
    QTimer::singleShot(kArrivalMs, this, [this, id = u.id] {
      session_->arriving.erase(id);
      showPeople();
    });
    showPeople();
  });
  connect(&client, &session::Client::userLeft, this, [this](int id, const QString& nick) {
    session_->arriving.erase(id);
    // The mark goes from the canvas at once, while the name stays in the panel as leaving for
    // three seconds.
    session_->marks.erase(id);
    session_->leaving[id] = nick;
    QTimer::singleShot(kArrivalMs, this, [this, id] {
      session_->leaving.erase(id);
      showPeople();
    });
    showPeople();
    showPeers();
  });
  connect(&client, &session::Client::statusChanged, this, [this] { showPeople(); });
  // Their cursor is a cell; a selection starts at one corner and is drawn
  // out to the other; a cursor again ends it.
  auto mark = [this](int id) -> CanvasView::Peer& {
    // The first message about a person makes their mark, so none has to be set up when they join.
    // An id the client does not know keeps the name it had.
    CanvasView::Peer& p = session_->marks[id];
    p.id = id;
    if (const session::User* u = session_->client.user(id)) p.name = u->nick;
    return p;
  };
  connect(&client, &session::Client::cursorMoved, this, [this, mark](int id, int x, int y) {
    CanvasView::Peer& p = mark(id);
    // The session counts cells from 0 and the canvas from 1: (0, 0) there is (1, 1) here.
    // sendOwnMarks takes the 1 off again.
    p.cursor = QPoint(x + 1, y + 1);
    p.selection.reset();
    showPeers();
  });
  connect(&client, &session::Client::selectionMoved, this, [this, mark](int id, int x, int y) {
    CanvasView::Peer& p = mark(id);
    p.cursor = QPoint(x + 1, y + 1);
    // One cell for now; its corner is where selectionResized starts from.
    p.selection = QRect(QPoint(x + 1, y + 1), QSize(1, 1));
    showPeers();
  });
  connect(&client, &session::Client::selectionResized, this, [this, mark](int id, int x, int y) {
    CanvasView::Peer& p = mark(id);
    const QPoint corner(x + 1, y + 1);
    // A resize without a start begins at its own corner. Begun at session cell (2, 1) and drawn to
    // (6, 4), the frame covers columns 3 to 7 and rows 2 to 5.
    const QPoint start = p.selection ? p.selection->topLeft() : corner;
    p.selection = QRect(start, corner).normalized();
    p.cursor = corner;
    showPeers();
  });
  connect(&client, &session::Client::cursorHidden, this, [this](int id) {
    session_->marks.erase(id);
    showPeers();
  });
  connect(&client, &session::Client::chatted, this,
          [this](const session::ChatLine& line) { sessionPanel_->addChat(line.nick, line.text); });
  connect(&client, &session::Client::problem, this,
          [this](const QString& m) { statusBar()->showMessage(m, 10000); });

  // The user's own cursor, and selection as the canvas frames it.
  session_->sendTimer.setSingleShot(true);
  // moved starts the timer only when it is idle and otherwise just overwrites pendingCursor, so a
  // fast pointer costs at most one send per interval, with the newest cell.
  session_->sendTimer.setInterval(kCursorSendMs);
  connect(&session_->sendTimer, &QTimer::timeout, this, &MainWindow::sendOwnMarks);
  auto moved = [this](drawing::Cell cell) {
    if (session_->phase != SessionSide::Phase::Joined) return;
    session_->pendingCursor = QPoint(cell.col, cell.row);
    if (!session_->sendTimer.isActive()) session_->sendTimer.start();
  };
  connect(&canvas(), &CanvasView::cellMoved, this,
          [moved](drawing::Cell c, Qt::MouseButtons, Qt::KeyboardModifiers) { moved(c); });
  connect(&canvas(), &CanvasView::cellPressed, this,
          [moved](drawing::Cell c, Qt::MouseButton, Qt::KeyboardModifiers) { moved(c); });
  connect(&canvas(), &CanvasView::cellReleased, this,
          [moved](drawing::Cell c, Qt::MouseButton, Qt::KeyboardModifiers) { moved(c); });

  // Another picture taking the document's place (an open, a new picture, a
  // reload) would go to the others as every cell changed: it ends the session.
  connect(document_.get(), &Document::replacingPicture, this, [this] {
    // No link means no shared picture to protect; taking marks the session's own picture being put
    // in place by sessionJoined, which is not a reason to leave.
    if (session_->link && !session_->taking)
      leaveWith(QStringLiteral("Left the session: another picture took the window's place."));
  });
}

void MainWindow::buildSessionPanel() {
  sessionPanel_ = new SessionPanel;
  sessionDock_ = addPanel(QStringLiteral("Session"), "sessionPanel", sessionPanel_, Qt::RightDockWidgetArea);
  tabifyDockWidget(charactersDock_, sessionDock_);
  charactersDock_->raise();
  // Shown when a session begins, and then kept as the user leaves it.
  sessionDock_->hide();
  connect(sessionPanel_, &SessionPanel::said, this, [this](const QString& text) {
    session::Client& client = session_->client;
    if (!client.isJoined() || client.watchOnly()) return;
    client.sendChat(text);
    // The server tells everyone but the sender.
    sessionPanel_->addChat(client.nick(), text);
  });
  sessionStatusLabel_ = new QLabel(statusBar());
  sessionStatusLabel_->setObjectName(QStringLiteral("sessionStatusLabel"));
  statusBar()->addPermanentWidget(sessionStatusLabel_);
  sessionStatusLabel_->hide();
}

// A null asker brings back the dialog. Only the pointer is kept, so the asker has to outlive its
// use by joinSession.
void MainWindow::setJoinAsker(JoinAsker* asker) { joinAsker_ = asker; }

bool MainWindow::inSession() const { return session_->phase == SessionSide::Phase::Joined; }

session::Client& MainWindow::sessionClient() { return session_->client; }

QString MainWindow::sessionTitle() const {
  // A title may be wanted before connectSession has made session_, hence the test for null.
  if (!session_ || session_->phase != SessionSide::Phase::Joined) return QString();
  return QStringLiteral("session %1").arg(session_->client.address().text());
}

// True means the request went out, not that the session is joined; that comes later by the
// client's signals. False means the user gave up, the address could not be read or mayDiscardWork
// said no.
bool MainWindow::joinSession() {
  JoinAnswer offered;
  if (settings_) {
    offered.address = settings_->value(QStringLiteral("session/address")).toString();
    offered.nick = settings_->value(QStringLiteral("session/nick")).toString();
    offered.group = settings_->value(QStringLiteral("session/group")).toString();
  }
  DialogJoinAsker dialog(addressCheck);
  JoinAsker& asker = joinAsker_ ? *joinAsker_ : dialog;
  const std::optional<JoinAnswer> answer = asker.ask(this, offered);
  if (!answer) return false;
  QString problem;
  const std::optional<session::Address> address = session::Address::parse(answer->address, &problem);
  if (!address) {
    prompts().tell(this, addressCheck(answer->address));
    return false;
  }
  // The values go in by position: nick, group and password are all strings, so a wrong order would
  // still compile.
  return joinSession({*address, answer->nick, answer->group, answer->password, answer->watchOnly});
}

// Joins without a dialog. An empty passwordFile means no password, and an empty nick joins as a
// watcher.
bool MainWindow::joinFromLine(const QString& address, const QString& nick, const QString& group,
                              const QString& passwordFile) {
  const std::optional<session::Address> parsed = session::Address::parse(address);
  if (!parsed) {
    prompts().tell(this, QStringLiteral("Could not join \"%1\": %2").arg(address, addressCheck(address)));
    return false;
  }
  QString password;
  if (!passwordFile.isEmpty()) {
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
      prompts().tell(this, QStringLiteral("Could not read the password from %1:\n%2").arg(passwordFile, file.errorString()));
      return false;
    }
    // The first line, without its end.
    password = QString::fromUtf8(file.readLine(4096)).remove(u'\n').remove(u'\r');
  }
  return joinSession({*parsed, nick, group, password, nick.isEmpty()});
}

bool MainWindow::joinSession(const session::JoinRequest& request) {
  // Asked before anything changes, so a refusal leaves a running session as it was.
  if (!mayDiscardWork()) return false;
  // Another session is left first, the picture staying with the user.
  session_->link.reset();
  session_->marks.clear();
  showPeers();
  // Set before join is called, so that a failure finds this phase and sessionEnded tells the user
  // through a prompt.
  session_->phase = SessionSide::Phase::Joining;
  // The copy belongs to an earlier drop and must not be compared with this session's picture.
  session_->atDrop.reset();
  const QString where = request.address.text();
  sessionPanel_->setState(QStringLiteral("Joining %1\u2026").arg(where));
  statusBar()->showMessage(QStringLiteral("Joining the session at %1\u2026").arg(where));
  joinAction_->setEnabled(false);
  reconnectAction_->setEnabled(false);
  // Leaving is allowed while the join is still under way; leaveWith works in each phase but None.
  leaveAction_->setEnabled(true);
  session_->client.join(request);
  return true;
}

bool MainWindow::reconnectSession() {
  // Only a dropped session can be rejoined. No question about unsaved work is asked here, as
  // sessionJoined asks once the session's picture can be compared.
  if (session_->phase != SessionSide::Phase::Dropped) return false;
  session_->phase = SessionSide::Phase::Reconnecting;
  const QString where = session_->client.address().text();
  sessionPanel_->setState(QStringLiteral("Reconnecting to %1\u2026").arg(where));
  statusBar()->showMessage(QStringLiteral("Reconnecting to the session at %1\u2026").arg(where));
  reconnectAction_->setEnabled(false);
  joinAction_->setEnabled(false);
  session_->client.rejoin();
  return true;
}

// Serves both a first join and a reconnect. The order matters: the picture is converted, the user
// asked, the picture taken and only then the link made.
void MainWindow::sessionJoined() {
  session::Client& client = session_->client;
  const bool again = session_->phase == SessionSide::Phase::Reconnecting;
  const QString where = client.address().text();
  QString problem;
  std::optional<session::DocPicture> taken;
  if (session_->pendingJoin) taken = session::toPicture(session_->pendingJoin->doc, &problem);
  if (!taken) {
    // With the phase still unchanged, sessionEnded goes back to Dropped after a reconnect and to
    // None after a first join.
    client.leave();
    sessionEnded(QStringLiteral("the session's picture cannot be shown here: %1").arg(problem), false);
    return;
  }
  // The question comes only when the picture was changed since the drop and also differs from the
  // session's, as otherwise no cell would be lost. It needs taken->grid, so it stands before the
  // move below.
  if (again && session_->atDrop && !(document_->picture().grid() == *session_->atDrop) &&
      !(document_->picture().grid() == taken->grid)) {
    const Answer answer = prompts().ask(
        this,
        QStringLiteral("The picture has changes made since the session at %1 was dropped, which the session does "
                       "not have. Save them before the session's picture takes its place?")
            .arg(where),
        Choice::SaveDiscardCancel, QStringLiteral("Reconnect"));
    // Going on takes a Discard, or a Save that succeeded; a cancel or a failed save stops here.
    if (answer != Answer::Discard && !(answer == Answer::Save && save())) {
      client.leave();
      // atDrop is kept, so the next reconnect compares against the same picture again.
      session_->phase = SessionSide::Phase::Dropped;
      sessionPanel_->setState(QStringLiteral("Not reconnected to %1: the picture is a local one.").arg(where));
      statusBar()->showMessage(QStringLiteral("Not reconnected: the picture stays as it is."), 10000);
      reconnectAction_->setEnabled(true);
      joinAction_->setEnabled(true);
      return;
    }
  }
  session_->taking = true;
  document_->takePicture(std::move(taken->grid), std::move(taken->record));
  session_->taking = false;
  session_->atDrop.reset();
  session_->phase = SessionSide::Phase::Joined;
  // Made after takePicture: a link already there would pass the new picture on to the others as
  // edits.
  session_->link = std::make_unique<session::PictureLink>(document_->picture(), client);
  connect(session_->link.get(), &session::PictureLink::documentChangedBySession, this,
          &MainWindow::sessionChangedDocument);
  connect(session_->link.get(), &session::PictureLink::problem, this,
          [this](const QString& m) { statusBar()->showMessage(m, 10000); });
  session_->marks.clear();
  session_->arriving.clear();
  session_->leaving.clear();
  sessionPanel_->clearChat();
  for (const session::ChatLine& line : session_->pendingJoin->chat) sessionPanel_->addChat(line.nick, line.text);
  session_->pendingJoin.reset();
  // Forgotten so that the first position is sent even if it equals the last one of an earlier
  // session.
  session_->sentCursor.reset();
  session_->sentSelection.reset();
  sessionPanel_->setChatEnabled(!client.watchOnly());
  sessionPanel_->setState(client.watchOnly() ? QStringLiteral("Watching %1").arg(where)
                                             : QStringLiteral("Joined %1 as %2").arg(where, client.nick()));
  sessionStatusLabel_->setText(QStringLiteral("Session: %1").arg(where));
  sessionStatusLabel_->setToolTip(QStringLiteral("Joined the session at %1").arg(where));
  sessionStatusLabel_->show();
  statusBar()->showMessage(QStringLiteral("Joined the session at %1.").arg(where), 5000);
  if (settings_ && !client.watchOnly()) {
    // Never the password.
    settings_->setValue(QStringLiteral("session/address"), where);
    settings_->setValue(QStringLiteral("session/nick"), client.nick());
    settings_->setValue(QStringLiteral("session/group"), client.group());
  }
  if (layout_ == Layout::Workspace) {
    sessionDock_->show();
    sessionDock_->raise();
  }
  joinAction_->setEnabled(true);
  leaveAction_->setEnabled(true);
  reconnectAction_->setEnabled(false);
  showPeople();
  showPeers();
  sessionChangedDocument();
}

void MainWindow::sessionEnded(const QString& message, bool dropped) {
  // The phase is read before it is overwritten below, as the outcome and the wording depend on it.
  const bool joining = session_->phase == SessionSide::Phase::Joining;
  const bool reconnecting = session_->phase == SessionSide::Phase::Reconnecting;
  const QString where = session_->client.address().text();
  session_->link.reset();
  session_->pendingJoin.reset();
  session_->marks.clear();
  session_->arriving.clear();
  session_->leaving.clear();
  showPeers();
  sessionPanel_->setChatEnabled(false);
  joinAction_->setEnabled(true);
  leaveAction_->setEnabled(false);
  if (dropped || reconnecting) {
    // The picture stays as it is, every cell, a local picture now unsaved.
    if (dropped) {
      document_->picture().markUnsaved();
      // Taken at the drop only. A failed reconnect keeps the older copy, so what was drawn between
      // the two still counts as a change.
      session_->atDrop = document_->picture().grid();
    }
    session_->phase = SessionSide::Phase::Dropped;
    reconnectAction_->setEnabled(true);
    // The library's message names the session already.
    QString why = message;
    while (why.endsWith(u'.')) why.chop(1);
    // Full stops at the end of the message were cut because this text adds its own: "Timed out."
    // gives "Dropped: Timed out." and not two stops.
    const QString text = dropped ? QStringLiteral("Dropped: %1. The picture is kept; File > Reconnect joins again.").arg(why)
                                 : QStringLiteral("Could not reconnect to %1: %2").arg(where, message);
    sessionPanel_->setState(text);
    statusBar()->showMessage(text);
    sessionStatusLabel_->setText(QStringLiteral("Session dropped"));
    sessionStatusLabel_->show();
    // The classic layout has neither the status bar nor the panel to say it.
    if (dropped && layout_ == Layout::Classic) prompts().tell(this, text);
  } else {
    session_->phase = SessionSide::Phase::None;
    reconnectAction_->setEnabled(false);
    const QString text = QStringLiteral("Could not join the session at %1: %2").arg(where, message);
    sessionPanel_->setState(text);
    statusBar()->showMessage(text, 10000);
    sessionStatusLabel_->hide();
    if (joining) prompts().tell(this, text + QStringLiteral("\nThe picture stays as it was."));
  }
  showPeople();
  updateTitle();
}

void MainWindow::leaveWith(const QString& why) {
  if (session_->phase == SessionSide::Phase::None) return;
  // Noted before the link is reset. After a drop it is false, as the link is gone and sessionEnded
  // has marked the picture unsaved already.
  const bool hadPicture = session_->link != nullptr;
  session_->client.leave();
  session_->link.reset();
  session_->pendingJoin.reset();
  session_->marks.clear();
  session_->atDrop.reset();
  session_->phase = SessionSide::Phase::None;
  showPeers();
  sessionPanel_->setChatEnabled(false);
  sessionPanel_->setState(why);
  statusBar()->showMessage(why, 10000);
  sessionStatusLabel_->hide();
  joinAction_->setEnabled(true);
  leaveAction_->setEnabled(false);
  reconnectAction_->setEnabled(false);
  // The session's picture is the user's own from here, kept until saved.
  if (hadPicture && !session_->taking && document_->filePath().isEmpty()) document_->picture().markUnsaved();
  showPeople();
  updateTitle();
}

void MainWindow::leaveSession() { leaveWith(QStringLiteral("Left the session: the picture is a local one.")); }

void MainWindow::showPeople() {
  std::vector<SessionPanel::Person> people;
  const session::Client& client = session_->client;
  if (session_->phase == SessionSide::Phase::Joined) {
    people.push_back({client.watchOnly() ? QString() : client.nick(),
                      client.watchOnly() ? QStringLiteral("watching") : statusName(client.status()), true, QColor()});
    for (const session::User& u : client.users()) {
      const bool arriving = session_->arriving.count(u.id) != 0;
      people.push_back({u.nick, arriving ? QStringLiteral("joining") : statusName(u.status), false,
                        u.status == session::Status::Watching ? QColor() : CanvasView::peerColour(u.id)});
    }
    for (const auto& [id, nick] : session_->leaving)
      people.push_back({nick, QStringLiteral("leaving"), false, CanvasView::peerColour(id)});
  }
  sessionPanel_->setPeople(people);
}

// Hands the canvas the full list each time, so an empty marks map clears it. Names are looked up
// again, as a user may not have been known when the mark was made.
void MainWindow::showPeers() {
  std::vector<CanvasView::Peer> peers;
  for (const auto& [id, mark] : session_->marks) {
    CanvasView::Peer p = mark;
    if (const session::User* u = session_->client.user(id)) p.name = u->nick;
    peers.push_back(std::move(p));
  }
  canvas().setPeers(std::move(peers));
}

void MainWindow::sendOwnMarks() {
  session::Client& client = session_->client;
  // Tested again, as the session may have ended between the pointer's move and the timer.
  if (session_->phase != SessionSide::Phase::Joined || client.watchOnly()) return;
  const std::optional<QRect> frame = canvas().frame();
  // A frame goes before the cursor: while one is shown no cursor is sent, as that would end the
  // selection for the others.
  if (frame) {
    if (session_->sentSelection != frame) {
      // Columns 3 to 7 on the canvas go out as 2 and 6; right() and bottom() are the last cells
      // inside.
      client.sendSelection(frame->left() - 1, frame->top() - 1);
      client.sendResizeSelection(frame->right() - 1, frame->bottom() - 1);
      session_->sentSelection = frame;
      session_->sentCursor.reset();
    }
    return;
  }
  const Picture& picture = document_->picture();
  const std::optional<QPoint> cursor = session_->pendingCursor;
  if (!cursor || !picture.contains(cursor->y(), cursor->x())) return;
  // The same cell is sent again if a selection went out last, because a cursor message is what
  // ends it.
  if (session_->sentCursor == cursor && !session_->sentSelection) return;
  client.sendCursor(cursor->x() - 1, cursor->y() - 1);
  session_->sentCursor = cursor;
  session_->sentSelection.reset();
}

// sessionJoined calls this once by hand; after that the link's signal does.
void MainWindow::sessionChangedDocument() {
  // The others' size, look or record: the panels, the face and the title follow.
  showDimensions();
  showPictureFace();
  showColours();
  refreshSource();
  updateTitle();
}
