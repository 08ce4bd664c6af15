#include "textart/TheDrawFont.h"

#include "core/Limits.h"

#include <algorithm>
#include <cstdint>

namespace thedraw {
namespace {

constexpr std::string_view kMagic = "\x13TheDraw FONTS file\x1A";
constexpr std::string_view kFontMark("\x55\xAA\x00\xFF", 4);
// The mark, the name's length and twelve bytes of name, four unused bytes,
// the type, the spacing, the size of the glyph data and the 94 offsets.
constexpr std::size_t kFontHeader = 4 + 1 + 12 + 4 + 1 + 1 + 2 + 94 * 2;
constexpr int kMaxWidth = 80;
constexpr int kMaxHeight = 25;
// The widest gap between letters the format holds.
constexpr int kMaxSpacing = 40;

std::uint8_t byteAt(std::string_view b, std::size_t i) { return std::uint8_t(b[i]); }
unsigned wordAt(std::string_view b, std::size_t i) { return byteAt(b, i) | unsigned(byteAt(b, i + 1)) << 8; }

// A glyph from its place in the font's data; none when it runs past the
// data or is larger than the format allows.
std::optional<Glyph> glyphAt(std::string_view data, std::size_t at, Type type) {
  if (at + 2 > data.size()) return std::nullopt;
  Glyph g;
  g.width = byteAt(data, at);
  g.height = byteAt(data, at + 1);
  if (g.width > kMaxWidth || g.height > kMaxHeight) return std::nullopt;
  std::vector<std::uint8_t> row;
  for (std::size_t i = at + 2;; ++i) {
    if (i >= data.size()) return std::nullopt;
    const std::uint8_t code = byteAt(data, i);
    if (code == 0 || code == '\r') {
      g.rows.push_back(std::move(row));
      row.clear();
      if (code == 0) break;
      continue;
    }
    row.push_back(code);
    // Every character of a colour glyph is followed by its colours.
    if (type == Type::Colour && ++i >= data.size()) return std::nullopt;
  }
  // A glyph ending in a row break has an empty last row that is no row.
  if (g.rows.size() > 1 && g.rows.back().empty()) g.rows.pop_back();
  g.height = std::max(g.height, int(g.rows.size()));
  for (const auto& r : g.rows) g.width = std::max(g.width, int(r.size()));
  if (g.width > kMaxWidth || g.height > kMaxHeight) return std::nullopt;
  g.rows.resize(std::size_t(g.height));
  for (auto& r : g.rows) r.resize(std::size_t(g.width), ' ');
  return g;
}

}  // namespace

std::optional<std::vector<Font>> read(std::string_view bytes, std::string& why) {
  if (!bytes.starts_with(kMagic)) {
    why = "it is no TheDraw font file (it does not start with \"TheDraw FONTS file\")";
    return std::nullopt;
  }
  std::vector<Font> fonts;
  std::size_t at = kMagic.size();
  while (at + kFontHeader <= bytes.size() && bytes.substr(at, 4) == kFontMark) {
    Font font;
    const std::size_t nameLength = std::min<std::size_t>(byteAt(bytes, at + 4), 12);
    font.name = std::string(bytes.substr(at + 5, nameLength));
    font.name.erase(std::find(font.name.begin(), font.name.end(), '\0'), font.name.end());
    const std::uint8_t type = byteAt(bytes, at + 21);
    // Stored one more than the columns it stands for.
    font.spacing = std::clamp(int(byteAt(bytes, at + 22)) - 1, 0, kMaxSpacing);
    const std::size_t size = wordAt(bytes, at + 23);
    const std::size_t dataAt = at + kFontHeader;
    std::string fault;
    if (type > 2) fault = "a type " + std::to_string(type) + " that is neither outline, block nor colour";
    else if (dataAt + size > bytes.size()) fault = "glyph data past the end of the file";
    const std::string_view data = bytes.substr(std::min(dataAt, bytes.size()), size);
    font.type = Type(type);
    for (std::size_t i = 0; i < 94 && fault.empty(); ++i) {
      const unsigned offset = wordAt(bytes, at + 25 + 2 * i);
      if (offset == 0xFFFF) continue;
      font.glyphs[i] = glyphAt(data, offset, font.type);
      if (!font.glyphs[i]) fault = std::string("a broken glyph for '") + char('!' + i) + "'";
      else font.height = std::max(font.height, font.glyphs[i]->height);
    }
    if (!fault.empty()) {
      if (fonts.empty()) {
        why = "its font \"" + font.name + "\" has " + fault;
        return std::nullopt;
      }
      break;
    }
    fonts.push_back(std::move(font));
    at = dataAt + size;
  }
  if (fonts.empty()) {
    why = "it holds no font";
    return std::nullopt;
  }
  return fonts;
}

std::uint8_t outlinePiece(std::uint8_t letter, drawing::Style style) {
  // The pieces by letter: A and B the horizontal and vertical lines, C to
  // F the corners (top left, top right, bottom left, bottom right), G to K
  // the joins (left, right, top, bottom, middle); @ a blank inside the
  // outline. Each row is a style: single, double, double across, double up.
  static constexpr std::uint8_t kPieces[4][11] = {
      {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5},
      {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE},
      {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE, 0xC6, 0xB5, 0xD1, 0xCF, 0xD8},
      {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD, 0xC7, 0xB6, 0xD2, 0xD0, 0xD7},
  };
  if (letter == '@') return ' ';
  if (letter < 'A' || letter > 'K') return letter;
  const int row = style == drawing::Style::Double             ? 1
                  : style == drawing::Style::DoubleHorizontal ? 2
                  : style == drawing::Style::DoubleVertical   ? 3
                                                            : 0;
  return kPieces[row][letter - 'A'];
}

std::optional<CellGrid> letter(const Font& font, std::u32string_view text, drawing::Style outline) {
  std::vector<const Glyph*> glyphs;
  std::int64_t width = 0;
  const int space = font.spacing + 3;
  for (char32_t c : text) {
    const Glyph* g = font.glyph(c);
    if (!g && c >= U'a' && c <= U'z') g = font.glyph(c - U'a' + U'A');
    if (!g && c != U' ') continue;
    if (!glyphs.empty()) width += font.spacing;
    glyphs.push_back(g);
    width += g ? g->width : space;
  }
  // Measured before any cell is made: a line too long for a picture costs
  // no more than its list of glyphs.
  if (!limits::fits(std::max(font.height, 1), width)) return std::nullopt;
  CellGrid grid(std::max(font.height, 1), std::max(int(width), 1));
  int col = 1;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (i > 0) col += font.spacing;
    const Glyph* g = glyphs[i];
    if (!g) {
      col += space;
      continue;
    }
    for (int r = 0; r < g->height; ++r)
      for (int k = 0; k < g->width; ++k) {
        std::uint8_t code = g->rows[std::size_t(r)][std::size_t(k)];
        if (font.type == Type::Outline) code = outlinePiece(code, outline);
        if (code != ' ') grid.set(r + 1, col + k, code);
      }
    col += g->width;
  }
  return grid;
}

}  // namespace thedraw
