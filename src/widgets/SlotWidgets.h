#pragma once
// Small controls of the character slots: a coloured box and a label drawn
// with the code page 437 glyphs, both reporting clicks.
#include "canvas/ZoomedGlyphs.h"

#include <QByteArray>
#include <QColor>
#include <QFrame>
#include <optional>

class GlyphFont;

// Fills the widget's background (window and base roles) with a colour.
void setBackground(QWidget* w, const QColor& color);

class ColorBox : public QFrame {
  Q_OBJECT
 public:
  explicit ColorBox(QWidget* parent);
  QColor color() const { return color_; }
  void setColor(const QColor& color);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor color_;
};

// Shows a text of 8-bit codes, centred, on a transparent background.
class GlyphLabel : public QWidget {
  Q_OBJECT
 public:
  GlyphLabel(QWidget* parent, const GlyphFont& font);
  const QByteArray& codes() const { return codes_; }
  void setCodes(const QByteArray& codes);
  // Draws in another font, each glyph pixel `scale` pixels each way (the
  // palette's chart and the canvas show their glyphs so).
  void setGlyphFont(const GlyphFont& font, int scale = 1);
  const GlyphFont& glyphFont() const { return *font_; }
  int scale() const { return scale_; }
  // The glyphs' ink on their own background, as a coloured picture's
  // cells; none for the theme's ink on the box's colour.
  void setShade(std::optional<ZoomedGlyphs::Shade> shade);
  std::optional<ZoomedGlyphs::Shade> shade() const { return shade_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const GlyphFont* font_;
  int scale_ = 1;
  std::optional<ZoomedGlyphs> zoomed_;  // the font's glyphs at the scale, when not 1
  QByteArray codes_;
  std::optional<ZoomedGlyphs::Shade> shade_;
};
