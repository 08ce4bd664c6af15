#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/ScrollBar.h"
#include "roll/RollDisplay.h"
#include "support/Fixtures.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kFullBlock = 219;

// What the canvas shows, as an image of the whole canvas widget.
QImage shown(FMain& w) {
  QImage img = w.pic_Image->grab().toImage();
  return img.convertToFormat(QImage::Format_RGB32);
}

// Cell (row, col) of an image of the canvas.
QImage cellOf(FMain& w, const QImage& canvas, int row, int col) {
  return canvas.copy(w.pic_Image->cellRect(row, col));
}

bool blank(const QImage& cell, QRgb back) {
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x)
      if (cell.pixel(x, y) != back) return false;
  return true;
}

QRgb backOf(FMain& w) { return shown(w).pixel(w.pic_Image->width() - 1, w.pic_Image->height() - 1); }

}  // namespace

TEST(Window, OpensAsLaidOut) {
  Window w;
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Glyphmill"));
  EXPECT_EQ(w->size(), QSize(606, 417));  // 9090 by 6255 twips
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  ASSERT_EQ(w->tab_Main->strip()->count(), 3);
  EXPECT_EQ(w->tab_Main->TabCaption(0), QStringLiteral("Editor"));
  EXPECT_EQ(w->tab_Main->TabCaption(1), QStringLiteral("Source"));
  EXPECT_EQ(w->tab_Main->TabCaption(2), QStringLiteral("About"));
  EXPECT_EQ(w->tab_Main->Tab(), 0);
  EXPECT_EQ(w->lbl_Ver->text(), QStringLiteral("ver 1.0.0"));
  EXPECT_EQ(w->lbl_Pos->text(), QStringLiteral("Pos:"));
  EXPECT_EQ(w->txt_Rows->text(), QStringLiteral("50"));
  EXPECT_EQ(w->txt_Cols->text(), QStringLiteral("80"));
  EXPECT_EQ(w.prompts.asked.size(), 0);

  // Places in twips (15 per pixel), within the container the layout names.
  struct Place { QWidget* w; QRect px; };
  const Place places[] = {
      {w->tab_Main, QRect(32, 8, 569, 401)},      {w->lbl_Ver, QRect(488, 0, 81, 17)},
      {w->fr_Image, QRect(48, 32, 289, 329)},     {w->scr_Image_V, QRect(336, 32, 17, 329)},
      {w->scr_Image_H, QRect(48, 360, 289, 17)},  {w->lbl_Pos, QRect(48, 376, 142, 17)},
      {w->lbl_Form, QRect(190, 376, 92, 17)},     {w->lbl_Zoom, QRect(282, 376, 71, 17)},
      {w->fr_Dimensions, QRect(360, 328, 201, 65)}, {w->txt_Source, QRect(8, 32, 553, 361)},
      {w->aboutDisplay, QRect(32, 40, 497, 337)},
  };
  for (const Place& p : places) EXPECT_EQ(p.w->geometry(), p.px) << p.w->metaObject()->className();
  EXPECT_EQ(w->lbl_Ver->parentWidget(), w->tab_Main->page(0));
  // The About page holds the roll's display and nothing else.
  EXPECT_EQ(w->tab_Main->page(2)->findChildren<QWidget*>(), QList<QWidget*>{w->aboutDisplay});
}

TEST(Canvas, StartsBlankAtFiftyByEighty) {
  Window w;
  EXPECT_EQ(w->iRows, 50);
  EXPECT_EQ(w->iCols, 80);
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_FALSE(w->sCells.at(r, c).has_value());
  // Cells of 6 by 12 pixels: 90 by 180 twips.
  EXPECT_EQ(w->iCellWidth, 90);
  EXPECT_EQ(w->iCellHeight, 180);
  EXPECT_EQ(w->pic_Image->Width(), 80 * 90);
  EXPECT_EQ(w->pic_Image->Height(), 50 * 180);
}

TEST(Canvas, ScrollBarsFollowTheCanvasSize) {
  Window w;
  struct Case { std::int16_t rows, cols; };
  // 7 columns give 630 / 50 = 12.6 twips a step: rounded, not truncated.
  for (const Case c : {Case{50, 80}, Case{7, 33}, Case{1000, 3}, Case{333, 777}}) {
    w->SetDimensions(c.rows, c.cols, false);
    const double cw = c.cols * 90.0, ch = c.rows * 180.0;
    EXPECT_EQ(w->scr_Image_H->Max(), std::lrint(cw - 4335));
    EXPECT_EQ(w->scr_Image_H->SmallChange(), std::lrint(cw / 50));
    EXPECT_EQ(w->scr_Image_H->LargeChange(), std::lrint(cw / 10));
    EXPECT_EQ(w->scr_Image_V->Max(), std::lrint(ch - 4935));
    EXPECT_EQ(w->scr_Image_V->SmallChange(), std::lrint(ch / 50));
    EXPECT_EQ(w->scr_Image_V->LargeChange(), std::lrint(ch / 10));
    EXPECT_EQ(w->scr_Image_H->Value(), 0);
    EXPECT_EQ(w->scr_Image_V->Value(), 0);
  }
}

TEST(Canvas, BarsMoveTheCanvasUnderItsFrameAndABarWithNothingToScrollIsOff) {
  Window w;
  w->scr_Image_H->SetValue(900);
  w->scr_Image_V->SetValue(1800);
  EXPECT_EQ(w->pic_Image->Left(), -900);
  EXPECT_EQ(w->pic_Image->Top(), -1800);
  // The user's step with the arrow keys moves by SmallChange.
  w->scr_Image_H->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(w->scr_Image_H->Value(), 900 + 144);
  EXPECT_EQ(w->pic_Image->Left(), -(900 + 144));

  w->SetDimensions(10, 10, true);  // 900 by 1800 twips: smaller than the frame
  EXPECT_EQ(w->pic_Image->pos(), QPoint(0, 0));
  EXPECT_LE(w->scr_Image_H->Max(), 0);
  EXPECT_FALSE(w->scr_Image_H->isEnabled());
  EXPECT_FALSE(w->scr_Image_V->isEnabled());
  w->scr_Image_H->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(w->pic_Image->pos(), QPoint(0, 0));
}

TEST(Canvas, DimensionsBelowOneBecomeOne) {
  Window w;
  w->SetDimensions(0, -5, false);
  EXPECT_EQ(w->iRows, 1);
  EXPECT_EQ(w->iCols, 1);
  EXPECT_EQ(w->txt_Rows->text(), QStringLiteral("1"));
  EXPECT_EQ(w->txt_Cols->text(), QStringLiteral("1"));
  EXPECT_EQ(w->sCells.rows(), 1);
  EXPECT_EQ(w->sCells.cols(), 1);
}

TEST(Canvas, PreserveKeepsCellsByRowAndColumn) {
  Window w;
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c) w->SetCell(std::int16_t(r), std::int16_t(c), std::uint8_t('a' + (r * 80 + c) % 26));
  w->SetDimensions(60, 100, true);
  for (int r = 1; r <= 60; ++r)
    for (int c = 1; c <= 100; ++c) {
      const CellChar want = (r <= 50 && c <= 80) ? CellChar(std::uint8_t('a' + (r * 80 + c) % 26)) : CellChar();
      ASSERT_EQ(w->sCells.at(r, c), want) << r << "," << c;
    }
  w->SetDimensions(10, 10, true);
  w->SetDimensions(50, 80, true);
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(w->sCells.at(r, c).has_value(), r <= 10 && c <= 10) << r << "," << c;
  // The canvas shows exactly the grid: a surviving cell drawn, a dropped one blank.
  const QImage img = shown(*w.main);
  const QRgb back = backOf(*w.main);
  EXPECT_FALSE(blank(cellOf(*w.main, img, 10, 10), back));
  EXPECT_TRUE(blank(cellOf(*w.main, img, 11, 11), back));
}

TEST(Canvas, WithoutPreserveEveryCellIsEmptyAndBlank) {
  Window w;
  w->SetCell(3, 4, kFullBlock);
  w->SetDimensions(50, 80, false);
  EXPECT_FALSE(w->sCells.at(3, 4).has_value());
  EXPECT_TRUE(blank(shown(*w.main), backOf(*w.main)));
}

TEST(Canvas, SetCellOutsideTheGridChangesNothing) {
  Window w;
  for (auto [r, c] : {std::pair<int, int>{0, 5}, {3, 81}, {51, 1}, {1, 0}, {-1, -1}}) {
    w->SetCell(std::int16_t(r), std::int16_t(c), std::uint8_t('A'));
  }
  EXPECT_TRUE(blank(shown(*w.main), backOf(*w.main)));
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_FALSE(w->sCells.at(r, c).has_value());
}

TEST(Canvas, AWrittenCellShowsOnlyItsNewCharacterAndEmptyShowsBlank) {
  Window w;
  w->SetCell(2, 3, kFullBlock);
  w->SetCell(2, 4, std::uint8_t('A'));
  QImage img = shown(*w.main);
  const QImage a = cellOf(*w.main, img, 2, 4);
  w->SetCell(2, 3, std::uint8_t('A'));
  img = shown(*w.main);
  EXPECT_EQ(cellOf(*w.main, img, 2, 3), a);
  // An empty character empties the cell on screen too.
  w->SetCell(2, 3, CellChar());
  EXPECT_TRUE(blank(cellOf(*w.main, shown(*w.main), 2, 3), backOf(*w.main)));
}

TEST(Canvas, BoxDrawingLinesJoinFromCellToCell) {
  Window w;
  // A double frame with a single-line frame inside it:
  //   ╔══╗
  //   ║┌┐║
  //   ║└┘║
  //   ╚══╝
  const std::uint8_t frame[4][4] = {{201, 205, 205, 187}, {186, 218, 191, 186}, {186, 192, 217, 186}, {200, 205, 205, 188}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) w->SetCell(std::int16_t(r + 1), std::int16_t(c + 1), frame[r][c]);
  const QImage img = shown(*w.main);
  const QRgb back = backOf(*w.main);
  const int cw = w->pic_Image->cellPixelWidth(), ch = w->pic_Image->cellPixelHeight();
  // Every pixel row of the horizontal runs is inked across each cell border,
  // and every column of the vertical runs across each row border.
  auto inked = [&](int x, int y) { return img.pixel(x, y) != back; };
  for (int y = 0; y < 4 * ch; ++y)
    for (int border = 1; border < 4; ++border) {
      const int x = border * cw;
      // Where a line leaves a cell at its right edge it enters the next at its left.
      if (inked(x - 1, y) && (y < ch || y >= 3 * ch)) {
        EXPECT_TRUE(inked(x, y)) << "row px " << y << " border " << border;
      }
    }
  for (int x = 0; x < 4 * cw; ++x)
    for (int border = 1; border < 4; ++border) {
      const int y = border * ch;
      if (inked(x, y - 1) && (x < cw || x >= 3 * cw)) {
        EXPECT_TRUE(inked(x, y)) << "col px " << x << " border " << border;
      }
    }
  // The double lines really are there: two separate strokes cross the middle of the top edge.
  int strokes = 0;
  for (int y = 1; y < ch; ++y)
    if (inked(cw + cw / 2, y) && !inked(cw + cw / 2, y - 1)) ++strokes;
  EXPECT_EQ(strokes, 2);
  // The inner single frame joins too: its top-left corner meets its top-right corner.
  int joinedRows = 0;
  for (int y = ch; y < 2 * ch; ++y)
    if (inked(2 * cw - 1, y) && inked(2 * cw, y)) ++joinedRows;
  EXPECT_EQ(joinedRows, 1);
  // Bitmap glyphs: only the two colours, no blur.
  QSet<QRgb> colours;
  for (int y = 0; y < 4 * ch; ++y)
    for (int x = 0; x < 4 * cw; ++x) colours.insert(img.pixel(x, y));
  EXPECT_EQ(colours.size(), 2);
}

TEST(Canvas, TooManyCellsAreRefusedWithAMessageAndNothingChanges) {
  Window w;
  w->SetCell(1, 1, std::uint8_t('x'));
  EXPECT_FALSE(w->SetDimensions(4097, 4096, false));
  ASSERT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("4097 rows by 4096 columns")));
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("16,777,216")));
  EXPECT_EQ(w->iRows, 50);
  EXPECT_EQ(w->txt_Rows->text(), QStringLiteral("50"));
  EXPECT_EQ(w->sCells.at(1, 1), CellChar('x'));

  EXPECT_TRUE(w->SetDimensions(4096, 4096, false));
  EXPECT_EQ(w->pic_Image->Width(), 4096 * 90);
}

TEST(Canvas, CountsUpTo32767WorkWithThirtyTwoBitMetrics) {
  Window w;
  ASSERT_TRUE(w->SetDimensions(32767, 2, false));
  EXPECT_EQ(w->pic_Image->Height(), 32767.0 * 180);
  EXPECT_EQ(w->scr_Image_V->Max(), 32767 * 180 - 4935);
  w->SetCell(32767, 2, std::uint8_t('Z'));
  EXPECT_EQ(w->sCells.at(32767, 2), CellChar('Z'));
  ASSERT_TRUE(w->SetDimensions(2, 32767, false));
  EXPECT_EQ(w->scr_Image_H->Max(), 32767 * 90 - 4335);
}

TEST(Canvas, OnADoubleDensityScreenGlyphsUseTheDoubleStrikeAndStillJoin) {
  // A 2x image of two full blocks and a double line: every device pixel of
  // the blocks is inked, and the double line runs unbroken across the border.
  const GlyphFont& font = GlyphFont::forPoints(6);
  QImage img(2 * 3 * font.cellWidth(), 2 * font.cellHeight(), QImage::Format_RGB32);
  img.setDevicePixelRatio(2.0);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setPen(Qt::black);
    const std::uint8_t codes[] = {219, 205, 205};
    font.drawCodes(p, QPoint(0, 0), codes, 3);
  }
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < 2 * font.cellWidth(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
  int strokes = 0;
  const int border = 2 * 2 * font.cellWidth();
  for (int y = 0; y < img.height(); ++y) {
    const bool left = img.pixel(border - 1, y) == qRgb(0, 0, 0);
    EXPECT_EQ(left, img.pixel(border, y) == qRgb(0, 0, 0)) << y;
    if (left && (y == 0 || img.pixel(border - 1, y - 1) != qRgb(0, 0, 0))) ++strokes;
  }
  EXPECT_EQ(strokes, 2);
}
