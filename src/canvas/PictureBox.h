#pragma once
// A picture surface: an off-screen image with a pen, a font and a unit,
// shown by its widget. Text is printed at the pen; the image survives
// covering, hiding and resizing, and one surface can block-copy onto another.
#include "canvas/Units.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

// The window a surface sits in; its own unit decides how the surface's
// Left, Top, Width and Height are read and written.
class ScaleHost {
 public:
  virtual ~ScaleHost() = default;
  virtual int ScaleMode() const = 0;
  virtual void SetScaleMode(int mode) = 0;
};

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  PictureBox(QWidget* parent, ScaleHost* host);

  // Units: 1 twips, 3 pixels.
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode) { scaleMode_ = mode; }
  double ScaleWidth() const;
  double ScaleHeight() const;
  // A length in one unit (8 HIMETRIC, 1 twips, 3 pixels) in another.
  double ScaleX(double length, int fromMode, int toMode) const;
  double ScaleY(double length, int fromMode, int toMode) const;

  double CurrentX() const;
  double CurrentY() const;
  void SetCurrentX(double x);
  void SetCurrentY(double y);

  QString FontName() const { return fontName_; }
  void SetFontName(const QString& name);
  double FontSize() const { return fontSize_; }
  void SetFontSize(double points);
  bool FontBold() const { return bold_; }
  void SetFontBold(bool on);
  bool FontItalic() const { return italic_; }
  void SetFontItalic(bool on);
  bool FontUnderline() const { return underline_; }
  void SetFontUnderline(bool on);
  // True: printing lays down only the glyph strokes. False: the text's box
  // is filled with BackColor first.
  bool FontTransparent() const { return transparent_; }
  void SetFontTransparent(bool on) { transparent_ = on; }

  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;
  // Draws text top-left at the pen in ForeColor; then the pen goes to the
  // left edge, one text height lower.
  void Print(const QString& text);
  // Fills the whole surface with BackColor; pen to 0, 0.
  void Cls();
  // Draws a picture at its natural size, top-left at x, y (taken to whole
  // pixels); the pen stays.
  void PaintPicture(const QImage& picture, double x, double y);

  // Outer place and size, in the parent window's units.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);

  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on) { autoRedraw_ = on; }
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool on) { setVisible(on); }
  std::uint32_t BackColor() const { return backColor_; }
  // Also erases the drawing to the new colour; the pen stays.
  void SetBackColor(std::uint32_t color);
  std::uint32_t ForeColor() const { return foreColor_; }
  void SetForeColor(std::uint32_t color) { foreColor_ = color; }
  ScaleHost* Parent() const { return host_; }

  // The surface's image, the target and source of block copies.
  QImage& hDC() { return img(); }
  const QImage& hDC() const { return img(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double toPixels(double v) const;    // surface units -> pixels
  double fromPixels(double v) const;  // pixels -> surface units
  double hostToPixels(double v) const;
  double pixelsToHost(double v) const;
  void updateFont();
  // The image, first brought to the widget's size. A hidden widget gets its
  // resize event only when shown, so the image follows the size on use.
  QImage& img() const;

  ScaleHost* host_;
  mutable QImage image_;
  int scaleMode_ = 1;
  double penX_ = 0;  // pixels
  double penY_ = 0;
  QString fontName_ = QStringLiteral("MS Sans Serif");
  double fontSize_ = 8.25;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool transparent_ = true;
  QFont font_;
  bool autoRedraw_ = false;
  std::uint32_t backColor_ = units::kButtonFace;
  std::uint32_t foreColor_ = units::kButtonText;
};

// Copies a w by h rectangle at sx, sy of src's image to x, y of dst's image,
// pixel for pixel (pixels, SRCCOPY). Parts outside either image are skipped.
void BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int sx, int sy);
