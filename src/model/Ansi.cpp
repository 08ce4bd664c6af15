/*
 * Replays the bytes on a screen held in memory: a cursor (row and col, from 0) moves over rows
 * that are made as they are touched. read walks the bytes once; a complete ESC [ sequence has its
 * numbers parsed by numbersOf and numberAt and then moves the cursor or erases cells, while other
 * characters are stored through rowAt. rowAt also keeps the size limit: a row beyond it raises
 * tooLarge, which ends the walk and leaves the grid unset. Otherwise the rows are copied into a
 * grid at the end.
 */
#include "model/Ansi.h"

#include "model/Limits.h"

#include <algorithm>
#include <vector>

namespace ansi {
namespace {

constexpr char kEscape = '\x1B';

// A sequence's numbers; absent ones are 0.
std::vector<int> numbersOf(std::string_view params) {
  // One 0 to start with, so n[0] exists even when a sequence has no numbers; "5;10" gives {5, 10}
  // and ";3" gives {0, 3}.
  std::vector<int> out(1, 0);
  // Capping at 1,000,000 keeps the next step at 10,000,009 at most, so int cannot overflow.
  for (const char c : params) {
    if (c == ';') out.push_back(0);
    else if (c >= '0' && c <= '9') out.back() = std::min(out.back() * 10 + (c - '0'), 1'000'000);
  }
  return out;
}

int numberAt(const std::vector<int>& n, std::size_t i, int absent) {
  return i < n.size() && n[i] > 0 ? n[i] : absent;
}

}  // namespace

bool hasEscapes(std::string_view bytes) {
  for (std::size_t at = bytes.find(kEscape); at != std::string_view::npos; at = bytes.find(kEscape, at + 1))
    if (at + 1 < bytes.size() && bytes[at + 1] == '[') return true;
  return false;
}

Read read(std::string_view bytes, int width) {
  width = std::clamp(width, 1, int(limits::kMaxCount));
  const std::int64_t maxRows = std::min<std::int64_t>(limits::kMaxCount, limits::kMaxCells / width);
  Read out;
  std::vector<std::vector<CellChar>> rows;
  std::int64_t row = 0, savedRow = 0;
  int col = 0, savedCol = 0;
  // While this is set, col stays on the last column, so it is still a valid index for an erase.
  bool wrapDue = false;
  bool tooLarge = false;
  const auto rowAt = [&](std::int64_t r) -> std::vector<CellChar>* {
    if (r >= maxRows) {
      tooLarge = true;
      return nullptr;
    }
    // Growing rows can move its elements, so a pointer from rowAt holds only until the next call.
    if (std::size_t(r) >= rows.size()) rows.resize(std::size_t(r) + 1);
    std::vector<CellChar>& cells = rows[std::size_t(r)];
    if (cells.empty()) cells.resize(std::size_t(width));
    return &cells;
  };
  for (std::size_t i = 0; i < bytes.size() && !tooLarge; ++i) {
    const char b = bytes[i];
    if (b == '\x1A') break;
    if (b == kEscape && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
      if (end >= bytes.size()) break;
      const std::vector<int> n = numbersOf(bytes.substr(i + 2, end - i - 2));
      wrapDue = false;
      switch (bytes[end]) {
        case 'A': row = std::max<std::int64_t>(0, row - numberAt(n, 0, 1)); break;
        // Not clamped: moving down alone makes no rows, and rowAt checks the limit once a cell
        // there is touched.
        case 'B': row += numberAt(n, 0, 1); break;
        case 'C': col = std::min(width - 1, col + numberAt(n, 0, 1)); break;
        case 'D': col = std::max(0, col - numberAt(n, 0, 1)); break;
        case 'H':
        case 'f':
          // Places count from 1 in the sequence and from 0 here: ESC [ 5;10 H gives row 4, col 9.
          row = numberAt(n, 0, 1) - 1;
          col = std::min(width, numberAt(n, 1, 1)) - 1;
          break;
        case 'J':
          // The whole screen, as art that starts by clearing it means.
          if (n[0] == 2) {
            // The rows are emptied but not removed, so out.rows still counts them.
            for (std::vector<CellChar>& cells : rows) std::fill(cells.begin(), cells.end(), CellChar());
            row = 0;
            col = 0;
          }
          break;
        case 'K':
          if (std::vector<CellChar>* cells = rowAt(row)) {
            // 0 erases from the cursor on, 1 up to and including it, any other number the whole
            // row; at col 4, 1 clears indexes 0 to 4.
            const auto from = cells->begin() + (n[0] == 0 ? col : 0);
            const auto to = n[0] == 1 ? cells->begin() + col + 1 : cells->end();
            std::fill(from, to, CellChar());
          }
          break;
        case 's':
          savedRow = row;
          savedCol = col;
          break;
        case 'u':
          row = savedRow;
          col = savedCol;
          break;
        case 'm': ++out.attributes; break;
        default: break;
      }
      i = end;
      continue;
    }
    if (b == '\r') {
      col = 0;
      wrapDue = false;
      continue;
    }
    if (b == '\n') {
      ++row;
      col = 0;
      wrapDue = false;
      // Touches the row just left, so a blank line still counts as a row.
      if (!rowAt(row - 1)) break;
      continue;
    }
    if (wrapDue) {
      ++row;
      col = 0;
      wrapDue = false;
    }
    std::vector<CellChar>* cells = rowAt(row);
    if (!cells) break;
    (*cells)[std::size_t(col)] = std::uint8_t(b);
    if (col + 1 < width) ++col;
    else wrapDue = true;
  }
  // A last line end is no row of its own, as in a text file.
  out.rows = std::int64_t(rows.size());
  if (tooLarge) {
    out.rows = std::max(out.rows, maxRows + 1);
    return out;
  }
  // Empty input gives a grid of one empty row, though out.rows stays 0.
  CellGrid& grid = out.grid.emplace(int(std::max<std::int64_t>(out.rows, 1)), width);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) grid.setAtIndex(r * std::size_t(width) + c, rows[r][c]);
  return out;
}

}  // namespace ansi
