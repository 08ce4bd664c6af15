#pragma once
// A strike of one of the bundled fixed-pitch bitmap fonts that draw the code
// page 437 glyphs. Glyphs are copied from the strike's tables, made from the
// font when the program is built, the same bits the zoomed views and the PNG
// draw; plain widgets (text boxes, lists) use Terminus's registered family.
#include "canvas/ZoomedGlyphs.h"
#include "glyphs/GlyphTables.h"

#include <QFont>
#include <QRect>
#include <cstdint>

class QPainter;

class GlyphFont {
 public:
  // A face at its own size: the canvas's cells at 100 %.
  static GlyphFont& forFace(glyph_tables::Face face);
  // Terminus's strike nearest to a size in points (at 96 logical dpi).
  static GlyphFont& forPoints(double points);
  static GlyphFont& forPixels(int strike);
  static int nearestStrike(double pixels);
  // A widget font of the family, for text boxes and lists.
  static QFont widgetFont(double points);
  // A fixed-pitch widget font whose every character takes a cell of the
  // face's screen strike `times` over each way: one of the VGA outline
  // fonts at that height (Terminus's 6 by 12 cell has the 8 by 16's shape).
  // Text laid out in it lines up with the face's glyphs drawn over it.
  static QFont cellFont(glyph_tables::Face face, int times);
  // Releases every strike (and its drawn sheets) while Qt still lives:
  // done as the application ends; a process that never destroys its
  // application calls it itself before its statics go.
  static void releaseAll();

  glyph_tables::Face face() const { return face_; }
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
  GlyphFont(glyph_tables::Face face, const glyph_tables::Strike& table);
  static GlyphFont& forStrike(glyph_tables::Face face, const glyph_tables::Strike& table);
  // The strike that draws these cells at a device pixel ratio, if one fits exactly.
  const GlyphFont* deviceStrike(qreal dpr) const;
  glyph_tables::Face face_;
  const glyph_tables::Strike& table_;
  ZoomedGlyphs sheets_;  // draws the strike at its own size
};
