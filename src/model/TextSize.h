#pragma once
// How many rows and columns a picture's text form describes. Needs no Qt:
// the program measures a file with it before Qt is loaded.
#include <cstdint>
#include <string_view>

namespace textform {

struct Size {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
};

// Rows and columns the text describes; an empty text is 0 by 0. Each CR LF
// ends a line; every other byte, a lone CR or LF included, is one cell.
Size measure(std::string_view text);

}  // namespace textform
