// The others in a shared session, over the cells: their cursors with their
// names and their selections. Drawn after the tools' overlay, never stored
// in the grid; a move repaints the pixels it left and those it takes.
#include "canvas/CanvasView.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

// Apart from each other and from the theme's two colours and the tools' blue.
constexpr std::array<QRgb, 8> kPeerColours = {0xd03030, 0x2a9d3a, 0xd07a00, 0x8a3fc0,
                                              0x008f9a, 0xc0308a, 0x6a7a00, 0x3060d0};

QFont labelFont(const QFont& base) {
  QFont f = base;
  f.setPixelSize(10);
  return f;
}

// The selection's frame, along its edge cells only.
QRect framePixels(const CanvasView& view, const QRect& cells) {
  return view.cellRect(cells.top(), cells.left()).united(view.cellRect(cells.bottom(), cells.right()));
}

}  // namespace

QColor CanvasView::peerColour(int id) {
  return QColor(kPeerColours[std::size_t(id < 0 ? -id : id) % kPeerColours.size()]);
}

QRect CanvasView::peerLabelRect(const Peer& peer) const {
  if (!peer.cursor || peer.name.isEmpty()) return {};
  const QFontMetrics metrics(labelFont(QWidget::font()));
  const QSize size(metrics.horizontalAdvance(peer.name) + 6, metrics.height() + 2);
  const QRect cell = cellRect(peer.cursor->y(), peer.cursor->x());
  // Above the cursor's cell, below it on the top row; kept inside the picture.
  QRect label(QPoint(cell.left(), cell.top() - size.height()), size);
  if (label.top() < 0) label.moveTop(cell.bottom() + 1);
  const QSize whole = pictureSize();
  if (label.right() >= whole.width()) label.moveRight(whole.width() - 1);
  if (label.left() < 0) label.moveLeft(0);
  return label;
}

void CanvasView::updatePeer(const Peer& peer) {
  const QRect shown = shownRect();
  auto ask = [&](const QRect& r) {
    const QRect in = r & shown;
    if (!in.isEmpty()) repaintLater(in);
  };
  if (peer.cursor) {
    ask(cellRect(peer.cursor->y(), peer.cursor->x()));
    ask(peerLabelRect(peer));
  }
  if (peer.selection) {
    const QRect px = framePixels(*this, *peer.selection);
    ask(QRect(px.left(), px.top(), px.width(), 1));
    ask(QRect(px.left(), px.bottom(), px.width(), 1));
    ask(QRect(px.left(), px.top(), 1, px.height()));
    ask(QRect(px.right(), px.top(), 1, px.height()));
  }
}

void CanvasView::setPeers(std::vector<Peer> peers) {
  // Only a peer whose marks changed repaints, where they were and are.
  for (const Peer& old : peers_) {
    const auto now = std::find_if(peers.begin(), peers.end(), [&](const Peer& p) { return p.id == old.id; });
    if (now == peers.end() || !(*now == old)) updatePeer(old);
  }
  for (const Peer& peer : peers) {
    const auto before = std::find_if(peers_.begin(), peers_.end(), [&](const Peer& p) { return p.id == peer.id; });
    if (before == peers_.end() || !(*before == peer)) updatePeer(peer);
  }
  peers_ = std::move(peers);
}

void CanvasView::paintPeers(QPainter& p, const QRect& r) {
  if (peers_.empty()) return;
  p.save();
  p.setBrush(Qt::NoBrush);
  const QFont label = labelFont(QWidget::font());
  for (const Peer& peer : peers_) {
    const QColor colour = peerColour(peer.id);
    if (peer.selection) {
      const QRect px = framePixels(*this, *peer.selection);
      if (px.intersects(r)) {
        p.setPen(QPen(colour, 1));
        p.drawRect(px.adjusted(0, 0, -1, -1));
      }
    }
    if (!peer.cursor) continue;
    const QRect cell = cellRect(peer.cursor->y(), peer.cursor->x());
    if (cell.intersects(r)) {
      p.setPen(QPen(colour, 2));
      p.drawRect(cell.adjusted(1, 1, -1, -1));
    }
    const QRect name = peerLabelRect(peer);
    if (name.intersects(r)) {
      p.fillRect(name, colour);
      p.setPen(Qt::white);
      p.setFont(label);
      p.drawText(name, Qt::AlignCenter, peer.name);
    }
  }
  p.restore();
}
