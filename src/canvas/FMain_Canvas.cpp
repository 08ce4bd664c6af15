// The grid's dimensions, its cells and the scrolled view of the canvas.
#include "app/FMain.h"
#include "canvas/CanvasView.h"
#include "canvas/ScrollBar.h"
#include "canvas/Units.h"

#include <QLineEdit>
#include <QLocale>

QString FMain::TooLargeMessage(qint64 rows, qint64 cols) {
  const QLocale c(QLocale::English, QLocale::UnitedStates);
  return QStringLiteral("A picture of %1 rows by %2 columns (%3 cells) is too large. "
                        "The largest allowed is %4 cells, with at most 32767 rows and 32767 columns.")
      .arg(rows)
      .arg(cols)
      .arg(c.toString(rows * cols))
      .arg(c.toString(CellGrid::kMaxCells));
}

bool FMain::SetDimensions(std::int16_t rows, std::int16_t cols, bool preserve) {
  if (rows < 1) rows = 1;
  if (cols < 1) cols = 1;
  if (qint64(rows) * cols > CellGrid::kMaxCells) {
    prompts().Tell(this, TooLargeMessage(rows, cols));
    return false;
  }
  // Not preserving also clears the canvas: the view draws only from the grid.
  sCells.resize(rows, cols, preserve);
  iRows = rows;
  iCols = cols;
  txt_Rows->setText(QString::number(rows));
  txt_Cols->setText(QString::number(cols));

  // The canvas font is fixed-pitch: a space measures every cell.
  iCellWidth = std::int32_t(units::pixelsToTwips(pic_Image->cellPixelWidth()));
  iCellHeight = std::int32_t(units::pixelsToTwips(pic_Image->cellPixelHeight()));

  const std::int32_t w = iCellWidth * cols;
  const std::int32_t h = rows * iCellHeight;
  pic_Image->SetWidth(w);
  pic_Image->SetHeight(h);
  pic_Image->SetTop(0);
  pic_Image->SetLeft(0);

  auto setBar = [](FormsScrollBar* bar, std::int32_t extent, double length) {
    bar->SetMax(std::int32_t(units::roundHalfEven(extent - length)));
    bar->SetSmallChange(std::int32_t(units::roundHalfEven(extent / 50.0)));
    bar->SetLargeChange(std::int32_t(units::roundHalfEven(extent / 10.0)));
    bar->SetValue(0);
  };
  setBar(scr_Image_H, w, units::pixelsToTwips(scr_Image_H->width()));
  setBar(scr_Image_V, h, units::pixelsToTwips(scr_Image_V->height()));
  return true;
}

void FMain::SetCell(std::int16_t row, std::int16_t col, CellChar c) {
  // The grid tells the view, which repaints just this cell.
  sCells.set(row, col, c);
}

void FMain::scr_Image_H_Change(std::int32_t value) { pic_Image->SetLeft(-value); }
void FMain::scr_Image_V_Change(std::int32_t value) { pic_Image->SetTop(-value); }
