// Writes the glyph tables of one bundled font: each strike named on the
// command line drawn as the program once drew it at run time (a raw font
// with no hinting, each code's code page 437 glyph at the baseline), read
// back one bit a pixel.
//
//   make_glyph_tables FONT OUT.cpp NAME [--ninth-column] [--rom-greek] STRIKE...
//
// NAME names the function of the tables, NAMEStrikes(). A STRIKE is a size
// in pixels, or SIZExN: that size with each pixel drawn N by N, for a font
// that has its squares at one size only. --ninth-column makes the 9-pixel
// cells of the VGA's text mode: the line-drawing codes C0 to DF carry their
// eighth column into the ninth, every other code leaves it blank.
// --rom-greek draws the Greek of the VGA fonts as the VGA's ROM draws it
// (see kRomGreek).
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSaveFile>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/Cp437.h"

namespace {

// The VGA fonts draw α Γ σ τ Ω φ ε anew, as Greek letters of their own
// time; the shapes of the VGA's ROM they hold at these other characters,
// which are drawn in their place.
struct RomGlyph {
  int code;
  char32_t drawnFrom;
};
constexpr RomGlyph kRomGreek[] = {
    {0xE0, U'\u0251'}, {0xE2, U'\u1D26'}, {0xE5, U'\u01A1'}, {0xE7, U'\u1D1B'},
    {0xEA, U'\u2126'}, {0xED, U'\u2205'}, {0xEE, U'\u2208'},
};

struct Made {
  int pixels = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  std::vector<std::uint32_t> rows;
};

bool make(const QByteArray& font, int pixels, bool romGreek, Made& m, QString& why) {
  const QRawFont raw(font, pixels, QFont::PreferNoHinting);
  if (!raw.isValid()) {
    why = QStringLiteral("the font has no strike of %1 pixels").arg(pixels);
    return false;
  }
  auto glyphOfCharacter = [&](char32_t u) {
    const QList<quint32> idx = raw.glyphIndexesForString(QString::fromUcs4(&u, 1));
    return idx.isEmpty() ? 0u : idx.first();
  };
  auto glyphOf = [&](int code) {
    if (romGreek)
      for (const RomGlyph& g : kRomGreek)
        if (g.code == code) return glyphOfCharacter(g.drawnFrom);
    return glyphOfCharacter(cp437::toUnicode(std::uint8_t(code)));
  };
  if (romGreek)
    for (const RomGlyph& g : kRomGreek)
      if (glyphOfCharacter(g.drawnFrom) == 0) {
        why = QStringLiteral("the font has no glyph for U+%1").arg(unsigned(g.drawnFrom), 4, 16, QLatin1Char('0'));
        return false;
      }
  const QList<QPointF> adv = raw.advancesForGlyphIndexes(QList<quint32>{glyphOf(' ')});
  m.pixels = pixels;
  m.cellWidth = adv.isEmpty() ? pixels / 2 : qRound(adv.first().x());
  m.cellHeight = qRound(raw.ascent() + raw.descent());
  const int ascent = qRound(raw.ascent());
  if (m.cellWidth < 1 || m.cellWidth > 32 || m.cellHeight < 1) {
    why = QStringLiteral("the %1-pixel strike's cell is %2 by %3").arg(pixels).arg(m.cellWidth).arg(m.cellHeight);
    return false;
  }
  m.rows.assign(std::size_t(256) * std::size_t(m.cellHeight), 0);
  QImage cell(m.cellWidth, m.cellHeight, QImage::Format_RGB32);
  for (int code = 0; code < 256; ++code) {
    cell.fill(Qt::white);
    if (code != 0 && code != ' ') {
      QPainter p(&cell);
      p.setPen(Qt::black);
      const quint32 glyph = glyphOf(code);
      const QPointF at(0, ascent);
      QGlyphRun run;
      run.setRawFont(raw);
      run.setRawData(&glyph, &at, 1);
      p.drawGlyphRun(QPointF(0, 0), run);
    }
    for (int y = 0; y < m.cellHeight; ++y) {
      std::uint32_t bits = 0;
      for (int x = 0; x < m.cellWidth; ++x) {
        const QRgb px = cell.pixel(x, y);
        // A bitmap strike inks whole pixels; anything between would not
        // survive being read back as bits. An outline font of squares
        // passes only at the size that puts each square on one pixel.
        if (px != qRgb(0, 0, 0) && px != qRgb(255, 255, 255)) {
          why = QStringLiteral("code %1 of the %2-pixel strike draws a grey pixel").arg(code).arg(pixels);
          return false;
        }
        bits = bits << 1 | (px == qRgb(0, 0, 0) ? 1u : 0u);
      }
      m.rows[std::size_t(code) * std::size_t(m.cellHeight) + std::size_t(y)] = bits;
    }
  }
  return true;
}

// Each pixel of a strike drawn `by` by `by`.
bool enlarge(const Made& from, int by, Made& m, QString& why) {
  m.pixels = from.pixels * by;
  m.cellWidth = from.cellWidth * by;
  m.cellHeight = from.cellHeight * by;
  if (by < 2 || m.cellWidth > 32) {
    why = QStringLiteral("the %1-pixel strike cannot be drawn %2 times").arg(from.pixels).arg(by);
    return false;
  }
  m.rows.assign(std::size_t(256) * std::size_t(m.cellHeight), 0);
  for (std::size_t code = 0; code < 256; ++code)
    for (int y = 0; y < m.cellHeight; ++y) {
      const std::uint32_t row = from.rows[code * std::size_t(from.cellHeight) + std::size_t(y / by)];
      std::uint32_t bits = 0;
      for (int x = from.cellWidth - 1; x >= 0; --x)
        for (int i = 0; i < by; ++i) bits = bits << 1 | (row >> x & 1u);
      m.rows[code * std::size_t(m.cellHeight) + std::size_t(y)] = bits;
    }
  return true;
}

// The ninth column of the VGA's text mode: the eighth again for C0 to DF,
// so lines and blocks meet the next cell; blank for every other code.
bool ninthColumn(Made& m, QString& why) {
  if (m.cellWidth != 9) {
    why = QStringLiteral("a ninth column needs cells 9 pixels wide, not %1").arg(m.cellWidth);
    return false;
  }
  for (std::size_t code = 0; code < 256; ++code)
    for (int y = 0; y < m.cellHeight; ++y) {
      std::uint32_t& row = m.rows[code * std::size_t(m.cellHeight) + std::size_t(y)];
      row &= ~1u;
      if (code >= 0xC0 && code <= 0xDF) row |= row >> 1 & 1u;
    }
  return true;
}

QByteArray source(const QByteArray& name, const std::vector<Made>& made) {
  QByteArray out;
  out +=
      "// Made by make_glyph_tables from a bundled font when the program is built.\n"
      "#include \"glyphs/GlyphTables.h\"\n\nnamespace glyph_tables {\nnamespace {\n\n";
  for (const Made& m : made) {
    out += "const std::uint32_t kRows" + QByteArray::number(m.pixels) + "[] = {\n";
    for (int code = 0; code < 256; ++code) {
      out += "   ";
      for (int y = 0; y < m.cellHeight; ++y)
        out += " 0x" + QByteArray::number(m.rows[std::size_t(code * m.cellHeight + y)], 16) + ",";
      out += "  // " + QByteArray::number(code) + "\n";
    }
    out += "};\n\n";
  }
  out += "const Strike kStrikes[] = {\n";
  for (const Made& m : made)
    out += "    {" + QByteArray::number(m.pixels) + ", " + QByteArray::number(m.cellWidth) + ", " +
           QByteArray::number(m.cellHeight) + ", kRows" + QByteArray::number(m.pixels) + "},\n";
  out += "};\n\n}  // namespace\n\nstd::span<const Strike> " + name +
         "Strikes() { return kStrikes; }\n\n}  // namespace glyph_tables\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  const bool ninth = args.removeAll(QStringLiteral("--ninth-column")) > 0;
  const bool romGreek = args.removeAll(QStringLiteral("--rom-greek")) > 0;
  if (args.size() < 5) {
    std::fprintf(stderr, "usage: make_glyph_tables FONT OUT.cpp NAME [--ninth-column] [--rom-greek] STRIKE...\n");
    return 2;
  }
  QFile in(args[1]);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make_glyph_tables: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  const QByteArray font = in.readAll();
  std::vector<Made> made;
  for (qsizetype i = 4; i < args.size(); ++i) {
    const QStringList parts = args[i].split(u'x');
    bool numeric = false;
    bool byNumeric = true;
    const int pixels = parts[0].toInt(&numeric);
    const int by = parts.size() > 1 ? parts[1].toInt(&byNumeric) : 1;
    QString why;
    Made m;
    bool ok = numeric && byNumeric && parts.size() <= 2 && make(font, pixels, romGreek, m, why) &&
              (!ninth || ninthColumn(m, why));
    if (ok && by != 1) {
      Made big;
      ok = enlarge(m, by, big, why);
      m = std::move(big);
    }
    if (!ok) {
      std::fprintf(stderr, "make_glyph_tables: %s\n",
                   qPrintable(why.isEmpty() ? QStringLiteral("bad strike ") + args[i] : why));
      return 1;
    }
    made.push_back(std::move(m));
  }
  QSaveFile out(args[2]);
  if (!out.open(QIODevice::WriteOnly) || out.write(source(args[3].toLatin1(), made)) < 0 || !out.commit()) {
    std::fprintf(stderr, "make_glyph_tables: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
