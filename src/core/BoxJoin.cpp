/*
 * Translates between box-drawing codes and the weights of a cell's four arms, and merges, erases
 * and mirrors lines in that form. One table is the source for both directions: armsOf reads it by
 * code, and codeOf reads its inverse, built at compile time. An edit goes from a code to arms,
 * through join or without, and back to a code by glyphOf, which also finds a glyph for a lone arm.
 */
#include "core/BoxJoin.h"

#include <array>

namespace boxjoin {
namespace {

constexpr Weight N = Weight::None;
constexpr Weight S = Weight::Single;
constexpr Weight D = Weight::Double;

// Up, down, left, right of each code from 179.
constexpr Arms kArms[40] = {
    {S, S, N, N}, {S, S, S, N}, {S, S, D, N}, {D, D, S, N}, {N, D, S, N},  // │ ┤ ╡ ╢ ╖
    {N, S, D, N}, {D, D, D, N}, {D, D, N, N}, {N, D, D, N}, {D, N, D, N},  // ╕ ╣ ║ ╗ ╝
    {D, N, S, N}, {S, N, D, N}, {N, S, S, N}, {S, N, N, S}, {S, N, S, S},  // ╜ ╛ ┐ └ ┴
    {N, S, S, S}, {S, S, N, S}, {N, N, S, S}, {S, S, S, S}, {S, S, N, D},  // ┬ ├ ─ ┼ ╞
    {D, D, N, S}, {D, N, N, D}, {N, D, N, D}, {D, N, D, D}, {N, D, D, D},  // ╟ ╚ ╔ ╩ ╦
    {D, D, N, D}, {N, N, D, D}, {D, D, D, D}, {S, N, D, D}, {D, N, S, S},  // ╠ ═ ╬ ╧ ╨
    {N, S, D, D}, {N, D, S, S}, {D, N, N, S}, {S, N, N, D}, {N, S, N, D},  // ╤ ╥ ╙ ╘ ╒
    {N, D, N, S}, {D, D, S, S}, {S, S, D, D}, {S, N, S, N}, {N, S, N, S},  // ╓ ╫ ╪ ┘ ┌
};
// The table's index is the code less this, so the order of its entries matters.
constexpr int kFirst = 179;

// The arms as four base-3 digits, up the highest. Single up, down and right give 27 + 9 + 0 + 1 =
// 37, the slot of code 195; all double gives 80, hence 81 slots.
constexpr int key(Arms a) {
  return int(a.up) * 27 + int(a.down) * 9 + int(a.left) * 3 + int(a.right);
}

// Every combination of four arms to its code, 0 where there is none.
constexpr std::array<std::uint8_t, 81> kCodes = [] {
  std::array<std::uint8_t, 81> t{};
  for (int i = 0; i < 40; ++i) t[std::size_t(key(kArms[i]))] = std::uint8_t(kFirst + i);
  return t;
}();

Weight pick(Weight existing, Weight added) { return added != N ? added : existing; }

// Both arms of an axis at the weight the new line gave it.
void settle(Weight& a, Weight& b, Weight addedA, Weight addedB) {
  // Only an axis with both arms present and unlike needs settling; a corner's single arm is left
  // alone.
  if (a == N || b == N || a == b) return;
  // Expects the existing axis to have been even, so that a mix means the new line brought an arm.
  // A double right arm added to a single horizontal line makes both arms double.
  const Weight w = addedA != N ? addedA : addedB;
  a = b = w;
}

}  // namespace

std::optional<std::uint8_t> codeOf(Arms arms) {
  const std::uint8_t c = kCodes[std::size_t(key(arms))];
  if (c == 0) return std::nullopt;
  return c;
}

std::optional<Arms> armsOf(std::uint8_t code) {
  if (code < kFirst || code >= kFirst + 40) return std::nullopt;
  return kArms[code - kFirst];
}

// Evens out each axis before the lookup, up's and left's weight winning. The table holds each such
// result: 4 straight lines, and 36 glyphs with both axes (3 shapes by 2 weights on each axis).
std::optional<std::uint8_t> glyphOf(Arms a) {
  if (a.empty()) return std::nullopt;
  const bool vertical = a.up != N || a.down != N;
  const bool horizontal = a.left != N || a.right != N;
  if (vertical && !horizontal) {
    const Weight w = a.up != N ? a.up : a.down;
    // A lone single up arm gets a down arm like it and so becomes code 179.
    if (a.up == N || a.down == N || a.up != a.down) a.up = a.down = w;
  } else if (horizontal && !vertical) {
    const Weight w = a.left != N ? a.left : a.right;
    if (a.left == N || a.right == N || a.left != a.right) a.left = a.right = w;
  }
  if (a.up != N && a.down != N && a.up != a.down) a.down = a.up;
  if (a.left != N && a.right != N && a.left != a.right) a.right = a.left;
  return codeOf(a);
}

Arms join(Arms existing, Arms added) {
  Arms r{pick(existing.up, added.up), pick(existing.down, added.down), pick(existing.left, added.left),
         pick(existing.right, added.right)};
  // Runs after the picks, since only the merged arms show whether an axis is mixed.
  settle(r.up, r.down, added.up, added.down);
  settle(r.left, r.right, added.left, added.right);
  return r;
}

// Can leave a lone arm: code 218 without its horizontal axis keeps only down, which codeOf has no
// code for but glyphOf draws as a vertical line.
Arms without(Arms a, Axes crossed) {
  if (crossed.horizontal) a.left = a.right = N;
  if (crossed.vertical) a.up = a.down = N;
  return a;
}

Direction opposite(Direction d) {
  switch (d) {
    case Direction::Up: return Direction::Down;
    case Direction::Down: return Direction::Up;
    case Direction::Left: return Direction::Right;
    case Direction::Right: return Direction::Left;
  }
  return d;
}

Weight weight(Arms a, Direction d) {
  switch (d) {
    case Direction::Up: return a.up;
    case Direction::Down: return a.down;
    case Direction::Left: return a.left;
    case Direction::Right: return a.right;
  }
  return N;
}

// Changes a copy and does not settle the axis, so the result may have no exact code; a weight of
// None removes the arm.
Arms withArm(Arms a, Direction d, Weight w) {
  switch (d) {
    case Direction::Up: a.up = w; break;
    case Direction::Down: a.down = w; break;
    case Direction::Left: a.left = w; break;
    case Direction::Right: a.right = w; break;
  }
  return a;
}

std::optional<Arms> asciiArmsOf(std::uint8_t code) {
  switch (code) {
    case '-': return Arms{N, N, S, S};
    case '|': return Arms{S, S, N, N};
    case '+': return Arms{S, S, S, S};
    default: return std::nullopt;
  }
}

// Weights are lost here, and so is the shape of a corner: it becomes '+', which asciiArmsOf reads
// back as all four arms.
std::optional<std::uint8_t> asciiOf(Arms a) {
  const bool vertical = a.up != N || a.down != N;
  const bool horizontal = a.left != N || a.right != N;
  if (vertical && horizontal) return std::uint8_t('+');
  if (vertical) return std::uint8_t('|');
  if (horizontal) return std::uint8_t('-');
  return std::nullopt;
}

Arms mirroredLeftRight(Arms a) { return {a.up, a.down, a.right, a.left}; }
Arms mirroredTopBottom(Arms a) { return {a.down, a.up, a.left, a.right}; }

}  // namespace boxjoin
