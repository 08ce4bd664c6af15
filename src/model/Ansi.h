#pragma once
// The characters of a picture drawn with ANSI escape sequences (the colour
// art of the boards), read as a terminal would place them: cursor moves,
// line ends and line wraps applied, colours and attributes dropped. Needs
// no Qt.
#include "model/CellGrid.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace ansi {

// Whether the bytes hold escape sequences: ESC followed by "[".
bool hasEscapes(std::string_view bytes);

struct Read {
  std::optional<CellGrid> grid;  // none when the cursor went past the largest picture
  std::int64_t rows = 0;         // the rows the cursor reached
  std::int64_t attributes = 0;   // colour and attribute sequences left out
};
// The code page 437 bytes placed on a screen `width` columns wide: each
// character at the cursor, which then moves on and wraps at the width
// (once the next character comes, so a line end after a full row makes no
// empty row); CR to the row's start, LF to the next row's; the cursor
// sequences (up, down, forward, back, to a place, save and restore) move
// it; erasing the screen or a line empties those cells; 0x1A ends the
// picture. Other sequences do nothing.
Read read(std::string_view bytes, int width);

}  // namespace ansi
