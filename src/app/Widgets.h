#pragma once
// Small controls of the main window: a coloured box and a label drawn with
// the code page 437 glyphs, both reporting clicks.
#include "canvas/Units.h"

#include <QByteArray>
#include <QFrame>
#include <cstdint>

class GlyphFont;

// Fills the widget's background with a colour (0x00BBGGRR or a system colour).
void setBackColor(QWidget* w, std::uint32_t color);

class ColorBox : public QFrame {
  Q_OBJECT
 public:
  explicit ColorBox(QWidget* parent);
  std::uint32_t BackColor() const { return back_; }
  void SetBackColor(std::uint32_t color);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::uint32_t back_ = units::kButtonFace;
};

// Shows a text of 8-bit codes, centred, on a transparent background.
class GlyphLabel : public QWidget {
  Q_OBJECT
 public:
  GlyphLabel(QWidget* parent, const GlyphFont& font);
  const QByteArray& Caption() const { return caption_; }
  void SetCaption(const QByteArray& codes);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const GlyphFont& font_;
  QByteArray caption_;
};
