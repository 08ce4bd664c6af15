#pragma once
// Cells on the clipboard: as Unicode text (each code's glyph, rows by line
// breaks, empty cells as spaces) for any program, and as raw bytes under
// Glyphmill's own type, so a copy pasted back is exact.
#include "model/CellGrid.h"
#include "model/Tools.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace clipcells {

inline constexpr char kMimeType[] = "application/x-glyphmill-cells";

QString toText(const CellGrid& grid, tools::Rect r);
// Each character becomes its code, "?" where the code page has none; lines
// shorter than the longest are filled out with empty cells. None for no
// text or a block too large for a picture.
std::optional<CellGrid> fromText(const QString& text);

QByteArray toBytes(const CellGrid& grid, tools::Rect r);
// None for bytes that are not a block.
std::optional<CellGrid> fromBytes(const QByteArray& bytes);

}  // namespace clipcells
