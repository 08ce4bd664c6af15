#pragma once
// The picture's text form: rows joined by CR LF, one byte a cell, empty
// cells as spaces. Usable without a window.
#include "core/CellGrid.h"
#include "core/TextSize.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace textform {

inline Size measure(QByteArrayView text) { return measure(std::string_view(text.data(), std::size_t(text.size()))); }

// The grid a text describes, at least 1 by 1, short lines padded with empty
// cells; nullopt when it would be too large (measure() tells how large).
std::optional<CellGrid> textToGrid(const QByteArray& text);

// The grid a text made (characters only) coloured as `was`, the picture
// the text was made from, when that is coloured; a plain `was` leaves it
// plain. Rows alike at the start and at the end of both are matched, so a
// row the text adds or takes out in between moves no colours; the rows
// between are matched in order, each cell keeping the colours of the
// cell it replaces. Cells the text adds take the default pair.
void keepColours(CellGrid& grid, const CellGrid& was);

// The grid as text, with no final line end.
QByteArray gridToText(const CellGrid& grid);

}  // namespace textform
