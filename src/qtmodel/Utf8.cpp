/*
 * Adapts the core's UTF-8 functions to Qt's byte types, leaving the encoding and checking to them.
 */
#include "qtmodel/Utf8.h"

#include "core/Utf8Encode.h"

#include <algorithm>
#include <cstring>

namespace utf8 {

QByteArrayView encode(std::uint8_t code) {
  // The view owns nothing; it points at the table entry's bytes.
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
  // The string_view argument picks the core's overload; passing bytes itself would call this
  // function again.
  return isWideText(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

}  // namespace utf8
