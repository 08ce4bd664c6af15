/*
 * Picks the colours and glyph face for a PNG export, keeping no state between calls; grid_png gets
 * the chosen face and writes the coloured file.
 */
#include "canvas/PngExport.h"

#include "glyphs/ColourPng.h"

#include <QGuiApplication>
#include <QPalette>

namespace png_export {

glyph_png::ColourPair colourPair(glyph_png::Colours colours) {
  glyph_png::ColourPair pair = glyph_png::colourPair(colours);
  if (colours == glyph_png::Colours::Screen) {
    auto rgb = [](const QColor& c) {
      return glyph_png::Rgb{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
    };
    // Read afresh on each call, so a palette change reaches the next export.
    const QPalette palette = QGuiApplication::palette();
    pair.paper = rgb(palette.color(QPalette::Button));
    pair.ink = rgb(palette.color(QPalette::ButtonText));
  }
  return pair;
}

glyph_tables::Face colourFace(const CellGrid& art, glyph_tables::Face shown) {
  return shown == glyph_tables::Face::Vga8 && art.look().nineColumns ? glyph_tables::Face::Vga9 : shown;
}

grid_png::Written writeColour(const CellGrid& art, glyph_tables::Face shown, const std::string& path) {
  // Callers may pass a face already through colourFace: Vga9 comes back unchanged.
  return grid_png::writeColourFile(art, colourFace(art, shown), path);
}

}  // namespace png_export
