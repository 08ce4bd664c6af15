#include <gtest/gtest.h>

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/PngExport.h"
#include "canvas/Resources.h"
#include "document/Document.h"
#include "glyphs/GlyphTables.h"
#include "model/Cp437.h"
#include "support/Fixtures.h"

namespace {

QByteArray bundledFont() {
  registerResources();
  QFile f(QStringLiteral(":/glyphmill/terminus-normal.otb"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One code drawn from the font itself, black on white, as a raw font with
// no hinting draws it at the baseline. Code 0 and the space are blank
// cells, whatever the font has there.
QImage drawnByTheFont(const QRawFont& raw, int width, int height, std::uint8_t code) {
  QImage cell(width, height, QImage::Format_RGB32);
  cell.fill(Qt::white);
  if (code == 0 || code == ' ') return cell;
  const QList<quint32> idx = raw.glyphIndexesForString(QString(QChar(cp437::toUnicode(code))));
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

QImage rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST(GlyphTables, EveryStrikeIsTheBundledFontBitForBit) {
  const QByteArray font = bundledFont();
  ASSERT_FALSE(font.isEmpty());
  ASSERT_FALSE(glyph_tables::strikes().empty());
  for (const glyph_tables::Strike& s : glyph_tables::strikes()) {
    SCOPED_TRACE(s.pixels);
    const QRawFont raw(font, s.pixels, QFont::PreferNoHinting);
    ASSERT_TRUE(raw.isValid());
    const QList<QPointF> space = raw.advancesForGlyphIndexes(raw.glyphIndexesForString(QStringLiteral(" ")));
    ASSERT_EQ(space.size(), 1);
    EXPECT_EQ(s.cellWidth, qRound(space.first().x()));
    EXPECT_EQ(s.cellHeight, qRound(raw.ascent() + raw.descent()));
    int inked = 0;
    for (int code = 0; code < 256; ++code) {
      const QImage cell = drawnByTheFont(raw, s.cellWidth, s.cellHeight, std::uint8_t(code));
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

TEST(GlyphTables, EachStrikeTheProgramDrawsWithHasItsTable) {
  // The canvas (and palette), the slot labels, double-density screens.
  for (const double points : {6.0, 9.0, 13.5}) {
    const GlyphFont& f = GlyphFont::forPoints(points);
    EXPECT_EQ(&f.table(), glyph_tables::strike(f.table().pixels)) << points;
    EXPECT_EQ(f.cellWidth(), f.table().cellWidth);
    EXPECT_EQ(f.cellHeight(), f.table().cellHeight);
  }
  const GlyphFont& big = GlyphFont::forPixels(24);
  EXPECT_EQ(big.table().pixels, 24);
  EXPECT_EQ(QSize(big.cellWidth(), big.cellHeight()), QSize(12, 24));
  EXPECT_EQ(glyph_tables::strike(13), nullptr);
}

// Every code once, 16 to a row: the canvas at 100 % (on a plain and a
// double-density device) and the PNG at each scale show the same pixels.
struct AllCodes : ::testing::Test {
  AllCodes() {
    w->document().resize(16, 16, false);
    for (int code = 0; code < 256; ++code) w.setCell(code / 16 + 1, code % 16 + 1, std::uint8_t(code));
  }
  QImage png(int scale) {
    QByteArray bytes;
    QString why;
    EXPECT_TRUE(png_export::write(
        w.picture().grid(), scale, glyph_tables::Face::Terminus, glyph_png::Colours::Screen,
        [&bytes](std::string_view b) { return bytes.append(b.data(), qsizetype(b.size())), true; }, &why))
        << why.toStdString();
    return rgb(QImage::fromData(bytes));
  }
  Window w;
};

TEST_F(AllCodes, TheCanvasAtFullSizeAndThePngAreThePixelsOfOneTable) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const QImage exported = png(scale);
    ASSERT_EQ(exported.size(), QSize(16 * 6 * scale, 16 * 12 * scale));
    CanvasView view(w.main.get(), w.picture(), GlyphFont::forPixels(12 * scale));
    view.resize(16 * view.cellWidth(), 16 * view.cellHeight());
    EXPECT_TRUE(exported == rgb(view.grab().toImage()));
  }
  EXPECT_TRUE(png(1) == rgb(w.canvas()->grab().toImage()));  // the window's own canvas
}

TEST_F(AllCodes, GlyphsOnADoubleDensityDeviceAreThePngAtScaleTwo) {
  const QImage exported = png(2);
  const QColor face = w->palette().color(QPalette::Button);
  const QColor text = w->palette().color(QPalette::ButtonText);
  QImage device(exported.size(), QImage::Format_RGB32);
  device.setDevicePixelRatio(2);
  device.fill(face);
  {
    QPainter p(&device);
    p.setPen(text);
    const GlyphFont& font = GlyphFont::forPixels(12);
    for (int r = 0; r < 16; ++r) {
      std::uint8_t codes[16];
      for (int c = 0; c < 16; ++c) codes[c] = std::uint8_t(r * 16 + c);
      font.drawCodes(p, QPoint(0, r * font.cellHeight()), codes, 16);
    }
  }
  device.setDevicePixelRatio(1);
  EXPECT_TRUE(exported == device);
}
