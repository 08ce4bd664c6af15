// Writes the glyph tables of the bundled font: each strike named on the
// command line drawn as the program once drew it at run time (a raw font
// with no hinting, each code's code page 437 glyph at the baseline), read
// back one bit a pixel.
//
//   make_glyph_tables FONT OUT.cpp STRIKE...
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

#include "model/Cp437.h"

namespace {

struct Made {
  int pixels = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  std::vector<std::uint32_t> rows;
};

bool make(const QByteArray& font, int pixels, Made& m, QString& why) {
  const QRawFont raw(font, pixels, QFont::PreferNoHinting);
  if (!raw.isValid()) {
    why = QStringLiteral("the font has no strike of %1 pixels").arg(pixels);
    return false;
  }
  auto glyphOf = [&](int code) {
    const QList<quint32> idx = raw.glyphIndexesForString(QString(QChar(cp437::toUnicode(std::uint8_t(code)))));
    return idx.isEmpty() ? 0u : idx.first();
  };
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
        // survive being read back as bits.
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

QByteArray source(const std::vector<Made>& made) {
  QByteArray out;
  out +=
      "// Made by make_glyph_tables from the bundled font when the program is built.\n"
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
  out +=
      "};\n\n}  // namespace\n\nstd::span<const Strike> strikes() { return kStrikes; }\n\n}  // namespace "
      "glyph_tables\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: make_glyph_tables FONT OUT.cpp STRIKE...\n");
    return 2;
  }
  QFile in(args[1]);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make_glyph_tables: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  const QByteArray font = in.readAll();
  std::vector<Made> made;
  for (qsizetype i = 3; i < args.size(); ++i) {
    bool numeric = false;
    const int pixels = args[i].toInt(&numeric);
    QString why;
    Made m;
    if (!numeric || !make(font, pixels, m, why)) {
      std::fprintf(stderr, "make_glyph_tables: %s\n",
                   qPrintable(numeric ? why : QStringLiteral("bad strike ") + args[i]));
      return 1;
    }
    made.push_back(std::move(m));
  }
  QSaveFile out(args[2]);
  if (!out.open(QIODevice::WriteOnly) || out.write(source(made)) < 0 || !out.commit()) {
    std::fprintf(stderr, "make_glyph_tables: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
