/*
 * Converts and checks UTF-8 for callers holding Qt byte types, mostly by passing views on to the
 * functions that need no Qt.
 */
#include "model/Utf8.h"

#include "model/Utf8Encode.h"

#include <algorithm>
#include <cstring>

namespace utf8 {

// The view points into the static table, so it stays valid after the call.
QByteArrayView encode(std::uint8_t code) {
  const Encoded& e = table()[code];
  return QByteArrayView(e.bytes, e.size);
}

QByteArray fromCells(const CellGrid& grid, const CellRect& rect, QByteArrayView lineEnd, bool finalLineEnd) {
  const std::string text =
      encodeCells(grid, rect, std::string_view(lineEnd.data(), std::size_t(lineEnd.size())), finalLineEnd);
  return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<qsizetype> firstInvalid(QByteArrayView bytes) {
  return firstInvalidAt(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

bool isWideText(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const qsizetype n = bytes.size();
  bool wide = startsWithMark(bytes);
  char32_t cp = 0;
  for (qsizetype i = 0; i < n;) {
    // Plain ASCII, eight bytes at a time: most of a large picture's file.
    std::uint64_t word;
    // A byte outside ASCII has its top bit set, so one mask tests all eight. The copy reads the
    // word at any alignment, and the length test keeps it inside the text.
    if (i + 8 <= n && (std::memcpy(&word, s + i, 8), (word & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const int len = decodeAt(s, n, i, cp);
    // One bad sequence rejects the whole text, whatever wide characters came before it.
    if (len == 0) return false;
    wide = true;
    i += len;
  }
  return wide;
}

}  // namespace utf8
