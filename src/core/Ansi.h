#pragma once
// The characters of a picture drawn with ANSI escape sequences (the colour
// art of the boards), read as a terminal would place them: cursor moves,
// tabs, line ends and line wraps applied, colours and attributes dropped
// or, when asked for, kept as PC attributes. Needs no Qt.
#include "core/CellGrid.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ansi {

// Whether the bytes hold escape sequences: ESC followed by "[".
bool hasEscapes(std::string_view bytes);

struct Read {
  std::optional<CellGrid> grid;  // none when a character landed past the largest picture
  std::int64_t rows = 0;         // the rows written, or the row past the limit a character reached
  std::int64_t attributes = 0;   // colour and attribute sequences left out
  // The reading's steps, apart from making the grid it gives: at most one
  // row's width for each byte, whatever came before (a clear or an erase
  // costs what was drawn since, never the whole picture again).
  std::int64_t work = 0;
};
// Where the cursor goes from a character written in a row's last column.
enum class Wrap {
  // As a terminal (tmux, xterm): it stays there and wraps when the next
  // character comes, so a line end, a colour or an erase after a full row
  // makes no empty row, and a cursor move cancels the wrap.
  Deferred,
  // As DOS's ANSI.SYS, on which the art of the boards was drawn and seen:
  // to the next row's start at once, so a full row then CR LF leaves an
  // empty row, and moves, tabs and saves count from the next row's start;
  // a tab that reaches the edge wraps too (DOS wrote spaces up to the stop).
  AtOnce,
};

// The code page 437 bytes placed on a screen `width` columns wide: each
// character at the cursor, which then moves on and wraps at the width as
// `wrap` says; a tab to the next multiple of 8, within the width;
// CR to the row's start, LF to the next row's; the cursor sequences (up,
// down, forward, back, to a place, save and restore) move it, held within
// the width and the largest picture; erasing the screen empties it and
// homes the cursor, erasing a line empties those cells; an ESC inside an
// unfinished sequence starts a new one; 0x1A ends the picture. Other
// sequences do nothing. The picture is as tall as its last row that a
// character landed in since the last clear.
Read read(std::string_view bytes, int width, Wrap wrap = Wrap::Deferred);
// The same with the colours kept: each cell's PC attribute, in the grid's
// index order, from SGR 0, 1, 5, 7, 22, 25, 27, 30-37, 39, 40-47, 49,
// 90-97 and 100-107 (other numbers change nothing); cells no character
// landed in, and erased ones, in the default colours. Empty when the
// reading gives no grid.
Read read(std::string_view bytes, int width, std::vector<std::uint8_t>& attributes, Wrap wrap = Wrap::Deferred);

}  // namespace ansi
