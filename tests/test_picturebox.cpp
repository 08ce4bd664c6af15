/*
 * Checks a picture box by its pixels: unit conversion, text printing, picture drawing, block
 * copies and resizing. The fixture builds a 40 by 30 pixel box with a red background and a host
 * that reports the parent's scale mode. Tests set the units and the pen, draw through the box,
 * then read single pixels back from its drawing surface. The box's own scale mode governs its
 * inner size and pen, while the host's mode governs its outer width and height.
 */
#include "canvas/GlyphFont.h"
#include "canvas/PictureBox.h"
#include "canvas/Units.h"

#include <gtest/gtest.h>

namespace {

// Plays the parent: tests write mode directly to change the units in which the box's Width and
// Height are read and set.
struct Host : ScaleHost {
  int mode = units::kTwips;
  int ScaleMode() const override { return mode; }
  void SetScaleMode(int m) override { mode = m; }
};

// Red sits in the low byte and blue in the third, the reverse of QRgb, so these must pass through
// rgb() before being compared with a pixel.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0xFF0000;

QRgb rgb(std::uint32_t c) { return units::toQColor(c).rgb(); }

struct Surface : ::testing::Test {
  Host host;
  PictureBox box{nullptr, &host};
  void SetUp() override {
    box.resize(40, 30);
    box.SetBackColor(kRed);
    box.Cls();
    // The bundled bitmap face: glyphs land on whole pixels, unsmoothed.
    box.SetFontName(GlyphFont::widgetFont(9).family());
    box.SetFontSize(9);
  }
  QRgb at(int x, int y) const { return box.hDC().pixel(x, y); }
};

TEST_F(Surface, ScaleModeDecidesTheUnitsOfSizeAndPen) {
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 40 * 15);
  EXPECT_DOUBLE_EQ(box.ScaleHeight(), 30 * 15);
  // The pen keeps its place when the units change: 150 twips at 15 to a pixel become 10 pixels.
  box.SetCurrentX(150);
  box.SetScaleMode(units::kPixels);
  EXPECT_DOUBLE_EQ(box.ScaleWidth(), 40);
  EXPECT_DOUBLE_EQ(box.CurrentX(), 10);
  EXPECT_DOUBLE_EQ(box.ScaleX(2540, units::kHimetric, units::kPixels), 96);
  // About 24.98, so the conversion must keep the fraction and not round to 25.
  EXPECT_DOUBLE_EQ(box.ScaleY(661, units::kHimetric, units::kPixels), 661 * 96 / 2540.0);
}

TEST_F(Surface, OuterSizeFollowsTheParentsUnits) {
  EXPECT_DOUBLE_EQ(box.Width(), 600);
  host.mode = units::kPixels;
  EXPECT_DOUBLE_EQ(box.Width(), 40);
  box.SetHeight(12);
  EXPECT_EQ(box.height(), 12);
  host.mode = units::kTwips;
  box.SetWidth(300);
  EXPECT_EQ(box.width(), 20);
}

TEST_F(Surface, PrintLeavesThePenAtTheLeftOneLineLower) {
  box.SetScaleMode(units::kPixels);
  box.SetCurrentX(7.5);
  box.SetCurrentY(3.25);
  const double lineHeight = box.TextHeight(QStringLiteral("Test"));
  ASSERT_GT(lineHeight, 0);
  box.Print(QStringLiteral("ab"));
  EXPECT_DOUBLE_EQ(box.CurrentX(), 0);
  EXPECT_DOUBLE_EQ(box.CurrentY(), 3.25 + lineHeight);
}

TEST_F(Surface, GlyphOnlyPrintingKeepsThePixelsBetweenStrokes) {
  box.SetScaleMode(units::kPixels);
  box.SetForeColor(kWhite);
  const QString upperHalf(QChar(0x2580));
  const int cellW = static_cast<int>(box.TextWidth(upperHalf));
  const int cellH = static_cast<int>(box.TextHeight(upperHalf));
  ASSERT_GT(cellW, 0);
  box.hDC().fill(Qt::green);
  box.Print(upperHalf);
  // The upper half block inks the top of its cell, so row 1 has the text colour while the last row
  // keeps the green laid down beforehand.
  EXPECT_EQ(at(cellW / 2, 1), rgb(kWhite));
  EXPECT_EQ(at(cellW / 2, cellH - 1), QColor(Qt::green).rgb());

  // With the box filled first, the lower half takes the background instead.
  box.SetFontTransparent(false);
  box.hDC().fill(Qt::green);
  box.SetCurrentY(0);
  box.Print(upperHalf);
  EXPECT_EQ(at(cellW / 2, 1), rgb(kWhite));
  EXPECT_EQ(at(cellW / 2, cellH - 1), rgb(kRed));
  // The background fill ends with the text's own width; a column beyond it is still green.
  EXPECT_EQ(at(cellW + 1, cellH - 1), QColor(Qt::green).rgb());
}

TEST_F(Surface, PaintPictureDrawsAtNaturalSizeAndLeavesThePen) {
  box.SetScaleMode(units::kPixels);
  QImage pic(3, 2, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  box.SetCurrentX(1);
  box.SetCurrentY(2);
  box.PaintPicture(pic, 10.4, 5);
  EXPECT_DOUBLE_EQ(box.CurrentX(), 1);
  EXPECT_DOUBLE_EQ(box.CurrentY(), 2);
  // 10.4 lands on column 10, so the 3 by 2 picture covers columns 10 to 12 and rows 5 to 6.
  EXPECT_EQ(at(10, 5), rgb(kBlue));
  EXPECT_EQ(at(12, 6), rgb(kBlue));
  EXPECT_EQ(at(13, 6), rgb(kRed));
  EXPECT_EQ(at(10, 7), rgb(kRed));
  EXPECT_EQ(at(9, 5), rgb(kRed));
}

TEST_F(Surface, BitBltCopiesPixelForPixelAndClips) {
  Host otherHost;
  PictureBox src(nullptr, &otherHost);
  src.resize(4, 3);
  src.Cls();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.hDC().setPixel(x, y, qRgb(10 * x, 20 * y, 7));

  // Wider and taller than the source, partly off the top-left of the target.
  BitBlt(box, -1, 28, 10, 10, src, 0, 0);
  // Source column 0 falls on target column -1 and is lost, so column 0 shows source column 1, with
  // red 10 * 1.
  EXPECT_EQ(at(0, 28), qRgb(10, 0, 7));
  EXPECT_EQ(at(2, 29), qRgb(30, 20, 7));
  EXPECT_EQ(at(3, 29), rgb(kRed));  // past the source's right edge
  EXPECT_EQ(at(0, 27), rgb(kRed));

  BitBlt(box, 5, -1, 4, 3, src, 0, 0);
  EXPECT_EQ(at(5, 0), qRgb(0, 20, 7));
  EXPECT_EQ(at(8, 1), qRgb(30, 40, 7));
  EXPECT_EQ(at(9, 1), rgb(kRed));
  EXPECT_EQ(at(5, 2), rgb(kRed));
}

TEST_F(Surface, ResizingWhileHiddenKeepsTheDrawingAndFillsNewArea) {
  box.SetVisible(false);
  box.hDC().setPixel(39, 29, qRgb(1, 2, 3));
  box.SetBackColor(kBlue);
  EXPECT_EQ(at(39, 29), rgb(kBlue)) << "a new background erases the drawing";
  box.hDC().setPixel(39, 29, qRgb(1, 2, 3));
  box.hDC().setPixel(0, 0, qRgb(4, 5, 6));
  box.resize(50, 35);
  ASSERT_EQ(box.hDC().size(), QSize(50, 35));
  EXPECT_EQ(at(39, 29), qRgb(1, 2, 3));
  EXPECT_EQ(at(0, 0), qRgb(4, 5, 6));
  EXPECT_EQ(at(49, 34), rgb(kBlue));
  EXPECT_EQ(at(45, 10), rgb(kBlue));
  host.mode = units::kPixels;
  // Narrowing to 20 pixels cuts column 39 away, so widening again has to fill it with the
  // background.
  box.SetWidth(20);
  box.SetWidth(50);
  EXPECT_EQ(at(39, 29), rgb(kBlue)) << "what was cut off is gone";
  EXPECT_FALSE(box.Visible());
}

}  // namespace
