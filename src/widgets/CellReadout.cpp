#include "widgets/CellReadout.h"

#include "canvas/GlyphFont.h"
#include "core/Cp437.h"

#include <QPainter>
#include <charconv>
#include <cstring>

CellReadout::CellReadout(QWidget* parent, const GlyphFont& font, FrameClock& frames)
    : QWidget(parent), font_(font), frames_(frames) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&frames_, &FrameClock::frame, this, [this] {
    if (pending_) update();
  });
}

void CellReadout::setShowsCode(bool on) {
  showsCode_ = on;
  updateGeometry();
  update();
}

QSize CellReadout::sizeHint() const {
  // Room for four digits each way, as a picture of the largest common size
  // needs; a larger one stretches the readout a little.
  const char* const longest = showsCode_ ? "Row 9999  Col 9999  Code 255 X" : "Pos: Row: 9999 Col: 9999 ";
  const QMargins m = contentsMargins();
  return QSize(int(std::strlen(longest)) * font_.cellWidth() + m.left() + m.right(),
               font_.cellHeight() + 2 + m.top() + m.bottom());
}

void CellReadout::showCell(int row, int col, std::optional<std::uint8_t> code) {
  const Cell cell{row, col, showsCode_ ? code : std::nullopt};
  cell_ = cell;
  if (pending_ || cell == drawn_) return;
  pending_ = true;
  frames_.ask();
}

int CellReadout::codes(char* out, int room) const {
  char* at = out;
  char* const end = out + room;
  auto put = [&](const char* s) {
    const std::size_t n = std::min(std::strlen(s), std::size_t(end - at));
    std::memcpy(at, s, n);
    at += n;
  };
  if (showsCode_) {
    if (!cell_) return 0;
    put("Row ");
    at = std::to_chars(at, end, cell_->row).ptr;
    put("  Col ");
    at = std::to_chars(at, end, cell_->col).ptr;
    if (cell_->code) {
      put("  Code ");
      at = std::to_chars(at, end, int(*cell_->code)).ptr;
      put(" ");
      if (at < end) *at++ = char(*cell_->code);
    }
    return int(at - out);
  }
  put("Pos:");
  if (cell_) {
    put(" Row: ");
    at = std::to_chars(at, end, cell_->row).ptr;
    put(" Col: ");
    at = std::to_chars(at, end, cell_->col).ptr;
    put(" ");
  }
  return int(at - out);
}

QString CellReadout::text() const {
  char buffer[48];
  const int n = codes(buffer, int(sizeof buffer));
  QString text;
  for (int i = 0; i < n; ++i) text += QChar(cp437::toUnicode(std::uint8_t(buffer[i])));
  return text;
}

void CellReadout::paintEvent(QPaintEvent*) {
  pending_ = false;
  ++paints_;
  drawn_ = cell_;
  char buffer[48];
  const int n = codes(buffer, int(sizeof buffer));
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::WindowText));
  font_.drawCodes(p, QPoint(contentsRect().left(), (height() - font_.cellHeight()) / 2), reinterpret_cast<const std::uint8_t*>(buffer), n);
}
