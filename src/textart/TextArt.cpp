/*
 * Turns font bytes into fonts and text into one block of cells. Reading unpacks a zip if there is
 * one, then picks the FIGlet or TheDraw reader by the first bytes, and both kinds end up in the
 * same Font variant. Lettering splits the text at line feeds, has the face's own engine draw each
 * line, gathers the grids in a Stack while checking the total size, and copies them into the block
 * only when the whole size is known.
 */
#include "textart/TextArt.h"

#include "core/Cp437.h"
#include "core/Limits.h"
#include "core/Utf8Decode.h"
#include "textart/BundledFonts.h"
#include "textart/ZippedFont.h"

#include <algorithm>

namespace textart {
namespace {

// A block of lettering's lines, stacked; a line that letters nothing is
// as many blank rows as the font is high.
struct Stack {
  struct Line {
    int rows = 0;
    std::optional<CellGrid> grid;
  };
  std::vector<Line> lines;
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  // The height passed in counts only for a line without a grid. Only a grid widens cols, so cols
  // still at zero means that nothing was lettered.
  void add(int height, std::optional<CellGrid> grid) {
    if (grid) height = grid->rows();
    rows += height;
    if (grid) cols = std::max<std::int64_t>(cols, grid->cols());
    lines.push_back({height, std::move(grid)});
  }
};

// None for no rows, for rows without width and for a size past the picture's limits, which is
// tested before the grid is made.
std::optional<CellGrid> gridOf(const figlet::Rows& rows) {
  std::size_t width = 0;
  for (const std::u32string& row : rows) width = std::max(width, row.size());
  if (rows.empty() || width == 0 || !limits::fits(std::int64_t(rows.size()), std::int64_t(width))) return std::nullopt;
  CellGrid grid(int(rows.size()), int(width));
  // Grid cells count from 1, the rows' characters from 0.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t k = 0; k < rows[r].size(); ++k)
      grid.set(int(r + 1), int(k + 1), cp437::map(rows[r][k]).code);
  return grid;
}

}  // namespace

bool Font::outline() const {
  const auto* tdf = std::get_if<thedraw::Font>(&face);
  return tdf && tdf->type == thedraw::Type::Outline;
}

std::vector<std::string> bundledNames() {
  std::vector<std::string> names;
  for (const BundledFont& f : bundledFonts()) names.emplace_back(f.name);
  std::sort(names.begin(), names.end());
  return names;
}

// A font that fails to read does not end the search, and its reason is dropped: the caller sees
// none, as for an unknown name.
std::optional<Font> bundled(std::string_view name, const std::u32string* only) {
  for (const BundledFont& f : bundledFonts()) {
    if (f.name != name) continue;
    std::string why;
    if (std::optional<figlet::Font> font = figlet::read(f.bytes, why, only)) return Font{std::string(name), std::move(*font)};
  }
  return std::nullopt;
}

std::optional<std::vector<Font>> readFonts(std::string_view bytes, const std::string& fileName, std::string& why,
                                          const std::u32string* only) {
  std::vector<Font> fonts;
  // Declared out here because bytes becomes a view into it and is parsed after the if block ends.
  std::optional<std::string> unzipped;
  if (isZip(bytes)) {
    if (!(unzipped = firstZippedFile(bytes, kMaxFontBytes, why))) return std::nullopt;
    bytes = *unzipped;
  }
  if (bytes.starts_with("flf2a") || bytes.starts_with("tlf2a")) {
    std::optional<figlet::Font> font = figlet::read(bytes, why, only);
    if (!font) return std::nullopt;
    // Without a slash, npos + 1 wraps to 0 and the whole name stays. "fonts/big.flf" becomes
    // "big.flf", then "big".
    std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    fonts.push_back({name, std::move(*font)});
  } else if (bytes.starts_with("\x13TheDraw")) {
    std::optional<std::vector<thedraw::Font>> read = thedraw::read(bytes, why);
    if (!read) return std::nullopt;
    // Braced initialisers run left to right, so the name is copied before the font is moved from.
    for (thedraw::Font& f : *read) fonts.push_back({f.name, std::move(f)});
  } else {
    why = unzipped ? "its zipped file is neither a FIGlet font nor a TheDraw font file"
                   : "it is neither a FIGlet font nor a TheDraw font file";
    return std::nullopt;
  }
  return fonts;
}

FontFile readFontFile(const std::string& path, const std::u32string* only) {
  plainfile::Bytes bytes = plainfile::read(path.c_str(), kMaxFontBytes);
  FontFile file{bytes.failure, std::nullopt, std::move(bytes.why)};
  if (file.failure == plainfile::Bytes::Failure::None) file.fonts = readFonts(bytes.bytes, path, file.why, only);
  return file;
}

// Gives up at the first line that takes the block past the limits, before any block is made.
std::optional<CellGrid> letter(const Font& font, std::u32string_view text, drawing::Style outline, bool* tooLarge) {
  bool large = false;
  if (!tooLarge) tooLarge = &large;
  *tooLarge = false;
  Stack stack;
  // The <= lets a text ending in a line feed have an empty last line: for "AB\n", start goes 0, 3,
  // 4, and the pass at 3 letters nothing.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string_view::npos) end = text.size();
    const std::u32string_view line = text.substr(start, end - start);
    start = end + 1;
    // As figlet prints its lines: each ended by a line end, even if it
    // letters nothing, and the last one only if it letters something.
    const bool last = start > text.size();
    if (const auto* fig = std::get_if<figlet::Font>(&font.face)) {
      const figlet::Rows rows = figlet::letter(*fig, line, std::size_t(limits::kMaxCount));
      // Lettering this wide was cut short by figlet::letter, so it is not stacked; cols is set
      // past kMaxCount for the size check below.
      if (!rows.empty() && rows[0].size() > std::size_t(limits::kMaxCount)) stack.cols = limits::kMaxCount + 1;
      else if (std::optional<CellGrid> grid = gridOf(rows)) stack.add(0, std::move(grid));
      else if (!last) stack.add(fig->height, std::nullopt);
    } else {
      const auto& tdf = std::get<thedraw::Font>(font.face);
      std::optional<CellGrid> grid = thedraw::letter(tdf, line, outline);
      if (!grid) {
        *tooLarge = true;
        return std::nullopt;
      }
      // thedraw::letter returns a grid of at least one cell even when it drew nothing, so the line
      // is tested with the same lookup it uses: a space, a glyph, or the capital's glyph for a
      // small letter.
      const bool drawn = std::any_of(line.begin(), line.end(), [&tdf](char32_t c) {
        return c == U' ' || tdf.glyph(c) || (c >= U'a' && c <= U'z' && tdf.glyph(c - U'a' + U'A'));
      });
      if (drawn) stack.add(0, std::move(grid));
      else if (!last) stack.add(std::max(tdf.height, 1), std::nullopt);
    }
    if (!limits::fits(stack.rows, stack.cols)) {
      *tooLarge = true;
      return std::nullopt;
    }
  }
  if (stack.cols == 0) return std::nullopt;
  CellGrid block(int(stack.rows), int(stack.cols));
  int top = 0;
  for (const Stack::Line& line : stack.lines) {
    if (line.grid)
      for (int r = 1; r <= line.grid->rows(); ++r)
        for (int c = 1; c <= line.grid->cols(); ++c) {
          // Gaps inside a line's own grid become spaces, while cells to the right of a narrower
          // line are left unset.
          const CellChar cell = line.grid->at(r, c);
          block.set(top + r, c, cell ? cell : CellChar(' '));
        }
    // Blank lines advance too: three lines of 6 rows, the middle one blank, start after rows 0, 6
    // and 12.
    top += line.rows;
  }
  return block;
}

std::u32string fromUtf8(std::string_view text) {
  std::u32string out;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto n = std::ptrdiff_t(text.size());
  for (std::ptrdiff_t i = 0; i < n;) {
    // Starts as the raw byte; a length of zero or less then steps on by one byte, so the loop ends
    // on malformed input too.
    char32_t cp = s[i];
    const int len = utf8::decodeAt(s, n, i, cp);
    out.push_back(cp);
    i += len > 0 ? len : 1;
  }
  return out;
}

}  // namespace textart
