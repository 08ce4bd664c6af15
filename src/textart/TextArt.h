#pragma once
// Lettering in FIGlet and TheDraw fonts, as a block of cells. Needs no Qt:
// the program letters with it before any Qt is loaded, and the window's
// text-art tool with it too.
#include "core/PlainFile.h"
#include "core/CellGrid.h"
#include "core/Drawing.h"
#include "textart/FigletFont.h"
#include "textart/TheDrawFont.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace textart {

struct Font {
  std::string name;
  std::variant<figlet::Font, thedraw::Font> face;
  bool outline() const;  // whether a box style draws it
};

// The largest font file read, and the most a zipped one may unpack to:
// TheDraw's files are at most a few hundred kilobytes, FIGlet's rarely
// more.
inline constexpr std::int64_t kMaxFontBytes = 16 << 20;

// The names of the bundled FIGlet fonts, sorted.
std::vector<std::string> bundledNames();
// Given only, each FIGlet font holds just the characters lettering that
// text needs (see figlet::read).
std::optional<Font> bundled(std::string_view name, const std::u32string* only = nullptr);

// The fonts of a file's bytes: its one FIGlet font, named as the file, or
// every font of a TheDraw file; none, with why not, when it holds none.
// A zip archive's first file is read instead, as figlet reads zipped fonts.
std::optional<std::vector<Font>> readFonts(std::string_view bytes, const std::string& fileName, std::string& why,
                                          const std::u32string* only = nullptr);

// A font file read within kMaxFontBytes and its fonts read from it, as
// the command line and the window's text-art tool both open one.
struct FontFile {
  plainfile::Bytes::Failure failure = plainfile::Bytes::Failure::None;  // of reading the file itself
  std::optional<std::vector<Font>> fonts;  // none when it was not read or holds no font
  std::string why;                         // why not, when fonts is none
};
FontFile readFontFile(const std::string& path, const std::u32string* only = nullptr);

// The text lettered, a line of lettering for each line of text, blanks as
// spaces; lines of unequal width end in empty cells, and a line that
// letters nothing is rows of them (but for the last). None when the font
// draws nothing of the text, or when the lettering would be larger than a
// picture may be, as tooLarge then says.
std::optional<CellGrid> letter(const Font& font, std::u32string_view text, drawing::Style outline = drawing::Style::Single,
                               bool* tooLarge = nullptr);

// UTF-8 text as characters; a byte that is no UTF-8 stands for itself.
std::u32string fromUtf8(std::string_view text);

}  // namespace textart
