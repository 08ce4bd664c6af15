// The Source box in a face of the canvas: its glyphs the face's own, its
// zoom by the steps that keep them crisp, by Ctrl with the wheel and by the
// window's zoom keys in the workspace look.
#include "canvas/CanvasPane.h"
#include "canvas/GlyphFont.h"
#include "widgets/SourceEdit.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QTextCursor>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

namespace {

using glyph_tables::Face;

struct Box {
  Box() : box(nullptr) {
    box.resize(400, 300);
    box.show();
    (void)QTest::qWaitForWindowExposed(&box);
  }
  void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    const QPointF at(100, 100);
    QWheelEvent e(at, box.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(box.viewport(), &e);
  }
  // The cell the font gives each character.
  QSize cell() const {
    const QFontMetrics m(box.font());
    return QSize(m.horizontalAdvance(QLatin1Char('M')), m.height());
  }
  SourceEdit box;
};

TEST(SourceZoom, StepsKeepEachFaceCrisp) {
  EXPECT_EQ(SourceEdit::zoomSteps(Face::Terminus), (std::vector<int>{100, 200, 300, 400}));
  EXPECT_EQ(SourceEdit::zoomSteps(Face::Vga8), (std::vector<int>{100, 200, 300, 400}));
  EXPECT_EQ(SourceEdit::zoomSteps(Face::Vga9), (std::vector<int>{100, 200, 300, 400}));
}

TEST(SourceZoom, EachStepShowsTheFaceAtItsCellSize) {
  struct Case {
    Face face;
    int zoom;
    QSize cell;
  };
  const Case cases[] = {{Face::Terminus, 100, {6, 12}}, {Face::Terminus, 200, {12, 24}}, {Face::Terminus, 300, {18, 36}},
                        {Face::Vga8, 100, {8, 16}},     {Face::Vga8, 300, {24, 48}},    {Face::Vga9, 100, {9, 16}},
                        {Face::Vga9, 200, {18, 32}}};
  for (const Case& c : cases) {
    Box b;
    b.box.setFace(c.face);
    b.box.setZoom(c.zoom);
    EXPECT_EQ(b.box.zoom(), c.zoom);
    EXPECT_EQ(b.cell(), c.cell) << glyph_tables::faceName(c.face) << " " << c.zoom;
    EXPECT_EQ(QFontInfo(b.box.font()).pixelSize(), c.cell.height()) << glyph_tables::faceName(c.face) << " " << c.zoom;
  }
}

TEST(SourceZoom, DrawsTheFacesOwnGlyphsAtEachZoom) {
  // An "A" then a full block: the block's ink is exactly one cell of the
  // face at the zoom, and the cell before it is the face's "A", pixel for pixel.
  for (const Face face : glyph_tables::kFaces)
    for (int zoom : {100, 200}) {
      Box b;
      b.box.setFace(face);
      b.box.setZoom(zoom);
      b.box.setCodes(QByteArray("A\xDB"));
      b.box.clearFocus();  // no cursor over the "A"
      const QImage img = b.box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QColor back = QColor(img.pixel(img.width() - 1, img.height() - 1));
      QRect block;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (QColor(img.pixel(x, y)) != back) block |= QRect(x, y, 1, 1);
      const glyph_tables::Strike& s = glyph_tables::screenStrike(face);
      const int k = zoom / 100;
      // The "A" has no ink in its first column, so the ink's right part is the block.
      const QRect cell(block.right() + 1 - s.cellWidth * k, block.top(), s.cellWidth * k, s.cellHeight * k);
      const QColor blockInk(img.pixel(cell.center()));
      EXPECT_NE(blockInk, back);
      for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
          ASSERT_EQ(QColor(img.pixel(cell.left() + x, cell.top() + y)), blockInk)
              << glyph_tables::faceName(face) << " " << zoom << " block " << x << "," << y;
          const bool a = s.inked('A', x / k, y / k);
          ASSERT_EQ(QColor(img.pixel(cell.left() - cell.width() + x, cell.top() + y)), a ? blockInk : back)
              << glyph_tables::faceName(face) << " " << zoom << " A " << x << "," << y;
        }
    }
}

TEST(SourceZoom, SelectedGlyphsAndTheCursorShow) {
  Box b;
  const QColor text = b.box.palette().color(QPalette::Text);
  const QColor chosenText = b.box.palette().color(QPalette::HighlightedText);
  const QColor chosenBack = b.box.palette().color(QPalette::Highlight);
  b.box.setFace(Face::Vga8);
  b.box.setZoom(200);
  b.box.setCodes(QByteArray("\xDB\xDB"));
  QTextCursor c = b.box.textCursor();
  c.setPosition(1);
  c.setPosition(2, QTextCursor::KeepAnchor);
  b.box.setTextCursor(c);
  b.box.clearFocus();
  const QRect first = b.box.cursorRect(QTextCursor(b.box.document()));
  QImage img = b.box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Two full blocks of 16 by 32: the first in the text's colour, the
  // selected second in the highlighted text's, over the highlight.
  const QPoint inFirst(first.left() + 8, first.top() + 16);
  EXPECT_EQ(QColor(img.pixel(inFirst)), text);
  EXPECT_EQ(QColor(img.pixel(inFirst + QPoint(16, 0))), chosenText);
  EXPECT_NE(chosenText, chosenBack);
  // Focused, a cursor stands (still) where the text cursor is: at the
  // selection's end, just after the second block.
  b.box.setFocus();
  img = b.box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect at = b.box.cursorRect();
  EXPECT_EQ(at.left(), first.left() + 32);
  EXPECT_EQ(QColor(img.pixel(at.left(), at.top() + 4)), text);
  b.box.clearFocus();
  img = b.box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_NE(QColor(img.pixel(at.left(), at.top() + 4)), text);
}

TEST(SourceZoom, CtrlWheelZoomsByWholeNotchesOnceAFaceIsSet) {
  Box b;
  const QFont first = b.box.font();
  b.wheel(120);
  EXPECT_EQ(b.box.font(), first);  // no face: the wheel only scrolls
  EXPECT_EQ(b.box.zoom(), 100);
  b.box.setFace(Face::Vga8);
  std::vector<int> told;
  QObject::connect(&b.box, &SourceEdit::zoomChanged, [&](int z) { told.push_back(z); });
  b.wheel(120);
  b.wheel(60);
  b.wheel(60);
  b.wheel(120);
  b.wheel(120);  // held at the most
  b.wheel(-120);
  b.wheel(120, Qt::NoModifier);  // scrolls
  EXPECT_EQ(told, (std::vector<int>{200, 300, 400, 300}));
  EXPECT_EQ(b.cell(), QSize(24, 48));
  // Another face takes the nearest of its steps at or below; none goes back to the first font.
  b.box.setFace(Face::Terminus);
  EXPECT_EQ(b.box.zoom(), 300);
  b.box.setFace(std::nullopt);
  EXPECT_EQ(b.box.zoom(), 100);
  EXPECT_EQ(b.box.font(), first);
  EXPECT_FALSE(b.box.canZoomIn() || b.box.canZoomOut());
}

TEST(SourceZoom, TheWindowsZoomKeysZoomTheSourcePageInTheWorkspaceLook) {
  Window w;
  SourceEdit* source = w.sourceEdit();
  QAction* in = w.action("zoomInAction");
  QAction* out = w.action("zoomOutAction");
  QAction* reset = w.action("zoomResetAction");
  w.main->showPage(MainWindow::Source);
  const QFont classic = source->font();
  in->trigger();
  // The classic look: the keys zoom the canvas, the text keeps its font.
  EXPECT_EQ(source->font(), classic);
  EXPECT_EQ(w.main->canvasPane().zoom(), 200);
  w.main->canvasPane().setZoom(100);
  w.main->setWorkspaceLook(true);
  EXPECT_EQ(source->face(), Face::Terminus);
  in->trigger();
  EXPECT_EQ(source->zoom(), 200);
  EXPECT_EQ(w.main->canvasPane().zoom(), 100);
  in->trigger();
  in->trigger();
  EXPECT_EQ(source->zoom(), 400);
  EXPECT_FALSE(in->isEnabled());  // at the most
  EXPECT_TRUE(out->isEnabled());
  reset->trigger();
  EXPECT_EQ(source->zoom(), 100);
  // The face follows the canvas's.
  w.main->canvasPane().setFace(Face::Vga9);
  EXPECT_EQ(source->face(), Face::Vga9);
  // On the Editor page the keys are the canvas's again.
  w.main->showPage(MainWindow::Editor);
  EXPECT_TRUE(in->isEnabled());
  in->trigger();
  EXPECT_EQ(w.main->canvasPane().zoom(), 200);
  EXPECT_EQ(source->zoom(), 100);
}

}  // namespace
