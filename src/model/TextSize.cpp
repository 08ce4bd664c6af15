#include "model/TextSize.h"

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
    // The step past the CR happens even when no LF follows, so a lone CR stays a cell; in "ab" CR
    // LF "c" the first line measures 2.
    if (++p < end && *p == '\n') {
      size.cols = std::max<std::int64_t>(size.cols, p - 1 - lineStart);
      lineStart = ++p;
      ++size.rows;
    }
  }
  size.cols = std::max<std::int64_t>(size.cols, end - lineStart);
  return size;
}

}  // namespace textform
