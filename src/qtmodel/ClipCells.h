#pragma once
// Cells on the clipboard: as Unicode text for any program (each code's
// glyph, rows by line breaks, each up to its last cell that is not empty,
// empty cells before it as spaces), and as raw bytes under Glyphmill's own
// type, so a copy pasted back is exact: the characters, and a coloured
// picture's attributes with them. The text holds characters only.
#include "core/CellGrid.h"
#include "core/Drawing.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace clipcells {

inline constexpr char kMimeType[] = "application/x-glyphmill-cells";

QString toText(const CellGrid& grid, drawing::Rect r);
// Read as a UTF-8 file is (fileform::fromFile): any line ends, each
// character its code through cp437::map, tabs filled out with spaces;
// lines shorter than the longest end in empty cells. None for no text or
// a block too large for a picture.
std::optional<CellGrid> fromText(const QString& text);

// A coloured grid's cells carry their attributes; a plain grid's bytes are
// those of the form before colours, which older copies of the program read.
QByteArray toBytes(const CellGrid& grid, drawing::Rect r);
// Either form; a coloured block comes back coloured (in the default look:
// the attributes are what it carries). None for bytes that are not a block.
std::optional<CellGrid> fromBytes(const QByteArray& bytes);

}  // namespace clipcells
