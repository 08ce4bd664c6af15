#pragma once
// The pointer's cell, "Pos: Row: 3 Col: 7 ", under the canvas; or, in the
// status bar, "Row 3  Col 7  Code 219 " and the character itself. A pointer
// moves many times a frame, so a move only records the cell: the readout
// repaints at most once a display frame, on the canvas's frames, and draws
// its text as glyph codes of a bitmap strike, with no text layout.
#include "canvas/FrameClock.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class GlyphFont;

class CellReadout : public QWidget {
  Q_OBJECT
 public:
  // The shortest time between two repaints, a display frame.
  static constexpr int kFrameMs = FrameClock::kFrameMs;

  CellReadout(QWidget* parent, const GlyphFont& font, FrameClock& frames);

  // The status bar's form: the code and its character follow the place.
  void setShowsCode(bool on);
  // Records the cell, and the code it holds (none for an empty cell); it
  // is drawn by the end of the frame.
  void showCell(int row, int col, std::optional<std::uint8_t> code = std::nullopt);
  // As wide as the longest text it shows.
  QSize sizeHint() const override;
  // The text shown, or to be shown once the pending repaint is drawn:
  // "Pos:" before any cell.
  QString text() const;
  // How many times the readout has been drawn.
  std::int64_t paints() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Cell {
    int row, col;
    std::optional<std::uint8_t> code;
    bool operator==(const Cell&) const = default;
  };
  // The text as single-byte codes, the same characters in code page 437 and ASCII.
  int codes(char* out, int room) const;

  const GlyphFont& font_;
  FrameClock& frames_;
  std::optional<Cell> cell_;
  std::optional<Cell> drawn_;
  bool pending_ = false;  // a frame is asked for
  bool showsCode_ = false;
  std::int64_t paints_ = 0;
};
