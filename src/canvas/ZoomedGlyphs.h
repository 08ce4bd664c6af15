#pragma once
// The glyphs of one bitmap strike drawn at another scale. A whole multiple
// repeats every pixel of the glyph, so lines and blocks still meet their
// neighbours edge to edge; a half draws each 2 by 2 block of the glyph as one
// pixel whose ink is the share of the block the glyph covers. The half of an
// odd size rounds down: a 9-pixel VGA cell is 4 pixels wide, its ninth
// column (blank, or the eighth again for the line codes) left out.
#include "glyphs/GlyphTables.h"

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <vector>

class GlyphFont;
class QPainter;
class QPoint;

class ZoomedGlyphs {
 public:
  explicit ZoomedGlyphs(const GlyphFont& font);
  explicit ZoomedGlyphs(const glyph_tables::Strike& strike);

  // Draws a run of codes with one glyph pixel to a unit of the painter's
  // coordinates, whatever the device: the strike at its own size where the
  // painter maps units to device pixels one to one.
  void drawCodesAtStrike(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const;

  // Draws a run of codes one zoomed cell apart in the painter's pen colour;
  // percent is 50 or a whole multiple of 100. Code 0 and the space draw
  // nothing, as at the strike's own size.
  void drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count, int percent) const;

  // Draws rows by cols codes (row after row) as whole cells, each cell's
  // background and ink together, in one draw: the canvas's own cells.
  void drawCells(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int cols, int rows, int percent, QRgb ink,
                 QRgb back) const;

  // How many pixels of a code's glyph are inked, at the strike's own size.
  int inkedPixels(std::uint8_t code) const;

 private:
  // Sheet pixels per glyph pixel, and whether that is the device's own.
  struct Scale {
    int num = 1;
    int den = 1;
    bool exact = false;
  };
  static Scale scaleFor(int percent, double dpr);
  // scaleFor, where the device's own scale makes each zoomed cell of these
  // glyphs whole device pixels; else the zoom's own. (The half of a 9-pixel
  // cell is 4 pixels, 8 on a double-density screen: not the glyph one to one.)
  Scale scaleAt(int percent, double dpr) const;
  // All 256 glyphs, 16 to a row, at `num / den` sheet pixels per glyph
  // pixel, inked in one colour: over transparency, or opaque over a
  // background colour.
  struct Sheet {
    int num = 0;
    int den = 0;
    QRgb colour = 0;
    bool opaque = false;
    QRgb back = 0;
    QImage image;
  };
  const Sheet& sheet(const Scale& scale, QRgb colour, bool opaque, QRgb back) const;
  bool inked(int code, int x, int y) const { return strike_->inked(std::uint8_t(code), x, y); }

  const glyph_tables::Strike* strike_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  mutable std::vector<Sheet> sheets_;
  mutable QImage cells_;  // drawCells composes here, reused from paint to paint
};
