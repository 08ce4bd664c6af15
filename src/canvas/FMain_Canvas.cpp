// The picture's dimensions, its cells and the scrolled view of the canvas.
#include "app/FMain.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/ScrollBar.h"
#include "canvas/Units.h"
#include "model/Limits.h"

#include <QLineEdit>

QString FMain::TooLargeMessage(qint64 rows, qint64 cols) { return limits::tooLargeMessage(rows, cols); }

bool FMain::SetDimensions(std::int16_t rows, std::int16_t cols, bool preserve) {
  if (rows < 1) rows = 1;
  if (cols < 1) cols = 1;
  if (!limits::fits(rows, cols)) {
    prompts().Tell(this, TooLargeMessage(rows, cols));
    return false;
  }
  // Not preserving also clears the canvas: the view draws only from the grid.
  picture.resize(rows, cols, preserve);
  ShowDimensions();
  return true;
}

void FMain::ShowDimensions() {
  const int rows = picture.rows();
  const int cols = picture.cols();
  iRows = std::int16_t(rows);
  iCols = std::int16_t(cols);
  txt_Rows->setText(QString::number(rows));
  txt_Cols->setText(QString::number(cols));

  // The canvas font is fixed-pitch: a space measures every cell.
  iCellWidth = std::int32_t(units::pixelsToTwips(pic_Image->font().cellWidth()));
  iCellHeight = std::int32_t(units::pixelsToTwips(pic_Image->font().cellHeight()));

  SizeCanvas();
  pic_Image->SetTop(0);
  pic_Image->SetLeft(0);
  scr_Image_H->SetValue(0);
  scr_Image_V->SetValue(0);
}

void FMain::SizeCanvas() {
  // At 100 % the canvas is its cells' size in twips; a zoom scales that.
  const std::int16_t zoom = Zoom();
  const std::int64_t w = std::int64_t(iCellWidth) * picture.cols() * zoom / 100;
  const std::int64_t h = std::int64_t(picture.rows()) * iCellHeight * zoom / 100;
  pic_Image->SetWidth(double(w));
  pic_Image->SetHeight(double(h));

  auto setBar = [](FormsScrollBar* bar, std::int64_t extent, double length) {
    bar->SetMax(std::int32_t(units::roundHalfEven(double(extent) - length)));
    bar->SetSmallChange(std::int32_t(units::roundHalfEven(double(extent) / 50.0)));
    bar->SetLargeChange(std::int32_t(units::roundHalfEven(double(extent) / 10.0)));
  };
  setBar(scr_Image_H, w, units::pixelsToTwips(scr_Image_H->width()));
  setBar(scr_Image_V, h, units::pixelsToTwips(scr_Image_V->height()));
}

void FMain::pictureReset() {
  // Undo and redo of a whole-picture step bring other dimensions.
  if (picture.rows() != iRows || picture.cols() != iCols) ShowDimensions();
  DocumentChanged();
}

void FMain::SetCell(std::int16_t row, std::int16_t col, CellChar c) {
  // The picture tells the view, which repaints just this cell.
  picture.set(row, col, c);
}

void FMain::scr_Image_H_Change(std::int32_t value) { pic_Image->SetLeft(-value); }
void FMain::scr_Image_V_Change(std::int32_t value) { pic_Image->SetTop(-value); }
