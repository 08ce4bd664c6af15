// The canvas in each face: its cells' size and pixels, the view kept
// through a change of face, the pointer at the zooms, and the PNG drawn in
// the face the canvas shows.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/ZoomedGlyphs.h"
#include "glyphs/GlyphTables.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using glyph_tables::Face;

QImage shown(Window& w) { return w.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void hover(Window& w, QPointF pos) { w.mouseAt(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
QString readout(int row, int col) { return QStringLiteral("Pos: Row: %1 Col: %2 ").arg(row).arg(col); }

// █ ─ ┼ │ on the first row, A ░ on the second.
void drawGlyphs(Window& w) {
  const std::uint8_t first[] = {0xDB, 0xC4, 0xC5, 0xB3};
  for (int c = 0; c < 4; ++c) w.setCell(1, c + 1, first[c]);
  w.setCell(2, 1, std::uint8_t('A'));
  w.setCell(2, 2, std::uint8_t(0xB0));
}

}  // namespace

TEST(Faces, TheCanvasStartsInTerminusAndShowsAVgaFaceInItsOwnCells) {
  Window w;
  drawGlyphs(w);
  CanvasPane& pane = w->canvasPane();
  EXPECT_EQ(pane.face(), Face::Terminus);
  QSignalSpy changed(&pane, &CanvasPane::faceChanged);
  const QRgb paper = w->palette().color(QPalette::Button).rgb();
  const QRgb ink = w->palette().color(QPalette::ButtonText).rgb();
  for (const Face face : {Face::Vga9, Face::Vga8, Face::Terminus}) {
    SCOPED_TRACE(glyph_tables::faceName(face));
    pane.setFace(face);
    EXPECT_EQ(pane.face(), face);
    EXPECT_EQ(w.canvas()->face(), face);
    const glyph_tables::Strike& s = glyph_tables::screenStrike(face);
    EXPECT_EQ(w.canvas()->cellWidth(), s.cellWidth);
    EXPECT_EQ(w.canvas()->cellHeight(), s.cellHeight);
    EXPECT_EQ(w.canvas()->size(), QSize(80 * s.cellWidth, 50 * s.cellHeight));
    EXPECT_EQ(w.horizontalBar()->maximum(), 80 * s.cellWidth - w.canvasFrame()->width());
    // Every pixel of the drawn cells is its glyph's, in the canvas's colours.
    const QImage img = shown(w);
    int wrong = 0;
    for (int row = 1; row <= 2; ++row)
      for (int col = 1; col <= 5; ++col) {
        const QRect r = w.canvas()->cellRect(row, col);
        const std::uint8_t code = w.picture().at(row, col).value_or(std::uint8_t(' '));
        for (int y = 0; y < r.height(); ++y)
          for (int x = 0; x < r.width(); ++x)
            wrong += img.pixel(r.left() + x, r.top() + y) != (s.inked(code, x, y) ? ink : paper);
      }
    EXPECT_EQ(wrong, 0);
    // ─ meets ┼ across their border in one line.
    const QRect across = w.canvas()->cellRect(1, 2);
    int joined = 0;
    for (int y = across.top(); y <= across.bottom(); ++y)
      joined += img.pixel(across.right(), y) == ink && img.pixel(across.right() + 1, y) == ink;
    EXPECT_EQ(joined, 1);
  }
  ASSERT_EQ(changed.size(), 3);
  EXPECT_EQ(changed[0][0].value<Face>(), Face::Vga9);
  EXPECT_EQ(changed[2][0].value<Face>(), Face::Terminus);
  pane.setFace(Face::Terminus);  // already shown: nothing changes
  EXPECT_EQ(changed.size(), 3);
}

TEST(Faces, AChangeOfFaceKeepsTheCellAtTheTopLeftWhereTheBarsAllow) {
  Window w;
  CanvasPane& pane = w->canvasPane();
  QScrollBar* h = w.horizontalBar();
  QScrollBar* v = w.verticalBar();
  // Cell (11, 21) at the top left, and half a Terminus cell into it.
  h->setValue(20 * 6 + 3);
  v->setValue(10 * 12 + 6);
  pane.setFace(Face::Vga9);
  EXPECT_EQ(h->value(), 20 * 9 + 4);  // 184.5 rounds to the even pixel
  EXPECT_EQ(v->value(), 10 * 16 + 8);
  EXPECT_EQ(w.canvas()->pos(), QPoint(-h->value(), -v->value()));
  pane.setFace(Face::Vga8);
  EXPECT_EQ(h->value(), 20 * 8 + 4);
  EXPECT_EQ(v->value(), 10 * 16 + 8);
  pane.setFace(Face::Terminus);
  EXPECT_EQ(h->value(), 20 * 6 + 3);
  EXPECT_EQ(v->value(), 10 * 12 + 6);
  // At the far end in the larger cells, the smaller ones hold the bars at
  // their ends.
  pane.setFace(Face::Vga9);
  h->setValue(h->maximum());
  v->setValue(v->maximum());
  pane.setFace(Face::Terminus);
  EXPECT_EQ(h->value(), h->maximum());
  EXPECT_EQ(v->value(), v->maximum());
  EXPECT_EQ(w.canvas()->pos(), QPoint(-h->maximum(), -v->maximum()));
  // At a zoom, in the zoomed cells.
  pane.showFromTop();
  pane.setZoom(200, QPoint(0, 0));
  h->setValue(7 * 12);
  pane.setFace(Face::Vga8);
  EXPECT_EQ(w.canvas()->cellWidth(), 16);
  EXPECT_EQ(h->value(), 7 * 16);
}

TEST(Faces, TheNineWideCellAtEveryZoomAndThePointerNamesTheCellDrawnThere) {
  Window w;
  CanvasPane& pane = w->canvasPane();
  pane.setFace(Face::Vga9);
  // The half of 9 rounds up, as every zoomed side does: 5 pixels in the overview.
  const struct {
    int zoom, width, height;
  } cases[] = {{25, 2, 4}, {50, 5, 8}, {100, 9, 16}, {200, 18, 32}, {300, 27, 48}, {400, 36, 64}};
  CanvasView* canvas = w.canvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    pane.setZoom(c.zoom);
    EXPECT_EQ(canvas->cellWidth(), c.width);
    EXPECT_EQ(canvas->cellHeight(), c.height);
    EXPECT_EQ(canvas->size(), QSize(80 * c.width, 50 * c.height));
    EXPECT_EQ(canvas->cellRect(3, 2), QRect(c.width, 2 * c.height, c.width, c.height));
    for (int x = 0; x < 12 * c.width; ++x) {
      const int col = x / c.width + 1;
      hover(w, QPointF(x, 0));
      ASSERT_EQ(w.positionLabel()->text(), readout(1, col)) << "x " << x;
    }
    hover(w, QPointF(80 * c.width - 1, 50 * c.height - 1));
    EXPECT_EQ(w.positionLabel()->text(), readout(50, 80));
  }
}

TEST(Faces, TheOverviewOfTheNineWideFaceKeepsItsLinesAndBlocks) {
  Window w;
  CanvasPane& pane = w->canvasPane();
  pane.setFace(Face::Vga9);
  for (int c = 1; c <= 6; ++c) w.setCell(1, c, std::uint8_t(0xDB));
  for (int c = 1; c <= 6; ++c) w.setCell(2, c, std::uint8_t(0xCD));  // ═
  pane.setZoom(50);
  const QImage img = shown(w);
  const QRgb paper = w->palette().color(QPalette::Button).rgb();
  const QRgb ink = w->palette().color(QPalette::ButtonText).rgb();
  // The blocks are solid ink from edge to edge, with no seam of paper.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 6 * 4; ++x) ASSERT_EQ(img.pixel(x, y), ink) << x << "," << y;
  // Each row of the double line is one colour across all six cells: no
  // column where the ninth was left out breaks it.
  int lined = 0;
  for (int y = 8; y < 16; ++y) {
    const QRgb first = img.pixel(0, y);
    for (int x = 1; x < 6 * 4; ++x) ASSERT_EQ(img.pixel(x, y), first) << x << "," << y;
    lined += first != paper;
  }
  EXPECT_GE(lined, 2);
}

TEST(Faces, TheWindowOffersEachFontAsOneOfAGroupOfActions) {
  Window w;
  QActionGroup* group = w->fontActions();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isExclusive());
  const struct {
    const char* action;
    const char* text;
    Face face;
  } fonts[] = {{"terminusFontAction", "Terminus 6 x 12", Face::Terminus},
               {"vga8FontAction", "IBM VGA 8 x 16", Face::Vga8},
               {"vga9FontAction", "IBM VGA 9 x 16", Face::Vga9}};
  ASSERT_EQ(group->actions().size(), qsizetype(std::size(fonts)));
  for (const auto& f : fonts) {
    QAction* a = w.action(f.action);
    ASSERT_NE(a, nullptr) << f.action;
    EXPECT_EQ(a->text(), QString::fromUtf8(f.text));
    EXPECT_TRUE(a->isCheckable());
    EXPECT_EQ(a->actionGroup(), group);
    EXPECT_TRUE(w->actions().contains(a));  // the window's, for its menus
  }
  EXPECT_EQ(group->checkedAction(), w.action("terminusFontAction"));
  // Triggered, an action shows its font; a font set otherwise checks its action.
  w.action("vga9FontAction")->trigger();
  EXPECT_EQ(w->canvasPane().face(), Face::Vga9);
  EXPECT_EQ(w.canvas()->cellWidth(), 9);
  w->canvasPane().setFace(Face::Vga8);
  EXPECT_EQ(group->checkedAction(), w.action("vga8FontAction"));
  w.action("terminusFontAction")->trigger();
  EXPECT_EQ(w->canvasPane().face(), Face::Terminus);
  EXPECT_EQ(group->checkedAction(), w.action("terminusFontAction"));
}

TEST(Faces, TheOverviewOfTheNineWideFaceOnADoubleDensityScreenKeepsItsLinesWhole) {
  // Drawn at the device's own size, with no column squeezed out: a run of
  // double lines stays unbroken and a run of blocks fills its cells, drawn
  // as codes or as whole cells.
  const GlyphFont& font = GlyphFont::forFace(Face::Vga9);
  const ZoomedGlyphs zoomed(font);
  const QSize cell = ZoomedGlyphs::cellSize(font.cellWidth(), font.cellHeight(), 50);
  for (const std::uint8_t code : {std::uint8_t(0xCD), std::uint8_t(0xDB)}) {
    const std::uint8_t codes[] = {code, code, code, code};
    const int n = int(std::size(codes));
    for (const bool asCells : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(code) << (asCells ? " as cells" : " as codes"));
      QImage img(QSize(n * cell.width(), cell.height()) * 2, QImage::Format_RGB32);
      img.setDevicePixelRatio(2.0);
      img.fill(Qt::white);
      {
        QPainter p(&img);
        if (asCells) {
          zoomed.drawCells(p, QPoint(0, 0), codes, n, 1, 50, qRgb(0, 0, 0), qRgb(255, 255, 255));
        } else {
          p.setPen(Qt::black);
          zoomed.drawCodes(p, QPoint(0, 0), codes, n, 50);
        }
      }
      int inkedRows = 0;
      for (int y = 0; y < img.height(); ++y) {
        int inked = 0;
        for (int x = 0; x < img.width(); ++x) inked += qGray(img.pixel(x, y)) < 255;
        if (inked == 0) continue;
        ++inkedRows;
        EXPECT_EQ(inked, img.width()) << "row " << y;
      }
      EXPECT_GE(inkedRows, code == 0xDB ? img.height() : 2);
    }
  }
}
