#pragma once
// How large a picture may be, checked in one place. Needs no Qt; the
// window's form of the message is in qtmodel/LimitsQt.h.
#include <cstdint>
#include <string>

namespace limits {

// The most cells one picture may hold (4096 by 4096).
inline constexpr std::int64_t kMaxCells = 16'777'216;
// Rows and columns are 16-bit counts.
inline constexpr std::int64_t kMaxCount = 32767;
// The longest text a picture can come from: every cell, and a CR LF after
// each of the most rows (a saved file ends in one).
inline constexpr std::int64_t kMaxTextBytes = kMaxCells + 2 * kMaxCount;
// The longest UTF-8 text a picture can come from: up to four bytes a cell
// (a character beyond U+FFFF is one "?"), the line ends as above, and a
// byte order mark. Whether it fits is known only once it is decoded.
inline constexpr std::int64_t kMaxUtf8Bytes = 4 * kMaxCells + 2 * kMaxCount + 3;

inline bool fits(std::int64_t rows, std::int64_t cols) {
  return rows <= kMaxCount && cols <= kMaxCount && rows * cols <= kMaxCells;
}

// A count in digits grouped by threes, as English writes it: "16,777,216".
std::string grouped(std::int64_t n);

// The message a refused size gets, in UTF-8.
std::string tooLargeText(std::int64_t rows, std::int64_t cols);

}  // namespace limits
