#include "core/TerminalText.h"

#include "core/ColourArt.h"
#include "core/Utf8Encode.h"

#include <array>
#include <vector>

namespace colour {
namespace {

// SGR's colour of each PC colour 0-7: kAnsiToPc turned round.
constexpr std::array<char, 8> kPcToSgr = [] {
  std::array<char, 8> out{};
  for (int sgr = 0; sgr < 8; ++sgr) out[kAnsiToPc[std::size_t(sgr)]] = char('0' + sgr);
  return out;
}();

// What a cell shows: foreground 0-15, background 0-15, blinking or not.
struct Shown {
  int fg, bg;
  bool blink;
};

Shown shownOf(std::uint8_t attribute, bool ice) {
  return {attribute & 0x0F, shownBackground(attribute, ice), blinks(attribute, ice)};
}

// The sequence from what the terminal shows (none after a reset) to what
// the cell shows, only its changes.
void changeTo(std::string& out, const Shown* from, const Shown& to) {
  char params[16];
  int n = 0;
  const auto separate = [&] {
    if (n > 0) params[n++] = ';';
  };
  if (to.blink != (from && from->blink)) {
    if (!to.blink) params[n++] = '2';
    params[n++] = '5';
  }
  if (!from || from->fg != to.fg) {
    separate();
    params[n++] = to.fg >= 8 ? '9' : '3';
    params[n++] = kPcToSgr[std::size_t(to.fg & 7)];
  }
  if (!from || from->bg != to.bg) {
    separate();
    if (to.bg >= 8) {
      params[n++] = '1';
      params[n++] = '0';
    } else {
      params[n++] = '4';
    }
    params[n++] = kPcToSgr[std::size_t(to.bg & 7)];
  }
  if (n == 0) return;
  out += "\x1B[";
  out.append(params, std::size_t(n));
  out += 'm';
}

bool blank(std::uint8_t code) { return code == ' ' || code == 0 || code == 255; }

}  // namespace

std::string terminalText(const CellGrid& art) {
  if (!art.coloured()) return utf8::encodeCells(art, utf8::CellRect::whole(art), "\n", true);
  const bool ice = art.look().ice;
  const auto& glyphs = utf8::table();
  const auto cols = std::size_t(art.cols());
  std::vector<std::uint8_t> codes(cols);
  std::string out;
  // Most cells are a glyph of up to three bytes and a short change.
  out.reserve(art.cellCount() * 6 + std::size_t(art.rows()) * 5);
  for (int r = 1; r <= art.rows(); ++r) {
    art.copyRow(r, 1, art.cols(), codes.data());
    const std::uint8_t* attributes = art.rowAttributes(r);
    std::size_t end = cols;
    while (end > 0 && blank(codes[end - 1]) && attributes[end - 1] == kDefaultAttribute) --end;
    Shown now{};
    bool reset = true;
    std::uint8_t last = 0;
    for (std::size_t c = 0; c < end; ++c) {
      const std::uint8_t a = attributes[c];
      if (reset || a != last) {
        const Shown to = shownOf(a, ice);
        changeTo(out, reset ? nullptr : &now, to);
        now = to;
        last = a;
        reset = false;
      }
      const utf8::Encoded& g = glyphs[codes[c]];
      out.append(g.bytes, g.size);
    }
    out += "\x1B[0m\n";
  }
  return out;
}

}  // namespace colour
