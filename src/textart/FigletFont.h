#pragma once
// FIGlet fonts (.flf, and toilet's .tlf) and their lettering, laid out one
// line at a time as figlet 2.2.5 lays it: full width, fitting or smushing
// by the font's rules. Needs no Qt: the program letters with it before any
// Qt is loaded.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace figlet {

// The horizontal layout bits of a font's full layout.
enum Layout : int {
  kEqual = 1,       // two equal characters become one
  kUnderscore = 2,  // an underscore gives way to | / \ [ ] { } ( ) < >
  kHierarchy = 4,   // of two classes | /\ [] {} () <>, the later one stays
  kOppositePair = 8,  // [] ][ {} }{ () )( become |
  kBigX = 16,       // /\ becomes |, \/ Y and >< X
  kHardblank = 32,  // two hardblanks become one
  kFitting = 64,    // characters move together until they touch
  kSmushing = 128,  // and then one column further, by the rules above
};

using Rows = std::vector<std::u32string>;

struct Font {
  char32_t hardblank = U'$';
  int height = 0;
  int baseline = 0;
  int layout = 0;  // the Layout bits; none set is full width
  bool rightToLeft = false;
  // Every character's rows, all as wide as the widest; code 0 is the one
  // drawn for characters the font lacks (none when it has no code 0). A
  // row may hold characters with no glyph in code page 437; lettered into
  // cells, each is a "?".
  std::map<long, Rows> characters;
};

// A font read from a file's bytes; none, with why not in why, when they
// are not a FIGlet font. A font that ends early is read as far as it goes. A .flf's characters are taken as UTF-8 when the
// file is UTF-8, else as Latin-1 (figlet's own bytes); a .tlf's as UTF-8.
// Given only, just the characters that text needs are read (with code 0
// and the space): a font for lettering it alone, at less cost.
std::optional<Font> read(std::string_view bytes, std::string& why, const std::u32string* only = nullptr);

// One line of text lettered: height rows, hardblanks as spaces. Control
// characters are skipped; a character the font lacks is its code 0. The
// lettering stops once wider than widest columns.
Rows letter(const Font& font, std::u32string_view text, std::size_t widest = std::u32string::npos);

}  // namespace figlet
