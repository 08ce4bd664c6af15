#pragma once
// The palette as a code page chart: the 256 codes in sixteen columns by
// sixteen rows, code order row after row, so each code keeps its cell
// whatever the widget's size. Glyphs are drawn in the canvas's face at the
// largest whole-number scale at which the sixteen columns fit the width (so
// they stay as crisp as the canvas's own cells). The chosen code is filled,
// the code under the pointer framed; a range of codes can stand out by
// dimming the others, which keep their cells.
#include "canvas/ZoomedGlyphs.h"
#include "core/CellGrid.h"
#include "glyphs/GlyphTables.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class GlyphFont;

class CodeChart : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 16;
  static constexpr int kRows = 16;
  // Pixels between a glyph and its cell's edge on each side: room for the marks.
  static constexpr int kGap = 2;

  explicit CodeChart(QWidget* parent, glyph_tables::Face face = glyph_tables::kDefaultFace);

  glyph_tables::Face face() const;
  void setFace(glyph_tables::Face face);
  // The largest whole scale, never less than 1, at which sixteen cells of a
  // glyph that wide (its gaps included) fit in `width` pixels.
  static int scaleFor(int width, int glyphWidth);
  int scale() const { return scale_; }
  // Every cell's size at the current scale.
  QSize cellSize() const;
  // The cell of a code (the chart stands centred across the widget, at its top).
  QRect cellRect(std::uint8_t code) const;
  std::optional<std::uint8_t> codeAt(QPoint pos) const;

  CellChar currentCode() const { return current_; }
  // Marks a code as chosen (none: nothing marked) without codeChosen.
  void setCurrentCode(CellChar code);
  std::optional<std::uint8_t> hoveredCode() const { return hovered_; }
  // The codes from first to last stand out; the rest are dimmed, in their cells.
  void setShownRange(int first, int last);
  bool isDimmed(std::uint8_t code) const { return code < first_ || code > last_; }

  // Each glyph's ink on its own background, as a coloured picture's cells;
  // none for the theme's colours.
  void setShade(std::optional<ZoomedGlyphs::Shade> shade);
  std::optional<ZoomedGlyphs::Shade> shade() const { return shade_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  // A code was chosen by the mouse or the keyboard.
  void codeChosen(std::uint8_t code);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void choose(std::uint8_t code);
  void setHovered(std::optional<std::uint8_t> code);
  QPoint origin() const;
  const GlyphFont* font_;
  ZoomedGlyphs zoomed_;
  int scale_ = 1;
  CellChar current_;
  std::optional<std::uint8_t> hovered_;
  int first_ = 0;
  int last_ = 255;
  std::optional<ZoomedGlyphs::Shade> shade_;
};
