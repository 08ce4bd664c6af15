#pragma once
// The bundled fixed-pitch bitmap font that draws the code page 437 glyphs.
// Qt's font matching only offers its smallest strike, so glyphs are drawn
// from a QRawFont of the chosen strike; plain widgets (text boxes, lists)
// use the registered family at the base strike.
#include <QFont>
#include <QRawFont>
#include <QRect>
#include <array>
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
  // Releases every strike's font while Qt still lives: done as the
  // application ends; a process that never destroys its application calls
  // it itself before its statics go.
  static void releaseAll();

  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }

  // Draws one code with its top-left at `topLeft` in the painter's pen
  // colour; code 0 and the space draw nothing (their cells are blank).
  void drawCode(QPainter& p, QPoint topLeft, std::uint8_t code) const;
  // Draws a run of codes one cell apart, starting at `topLeft`.
  void drawCodes(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const;

 private:
  explicit GlyphFont(int strike);
  // The strike that draws these cells at a device pixel ratio, if one fits exactly.
  const GlyphFont* deviceStrike(qreal dpr) const;
  void drawRun(QPainter& p, QPoint topLeft, const std::uint8_t* codes, int count) const;
  int strike_;
  QRawFont raw_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int ascent_ = 0;
  std::array<quint32, 256> glyphIndex_{};
};
