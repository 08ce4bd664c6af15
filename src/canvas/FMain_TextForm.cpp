// The picture's text form: rows joined by CR LF, one byte per cell.
#include "app/FMain.h"

#include <limits>

QByteArray FMain::BuildSource() {
  const int rows = sCells.rows();
  const int cols = sCells.cols();
  QByteArray text;
  if (rows > 0 && cols > 0) {
    text.resize(qsizetype(rows) * (cols + 2) - 2);
    auto* out = reinterpret_cast<std::uint8_t*>(text.data());
    for (int r = 1; r <= rows; ++r) {
      sCells.copyRow(r, 1, cols, out);
      out += cols;
      if (r < rows) {
        *out++ = '\r';
        *out++ = '\n';
      }
    }
  }
  bSourceChanged = false;
  return text;
}

bool FMain::BuildImage(const QByteArray& sSource) {
  // First pass: the dimensions, so a text too large is refused before anything changes.
  const char* text = sSource.constData();
  const qsizetype n = sSource.size();
  qint64 rows = 0;
  qint64 cols = 0;
  if (n > 0) {
    qsizetype lineStart = 0;
    rows = 1;
    for (qsizetype i = 0; i + 1 < n; ++i) {
      if (text[i] == '\r' && text[i + 1] == '\n') {
        cols = std::max<qint64>(cols, i - lineStart);
        lineStart = i + 2;
        ++rows;
        ++i;
      }
    }
    cols = std::max<qint64>(cols, n - lineStart);
  }
  constexpr qint64 kMaxCount = std::numeric_limits<std::int16_t>::max();
  if (rows > kMaxCount || cols > kMaxCount || rows * cols > CellGrid::kMaxCells) {
    prompts().Tell(this, TooLargeMessage(std::max<qint64>(rows, 1), std::max<qint64>(cols, 1)));
    return false;
  }
  if (!SetDimensions(std::int16_t(rows), std::int16_t(cols), false)) return false;

  std::int16_t row = 1;
  std::int16_t col = 1;
  for (qsizetype i = 0; i < n; ++i) {
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') {
      ++row;
      col = 1;
      ++i;
      continue;
    }
    SetCell(row, col, std::uint8_t(text[i]));
    ++col;
  }
  return true;
}
