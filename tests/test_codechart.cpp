// The palette's code chart: each code in its own cell at every size, the
// glyphs at whole scales of the canvas's face, the marks, the dimmed codes,
// and the chart in the window's workspace look.
#include "canvas/GlyphFont.h"
#include "canvas/CanvasPane.h"
#include "tools/CharacterSlots.h"
#include "widgets/CodeChart.h"
#include "widgets/PaletteList.h"
#include "widgets/SlotWidgets.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

using glyph_tables::Face;

QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The glyph of a code at a whole scale, as the chart should show it: ink
// on the background, every glyph pixel a scale by scale block.
QImage expectedGlyph(Face face, std::uint8_t code, int scale, QColor ink, QColor back) {
  const glyph_tables::Strike& s = glyph_tables::screenStrike(face);
  QImage img(s.cellWidth * scale, s.cellHeight * scale, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, (s.inked(code, x / scale, y / scale) ? ink : back).rgb());
  return img;
}

// The glyph pixels of a code's cell, inside its gaps.
QImage glyphIn(const QImage& chart, const CodeChart& c, std::uint8_t code) {
  const QRect cell = c.cellRect(code);
  return chart.copy(cell.adjusted(CodeChart::kGap, CodeChart::kGap, -CodeChart::kGap, -CodeChart::kGap));
}

struct Chart {
  explicit Chart(int width, Face face = Face::Terminus) : chart(nullptr, face) {
    chart.resize(width, chart.heightForWidth(width));
    chart.show();
    (void)QTest::qWaitForWindowExposed(&chart);
  }
  QColor ink() const { return chart.palette().color(QPalette::ButtonText); }
  QColor back() const { return chart.palette().color(QPalette::Button); }
  CodeChart chart;
};

TEST(CodeChart, ScaleIsTheLargestWholeOneThatFitsTheWidth) {
  struct Case {
    int width, glyphWidth, scale;
  };
  // Sixteen cells of glyph * scale + 2 * kGap each.
  const Case cases[] = {{0, 6, 1},   {100, 6, 1},  {160, 6, 1},  {255, 6, 1},  {256, 6, 2},
                        {351, 6, 2}, {352, 6, 3},  {192, 8, 1},  {320, 8, 2},  {319, 8, 1},
                        {1000, 9, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(CodeChart::scaleFor(c.width, c.glyphWidth), c.scale) << c.width << " " << c.glyphWidth;
}

TEST(CodeChart, EveryCodeKeepsItsCellInCodeOrderAtEverySize) {
  for (const Face face : glyph_tables::kFaces)
    for (int width : {120, 200, 256, 300, 420, 700}) {
      Chart c(width, face);
      const QSize cell = c.chart.cellSize();
      const int scale = CodeChart::scaleFor(width, glyph_tables::screenStrike(face).cellWidth);
      ASSERT_EQ(c.chart.scale(), scale);
      ASSERT_EQ(cell, QSize(glyph_tables::screenStrike(face).cellWidth * scale + 2 * CodeChart::kGap,
                            glyph_tables::screenStrike(face).cellHeight * scale + 2 * CodeChart::kGap));
      const int left = std::max(0, (width - 16 * cell.width()) / 2);
      for (int code = 0; code < 256; ++code) {
        const QRect r = c.chart.cellRect(std::uint8_t(code));
        ASSERT_EQ(r.topLeft(), QPoint(left + code % 16 * cell.width(), code / 16 * cell.height())) << code;
        ASSERT_EQ(c.chart.codeAt(r.center()), code);
      }
      if (left > 0) {
        EXPECT_EQ(c.chart.codeAt(QPoint(left - 1, 0)), std::nullopt);
      }
      EXPECT_EQ(c.chart.codeAt(QPoint(left + 16 * cell.width(), 0)), std::nullopt);
      EXPECT_EQ(c.chart.codeAt(QPoint(left, 16 * cell.height())), std::nullopt);
    }
}

TEST(CodeChart, DrawsEachGlyphInTheFaceAtItsScale) {
  struct Case {
    Face face;
    int width;
  };
  for (const Case& k : {Case{Face::Terminus, 200}, Case{Face::Terminus, 300}, Case{Face::Vga9, 260},
                        Case{Face::Vga8, 420}}) {
    Chart c(k.width, k.face);
    const QImage img = grabbed(&c.chart);
    for (int code : {1, 65, 176, 196, 219, 254})
      EXPECT_EQ(glyphIn(img, c.chart, std::uint8_t(code)),
                expectedGlyph(k.face, std::uint8_t(code), c.chart.scale(), c.ink(), c.back()))
          << glyph_tables::faceName(k.face) << " " << k.width << " code " << code;
  }
}

TEST(CodeChart, MarksTheChosenCodeAndTheOneUnderThePointer) {
  Chart c(300);
  const QColor mark = c.chart.palette().color(QPalette::Highlight);
  std::optional<std::uint8_t> chosen;
  QObject::connect(&c.chart, &CodeChart::codeChosen, [&](std::uint8_t code) { chosen = code; });
  QTest::mouseClick(&c.chart, Qt::LeftButton, {}, c.chart.cellRect(65).center());
  EXPECT_EQ(chosen, 65);
  EXPECT_EQ(c.chart.currentCode(), CellChar(65));
  QTest::mouseMove(&c.chart, c.chart.cellRect(200).center());
  EXPECT_EQ(c.chart.hoveredCode(), 200);
  const QImage img = grabbed(&c.chart);
  // The chosen cell is filled, its glyph in the highlighted text's colour.
  EXPECT_EQ(glyphIn(img, c.chart, 65),
            expectedGlyph(Face::Terminus, 65, c.chart.scale(), c.chart.palette().color(QPalette::HighlightedText),
                          mark));
  // The hovered cell is framed, its glyph as any other.
  const QRect hovered = c.chart.cellRect(200);
  EXPECT_EQ(QColor(img.pixel(hovered.topLeft())), mark);
  EXPECT_EQ(QColor(img.pixel(hovered.bottomRight())), mark);
  EXPECT_EQ(glyphIn(img, c.chart, 200), expectedGlyph(Face::Terminus, 200, c.chart.scale(), c.ink(), c.back()));
  // An unmarked neighbour's corner is the background.
  EXPECT_EQ(QColor(img.pixel(c.chart.cellRect(201).topLeft() + QPoint(1, 1))), c.back());
}

TEST(CodeChart, KeysMoveTheChoiceAlongRowsAndColumns) {
  Chart c(300);
  c.chart.setFocus();
  std::vector<int> chosen;
  QObject::connect(&c.chart, &CodeChart::codeChosen, [&](std::uint8_t code) { chosen.push_back(code); });
  c.chart.setCurrentCode(CellChar(20));
  EXPECT_TRUE(chosen.empty());  // set by the program: no choice made
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up})
    QTest::keyClick(&c.chart, key);
  // Up from the first row stays put.
  EXPECT_EQ(chosen, (std::vector<int>{21, 37, 36, 20, 4}));
  EXPECT_EQ(c.chart.currentCode(), CellChar(4));
}

TEST(CodeChart, ACategoryDimsTheOtherCodesInTheirCells) {
  Chart c(300);
  const QRect before = c.chart.cellRect(65);
  c.chart.setShownRange(176, 223);
  EXPECT_EQ(c.chart.cellRect(65), before);
  EXPECT_TRUE(c.chart.isDimmed(65));
  EXPECT_FALSE(c.chart.isDimmed(176));
  EXPECT_FALSE(c.chart.isDimmed(223));
  EXPECT_TRUE(c.chart.isDimmed(224));
  const QImage img = grabbed(&c.chart);
  EXPECT_EQ(glyphIn(img, c.chart, 219), expectedGlyph(Face::Terminus, 219, c.chart.scale(), c.ink(), c.back()));
  // A dimmed glyph's ink lies between the background and the ink.
  const QImage dim = glyphIn(img, c.chart, 219 - 200);  // code 19, outside
  QColor seen = c.back();
  for (int y = 0; y < dim.height(); ++y)
    for (int x = 0; x < dim.width(); ++x)
      if (QColor(dim.pixel(x, y)) != c.back()) seen = QColor(dim.pixel(x, y));
  EXPECT_NE(seen, c.back());
  EXPECT_NE(seen, c.ink());
  EXPECT_EQ(glyphIn(img, c.chart, 19), expectedGlyph(Face::Terminus, 19, c.chart.scale(), seen, c.back()));
}

TEST(SlotGlyph, DrawsInAnotherFontAtAScale) {
  GlyphLabel label(nullptr, GlyphFont::forPoints(13.5));
  label.resize(40, 40);
  label.setCodes(QByteArray(1, char(219)));
  label.setGlyphFont(GlyphFont::forFace(Face::Vga8), 2);
  label.show();
  (void)QTest::qWaitForWindowExposed(&label);
  const QImage img = grabbed(&label);
  const QColor ink = label.palette().color(QPalette::ButtonText);
  // Code 219 is the full block: 16 by 32 pixels of ink, centred.
  int inked = 0;
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (QColor(img.pixel(x, y)) == ink) {
        ++inked;
        box |= QRect(x, y, 1, 1);
      }
  EXPECT_EQ(inked, 16 * 32);
  EXPECT_EQ(box, QRect(12, 4, 16, 32));
}

using Layout = MainWindow::Layout;

TEST(WorkspaceLook, ThePaletteIsTheChartInTheCanvasFace) {
  // The workspace's Characters panel holds the chart, the classic layout its list.
  Window w(Layout::Workspace);
  auto* chart = w.main->findChild<CodeChart*>(QStringLiteral("codeChart"));
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_TRUE(w.main->findChild<QDockWidget*>(QStringLiteral("charactersPanel"))->isAncestorOf(chart));
  EXPECT_FALSE(w.palette()->isVisible());
  EXPECT_EQ(chart->currentCode(), CellChar(219));  // the primary slot's code
  QTest::mouseClick(chart, Qt::LeftButton, {}, chart->cellRect(3).center());
  EXPECT_EQ(w.main->characters().code(CharacterSlots::Primary), CellChar(3));
  w.main->characters().setActive(CharacterSlots::Secondary);
  EXPECT_EQ(chart->currentCode(), CellChar(' '));
  // The category dims; the face follows the canvas, the slots' glyphs too.
  auto* category = w.main->findChild<QComboBox*>(QStringLiteral("paletteCategory"));
  category->setCurrentIndex(2);
  emit category->activated(2);
  EXPECT_TRUE(chart->isDimmed(65));
  EXPECT_FALSE(chart->isDimmed(200));
  w.main->canvasPane().setFace(Face::Vga9);
  EXPECT_EQ(chart->face(), Face::Vga9);
  EXPECT_EQ(w.slotGlyph(1)->glyphFont().face(), Face::Vga9);
  w->setLayoutMode(Layout::Classic);
  EXPECT_FALSE(chart->isVisible());
  EXPECT_TRUE(w.palette()->isVisible());
  EXPECT_EQ(&w.slotGlyph(1)->glyphFont(), &GlyphFont::forPoints(13.5));
}

}  // namespace
