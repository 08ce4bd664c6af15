// A coloured picture on the canvas: its cells drawn as the PNG writer draws
// them, its blinking cells' phases, and what the readouts, the slots and
// the export make of its colours.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/PngExport.h"
#include "document/Document.h"
#include "glyphs/ColourPng.h"
#include "support/Fixtures.h"
#include "support/PngRead.h"
#include "widgets/CellReadout.h"
#include "widgets/PaletteList.h"
#include "widgets/SlotWidgets.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glyph_tables::Face;

struct Cell {
  std::uint8_t code;
  std::uint8_t attribute;
};

// Attributes of every kind: the default, bright on dark, dark on bright,
// the high background bit (blink, or bright with iCE), black on black.
// Codes with ink of every kind: blocks, shades, a letter, box lines (whose
// ninth column repeats the eighth), and blank ones.
const std::vector<std::vector<Cell>> kCells = {
    {{219, 0x07}, {'A', 0x1E}, {0xC4, 0x9E}, {0xB1, 0xF0}, {0, 0x4F}, {' ', 0x70}, {0xDA, 0x8C}, {'@', 0x00}},
    {{0xB0, 0x2A}, {3, 0xC7}, {'g', 0x5D}, {0xDB, 0x91}, {0xB2, 0x36}, {'#', 0xE9}, {0xBF, 0x0F}, {1, 0xAB}},
};

CellGrid colouredGrid(colour::Look look = {}) {
  CellGrid grid(int(kCells.size()), int(kCells[0].size()));
  grid.setLook(std::move(look));
  for (std::size_t r = 0; r < kCells.size(); ++r)
    for (std::size_t c = 0; c < kCells[r].size(); ++c) {
      const Cell& cell = kCells[r][c];
      // Code 0 stands for an empty cell.
      grid.set(int(r) + 1, int(c) + 1, cell.code ? CellChar(cell.code) : CellChar());
      grid.setAttribute(int(r) + 1, int(c) + 1, cell.attribute);
    }
  return grid;
}

// An XBin's font of 256 glyphs of `height` rows, each row its own pattern.
colour::Look ownFontLook(int height, bool nineColumns) {
  colour::Look look;
  look.fontHeight = height;
  look.nineColumns = nineColumns;
  look.font.resize(256 * std::size_t(height));
  for (std::size_t code = 0; code < 256; ++code)
    for (std::size_t y = 0; y < std::size_t(height); ++y)
      look.font[code * std::size_t(height) + y] = std::uint8_t(code * 7 + y * 37 + (code >> 3));
  return look;
}

// The canvas's cells through its own paint, the whole canvas.
QImage drawn(CanvasView& view) {
  view.resize(view.pictureSize());
  QImage image(view.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  view.render(&image);
  return image;
}

DecodedPng pngOf(const CellGrid& grid, Face face) {
  std::string bytes;
  std::string why;
  EXPECT_TRUE(grid_png::writeColour(grid, face, [&](std::string_view b) { return bytes.append(b), true; }, &why))
      << why;
  return decodePng(bytes);
}

// Pixels of the canvas, at `times` the image's pixels each way, that are
// not the PNG's.
long differences(const QImage& canvas, const DecodedPng& png, int times = 1) {
  if (canvas.width() != png.width * times || canvas.height() != png.height * times) return -1;
  long wrong = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const QRgb c = canvas.pixel(x, y);
      const auto p = png.at(x / times, y / times);
      wrong += qRed(c) != p[0] || qGreen(c) != p[1] || qBlue(c) != p[2];
    }
  return wrong;
}

QRgb vga(int index) {
  const colour::Rgb& c = colour::kVgaPalette[std::size_t(index)];
  return qRgb(c[0], c[1], c[2]);
}

bool allOf(const QImage& image, const QRect& r, QRgb colour) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixel(x, y) != colour) return false;
  return true;
}

}  // namespace

// Every face, and an XBin's own fonts, with and without iCE colours: the
// canvas at 100 % is the PNG pixel for pixel (blinking cells in the phase
// that shows them), and a whole enlargement repeats its pixels.
TEST(CanvasColour, DrawsTheCellsAsThePngDoes) {
  struct Case {
    const char* what;
    Face face;
    colour::Look look;
  };
  std::vector<Case> cases;
  for (const Face face : glyph_tables::kFaces)
    for (const bool ice : {false, true}) {
      colour::Look look;
      look.ice = ice;
      cases.push_back({ice ? "face, iCE" : "face", face, look});
    }
  cases.push_back({"own font 8 x 16", Face::Terminus, ownFontLook(16, false)});
  cases.push_back({"own font 9 x 16", Face::Vga8, ownFontLook(16, true)});
  cases.push_back({"own font 8 x 5, iCE", Face::Vga9, [] {
                     colour::Look look = ownFontLook(5, false);
                     look.ice = true;
                     return look;
                   }()});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " in " + std::string(glyph_tables::faceName(c.face)));
    Picture picture;
    const CellGrid grid = colouredGrid(c.look);
    picture.replace(grid);
    CanvasView view(nullptr, picture, GlyphFont::forFace(c.face));
    const DecodedPng png = pngOf(grid, c.face);
    ASSERT_GT(png.width, 0);
    EXPECT_EQ(view.cellWidth() * grid.cols(), png.width);
    EXPECT_EQ(view.cellHeight() * grid.rows(), png.height);
    EXPECT_EQ(differences(drawn(view), png), 0);
    for (const int times : {2, 3}) {
      view.setZoom(100 * times);
      EXPECT_EQ(differences(drawn(view), png, times), 0) << times;
    }
  }
}

// Reduced, a cell's ink and background mix: a full block is all its
// foreground, a blank cell all its background.
TEST(CanvasColour, ReducedCellsKeepTheirColours) {
  Picture picture;
  picture.replace(colouredGrid());
  CanvasView view(nullptr, picture, GlyphFont::forFace(Face::Vga8));
  for (const int zoom : {25, 50, 75}) {
    SCOPED_TRACE(zoom);
    view.setZoom(zoom);
    const QImage image = drawn(view);
    EXPECT_TRUE(allOf(image, view.cellRect(1, 1), vga(7)));       // 219 in 7 on 0
    EXPECT_TRUE(allOf(image, view.cellRect(1, 5), vga(4)));       // empty, on 4
    EXPECT_TRUE(allOf(image, view.cellRect(1, 6), vga(7)));       // space, on 7
    EXPECT_TRUE(allOf(image, view.cellRect(2, 4), vga(1)));       // 219 in 1 on 9 (shown 1)
  }
}

// The grid, the column guide and the selection frame are drawn over the cells' colours.
TEST(CanvasColour, GuidesAndFrameLieOverTheColours) {
  Picture picture;
  picture.replace(colouredGrid());
  CanvasView view(nullptr, picture, GlyphFont::forFace(Face::Vga8));
  view.setZoom(200);
  const QImage bare = drawn(view);
  view.setGridShown(true);
  view.setColumnGuide(4);
  view.setFrame(QRect(2, 1, 3, 2));
  const QImage over = drawn(view);
  const QRect guide(4 * view.cellWidth() - 1, 0, 1, view.height());
  EXPECT_TRUE(allOf(over, guide, qRgb(210, 40, 40)));
  // A grid line between the first two columns, in the first cell's height,
  // over a full block that was all ink.
  const QRect line(view.cellWidth() - 1, 0, 1, view.cellHeight() - 1);
  EXPECT_TRUE(allOf(bare, line, vga(7)));
  EXPECT_FALSE(allOf(over, line, vga(7)));
  // The frame's corner, at the second cell's top left.
  EXPECT_NE(over.pixel(view.cellRect(1, 2).topLeft()), bare.pixel(view.cellRect(1, 2).topLeft()));
  // Cells away from all three are as they were.
  const QRect inside = view.cellRect(2, 7).adjusted(1, 1, -2, -2);
  EXPECT_EQ(over.copy(inside), bare.copy(inside));
}

// A coloured block floats in its own colours; a plain one in the tools' preview colours.
TEST(CanvasColour, AFloatingBlockShowsItsColours) {
  Picture picture;
  picture.replace(colouredGrid());
  CanvasView view(nullptr, picture, GlyphFont::forFace(Face::Vga8));
  CellGrid block(1, 2);
  block.setLook(colour::Look{});
  block.set(1, 1, CellChar(219));
  block.setAttribute(1, 1, 0x1C);
  block.setAttribute(1, 2, 0x50);
  view.setFloating(&block, 2, 3);
  const QImage image = drawn(view);
  EXPECT_TRUE(allOf(image, view.cellRect(2, 3).adjusted(1, 1, -1, -1), vga(12)));
  EXPECT_TRUE(allOf(image, view.cellRect(2, 4).adjusted(1, 1, -1, -1), vga(5)));
  CellGrid plain(1, 1);
  plain.set(1, 1, CellChar(219));
  view.setFloating(&plain, 1, 1);
  EXPECT_TRUE(allOf(drawn(view), view.cellRect(1, 1).adjusted(1, 1, -1, -1), qRgb(0, 0, 160)));
  view.setFloating(nullptr, 1, 1);
}

// A plain picture in the theme's colours, its cells' glyphs in the ink.
TEST(CanvasColour, PlainPictureKeepsTheThemesColours) {
  Picture picture;
  CellGrid grid(1, 2);
  grid.set(1, 1, CellChar(219));
  picture.replace(grid);
  CanvasView view(nullptr, picture, GlyphFont::forFace(Face::Vga8));
  const QImage image = drawn(view);
  EXPECT_TRUE(allOf(image, view.cellRect(1, 1), view.palette().color(QPalette::ButtonText).rgb()));
  EXPECT_TRUE(allOf(image, view.cellRect(1, 2), view.palette().color(QPalette::Button).rgb()));
  EXPECT_FALSE(view.blinkRunning());
}

// A blinking cell (no iCE, background bit 7) hides its glyph in one phase
// and shows it in the other; its neighbours do not change; turned off, it
// shows its glyph; with iCE colours nothing blinks.
TEST(CanvasColour, BlinkingCellsHideTheirGlyphsByTurns) {
  Picture picture;
  picture.replace(colouredGrid());
  CanvasView view(nullptr, picture, GlyphFont::forFace(Face::Vga8));
  const QImage shown = drawn(view);
  EXPECT_FALSE(view.blinkHidden());
  view.stepBlink();
  EXPECT_TRUE(view.blinkHidden());
  const QImage hidden = drawn(view);
  for (int row = 1; row <= 2; ++row)
    for (int col = 1; col <= 8; ++col) {
      SCOPED_TRACE(testing::Message() << row << ", " << col);
      const std::uint8_t a = kCells[std::size_t(row - 1)][std::size_t(col - 1)].attribute;
      const QRect r = view.cellRect(row, col);
      if (a & 0x80) {
        EXPECT_TRUE(allOf(hidden, r, vga(a >> 4 & 7)));
      } else {
        EXPECT_EQ(hidden.copy(r), shown.copy(r));
      }
    }
  view.stepBlink();
  EXPECT_EQ(drawn(view), shown);

  // Off in the hidden phase: the glyphs come back, and stay.
  view.stepBlink();
  view.setBlinkEnabled(false);
  EXPECT_FALSE(view.blinkHidden());
  EXPECT_EQ(drawn(view), shown);
  view.stepBlink();
  EXPECT_FALSE(view.blinkHidden());
  EXPECT_EQ(drawn(view), shown);

  colour::Look ice;
  ice.ice = true;
  Picture bright;
  bright.replace(colouredGrid(ice));
  CanvasView brightView(nullptr, bright, GlyphFont::forFace(Face::Vga8));
  const QImage before = drawn(brightView);
  brightView.stepBlink();
  EXPECT_FALSE(brightView.blinkHidden());
  EXPECT_EQ(drawn(brightView), before);
}

// Each phase repaints the blinking cells in sight and no more.
TEST(CanvasColour, APhaseRepaintsOnlyTheBlinkingCells) {
  Picture picture;
  picture.replace(colouredGrid());
  CanvasView view(nullptr, picture, GlyphFont::forFace(Face::Vga8));
  view.resize(view.pictureSize());
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QApplication::processEvents();
  struct Painted : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
      return false;
    }
  } painted;
  view.installEventFilter(&painted);
  view.stepBlink();
  QApplication::processEvents();
  QRegion blinking;
  for (int row = 1; row <= 2; ++row)
    for (int col = 1; col <= 8; ++col)
      if (kCells[std::size_t(row - 1)][std::size_t(col - 1)].attribute & 0x80) blinking += view.cellRect(row, col);
  EXPECT_EQ(painted.region, blinking);
  view.removeEventFilter(&painted);
}

// The timer runs only while there is something to blink and it is seen.
TEST(CanvasColour, BlinkTimerRunsOnlyForBlinkingCellsInSight) {
  // A coloured picture of no blinking cells, then one written.
  Picture picture;
  CellGrid steady(3, 3);
  steady.setLook(colour::Look{});
  picture.replace(steady);
  CanvasView view(nullptr, picture, GlyphFont::forFace(Face::Vga8));
  view.resize(view.pictureSize());
  EXPECT_FALSE(view.blinkRunning());
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_FALSE(view.blinkRunning());
  picture.setCell(2, 2, CellChar('x'), 0x9E);
  EXPECT_TRUE(view.blinkRunning());

  view.hide();
  EXPECT_FALSE(view.blinkRunning());
  view.show();
  EXPECT_TRUE(view.blinkRunning());
  view.setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(view.blinkRunning());
  view.setWindowState(Qt::WindowNoState);
  view.show();
  EXPECT_TRUE(view.blinkRunning());

  view.setBlinkEnabled(false);
  EXPECT_FALSE(view.blinkRunning());
  view.setBlinkEnabled(true);
  EXPECT_TRUE(view.blinkRunning());

  // The cell written over without blink: the next phase finds none left.
  picture.setCell(2, 2, CellChar('x'), 0x1E);
  view.stepBlink();
  EXPECT_FALSE(view.blinkRunning());
  EXPECT_FALSE(view.blinkHidden());

  // iCE colours and a plain picture have nothing to blink.
  picture.setCell(2, 2, CellChar('x'), 0x9E);
  EXPECT_TRUE(view.blinkRunning());
  colour::Look ice;
  ice.ice = true;
  picture.setLook(ice);
  EXPECT_FALSE(view.blinkRunning());
  picture.replace(CellGrid(3, 3));
  EXPECT_FALSE(view.blinkRunning());
}

// An own font's cells set the canvas's size, and the pane follows it.
TEST(CanvasColour, AnOwnFontSizesTheCells) {
  Picture picture;
  CanvasPane pane(nullptr, picture, GlyphFont::forFace(Face::Terminus));
  pane.resize(600, 400);
  CanvasView& view = *pane.canvas();
  picture.replace(CellGrid(4, 10));
  EXPECT_EQ(view.cellWidth(), 6);
  picture.replace(colouredGrid(ownFontLook(10, true)));
  EXPECT_EQ(view.cellWidth(), 9);
  EXPECT_EQ(view.cellHeight(), 10);
  EXPECT_EQ(view.size(), QSize(8 * 9, 2 * 10));
  // The face changes nothing while the picture draws in its own font.
  pane.setFace(Face::Vga8);
  EXPECT_EQ(view.cellWidth(), 9);
  EXPECT_EQ(view.cellHeight(), 10);
  picture.undo();
  EXPECT_EQ(view.cellWidth(), 8);
  EXPECT_EQ(view.cellHeight(), 16);
  EXPECT_EQ(view.size(), QSize(10 * 8, 4 * 16));
}

TEST(CellReadoutColour, SaysTheCellsColours) {
  FrameClock frames;
  const GlyphFont& font = GlyphFont::forPixels(12);
  using Colours = CellReadout::Colours;
  struct Case {
    bool showsCode;
    bool coloured;
    int row, col;
    std::optional<std::uint8_t> code;
    std::optional<Colours> colours;
    const char* text;
  };
  const Case cases[] = {
      {false, false, 12, 7, {}, {}, "Pos: Row: 12 Col: 7 "},
      {false, true, 12, 7, {}, Colours{14, 1, false}, "Pos: 12, 7 \u00B7 14 on 1"},
      {false, true, 3, 80, {}, Colours{15, 4, true}, "Pos: 3, 80 \u00B7 15 on 4 blink"},
      {false, true, 0, -2, {}, {}, "Pos: 0, -2"},
      // Colours given to a plain readout are not said.
      {false, false, 1, 1, {}, Colours{1, 2, false}, "Pos: Row: 1 Col: 1 "},
      {true, false, 3, 7, 219, {}, "Row 3  Col 7  Code 219 \u2588"},
      {true, true, 3, 7, 65, Colours{0, 7, false}, "Row 3  Col 7  Code 65 A  0 on 7"},
      {true, true, 3, 7, {}, Colours{9, 15, false}, "Row 3  Col 7  9 on 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CellReadout readout(nullptr, font, frames);
    readout.setShowsCode(c.showsCode);
    readout.setColoured(c.coloured);
    if (c.coloured && !c.showsCode) {
      EXPECT_EQ(readout.text(), QStringLiteral("Pos:"));
    }
    readout.showCell(c.row, c.col, c.code, c.colours);
    EXPECT_EQ(readout.text(), QString::fromUtf8(c.text));
  }
}

TEST(CellReadoutColour, ColoursOfACell) {
  using Colours = CellReadout::Colours;
  CellGrid grid = colouredGrid();
  EXPECT_EQ(CellReadout::coloursAt(grid, 1, 2), (Colours{14, 1, false}));
  EXPECT_EQ(CellReadout::coloursAt(grid, 1, 3), (Colours{14, 1, true}));  // 0x9E
  EXPECT_EQ(CellReadout::coloursAt(grid, 0, 3), std::nullopt);
  EXPECT_EQ(CellReadout::coloursAt(grid, 3, 1), std::nullopt);
  colour::Look ice;
  ice.ice = true;
  grid.setLook(ice);
  EXPECT_EQ(CellReadout::coloursAt(grid, 1, 3), (Colours{14, 9, false}));
  EXPECT_EQ(CellReadout::coloursAt(CellGrid(2, 2), 1, 1), std::nullopt);
}

// In the window: View > Blink, the readout under the pointer, the slots'
// and the palette's colours, and the export in colour.
TEST(WindowColour, FollowsAColouredPicture) {
  Window w;
  QAction* blink = w.action("blinkAction");
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(blink->isCheckable());
  EXPECT_TRUE(blink->isChecked());
  EXPECT_FALSE(blink->toolTip().isEmpty());
  EXPECT_TRUE(w.find<QMenu>("viewMenu")->actions().contains(blink));
  EXPECT_EQ(w.slotGlyph(1)->shade(), std::nullopt);

  w.picture().replace(colouredGrid());
  EXPECT_TRUE(w.canvas()->blinkRunning());
  const ZoomedGlyphs::Shade greyOnBlack{vga(7), vga(0)};
  EXPECT_EQ(w.slotGlyph(1)->shade(), greyOnBlack);
  EXPECT_EQ(w.slotGlyph(2)->shade(), greyOnBlack);
  EXPECT_EQ(w.palette()->shade(), greyOnBlack);
  w.moveTo(1, 2, Qt::NoButton);
  EXPECT_EQ(w.positionLabel()->text(), QString::fromUtf8("Pos: 1, 2 \u00B7 14 on 1"));
  w.moveTo(2, 8, Qt::NoButton);
  EXPECT_EQ(w.positionLabel()->text(), QString::fromUtf8("Pos: 2, 8 \u00B7 11 on 2 blink"));

  blink->trigger();
  EXPECT_FALSE(w.canvas()->blinkEnabled());
  EXPECT_FALSE(w.canvas()->blinkRunning());
  blink->trigger();
  EXPECT_TRUE(w.canvas()->blinkRunning());

  w.picture().replace(CellGrid(5, 5));
  EXPECT_EQ(w.slotGlyph(1)->shade(), std::nullopt);
  EXPECT_EQ(w.palette()->shade(), std::nullopt);
  w.moveTo(2, 3, Qt::NoButton);
  EXPECT_EQ(w.positionLabel()->text(), QStringLiteral("Pos: Row: 2 Col: 3 "));
}

// File > Export as PNG of a coloured picture is the PNG writer's, in the
// face shown but 9 pixels wide for art spaced so shown in the 8-pixel one.
TEST(WindowColour, ExportsTheColours) {
  ScratchFolder folder;
  ScriptedDialogs dialogs;
  Window w;
  w->setFileDialogs(&dialogs);
  w->canvasPane().setFace(Face::Vga8);
  for (const bool nine : {false, true}) {
    SCOPED_TRACE(nine);
    colour::Look look;
    look.nineColumns = nine;
    const CellGrid grid = colouredGrid(look);
    w.picture().replace(grid);
    const QString path = folder.path(nine ? QStringLiteral("nine.png") : QStringLiteral("eight.png"));
    dialogs.paths = {path};
    w.action("exportAction")->trigger();
    ASSERT_EQ(dialogs.calls.size(), nine ? 2u : 1u);
    EXPECT_EQ(dialogs.calls.back().filters,
              QStringList{QStringLiteral("PNG image in the picture's colours, %1 by 16 pixels a cell (*.png)")
                              .arg(nine ? 9 : 8)});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const DecodedPng png = decodePng(bytes.toStdString());
    EXPECT_EQ(png.width, grid.cols() * (nine ? 9 : 8));
    const DecodedPng expected = pngOf(grid, nine ? Face::Vga9 : Face::Vga8);
    EXPECT_EQ(png.rgb, expected.rgb);
  }
  EXPECT_TRUE(w.prompts.told.isEmpty());
  w->setFileDialogs(nullptr);
}
