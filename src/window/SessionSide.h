#pragma once
// What the window keeps of a session: the client, the picture's link to
// it while joined, the others' marks on the canvas, and the user's own
// marks as last sent.
#include "canvas/CanvasView.h"
#include "core/CellGrid.h"
#include "session/Client.h"
#include "session/PictureLink.h"

#include <QRect>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>

struct SessionSide {
  enum class Phase { None, Joining, Joined, Dropped, Reconnecting };
  Phase phase = Phase::None;
  session::Client client;
  std::unique_ptr<session::PictureLink> link;
  // The others' marks by id; the names the panel shows for a moment as
  // they come and go.
  std::map<int, CanvasView::Peer> marks;
  std::map<int, QString> arriving;
  std::map<int, QString> leaving;
  // The picture as the drop left it: a reconnect asks only about changes made since.
  std::optional<CellGrid> atDrop;
  // The session's picture is being taken: the document's replacing it is not the user's.
  bool taking = false;
  // What the join brought, until the picture is taken.
  std::optional<session::Joined> pendingJoin;
  // The user's own marks as last sent, and the timer that keeps them to one a kCursorSendMs.
  std::optional<QPoint> sentCursor;
  std::optional<QRect> sentSelection;
  std::optional<QPoint> pendingCursor;
  QTimer sendTimer;
};
