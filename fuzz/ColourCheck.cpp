#include "ColourCheck.h"

#include "core/Ansi.h"
#include "core/ColourRead.h"
#include "core/ColourWrite.h"
#include "core/Limits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::string checkArt(const colour::Read& read) {
  if (!read.art) return read.message.empty() ? "refused without a message" : "";
  const CellGrid& grid = *read.art;
  const colour::Look& art = grid.look();
  if (grid.rows() < 1 || grid.cols() < 1 || !limits::fits(grid.rows(), grid.cols())) return "beyond the limits";
  if (!grid.coloured() || grid.attributeBytes() != grid.cellCount()) return "the attribute plane is not the grid's size";
  if (!art.font.empty() && (art.fontHeight < 1 || art.fontHeight > 32 ||
                            art.font.size() != 256 * std::size_t(art.fontHeight)))
    return "a font of another size than its height gives";
  return "";
}

// Art written in a form and read again is the art: its cells (an empty
// one a space), their colours, and the look where the form keeps it.
std::string checkWritten(const CellGrid& art, colour::ArtForm form, const char* name) {
  const colour::Written written = colour::writeArt(art, form, nullptr);
  if (!written.bytes) return written.message.empty() ? "a write refused without a message" : "";
  const colour::Read again = colour::readArt(*written.bytes, name);
  if (!again.art) return "written art not read again: " + again.message;
  if (!again.message.empty()) return "written art read again with a message: " + again.message;
  const CellGrid& back = *again.art;
  if (back.rows() != art.rows() || back.cols() != art.cols()) return "written art read again at another size";
  for (std::size_t i = 0; i < art.cellCount(); ++i)
    if (back.atIndex(i).value_or(' ') != art.atIndex(i).value_or(' ') ||
        back.attributeAtIndex(i) != art.attributeAtIndex(i))
      return "written art read again with other cells";
  if (written.leftOut.empty() && !(back.look() == art.look())) return "written art read again in another look";
  return "";
}

}  // namespace

std::string checkColourArt(std::string_view bytes) {
  for (const char* name : {"a.ans", "a.bin", "a.xb"}) {
    const colour::Read read = colour::readArt(bytes, name);
    if (std::string failed = checkArt(read); !failed.empty()) return failed + " (" + name + ")";
    // A few bytes of cursor moves make millions of empty cells; what the
    // writers could get wrong shows in smaller art, which keeps the fuzzing fast.
    if (!read.art || read.art->cellCount() > (1u << 16)) continue;
    for (const auto& [form, written] : {std::pair{colour::ArtForm::Ansi, "a.ans"},
                                        std::pair{colour::ArtForm::Bin, "a.bin"},
                                        std::pair{colour::ArtForm::XBin, "a.xb"}})
      if (std::string failed = checkWritten(*read.art, form, written); !failed.empty())
        return failed + " (" + name + " as " + written + ")";
  }
  // As ANSI: the same characters as the reading without colours, with the same wrap.
  for (const ansi::Wrap wrap : {ansi::Wrap::Deferred, ansi::Wrap::AtOnce})
    for (const int width : {80, 1 + (bytes.empty() ? 0 : std::uint8_t(bytes[0]) % 64)}) {
      std::vector<std::uint8_t> attributes;
      const ansi::Read coloured = ansi::read(bytes, width, attributes, wrap);
      const ansi::Read plain = ansi::read(bytes, width, wrap);
      if (coloured.grid != plain.grid || coloured.rows != plain.rows) return "colours changed the characters";
      if (coloured.work > std::int64_t(bytes.size() + 1) * (width + 2)) return "work beyond the input's size";
      if (coloured.grid && attributes.size() != coloured.grid->cellCount()) return "attributes not the grid's size";
      if (!coloured.grid && !attributes.empty()) return "attributes without a grid";
    }
  // An XBin is as wide as its header says, and as tall unless cut.
  if (bytes.size() >= 11 && bytes.substr(0, 5) == std::string_view("XBIN\x1A", 5)) {
    const colour::Read read = colour::readXBin(bytes);
    if (read.art) {
      const int width = std::uint8_t(bytes[5]) | std::uint8_t(bytes[6]) << 8;
      const int height = std::uint8_t(bytes[7]) | std::uint8_t(bytes[8]) << 8;
      if (read.art->cols() != width) return "an XBin of another width";
      if (read.message.empty() ? read.art->rows() != height : read.art->rows() > height)
        return "an XBin of other rows than its header's";
      // A run's three bytes make at most 64 cells: the picture is as large
      // as the data makes it, whatever the header promises.
      if (read.art->cellCount() > 64 * bytes.size() + std::size_t(width)) return "more cells than the data makes";
    }
  }
  // A BIN as wide as 160 columns, as many rows as its pairs fill.
  {
    const colour::Read read = colour::readBin(bytes, nullptr);
    if (!read.art) return "a BIN refused";
    const std::size_t pairs = bytes.size() / 2;
    const std::size_t rows = std::max<std::size_t>(1, (pairs + 159) / 160);
    if (read.art->cols() != 160 || std::size_t(read.art->rows()) != std::min<std::size_t>(rows, 32767))
      return "a BIN of another size";
    if ((bytes.size() % 2 != 0 || rows > 32767) == read.message.empty()) return "a BIN cut without a message";
  }
  return "";
}
