#pragma once
// Coloured art read from the files of the boards: ANSI (.ANS), binary text
// (.BIN) and XBin (.XB). Every size and count is checked against the
// largest picture before anything is made for it, and a damaged file is cut
// or refused with one message saying what and where. Needs no Qt.
#include "core/ColourArt.h"
#include "core/Sauce.h"

#include <optional>
#include <string>
#include <string_view>

namespace colour {

struct Read {
  std::optional<CellGrid> art;  // a coloured grid; none when refused
  // What was cut or refused, and where; empty when the file was read whole.
  std::string message;
};

// ANSI art with its colours, on a screen as wide as the record's width
// (else 80), as ansi::read places the characters with DOS's wrap, at once
// (the size ansilove gives such art too); the record's flags and font name
// are kept.
Read readAnsiArt(std::string_view bytes, const sauce::Record* record);
// Character and attribute pairs, row after row, as wide as a binary text
// record says (twice its file type) or 160 columns; a last row left short
// is filled with empty cells in the default colours.
Read readBin(std::string_view bytes, const sauce::Record* record);
// An XBin: its header, palette, font and picture, compressed or not.
// 512-character fonts are refused.
Read readXBin(std::string_view bytes);
// Whether a file of this name is coloured art: .ans, .bin or .xb, in any case.
bool artName(std::string_view fileName);
// The file read by its name's extension (.ans, .bin, .xb, in any case),
// its SAUCE record taken off first.
Read readArt(std::string_view bytes, std::string_view fileName);

}  // namespace colour
