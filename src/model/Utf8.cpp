#include "model/Utf8.h"

#include "model/Utf8Encode.h"

#include <algorithm>
#include <cstring>

namespace utf8 {

QByteArrayView encode(std::uint8_t code) {
  const Encoded& e = table()[code];
  return QByteArrayView(e.bytes, e.size);
}

QByteArray fromCells(const CellGrid& grid, const CellRect& rect, QByteArrayView lineEnd, bool finalLineEnd) {
  const CellRect r{std::max(rect.top, 1), std::max(rect.left, 1), std::min(rect.bottom, grid.rows()),
                   std::min(rect.right, grid.cols())};
  QByteArray out;
  if (r.isEmpty()) return out;
  const qsizetype rows = r.bottom - r.top + 1;
  const qsizetype cols = r.right - r.left + 1;
  // Room for three bytes a cell and the copy's slack; cut to size at the end.
  out.resize(rows * (cols * 3 + lineEnd.size()) + 3);
  char* dst = out.data();
  const Encoded* t = table().data();
  for (int row = r.top; row <= r.bottom; ++row) {
    const std::size_t first = grid.index(row, r.left);
    const std::size_t end = first + std::size_t(grid.lastFilled(row, r.left, r.right) - r.left + 1);
    for (std::size_t i = first; i < end; ++i) dst = put(t, dst, grid.atIndex(i).value_or(std::uint8_t(' ')));
    if (row < r.bottom || finalLineEnd) {
      std::memcpy(dst, lineEnd.data(), std::size_t(lineEnd.size()));
      dst += lineEnd.size();
    }
  }
  out.truncate(dst - out.constData());
  return out;
}

std::optional<qsizetype> firstInvalid(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const qsizetype n = bytes.size();
  char32_t cp = 0;
  for (qsizetype i = 0; i < n;) {
    const int len = decodeAt(s, n, i, cp);
    if (len == 0) return i;
    i += len;
  }
  return std::nullopt;
}

bool isWideText(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const qsizetype n = bytes.size();
  bool wide = startsWithMark(bytes);
  char32_t cp = 0;
  for (qsizetype i = 0; i < n;) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const int len = decodeAt(s, n, i, cp);
    if (len == 0) return false;
    wide = true;
    i += len;
  }
  return wide;
}

}  // namespace utf8
