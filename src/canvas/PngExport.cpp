#include "canvas/PngExport.h"

#include <QGuiApplication>
#include <QPalette>

#include "glyphs/GlyphPng.h"

namespace png_export {

bool isScale(int scale) { return scale == 1 || scale == 2; }

bool write(const CellGrid& grid, int scale, const Sink& out, QString* error) {
  auto rgb = [](const QColor& c) {
    return glyph_png::Rgb{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
  };
  const QPalette palette = QGuiApplication::palette();
  std::string why;
  const bool ok = glyph_png::write(
      grid.rows(), grid.cols(), [&grid](int row, std::uint8_t* codes) { grid.copyRow(row, 1, grid.cols(), codes); },
      *glyph_tables::strike(scale == 2 ? 24 : 12), rgb(palette.color(QPalette::Button)),
      rgb(palette.color(QPalette::ButtonText)), out, &why);
  if (!ok && error) *error = QString::fromStdString(why);
  return ok;
}

}  // namespace png_export
