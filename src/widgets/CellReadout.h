#pragma once
// The pointer's cell, "Pos: Row: 3 Col: 7 ", under the canvas; or, in the
// status bar, "Row 3  Col 7  Code 219 " and the character itself. In a
// coloured picture the cell's colours follow: "Pos: 3, 7 · 14 on 1", and
// "  14 on 1" in the status bar, with " blink" for a blinking cell. A pointer
// moves many times a frame, so a move only records the cell: the readout
// repaints at most once a display frame, on the canvas's frames, and draws
// its text as glyph codes of a bitmap strike, with no text layout.
#include "canvas/FrameClock.h"
#include "core/CellGrid.h"

#include <QWidget>
#include <cstdint>
#include <optional>

#include "core/HalfBlock.h"

class GlyphFont;

class CellReadout : public QWidget {
  Q_OBJECT
 public:
  // The shortest time between two repaints, a display frame.
  static constexpr int kFrameMs = FrameClock::kFrameMs;

  CellReadout(QWidget* parent, const GlyphFont& font, FrameClock& frames);

  // A coloured cell's colours: its foreground's and its shown background's
  // numbers, and whether it blinks.
  struct Colours {
    int fore = 7;
    int back = 0;
    bool blinks = false;
    bool operator==(const Colours&) const = default;
  };

  // A coloured grid's colours of a cell; none in a plain grid or outside it.
  static std::optional<Colours> coloursAt(const CellGrid& grid, int row, int col);

  // The status bar's form: the code and its character follow the place.
  void setShowsCode(bool on);
  // The coloured picture's form under the canvas, "Pos: 3, 7" and the colours.
  void setColoured(bool on);
  // Records the cell, the code it holds (none for an empty cell) and its
  // colours (none in a plain picture or outside the grid); it is drawn by
  // the end of the frame.
  // half: the half of the cell the pointer is in, named after the place
  // while the half-block brush paints ("Pos: 12, 7 top"); coloured only.
  void showCell(int row, int col, std::optional<std::uint8_t> code = std::nullopt,
                std::optional<Colours> colours = std::nullopt, std::optional<halfblock::Half> half = std::nullopt);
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
    std::optional<Colours> colours;
    std::optional<halfblock::Half> half;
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
  bool coloured_ = false;
  std::int64_t paints_ = 0;
};
