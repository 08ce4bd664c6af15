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

// Which of a cell's lines an eraser crossing it takes out: the left and
// right arms together, the up and down arms together, or all four.
struct Axes {
  bool horizontal = false;
  bool vertical = false;
};
// The arms left once the crossed axes are gone, whatever their weights: the
// other axis stays exactly as it was.
Arms without(Arms arms, Axes crossed);

enum class Direction : std::uint8_t { Up, Down, Left, Right };
Direction opposite(Direction d);
Weight weight(Arms arms, Direction d);
Arms withArm(Arms arms, Direction d, Weight w);

// The plain ASCII line characters as arms, all single: '-' left and right,
// '|' up and down, '+' all four (the character a text diagram uses for any
// corner or crossing). None for any other code.
std::optional<Arms> asciiArmsOf(std::uint8_t code);
// The ASCII character that draws arms: '+' where both axes have an arm,
// else '-' or '|'. None for no arms.
std::optional<std::uint8_t> asciiOf(Arms arms);

// Mirrors: left and right swapped, or up and down.
Arms mirroredLeftRight(Arms a);
Arms mirroredTopBottom(Arms a);

}  // namespace boxjoin
