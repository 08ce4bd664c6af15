#pragma once
// Glyphs ranked by the ink they put in their cell: the steps from light to
// dark that shading and gradients take. The ranking is the strike's own,
// so each font shown ranks its glyphs by how it draws them. No Qt.
#include "glyphs/GlyphTables.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ink {

// The inked pixels of a code's glyph.
int inkOf(const glyph_tables::Strike& strike, std::uint8_t code);

// The codes ordered by their ink, lightest first; codes of equal ink keep
// the order given.
std::vector<std::uint8_t> ranked(const glyph_tables::Strike& strike, std::span<const std::uint8_t> codes);

// The ramps offered: the shade blocks (space ░ ▒ ▓ █), the ten ASCII
// characters of a classic ramp ( .:-=+*#%@), every printable ASCII
// character, and every glyph of the code page (the blank ones, code 0 and
// any other that draws nothing, folded into the space).
enum class Ramp : std::uint8_t { Blocks, Ascii, AsciiAll, AllGlyphs };
inline constexpr int kRampCount = 4;
const char* rampName(Ramp r);
std::vector<std::uint8_t> ramp(Ramp r, const glyph_tables::Strike& strike);

// The code one step darker (toward the ramp's end) or lighter: the first
// code of the ramp with more ink than this one, or the last with less. A
// code the ramp does not hold steps from its own ink the same way. None
// when no code of the ramp lies that way.
enum class Way : std::uint8_t { Darker, Lighter };
std::optional<std::uint8_t> stepped(const glyph_tables::Strike& strike, std::span<const std::uint8_t> ramp,
                                    std::uint8_t code, Way way);

}  // namespace ink
