/*
 * Converts between a picture's size and its CR LF text: one pass counts rows and the widest line,
 * the other lays a grid out as bytes.
 */
#include "core/TextSize.h"

#include <algorithm>
#include <cstring>

namespace textform {

Size measure(std::string_view text) {
  const char* s = text.data();
  const char* const end = s + text.size();
  Size size;
  if (s == end) return size;
  const char* lineStart = s;
  size.rows = 1;
  // Found a CR at a time: a line holds few but the one it ends with.
  for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p))));) {
    // p is past the CR either way, so a lone CR stays a cell of its line; "ab\r\nc" gives 2 rows,
    // 2 columns.
    if (++p < end && *p == '\n') {
      size.cols = std::max<std::int64_t>(size.cols, p - 1 - lineStart);
      lineStart = ++p;
      ++size.rows;
    }
  }
  size.cols = std::max<std::int64_t>(size.cols, end - lineStart);
  return size;
}

std::string gridBytes(const CellGrid& grid) {
  const int rows = grid.rows();
  const int cols = grid.cols();
  std::string text;
  if (rows < 1 || cols < 1) return text;
  // CR LF goes between rows only: 2 rows of 3 cells take 2 * 5 - 2 = 8 bytes.
  text.resize(std::size_t(rows) * std::size_t(cols + 2) - 2);
  auto* out = reinterpret_cast<std::uint8_t*>(text.data());
  for (int r = 1; r <= rows; ++r) {
    grid.copyRow(r, 1, cols, out);
    out += cols;
    if (r < rows) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  return text;
}

}  // namespace textform
