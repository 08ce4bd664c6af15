/*
 * Writes counts with grouping commas and builds from them the sentence for a refused picture size.
 */
#include "core/Limits.h"

std::string limits::grouped(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  // 1234567 gets commas at 4, then at 1; 123 starts at 0 and gets none in front.
  for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(std::size_t(at), 1, ',');
  return n < 0 ? "-" + digits : digits;
}

std::string limits::tooLargeText(std::int64_t rows, std::int64_t cols) {
  return "A picture of " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + " by " + std::to_string(cols) +
         (cols == 1 ? " column" : " columns") + " (" + grouped(rows * cols) +
         " cells) is too large. The largest allowed is " + grouped(kMaxCells) +
         " cells, with at most 32767 rows and 32767 columns.";
}
