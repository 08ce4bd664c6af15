#pragma once
// The glyphs of one bitmap strike drawn at another scale. Enlarged, each
// screen pixel takes the glyph pixel under its centre, so a whole multiple
// repeats every pixel and lines and blocks still meet their neighbours edge
// to edge; reduced, each screen pixel's ink is the share of the glyph's area
// under it that is inked (at 50 % a 2 by 2 block, at 25 % a 4 by 4 one).
#include "glyphs/GlyphTables.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

class GlyphFont;
class QPainter;
class QPoint;

class ZoomedGlyphs {
 public:
  explicit ZoomedGlyphs(const GlyphFont& font);
  explicit ZoomedGlyphs(const glyph_tables::Strike& strike);

  // A cell's size in pixels at a zoom in percent: each side of the strike's
  // cell scaled and rounded to the nearest pixel, halves up, and never less
  // than one. Every cell of a view has this one size, so the cells form a
  // uniform grid (a 6 by 12 cell is 3 by 6 at 50 %, 2 by 3 at 25 %).
  static QSize cellSize(int cellWidth, int cellHeight, int percent);
  QSize cellSize(int percent) const { return cellSize(cellWidth_, cellHeight_, percent); }

  // Draws a run of codes with one glyph pixel to a unit of the painter's
  // coordinates, whatever the device: the strike at its own size where the
  // painter maps units to device pixels one to one.
  void drawCodesAtStrike(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const;

  // Draws a run of codes one zoomed cell apart in the painter's pen colour,
  // at any positive percent. Code 0 and the space draw nothing, as at the
  // strike's own size.
  void drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count, int percent) const;

  // Draws rows by cols codes (row after row) as whole cells, each cell's
  // background and ink together, in one draw: the canvas's own cells.
  void drawCells(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int cols, int rows, int percent, QRgb ink,
                 QRgb back) const;

  // The colours a coloured cell's attribute is drawn in: its glyph's and its background's.
  struct Shade {
    QRgb ink = 0;
    QRgb back = 0;
    bool operator==(const Shade&) const = default;
  };
  using Shades = std::array<Shade, 256>;
  // As drawCells, each cell in its own attribute's shade (attributes as the
  // codes, row after row); a reduced glyph mixes the two as drawCells mixes.
  void drawColourCells(QPainter& p, QPoint topLeft, const std::uint8_t* codes, const std::uint8_t* attributes,
                       int cols, int rows, int percent, const Shades& shades) const;

  // How many pixels of a code's glyph are inked, at the strike's own size.
  int inkedPixels(std::uint8_t code) const;

 private:
  // A zoom's cells in the painter's units and in the device's pixels; the
  // sheet is drawn at the device's size, so it is copied pixel for pixel.
  struct Scale {
    QSize cell;
    QSize device;
  };
  Scale scaleFor(int percent, double dpr) const;
  // All 256 glyphs, 16 to a row, at a cell size in sheet pixels, inked in
  // one colour: over transparency, or opaque over a background colour.
  struct Sheet {
    QSize cell;
    QRgb colour = 0;
    bool opaque = false;
    QRgb back = 0;
    QImage image;
  };
  const Sheet& sheet(QSize cell, QRgb colour, bool opaque, QRgb back) const;
  // Each glyph's ink share (0 to 255) for every pixel of a cell size, code
  // after code: what any pair of colours is mixed by.
  struct Shares {
    QSize cell;
    std::vector<std::uint8_t> share;
  };
  const Shares& shares(QSize cell) const;
  // Puts the sheet-sized cells composed in cells_ on the painter.
  void drawComposed(QPainter& p, QPoint topLeft, int cols, int rows, const Scale& scale) const;

  const glyph_tables::Strike* strike_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  mutable std::vector<Sheet> sheets_;
  mutable std::vector<Shares> shares_;
  mutable QImage cells_;  // drawCells composes here, reused from paint to paint
};
