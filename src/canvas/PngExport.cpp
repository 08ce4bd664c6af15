/*
 * Picks the colours and glyph strike for a grid and hands them to the PNG writer, which asks for
 * the codes by row through a callback and sends its bytes to the caller's sink.
 */
#include "canvas/PngExport.h"

#include <QGuiApplication>
#include <QPalette>

namespace png_export {

bool isScale(int scale) { return scale == 1 || scale == 2; }

bool write(const CellGrid& grid, int scale, glyph_tables::Face face, glyph_png::Colours colours, const Sink& out,
           QString* error) {
  auto rgb = [](const QColor& c) {
    return glyph_png::Rgb{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
  };
  glyph_png::Rgb paper = glyph_png::colourPair(colours).paper;
  glyph_png::Rgb ink = glyph_png::colourPair(colours).ink;
  // Screen replaces the fixed pair with the palette's colours, read afresh on each call.
  if (colours == glyph_png::Colours::Screen) {
    const QPalette palette = QGuiApplication::palette();
    paper = rgb(palette.color(QPalette::Button));
    ink = rgb(palette.color(QPalette::ButtonText));
  }
  // A scale other than 1 or 2 is drawn at 1, not refused.
  const glyph_tables::Strike* strike = glyph_tables::scaledStrike(face, isScale(scale) ? scale : 1);
  std::string why;
  const bool ok = glyph_png::write(
      grid.rows(), grid.cols(), [&grid](int row, std::uint8_t* codes) { grid.copyRow(row, 1, grid.cols(), codes); },
      *strike, paper, ink, out, &why);
  if (!ok && error) *error = QString::fromStdString(why);
  return ok;
}

}  // namespace png_export
