/*
 * Turns a rectangle of a grid into clipboard text or bytes, and such content back into a grid of
 * its own. Both readers check the size before they build a grid, and give none rather than part of
 * a block. Text cannot tell an empty cell from a space; the bytes can.
 */
#include "model/ClipCells.h"

#include "model/Cp437.h"
#include "model/Limits.h"
#include "model/Utf8.h"

#include <QStringList>
#include <QtEndian>
#include <algorithm>

namespace clipcells {

QString toText(const CellGrid& grid, tools::Rect r) {
  // The same text as a copy of the whole picture or a UTF-8 file.
  return QString::fromUtf8(utf8::fromCells(grid, {r.top, r.left, r.bottom, r.right}, "\n", false));
}

std::optional<CellGrid> fromText(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char('\r'));
  // Only one line end is dropped: "a\n\n" keeps two rows, the second empty.
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  if (t.isEmpty()) return std::nullopt;
  const QStringList lines = t.split(QLatin1Char('\n'));
  // Characters, not UTF-16 units: a pair of surrogates is one character.
  auto length = [](const QString& line) {
    // Must count as the filling loop below does, or col would run past the block's width.
    qsizetype n = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
      if (!line[i].isLowSurrogate() || i == 0 || !line[i - 1].isHighSurrogate()) ++n;
    return n;
  };
  qsizetype cols = 0;
  for (const QString& line : lines) cols = std::max(cols, length(line));
  const qsizetype rows = lines.size();
  // Text of line breaks alone has rows but no columns, and is refused here.
  if (cols == 0 || !limits::fits(rows, cols)) return std::nullopt;
  CellGrid block{int(rows), int(cols)};
  for (int r = 0; r < rows; ++r) {
    const QString& line = lines[r];
    int col = 1;
    for (qsizetype i = 0; i < line.size(); ++i) {
      const QChar ch = line[i];
      // The high half before it has already given the pair's one "?".
      if (ch.isLowSurrogate() && i > 0 && line[i - 1].isHighSurrogate()) continue;
      const std::optional<std::uint8_t> code = ch.isSurrogate() ? std::nullopt : cp437::fromUnicode(ch.unicode());
      block.set(r + 1, col++, code ? *code : std::uint8_t('?'));
    }
  }
  return block;
}

// Rows and columns as 32-bit little-endian counts, then two bytes a cell:
// 1 and the code, or 0 and 0 for an empty cell.
QByteArray toBytes(const CellGrid& grid, tools::Rect r) {
  // A block of 2 by 3 takes 8 + 2 * 3 * 2 = 20 bytes.
  QByteArray out(8 + qsizetype(r.rows()) * r.cols() * 2, '\0');
  char* p = out.data();
  qToLittleEndian<qint32>(r.rows(), p);
  qToLittleEndian<qint32>(r.cols(), p + 4);
  p += 8;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) {
      const CellChar c = grid.at(row, col);
      *p++ = c ? 1 : 0;
      *p++ = c ? char(*c) : 0;
    }
  return out;
}

std::optional<CellGrid> fromBytes(const QByteArray& bytes) {
  if (bytes.size() < 8) return std::nullopt;
  const qint64 rows = qFromLittleEndian<qint32>(bytes.constData());
  const qint64 cols = qFromLittleEndian<qint32>(bytes.constData() + 4);
  // The limits come before the multiplication, which keeps it small; the exact length then keeps
  // the loop below within the bytes.
  if (rows < 1 || cols < 1 || !limits::fits(rows, cols) || bytes.size() != 8 + rows * cols * 2) return std::nullopt;
  CellGrid block{int(rows), int(cols)};
  const char* p = bytes.constData() + 8;
  // Cell indices run row by row, the order toBytes writes in. A first byte other than 0 or 1
  // refuses the whole block.
  for (std::size_t i = 0; i < block.cellCount(); ++i, p += 2) {
    if (p[0] == 1) block.setAtIndex(i, std::uint8_t(p[1]));
    else if (p[0] != 0) return std::nullopt;
  }
  return block;
}

}  // namespace clipcells
