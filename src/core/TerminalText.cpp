#include "core/TerminalText.h"

#include "core/ColourArt.h"
#include "core/Utf8Encode.h"

#include <array>
#include <utility>
#include <cstring>
#include <vector>

namespace colour {
namespace {

// SGR's colour of each PC colour 0-7: kAnsiToPc turned round.
constexpr std::array<char, 8> kPcToSgr = [] {
  std::array<char, 8> out{};
  for (int sgr = 0; sgr < 8; ++sgr) out[kAnsiToPc[std::size_t(sgr)]] = char('0' + sgr);
  return out;
}();

// The parameters of a foreground and of a background, PC colours 0-15,
// each with the ';' after it: 30-37 and 90-97 (bright, not bold, which
// terminals also draw heavier); 40-47 and 100-107. Four bytes each, so
// that one is copied whole whether it is kept or not.
struct Part {
  char bytes[4];
  std::uint8_t size;
};
constexpr std::array<Part, 16> kForegrounds = [] {
  std::array<Part, 16> out{};
  for (int pc = 0; pc < 16; ++pc)
    out[std::size_t(pc)] = {{pc >= 8 ? '9' : '3', kPcToSgr[std::size_t(pc & 7)], ';', 0}, 3};
  return out;
}();
constexpr std::array<Part, 16> kBackgrounds = [] {
  std::array<Part, 16> out{};
  for (int pc = 0; pc < 16; ++pc)
    out[std::size_t(pc)] = pc >= 8 ? Part{{'1', '0', kPcToSgr[std::size_t(pc & 7)], ';'}, 4}
                                   : Part{{'4', kPcToSgr[std::size_t(pc)], ';', 0}, 3};
  return out;
}();
// Blinking turned on and off.
constexpr std::array<Part, 2> kBlinks = {Part{{'2', '5', ';', 0}, 3}, Part{{'5', ';', 0, 0}, 2}};

// What the terminal's pen shows: foreground and background 0-15 (-1 after
// a reset, the terminal's own), blinking or not.
struct Pen {
  int fg = -1, bg = -1;
  bool blink = false;
};

bool blank(std::uint8_t code) { return code == ' ' || code == 0 || code == 255; }

// Writes the sequence that turns the pen into what attribute a shows, only
// its changes, at p (room for 12 bytes); the end of what it wrote. Every
// part is written, and kept by moving on past it only when it changes:
// colours in runs change unforeseeably, and a guess missed costs more.
char* changeTo(char* p, Pen& pen, std::uint8_t a, bool ice) {
  const int fg = a & 0x0F, bg = shownBackground(a, ice);
  const bool blink = blinks(a, ice);
  p[0] = '\x1B';
  p[1] = '[';
  char* q = p + 2;
  const Part& blinking = kBlinks[blink];
  std::memcpy(q, blinking.bytes, 4);
  q += (blink != pen.blink) * blinking.size;
  const Part& fore = kForegrounds[std::size_t(fg)];
  std::memcpy(q, fore.bytes, 4);
  q += (fg != pen.fg) * fore.size;
  const Part& back = kBackgrounds[std::size_t(bg)];
  std::memcpy(q, back.bytes, 4);
  q += (bg != pen.bg) * back.size;
  pen = {fg, bg, blink};
  if (q == p + 2) return p;
  q[-1] = 'm';
  return q;
}

// Pieces about this long are handed on: room for one beside a whole row
// (a change and a glyph a cell, and the row's end), made once.
constexpr std::size_t kPiece = 1 << 16;
std::size_t roomFor(std::size_t cols) { return kPiece + cols * (12 + 3) + 9; }

// One row of cols cells at p, their codes and attributes as code(c) and
// attribute(c) give them; the end of what it wrote.
template <typename Code, typename Attribute>
inline char* writeRow(char* p, std::size_t cols, bool ice, Code code, Attribute attribute) {
  const utf8::Encoded* glyphs = utf8::table().data();
  std::size_t end = cols;
  while (end > 0 && blank(code(end - 1)) && attribute(end - 1) == kDefaultAttribute) --end;
  Pen pen;
  std::size_t c = 0;
  while (c < end) {
    const std::uint8_t a = attribute(c);
    p = changeTo(p, pen, a, ice);
    // The run of cells in this attribute; all four bytes of each glyph at
    // once, the size byte after it written over next.
    do {
      const utf8::Encoded g = glyphs[code(c)];
      std::memcpy(p, &g, sizeof g);
      p += g.size;
      ++c;
    } while (c < end && attribute(c) == a);
  }
  std::memcpy(p, "\x1B[0m\n", 5);
  return p + 5;
}

}  // namespace

bool writeTerminal(const CellGrid& art, const std::function<bool(std::string_view)>& put) {
  if (!art.coloured()) return put(utf8::encodeCells(art, utf8::CellRect::whole(art), "\n", true));
  const bool ice = art.look().ice;
  const auto cols = std::size_t(art.cols());
  std::vector<char> buffer(roomFor(cols));
  std::size_t used = 0;
  for (int r = 1; r <= art.rows(); ++r) {
    const std::size_t first = std::size_t(r - 1) * cols;
    const std::uint8_t* attributes = art.rowAttributes(r);
    char* const p = writeRow(
        buffer.data() + used, cols, ice,
        [&](std::size_t c) { return art.atIndex(first + c).value_or(std::uint8_t(' ')); },
        [attributes](std::size_t c) { return attributes[c]; });
    used = std::size_t(p - buffer.data());
    if (used >= kPiece) {
      if (!put(std::string_view(buffer.data(), used))) return false;
      used = 0;
    }
  }
  return used == 0 || put(std::string_view(buffer.data(), used));
}

TerminalRows::TerminalRows(std::size_t cols, bool ice, std::function<bool(std::string_view)> put)
    // Left unset: only what is written is touched.
    : ice_(ice), put_(std::move(put)), buffer_(new char[roomFor(cols)]) {}

bool TerminalRows::row(std::span<const std::uint8_t> pairs) {
  const std::uint8_t* cells = pairs.data();
  char* const start = buffer_.get();
  char* const p = writeRow(
      start + used_, pairs.size() / 2, ice_, [cells](std::size_t c) { return cells[2 * c]; },
      [cells](std::size_t c) { return cells[2 * c + 1]; });
  used_ = std::size_t(p - start);
  if (used_ < kPiece) return true;
  used_ = 0;
  return put_(std::string_view(start, std::size_t(p - start)));
}

bool TerminalRows::finish() {
  const std::size_t used = std::exchange(used_, 0);
  return used == 0 || put_(std::string_view(buffer_.get(), used));
}

std::string terminalText(const CellGrid& art) {
  std::string out;
  writeTerminal(art, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

}  // namespace colour
