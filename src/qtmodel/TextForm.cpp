/*
 * Turns text into a grid of byte cells and back, and carries colours over after an edit.
 * textToGrid stores characters only, so keepColours runs on its result, with the earlier grid, to
 * bring the attributes across.
 */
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
    // Only CR followed by LF ends a row; a lone CR or LF is stored as a cell. Cells a short line
    // leaves unwritten stay empty.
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

namespace {

// Whether row a of one grid holds the characters of row b of the other,
// cells past either's width counting as empty.
bool sameRow(const CellGrid& x, int a, const CellGrid& y, int b) {
  const CellChar* p = x.rowCells(a);
  const CellChar* q = y.rowCells(b);
  const int common = std::min(x.cols(), y.cols());
  if (!std::equal(p, p + common, q)) return false;
  const auto empty = [](CellChar c) { return !c; };
  return std::all_of(p + common, p + x.cols(), empty) && std::all_of(q + common, q + y.cols(), empty);
}

}  // namespace

void keepColours(CellGrid& grid, const CellGrid& was) {
  if (!was.coloured()) return;
  grid.setLook(was.sharedLook());
  const int rows = grid.rows(), old = was.rows();
  int head = 0;
  while (head < rows && head < old && sameRow(grid, head + 1, was, head + 1)) ++head;
  // Stopping at head keeps a row from being matched twice. With 5 old rows and a distinct one
  // inserted after row 2, head is 2 and tail 3: rows 1 and 2 copy straight across, new rows 4 to 6
  // take old 3 to 5, and new row 3 copies nothing.
  int tail = 0;
  while (tail < rows - head && tail < old - head && sameRow(grid, rows - tail, was, old - tail)) ++tail;
  const int cols = std::min(grid.cols(), was.cols());
  const auto copyRow = [&](int to, int from) {
    const std::uint8_t* a = was.rowAttributes(from);
    const std::size_t at = grid.index(to, 1);
    for (int c = 0; c < cols; ++c) grid.setAttributeAtIndex(at + std::size_t(c), a[c]);
  };
  for (int r = 1; r <= rows - tail; ++r)
    if (r <= old - tail) copyRow(r, r);
  for (int k = 0; k < tail; ++k) copyRow(rows - k, old - k);
}

QByteArray gridToText(const CellGrid& grid) {
  const std::string text = gridBytes(grid);
  return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace textform
