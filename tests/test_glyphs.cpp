#include <gtest/gtest.h>

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <map>

#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/PngExport.h"
#include "glyphs/GridPng.h"
#include "canvas/Resources.h"
#include "document/Document.h"
#include "glyphs/GlyphTables.h"
#include "core/Cp437.h"
#include "support/Fixtures.h"

namespace {

QByteArray bundledFont() {
  // The ":/" path exists after the resources are registered, so this call comes first. A font that
  // can't be opened comes back as an empty array, which the test stops on before it builds a raw
  // font.
  registerResources();
  QFile f(QStringLiteral(":/glyphmill/terminus-normal.otb"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each face's font, the strikes drawn from it at their own size, and the
// codes drawn from other characters than their own.
struct FaceFont {
  glyph_tables::Face face;
  QByteArray font;
  std::vector<int> drawn;
  std::map<int, char32_t> drawnFrom;
};

std::vector<FaceFont> faceFonts() {
  const QString pc = QStringLiteral(GLYPHMILL_FONTS_DIR "/pc/");
  // The VGA fonts' Greek of the VGA's ROM, which they hold apart from the
  // Greek they draw anew: α Γ σ τ Ω φ ε as ɑ ᴦ ơ ᴛ Ω ∅ ∈.
  const std::map<int, char32_t> romGreek = {{0xE0, U'\u0251'}, {0xE2, U'\u1D26'}, {0xE5, U'\u01A1'},
                                            {0xE7, U'\u1D1B'}, {0xEA, U'\u2126'}, {0xED, U'\u2205'},
                                            {0xEE, U'\u2208'}};
  return {{glyph_tables::Face::Terminus, bundledFont(), {12, 18, 24}, {}},
          {glyph_tables::Face::Vga8, fileBytes(pc + QStringLiteral("Px_IBM_VGA8.ttf")), {16}, romGreek},
          {glyph_tables::Face::Vga9, fileBytes(pc + QStringLiteral("Px_IBM_VGA9.ttf")), {16}, romGreek}};
}

// One code drawn from the font itself, black on white, as a raw font with
// no hinting draws it at the baseline: as the character given, else its
// own. Code 0 and the space are blank cells, whatever the font has there.
QImage drawnByTheFont(const QRawFont& raw, int width, int height, std::uint8_t code, char32_t as = 0) {
  QImage cell(width, height, QImage::Format_RGB32);
  cell.fill(Qt::white);
  if (code == 0 || code == ' ') return cell;
  const char32_t u = as ? as : cp437::toUnicode(code);
  const QList<quint32> idx = raw.glyphIndexesForString(QString::fromUcs4(&u, 1));
  if (as) {
    EXPECT_FALSE(idx.isEmpty() || idx.first() == 0) << "the font lacks U+" << std::hex << unsigned(as);
  }
  if (idx.isEmpty()) return cell;
  QPainter p(&cell);
  p.setPen(Qt::black);
  const quint32 glyph = idx.first();
  const QPointF at(0, qRound(raw.ascent()));
  QGlyphRun run;
  run.setRawFont(raw);
  run.setRawData(&glyph, &at, 1);
  p.drawGlyphRun(QPointF(0, 0), run);
  return cell;
}

// QImage's == also compares the formats, so both sides of a comparison go through the same one.
QImage rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST(GlyphTables, EveryStrikeIsTheBundledFontBitForBit) {
  for (const FaceFont& f : faceFonts()) {
    ASSERT_FALSE(f.font.isEmpty());
    for (const int pixels : f.drawn) {
      const glyph_tables::Strike& s = *glyph_tables::strike(f.face, pixels);
      SCOPED_TRACE(std::string(glyph_tables::faceName(f.face)) + " " + std::to_string(pixels));
      const QRawFont raw(f.font, s.pixels, QFont::PreferNoHinting);
      ASSERT_TRUE(raw.isValid());
      const QList<QPointF> space = raw.advancesForGlyphIndexes(raw.glyphIndexesForString(QStringLiteral(" ")));
      ASSERT_EQ(space.size(), 1);
      EXPECT_EQ(s.cellWidth, qRound(space.first().x()));
      EXPECT_EQ(s.cellHeight, qRound(raw.ascent() + raw.descent()));
      int inked = 0;
      for (int code = 0; code < 256; ++code) {
        const auto from = f.drawnFrom.find(code);
        const QImage cell = drawnByTheFont(raw, s.cellWidth, s.cellHeight, std::uint8_t(code),
                                           from == f.drawnFrom.end() ? 0 : from->second);
        int wrong = 0;
        for (int y = 0; y < s.cellHeight; ++y) {
          // Nothing beyond the cell's own bits.
          EXPECT_EQ(s.row(std::uint8_t(code), y) >> s.cellWidth, 0u) << code;
          for (int x = 0; x < s.cellWidth; ++x) {
            const bool byFont = cell.pixel(x, y) != qRgb(255, 255, 255);
            const bool inTable = s.inked(std::uint8_t(code), x, y);
            wrong += byFont != inTable;
            inked += inTable;
          }
        }
        EXPECT_EQ(wrong, 0) << "code " << code;
      }
      EXPECT_GT(inked, 0);
    }
  }
}

TEST(GlyphTables, EachStrikeTheProgramDrawsWithHasItsTable) {
  // The canvas (and palette), the slot labels, double-density screens.
  for (const double points : {6.0, 9.0, 13.5}) {
    const GlyphFont& f = GlyphFont::forPoints(points);
    // Addresses are compared, not contents: the font must use the shared table itself, and a copy
    // with equal bits would fail.
    EXPECT_EQ(&f.table(), glyph_tables::strike(f.table().pixels)) << points;
    EXPECT_EQ(f.cellWidth(), f.table().cellWidth);
    EXPECT_EQ(f.cellHeight(), f.table().cellHeight);
  }
  const GlyphFont& big = GlyphFont::forPixels(24);
  EXPECT_EQ(big.table().pixels, 24);
  EXPECT_EQ(QSize(big.cellWidth(), big.cellHeight()), QSize(12, 24));
  EXPECT_EQ(glyph_tables::strike(13), nullptr);
  // Each face at its own size, the canvas's; Terminus's is the one the
  // window starts with.
  for (const glyph_tables::Face face : glyph_tables::kFaces) {
    const GlyphFont& f = GlyphFont::forFace(face);
    EXPECT_EQ(f.face(), face);
    EXPECT_EQ(&f.table(), &glyph_tables::screenStrike(face));
    // Asking twice gives the same object, so a font per face is made once and kept.
    EXPECT_EQ(&GlyphFont::forFace(face), &f);
  }
  EXPECT_EQ(&GlyphFont::forFace(glyph_tables::Face::Terminus), &GlyphFont::forPoints(6));
}

// Every code once, 16 to a row: the canvas at 100 % (on a plain and a
// double-density device) and the PNG at each scale show the same pixels,
// in every face.
struct AllCodes : ::testing::Test {
  AllCodes() {
    w->document().resize(16, 16, false);
    for (int code = 0; code < 256; ++code) w.setCell(code / 16 + 1, code % 16 + 1, std::uint8_t(code));
  }
  QImage png(glyph_tables::Face face, int scale) {
    QByteArray bytes;
    std::string why;
    const glyph_png::ColourPair screen = png_export::colourPair(glyph_png::Colours::Screen);
    EXPECT_TRUE(grid_png::write(
        w.picture().grid(), *glyph_tables::scaledStrike(face, scale), screen.paper, screen.ink,
        [&bytes](std::string_view b) { return bytes.append(b.data(), qsizetype(b.size())), true; }, &why))
        << why;
    return rgb(QImage::fromData(bytes));
  }
  Window w;
};

TEST_F(AllCodes, TheCanvasAtFullSizeAndThePngAreThePixelsOfOneTable) {
  using glyph_tables::Face;
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const QImage exported = png(Face::Terminus, scale);
    ASSERT_EQ(exported.size(), QSize(16 * 6 * scale, 16 * 12 * scale));
    // Terminus has a strike of its own at 24 pixels, so scale 2 is compared with a view in that
    // font and not with a zoomed one.
    CanvasView view(w.main.get(), w.picture(), GlyphFont::forPixels(12 * scale));
    view.resize(16 * view.cellWidth(), 16 * view.cellHeight());
    EXPECT_TRUE(exported == rgb(view.grab().toImage()));
  }
  // The VGA faces at scale 2 are the canvas at 200 %, each pixel doubled.
  for (const Face face : {Face::Vga8, Face::Vga9}) {
    SCOPED_TRACE(glyph_tables::faceName(face));
    const glyph_tables::Strike& strike = glyph_tables::screenStrike(face);
    CanvasView view(w.main.get(), w.picture(), GlyphFont::forFace(face));
    for (const int scale : {1, 2}) {
      const QImage exported = png(face, scale);
      ASSERT_EQ(exported.size(), QSize(16 * strike.cellWidth * scale, 16 * strike.cellHeight * scale));
      // The zoom is set before the resize, since the cell sizes read for the resize depend on it.
      view.setZoom(100 * scale);
      view.resize(16 * view.cellWidth(), 16 * view.cellHeight());
      EXPECT_TRUE(exported == rgb(view.grab().toImage())) << scale;
    }
  }
  // The window's own canvas, in each face.
  for (const Face face : glyph_tables::kFaces) {
    w->canvasPane().setFace(face);
    const QImage exported = png(face, 1);
    // The window's canvas can be larger than the picture, so the grab is cut to the size of the
    // PNG.
    EXPECT_TRUE(exported == rgb(w.canvas()->grab().toImage()).copy(exported.rect())) << glyph_tables::faceName(face);
  }
}

TEST_F(AllCodes, GlyphsOnADoubleDensityDeviceAreThePngAtScaleTwo) {
  const QColor paper = w->palette().color(QPalette::Button);
  const QColor text = w->palette().color(QPalette::ButtonText);
  for (const glyph_tables::Face face : glyph_tables::kFaces) {
    SCOPED_TRACE(glyph_tables::faceName(face));
    const QImage exported = png(face, 2);
    QImage device(exported.size(), QImage::Format_RGB32);
    device.setDevicePixelRatio(2);
    device.fill(paper);
    {
      // The inner block ends the painter before the image is changed again and compared. Painting
      // is in logical units: at ratio 2, row 3 of a 12 pixel face starts at y = 36, which is pixel
      // 72 of the image.
      QPainter p(&device);
      p.setPen(text);
      const GlyphFont& font = GlyphFont::forFace(face);
      for (int r = 0; r < 16; ++r) {
        std::uint8_t codes[16];
        for (int c = 0; c < 16; ++c) codes[c] = std::uint8_t(r * 16 + c);
        font.drawCodes(p, QPoint(0, r * font.cellHeight()), codes, 16);
      }
    }
    device.setDevicePixelRatio(1);
    EXPECT_TRUE(exported == device);
  }
}
