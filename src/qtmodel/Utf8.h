#pragma once
// Cells as UTF-8, each code as the Unicode character of its glyph, and the
// checks that tell UTF-8 text. Works on a grid and a rectangle of its cells,
// so the whole picture, a selection and a file all convert alike.
#include "core/CellGrid.h"
#include "core/Utf8Decode.h"
#include "core/Utf8Encode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace utf8 {

// The UTF-8 of one code: codes 1 to 31 and 127 their symbols, code 0 a space.
QByteArrayView encode(std::uint8_t code);

// encodeCells, as a QByteArray.
QByteArray fromCells(const CellGrid& grid, const CellRect& rect, QByteArrayView lineEnd, bool finalLineEnd);

// Where the first byte sequence that is not UTF-8 (see decodeAt) starts.
std::optional<qsizetype> firstInvalid(QByteArrayView bytes);

// The byte order mark that may open UTF-8 text; not a character of it.
inline bool startsWithMark(QByteArrayView bytes) {
  return startsWithMark(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

// Valid UTF-8 holding at least one character of more than one byte: text
// no code page holds as it is. A byte order mark at the start counts: it
// declares the text UTF-8.
bool isWideText(QByteArrayView bytes);

}  // namespace utf8
