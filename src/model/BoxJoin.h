#pragma once
// The box-drawing characters of code page 437 (codes 179 to 218) as the
// lines leaving a cell: up, down, left and right, each none, single or
// double. A new line meeting an existing one becomes the junction that
// carries both.
#include <cstdint>
#include <optional>

namespace boxjoin {

enum class Weight : std::uint8_t { None = 0, Single = 1, Double = 2 };

struct Arms {
  Weight up = Weight::None;
  Weight down = Weight::None;
  Weight left = Weight::None;
  Weight right = Weight::None;
  bool operator==(const Arms&) const = default;
  bool empty() const { return *this == Arms{}; }
};

// The code whose glyph has exactly these arms; none when the code page has
// no such glyph (a lone arm, or one axis mixing single and double).
std::optional<std::uint8_t> codeOf(Arms arms);
// The arms of a box-drawing code; none for any other code.
std::optional<Arms> armsOf(std::uint8_t code);

// The glyph that draws arms as well as the code page can: a lone arm
// becomes the straight line through the cell. None for no arms.
std::optional<std::uint8_t> glyphOf(Arms arms);

// Arms added to a cell that already has some: each direction the new line
// takes is its own; an axis left mixing single and double takes the new
// line's weight, so the result always has a glyph.
Arms join(Arms existing, Arms added);

// Mirrors: left and right swapped, or up and down.
Arms mirroredLeftRight(Arms a);
Arms mirroredTopBottom(Arms a);

}  // namespace boxjoin
