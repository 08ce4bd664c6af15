#include "qtmodel/TextForm.h"

#include "core/Limits.h"

#include <algorithm>
#include <cstring>

namespace textform {

std::optional<CellGrid> textToGrid(const QByteArray& text) {
  const Size size = measure(text);
  if (!limits::fits(size.rows, size.cols)) return std::nullopt;
  CellGrid grid(int(std::max<std::int64_t>(size.rows, 1)), int(std::max<std::int64_t>(size.cols, 1)));
  const char* s = text.constData();
  const qsizetype n = text.size();
  std::size_t rowStart = 0;
  std::size_t at = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') {
      rowStart += std::size_t(grid.cols());
      at = rowStart;
      ++i;
      continue;
    }
    grid.setAtIndex(at++, std::uint8_t(s[i]));
  }
  return grid;
}

QByteArray gridToText(const CellGrid& grid) {
  const std::string text = gridBytes(grid);
  return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace textform
