/*
 * Shows a cell's place, code and colours as a line of code page 437 bytes drawn with the glyph
 * font. showCell() keeps the newest cell and asks the frame clock for a frame; the clock's signal
 * turns a waiting request into update(), and paintEvent() clears the request and remembers what it
 * drew. codes() alone composes the text, so text() and the painting agree.
 */
#include "widgets/CellReadout.h"

#include "canvas/GlyphFont.h"
#include "core/Cp437.h"

#include <QPainter>
#include <charconv>
#include <cstring>

CellReadout::CellReadout(QWidget* parent, const GlyphFont& font, FrameClock& frames)
    : QWidget(parent), font_(font), frames_(frames) {
  // Qt no longer clears the background for us, so paintEvent() has to fill the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&frames_, &FrameClock::frame, this, [this] {
    // A frame can come when this readout has asked for none; those must not repaint it.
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
  const char* const longest = showsCode_ ? (coloured_ ? "Row 9999  Col 9999 bottom  Code 255 X  15 on 15 blink"
                                                       : "Row 9999  Col 9999  Code 255 X")
                                         : (coloured_ ? "Pos: 9999, 9999 bottom * 15 on 15 blink" : "Pos: Row: 9999 Col: 9999 ");
  const QMargins m = contentsMargins();
  // Each byte takes one cell width, so counting the sample is enough: the plain form's 25
  // characters in a font 8 wide need 200 pixels and the margins. The star stands for the one-byte
  // middle dot.
  return QSize(int(std::strlen(longest)) * font_.cellWidth() + m.left() + m.right(),
               font_.cellHeight() + 2 + m.top() + m.bottom());
}

std::optional<CellReadout::Colours> CellReadout::coloursAt(const CellGrid& grid, int row, int col) {
  if (!grid.coloured() || !grid.contains(row, col)) return std::nullopt;
  const std::uint8_t a = grid.attributeAt(row, col);
  // The same flag goes to both calls below, so background and blink are read from the attribute in
  // one way.
  const bool ice = grid.look().ice;
  return Colours{colour::foreground(a), colour::shownBackground(a, ice), colour::blinks(a, ice)};
}

void CellReadout::setColoured(bool on) {
  if (on == coloured_) return;
  coloured_ = on;
  // codes() prints whatever colours the cell holds, so they must go too. Turning colours on again
  // shows none until the next showCell().
  if (!on && cell_) cell_->colours.reset();
  updateGeometry();
  update();
}

void CellReadout::showCell(int row, int col, std::optional<std::uint8_t> code, std::optional<Colours> colours,
                           std::optional<halfblock::Half> half) {
  // Details the present form leaves out are dropped before the comparison, so a changed code under
  // a still pointer asks for no repaint unless codes are shown.
  const Cell cell{row, col, showsCode_ ? code : std::nullopt, coloured_ ? colours : std::nullopt,
                  coloured_ ? half : std::nullopt};
  cell_ = cell;
  if (pending_ || cell == drawn_) return;
  pending_ = true;
  frames_.ask();
}

// Writes at most room bytes, without a terminator, and returns how many. Text that does not fit is
// cut, and a number that does not fit is left out whole.
int CellReadout::codes(char* out, int room) const {
  char* at = out;
  char* const end = out + room;
  auto put = [&](const char* s) {
    const std::size_t n = std::min(std::strlen(s), std::size_t(end - at));
    std::memcpy(at, s, n);
    at += n;
  };
  auto number = [&](int n) {
    const std::to_chars_result r = std::to_chars(at, end, n);
    if (r.ec == std::errc()) at = r.ptr;
  };
  auto colours = [&] {
    if (!cell_->colours) return;
    number(cell_->colours->fore);
    put(" on ");
    number(cell_->colours->back);
    if (cell_->colours->blinks) put(" blink");
  };
  auto halfName = [&] {
    if (cell_->half) put(*cell_->half == halfblock::Half::Top ? " top" : " bottom");
  };
  if (showsCode_) {
    if (!cell_) return 0;
    put("Row ");
    number(cell_->row);
    put("  Col ");
    number(cell_->col);
    halfName();
    if (cell_->code) {
      put("  Code ");
      number(int(*cell_->code));
      put(" ");
      // Stored directly, since put() would take code 0 for the end of a string.
      if (at < end) *at++ = char(*cell_->code);
    }
    if (cell_->colours) {
      put("  ");
      colours();
    }
    return int(at - out);
  }
  put("Pos:");
  if (coloured_) {
    if (!cell_) return int(at - out);
    put(" ");
    number(cell_->row);
    put(", ");
    number(cell_->col);
    halfName();
    if (cell_->colours) {
      // Code page 437's middle dot.
      put(" \xFA ");
      colours();
    }
    return int(at - out);
  }
  if (cell_) {
    put(" Row: ");
    number(cell_->row);
    put(" Col: ");
    number(cell_->col);
    put(" ");
  }
  return int(at - out);
}

QString CellReadout::text() const {
  char buffer[64];
  const int n = codes(buffer, int(sizeof buffer));
  QString text;
  // The cast keeps codes above 127 from turning negative where char is signed.
  for (int i = 0; i < n; ++i) text += QChar(cp437::toUnicode(std::uint8_t(buffer[i])));
  return text;
}

void CellReadout::paintEvent(QPaintEvent*) {
  // Cleared here and not at the frame, so a repaint for another reason also answers the request.
  pending_ = false;
  ++paints_;
  drawn_ = cell_;
  char buffer[64];
  const int n = codes(buffer, int(sizeof buffer));
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::WindowText));
  font_.drawCodes(p, QPoint(contentsRect().left(), (height() - font_.cellHeight()) / 2), reinterpret_cast<const std::uint8_t*>(buffer), n);
}
