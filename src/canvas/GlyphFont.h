#pragma once
// The bundled fixed-pitch bitmap font that draws the code page 437 glyphs.
// Glyphs are copied from the strike's tables, made from the font when the
// program is built, the same bits the zoomed views and the PNG draw; plain
// widgets (text boxes, lists) use the registered family at the base strike.
#include "canvas/ZoomedGlyphs.h"
#include "glyphs/GlyphTables.h"

#include <QFont>
#include <QRect>
#include <cstdint>

class QPainter;

class GlyphFont {
 public:
  // The strike nearest to a size in points (at 96 logical dpi).
  static GlyphFont& forPoints(double points);
  static GlyphFont& forPixels(int strike);
  static int nearestStrike(double pixels);
  // A widget font of the family, for text boxes and lists.
  static QFont widgetFont(double points);
  // Releases every strike (and its drawn sheets) while Qt still lives:
  // done as the application ends; a process that never destroys its
  // application calls it itself before its statics go.
  static void releaseAll();

  int cellWidth() const { return table_.cellWidth; }
  int cellHeight() const { return table_.cellHeight; }
  // The strike's glyphs, one bit a pixel.
  const glyph_tables::Strike& table() const { return table_; }

  // Draws one code with its top-left at `topLeft` in the painter's pen
  // colour; code 0 and the space draw nothing (their cells are blank).
  void drawCode(QPainter& p, QPoint topLeft, std::uint8_t code) const;
  // Draws a run of codes one cell apart, starting at `topLeft`.
  void drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const;

 private:
  explicit GlyphFont(const glyph_tables::Strike& table);
  // The strike that draws these cells at a device pixel ratio, if one fits exactly.
  const GlyphFont* deviceStrike(qreal dpr) const;
  const glyph_tables::Strike& table_;
  ZoomedGlyphs sheets_;  // draws the strike at its own size
};
