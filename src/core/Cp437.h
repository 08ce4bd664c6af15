#pragma once
// The one mapping between the 8-bit character codes of a picture and the
// Unicode glyphs of code page 437. Every place that shows or takes a
// character goes through it, so the screen, the clipboard and the files agree.
#include <array>
#include <cstdint>
#include <optional>

namespace cp437 {

// The glyph of a code; codes 1..31 and 127 are the graphic symbols
// (smileys, arrows, the house), not control characters. Code 0 maps to U+0000.
char16_t toUnicode(std::uint8_t code);

// The code whose glyph is u, if code page 437 has one. The C0 control
// characters and DEL are also taken as their own codes, so text typed as
// a tab or pasted with control characters keeps its bytes.
std::optional<std::uint8_t> fromUnicode(char16_t u);

// The code of every UTF-16 unit that is a glyph of the code page, -1 for
// any other unit (control characters included).
const std::array<std::int16_t, 65536>& glyphCodes();

// How a character came to its code.
enum class Match : std::uint8_t {
  Exact,    // its own glyph, or a control character's own code
  Nearest,  // a glyph that plainly stands for one the code page lacks
  None,     // nothing near: "?"
};
struct Mapped {
  std::uint8_t code;
  Match match;
};
// The code any character is held as, wherever text comes in (files,
// commands, the clipboard, typing): fromUnicode first; else heavy, rounded,
// dashed and half box lines drawn as the light line of the same shape,
// block fractions and quadrants as the half or full block on their side
// (two opposite quadrants as the medium shade), box diagonals as / \ X;
// else "?". A character beyond U+FFFF is one "?".
Mapped map(char32_t u);

}  // namespace cp437
