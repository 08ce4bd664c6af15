#pragma once
// The glyphs of the bundled fonts' strikes, one bit a pixel, made from the
// fonts themselves when the program is built. The canvas, its zoomed views
// and the PNG writer all draw from these, so they cannot disagree. No Qt.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace glyph_tables {

struct Strike {
  int pixels = 0;  // the strike's size, as the font names it
  int cellWidth = 0;
  int cellHeight = 0;
  // 256 * cellHeight rows, code after code; the leftmost pixel of a row is
  // bit cellWidth - 1. Code 0 and the space are blank.
  const std::uint32_t* rows = nullptr;

  std::uint32_t row(std::uint8_t code, int y) const {
    return rows[std::size_t(code) * std::size_t(cellHeight) + std::size_t(y)];
  }
  bool inked(std::uint8_t code, int x, int y) const { return (row(code, y) >> (cellWidth - 1 - x) & 1u) != 0; }
};

// The fonts a picture can be shown and exported in. Terminus is the default.
enum class Face { Terminus, Vga8, Vga9 };
inline constexpr Face kFaces[] = {Face::Terminus, Face::Vga8, Face::Vga9};
inline constexpr Face kDefaultFace = Face::Terminus;

// Its name on the command line and in settings: "terminus", "vga8", "vga9".
std::string_view faceName(Face face);
// Its name for people: "Terminus 6 x 12", "IBM VGA 8 x 16", "IBM VGA 9 x 16".
std::string_view faceCaption(Face face);
std::optional<Face> faceNamed(std::string_view name);

// Every strike of a face, smallest first. The first is the face at its
// own size, the size the canvas shows at 100 %.
std::span<const Strike> strikes(Face face);
const Strike& screenStrike(Face face);
// The strike of exactly that size, or null.
const Strike* strike(Face face, int pixels);
// The strike whose cells are `times` the screen strike's each way: the
// face's own larger strike (Terminus draws its own), or the screen strike's
// pixels repeated (the VGA faces); null where the face has none.
const Strike* scaledStrike(Face face, int times);

// Terminus's, as before there were faces.
std::span<const Strike> strikes();
const Strike* strike(int pixels);

}  // namespace glyph_tables
