/*
 * Weighs glyphs by their set pixels and orders codes by that weight. ramp() gathers a set of codes
 * and passes it through ranked(), so its result rises in ink for the strike given. stepped() needs
 * that order, as it takes the first code past its own ink that a scan meets.
 */
#include "glyphs/InkRamps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace ink {

// Counts whole row words, so bits from cellWidth up must be clear.
int inkOf(const glyph_tables::Strike& strike, std::uint8_t code) {
  int n = 0;
  for (int y = 0; y < strike.cellHeight; ++y) n += std::popcount(strike.row(code, y));
  return n;
}

std::vector<std::uint8_t> ranked(const glyph_tables::Strike& strike, std::span<const std::uint8_t> codes) {
  std::vector<std::uint8_t> out(codes.begin(), codes.end());
  // Counted once per code, so the sort need not recount pixels at each comparison.
  std::array<int, 256> inks{};
  for (int c = 0; c < 256; ++c) inks[std::size_t(c)] = inkOf(strike, std::uint8_t(c));
  std::stable_sort(out.begin(), out.end(), [&](std::uint8_t a, std::uint8_t b) { return inks[a] < inks[b]; });
  return out;
}

const char* rampName(Ramp r) {
  switch (r) {
    case Ramp::Blocks: return "Blocks";
    case Ramp::Ascii: return "ASCII";
    case Ramp::AsciiAll: return "All ASCII";
    case Ramp::AllGlyphs: return "All glyphs";
  }
  return "";
}

std::vector<std::uint8_t> ramp(Ramp r, const glyph_tables::Strike& strike) {
  std::vector<std::uint8_t> codes;
  switch (r) {
    case Ramp::Blocks: codes = {' ', 176, 177, 178, 219}; break;
    case Ramp::Ascii:
      for (const char c : std::string_view(" .:-=+*#%@")) codes.push_back(std::uint8_t(c));
      break;
    case Ramp::AsciiAll:
      for (int c = ' '; c <= '~'; ++c) codes.push_back(std::uint8_t(c));
      break;
    case Ramp::AllGlyphs:
      // The one blank code kept, so it sorts first.
      codes.push_back(' ');
      for (int c = 0; c < 256; ++c)
        if (c != ' ' && inkOf(strike, std::uint8_t(c)) > 0) codes.push_back(std::uint8_t(c));
      break;
  }
  return ranked(strike, codes);
}

std::optional<std::uint8_t> stepped(const glyph_tables::Strike& strike, std::span<const std::uint8_t> ramp,
                                    std::uint8_t code, Way way) {
  // Equal ink is no step: with inks 0, 10, 10, 20, a code of 10 goes to 20 or 0.
  const int own = inkOf(strike, code);
  if (way == Way::Darker) {
    for (const std::uint8_t c : ramp)
      if (inkOf(strike, c) > own) return c;
  } else {
    // From the dark end, so the first lighter code met is the nearest.
    for (auto it = ramp.rbegin(); it != ramp.rend(); ++it)
      if (inkOf(strike, *it) < own) return *it;
  }
  return std::nullopt;
}

}  // namespace ink
