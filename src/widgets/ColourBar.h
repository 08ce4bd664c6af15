#pragma once
// The sixteen colours to paint with, in two rows of eight: a left click
// chooses the foreground, a right click the background. The chosen pair is
// marked on its swatches (a corner at the top left for the foreground, at
// the bottom right for the background); each swatch's tooltip names its
// colour and number.
#include "core/ColourLook.h"

#include <QString>
#include <QWidget>

class ColourBar : public QWidget {
  Q_OBJECT
 public:
  explicit ColourBar(QWidget* parent);

  // The colours' names in PC attribute order ("Light blue").
  static QString colourName(int colour);

  void setPalette(const colour::Palette& palette);
  void setPair(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // The colour under a point of the widget; -1 for none.
  int colourAt(const QPoint& point) const;
  // "Light blue (9)"; empty off the swatches.
  QString toolTipAt(const QPoint& point) const;
  // Where a colour's swatch stands.
  QRect swatch(int colour) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void foregroundChosen(int colour);
  void backgroundChosen(int colour);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  colour::Palette palette_ = colour::kVgaPalette;
  int foreground_ = 7;
  int background_ = 0;
};
