#pragma once
// A picture as text for a terminal: its glyphs in UTF-8, a coloured
// picture's colours as the sixteen colours of SGR sequences, so that `cat`
// of the file in a modern terminal shows it. Needs no Qt.
#include "core/CellGrid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace colour {

// Each row is the picture's width at most, never wrapping, and ends with
// ESC[0m and LF; blanks in the default colours at its end are left out,
// showing in the terminal's own background. A colour changes only where
// it changes: foregrounds as 30-37 and 90-97 (bright, not bold, which
// terminals also draw heavier), backgrounds as 40-47, and with iCE colours
// 100-107. Without iCE a background of 8-15 blinks: SGR 5 on its shown
// colour, so a terminal that does not blink still shows the colours the
// picture shows most of the time. A plain picture is its text alone: the
// rows as UTF-8 with LF line ends, as the UTF-8 export writes them.
std::string terminalText(const CellGrid& art);
// The same bytes handed to put a piece at a time, so that a large picture's
// text is never held whole; false as soon as put fails.
bool writeTerminal(const CellGrid& art, const std::function<bool(std::string_view)>& put);

// The same text of a coloured picture made a row at a time from its cells
// as character and attribute pairs, for a picture read as it is written,
// with no grid made for it.
class TerminalRows {
 public:
  TerminalRows(std::size_t cols, bool ice, std::function<bool(std::string_view)> put);
  // One row's pairs: cols of them, or fewer when the rest are empty cells
  // in the default colours. False as soon as put fails.
  bool row(std::span<const std::uint8_t> pairs);
  // Hands on what waits.
  bool finish();

 private:
  bool ice_;
  std::function<bool(std::string_view)> put_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace colour
