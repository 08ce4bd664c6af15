#pragma once
// The picture's text form (rows joined by CR LF, one byte a cell) as plain
// bytes: how many rows and columns a text describes, and a grid's text.
// Needs no Qt: the program measures and writes files with it before Qt is
// loaded.
#include "core/CellGrid.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace textform {

struct Size {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
};

// Rows and columns the text describes; an empty text is 0 by 0. Each CR LF
// ends a line; every other byte, a lone CR or LF included, is one cell.
Size measure(std::string_view text);

// The grid as text, empty cells as spaces, with no final line end.
std::string gridBytes(const CellGrid& grid);

}  // namespace textform
