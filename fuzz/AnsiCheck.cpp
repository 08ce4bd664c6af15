#include "AnsiCheck.h"

#include "core/Ansi.h"
#include "core/Limits.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

bool isControl(char c) { return c == '\x1B' || c == '\r' || c == '\n' || c == '\t' || c == '\x1A'; }

std::string checkAt(std::string_view bytes, int width, ansi::Wrap wrap) {
  const std::int64_t maxRows = std::min<std::int64_t>(limits::kMaxCount, limits::kMaxCells / width);
  const ansi::Read read = ansi::read(bytes, width, wrap);

  // Each byte costs at most a row of the width, however many clears or
  // erases came before.
  if (read.work > std::int64_t(bytes.size() + 1) * (width + 2)) return "work beyond the input's size";
  if (read.attributes > std::count(bytes.begin(), bytes.end(), 'm')) return "more attributes than sequences";

  if (!read.grid) {
    if (read.rows <= maxRows) return "refused a picture that fits";
    if (std::all_of(bytes.begin(), bytes.end(), isControl)) return "refused with no character";
    return "";
  }
  const CellGrid& grid = *read.grid;
  if (grid.cols() != width) return "width other than the screen's";
  if (read.rows < 0 || read.rows > maxRows) return "rows beyond the largest picture";
  if (grid.rows() != std::max<std::int64_t>(read.rows, 1)) return "grid rows differ from the rows read";

  // Every character is one of the input's (an ESC that starts no sequence
  // is one), and no more of them than it holds.
  std::array<bool, 256> inInput{};
  for (const char c : bytes)
    if (!isControl(c) || c == '\x1B') inInput[std::uint8_t(c)] = true;
  std::int64_t filled = 0;
  for (std::size_t i = 0; i < grid.cellCount(); ++i)
    if (const CellChar c = grid.atIndex(i)) {
      if (!inInput[*c]) return "a cell holds no character of the input";
      ++filled;
    }
  if (filled > std::int64_t(bytes.size())) return "more cells than bytes";

  // With no erase, the last row holds a character.
  if (read.rows > 0 && bytes.find('K') == std::string_view::npos &&
      grid.lastFilled(grid.rows(), 1, grid.cols()) == 0)
    return "taller than its last written row";

  // Plain text lies in rows of the width.
  if (std::none_of(bytes.begin(), bytes.end(), isControl)) {
    if (read.rows != std::int64_t((bytes.size() + std::size_t(width) - 1) / std::size_t(width)))
      return "plain text in other rows";
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (grid.atIndex(i) != CellChar(std::uint8_t(bytes[i]))) return "plain text out of place";
  }

  // A clear forgets all before it, when nothing saved a place to come back
  // to and the reading got that far.
  const std::size_t clear = bytes.rfind("\x1B[2J");
  if (clear != std::string_view::npos) {
    const std::string_view before = bytes.substr(0, clear);
    if (before.find('s') == std::string_view::npos && before.find('\x1A') == std::string_view::npos &&
        ansi::read(before, width, wrap).grid) {
      const ansi::Read after = ansi::read(bytes.substr(clear), width, wrap);
      if (after.grid != read.grid || after.rows != read.rows) return "a clear kept something from before it";
    }
  }
  return "";
}

}  // namespace

std::string checkAnsi(std::string_view bytes) {
  // The usual screen, one as narrow as the first byte says, and one so wide
  // that the largest picture has few rows.
  const int narrow = bytes.empty() ? 1 : 1 + std::uint8_t(bytes[0]) % 64;
  for (const ansi::Wrap wrap : {ansi::Wrap::Deferred, ansi::Wrap::AtOnce})
    for (const int width : {80, narrow, 8192})
      if (std::string failed = checkAt(bytes, width, wrap); !failed.empty())
        return failed + " (at " + std::to_string(width) + " columns, " +
               (wrap == ansi::Wrap::Deferred ? "deferred" : "at once") + " wrap)";
  return "";
}
