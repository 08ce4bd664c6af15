#include "qtmodel/ClipCells.h"

#include "qtmodel/FileFormQt.h"
#include "core/Limits.h"
#include "qtmodel/Utf8.h"

#include <QtEndian>
#include <vector>

namespace clipcells {

QString toText(const CellGrid& grid, drawing::Rect r) {
  // The same text as a copy of the whole picture or a UTF-8 file: each row
  // up to its last cell that is not empty.
  return QString::fromUtf8(utf8::fromCells(grid, {r.top, r.left, r.bottom, r.right}, "\n", false));
}

std::optional<CellGrid> fromText(const QString& text) {
  // Read as a UTF-8 file is, so a paste and an open of the same text agree.
  fileform::Read read = fileform::fromFile(text.toUtf8(), {fileform::Encoding::Utf8, fileform::LineEnd::Lf});
  if (read.size.cols == 0) return std::nullopt;
  return std::move(read.grid);
}

// Rows and columns as 32-bit little-endian counts, then a cell at a time:
// 1 and the code, or 0 and 0 for an empty cell; a coloured block follows
// each pair with the cell's attribute. The length tells the two apart.
QByteArray toBytes(const CellGrid& grid, drawing::Rect r) {
  const bool colours = grid.coloured();
  const qsizetype width = colours ? 3 : 2;
  QByteArray out(8 + qsizetype(r.rows()) * r.cols() * width, '\0');
  char* p = out.data();
  qToLittleEndian<qint32>(r.rows(), p);
  qToLittleEndian<qint32>(r.cols(), p + 4);
  p += 8;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) {
      const CellChar c = grid.at(row, col);
      *p++ = c ? 1 : 0;
      *p++ = c ? char(*c) : 0;
      if (colours) *p++ = char(grid.attributeAt(row, col));
    }
  return out;
}

std::optional<CellGrid> fromBytes(const QByteArray& bytes) {
  if (bytes.size() < 8) return std::nullopt;
  const qint64 rows = qFromLittleEndian<qint32>(bytes.constData());
  const qint64 cols = qFromLittleEndian<qint32>(bytes.constData() + 4);
  if (rows < 1 || cols < 1 || !limits::fits(rows, cols)) return std::nullopt;
  const qint64 cells = rows * cols;
  const qint64 width = bytes.size() - 8 == cells * 2 ? 2 : bytes.size() - 8 == cells * 3 ? 3 : 0;
  if (width == 0) return std::nullopt;
  CellGrid block{int(rows), int(cols)};
  std::vector<std::uint8_t> attributes;
  if (width == 3) attributes.resize(block.cellCount());
  const char* p = bytes.constData() + 8;
  for (std::size_t i = 0; i < block.cellCount(); ++i, p += width) {
    if (p[0] == 1) block.setAtIndex(i, std::uint8_t(p[1]));
    else if (p[0] != 0) return std::nullopt;
    if (width == 3) attributes[i] = std::uint8_t(p[2]);
  }
  if (width == 3) block.setColours(std::move(attributes), colour::Look{});
  return block;
}

}  // namespace clipcells
