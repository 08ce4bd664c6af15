#pragma once
// The picture's text form: rows joined by CR LF, one byte a cell, empty
// cells as spaces. Usable without a window.
#include "model/CellGrid.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace textform {

struct Size {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
};

// Rows and columns the text describes; an empty text is 0 by 0. Each CR LF
// ends a line; every other byte, a lone CR or LF included, is one cell.
Size measure(const QByteArray& text);

// The grid a text describes, at least 1 by 1, short lines padded with empty
// cells; nullopt when it would be too large (measure() tells how large).
std::optional<CellGrid> textToGrid(const QByteArray& text);

// The grid as text, with no final line end.
QByteArray gridToText(const CellGrid& grid);

}  // namespace textform
