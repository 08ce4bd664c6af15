#pragma once
// The server's document as a coloured picture and its SAUCE record, and back.
#include "core/CellGrid.h"
#include "core/Sauce.h"
#include "session/Protocol.h"

#include <QString>

#include <optional>

namespace session {

struct DocPicture {
  CellGrid grid;  // coloured, with the document's look
  sauce::Record record;
};

// The document as a picture: none, with the reason in words, when it does
// not fit the project's limits or its cells are not columns * rows.
std::optional<DocPicture> toPicture(const Doc& doc, QString* problem = nullptr);
// The picture as the server would hold it; an empty cell is a space.
Doc toDoc(const CellGrid& grid, const sauce::Record* record);

// One cell both ways: an attribute's colours are fg in the low four bits,
// bg in the high four.
Block blockOf(CellChar c, std::uint8_t attribute);
inline std::uint8_t attributeOf(Block b) { return std::uint8_t((b.bg & 0x0F) << 4 | (b.fg & 0x0F)); }

// The SAUCE fields the server relays, read from a record and put into one
// (text converted to and from code page 437, cut to the fields' sizes).
SauceFields sauceOf(const sauce::Record* record);
sauce::Record withSauce(const sauce::Record* record, const SauceFields& fields);

}  // namespace session
