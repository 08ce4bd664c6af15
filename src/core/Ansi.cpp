#include "core/Ansi.h"

#include "core/ColourArt.h"
#include "core/Limits.h"

#include <algorithm>
#include <map>
#include <vector>

namespace ansi {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kEnd = '\x1A';
constexpr int kTabStop = 8;

// A sequence's numbers; absent ones are 0.
std::vector<int> numbersOf(std::string_view params) {
  std::vector<int> out(1, 0);
  for (const char c : params) {
    if (c == ';') out.push_back(0);
    else if (c >= '0' && c <= '9') out.back() = std::min(out.back() * 10 + (c - '0'), 1'000'000);
  }
  return out;
}

int numberAt(const std::vector<int>& n, std::size_t i, int absent) {
  return i < n.size() && n[i] > 0 ? n[i] : absent;
}

bool isFinal(char c) { return c >= '@' && c <= '~'; }

// The cells drawn since the last clear. A row is made when a character
// lands in it and all are dropped at a clear, so no step costs more than
// one row beyond what was drawn since the last clear. With colours each row
// also has its cells' attributes; without, it has none and costs as before.
class Screen {
 public:
  Screen(int width, bool colours, std::int64_t& work) : width_(width), colours_(colours), work_(work) {}

  void put(std::int64_t row, int col, CellChar c, std::uint8_t attribute) {
    // Characters mostly come along one row: its cells are kept at hand.
    if (row != lastRow_) {
      auto [at, made] = rows_.try_emplace(row);
      if (made) {
        at->second.cells.resize(std::size_t(width_));
        if (colours_) at->second.attributes.resize(std::size_t(width_), colour::kDefaultAttribute);
        work_ += width_;
      }
      lastRow_ = row;
      last_ = &at->second;
    }
    last_->cells[std::size_t(col)] = c;
    if (colours_) last_->attributes[std::size_t(col)] = attribute;
    height_ = std::max(height_, row + 1);
  }

  // Columns from to last of a row, both included; a row with nothing in it
  // has nothing to empty. Erased cells take the default colours, as an
  // unwritten cell has.
  void erase(std::int64_t row, int from, int last) {
    const auto at = rows_.find(row);
    if (at == rows_.end() || from > last) return;
    std::fill(at->second.cells.begin() + from, at->second.cells.begin() + last + 1, CellChar());
    if (colours_)
      std::fill(at->second.attributes.begin() + from, at->second.attributes.begin() + last + 1,
                colour::kDefaultAttribute);
    work_ += last - from + 1;
  }

  void clear() {
    work_ += std::int64_t(rows_.size());
    rows_.clear();
    lastRow_ = -1;
    last_ = nullptr;
    height_ = 0;
  }

  std::int64_t height() const { return height_; }

  CellGrid grid() const {
    CellGrid out(int(std::max<std::int64_t>(height_, 1)), width_);
    for (const auto& [row, r] : rows_)
      for (std::size_t c = 0; c < r.cells.size(); ++c)
        out.setAtIndex(std::size_t(row) * std::size_t(width_) + c, r.cells[c]);
    return out;
  }

  // The attribute plane of grid(): rows nothing landed in in the default colours.
  std::vector<std::uint8_t> attributes() const {
    if (!colours_) return {};
    std::vector<std::uint8_t> out(std::size_t(std::max<std::int64_t>(height_, 1)) * std::size_t(width_),
                                  colour::kDefaultAttribute);
    for (const auto& [row, r] : rows_)
      std::copy(r.attributes.begin(), r.attributes.end(), out.begin() + std::ptrdiff_t(row * width_));
    return out;
  }

 private:
  struct Row {
    std::vector<CellChar> cells;
    std::vector<std::uint8_t> attributes;  // empty without colours
  };
  int width_;
  bool colours_;
  std::int64_t& work_;
  std::map<std::int64_t, Row> rows_;
  std::int64_t height_ = 0;
  std::int64_t lastRow_ = -1;
  Row* last_ = nullptr;  // lastRow_'s, in rows_
};

// The colours SGR sets, kept apart so that bold, blink and inverse can be
// undone on their own. Inverse swaps the colours but, as on the PC, bold
// still brightens the foreground and blink still sets the background's
// high bit.
struct Pen {
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-15
  bool bold = false, blink = false, inverse = false;

  std::uint8_t attribute() const {
    const std::uint8_t f = std::uint8_t((inverse ? bg : fg) | (bold ? 8 : 0));
    const std::uint8_t b = std::uint8_t((inverse ? fg : bg) | (blink ? 8 : 0));
    return std::uint8_t(b << 4 | f);
  }

  void apply(const std::vector<int>& n) {
    for (const int v : n) {
      if (v == 0) *this = Pen();
      else if (v == 1) bold = true;
      else if (v == 5) blink = true;
      else if (v == 7) inverse = true;
      else if (v == 22) bold = false;
      else if (v == 25) blink = false;
      else if (v == 27) inverse = false;
      else if (v >= 30 && v <= 37) fg = colour::kAnsiToPc[std::size_t(v - 30)];
      else if (v == 39) fg = 7;
      else if (v >= 40 && v <= 47) bg = colour::kAnsiToPc[std::size_t(v - 40)];
      else if (v == 49) bg = 0;
      else if (v >= 90 && v <= 97) fg = std::uint8_t(colour::kAnsiToPc[std::size_t(v - 90)] | 8);
      else if (v >= 100 && v <= 107) bg = std::uint8_t(colour::kAnsiToPc[std::size_t(v - 100)] | 8);
    }
  }
};

}  // namespace

bool hasEscapes(std::string_view bytes) {
  for (std::size_t at = bytes.find(kEscape); at != std::string_view::npos; at = bytes.find(kEscape, at + 1))
    if (at + 1 < bytes.size() && bytes[at + 1] == '[') return true;
  return false;
}

namespace {

Read readScreen(std::string_view bytes, int width, Wrap wrap, std::vector<std::uint8_t>* attributes) {
  width = std::clamp(width, 1, int(limits::kMaxCount));
  const std::int64_t maxRows = std::min<std::int64_t>(limits::kMaxCount, limits::kMaxCells / width);
  const std::int64_t lastRow = maxRows - 1;
  Read out;
  Screen screen(width, attributes != nullptr, out.work);
  Pen pen;
  std::int64_t row = 0, savedRow = 0;
  int col = 0, savedCol = 0;
  // A full row was written and the next character goes to the next row's
  // start; only a move or a line end cancels that. Till then the cursor
  // stands just past the last column, for a move back or an erase.
  bool wrapDue = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ++out.work;
    const char b = bytes[i];
    if (b == kEnd) break;
    if (b == kEscape && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && !isFinal(bytes[end]) && bytes[end] != kEscape && bytes[end] != kEnd) ++end;
      out.work += std::int64_t(end - i - 1);
      if (end >= bytes.size()) break;
      if (!isFinal(bytes[end])) {
        // Unfinished: what cut it short is read again.
        i = end - 1;
        continue;
      }
      const std::vector<int> n = numbersOf(bytes.substr(i + 2, end - i - 2));
      i = end;
      const int at = wrapDue ? width : col;
      switch (bytes[end]) {
        case 'A': row = std::max<std::int64_t>(0, row - numberAt(n, 0, 1)); break;
        case 'B': row = std::min(lastRow, row + numberAt(n, 0, 1)); break;
        case 'C': col = std::min(width - 1, col + numberAt(n, 0, 1)); break;
        case 'D': col = std::max(0, at - numberAt(n, 0, 1)); break;
        case 'H':
        case 'f':
          row = std::min<std::int64_t>(maxRows, numberAt(n, 0, 1)) - 1;
          col = std::min(width, numberAt(n, 1, 1)) - 1;
          break;
        case 'J':
          // The whole screen, as art that starts by clearing it means; the
          // cursor goes home, as on the PCs the art was drawn for.
          if (n[0] != 2) continue;
          screen.clear();
          row = 0;
          col = 0;
          break;
        case 'K':
          screen.erase(row, n[0] == 0 ? at : 0, n[0] == 1 ? std::min(at, width - 1) : width - 1);
          continue;
        case 's':
          savedRow = row;
          savedCol = col;
          continue;
        case 'u':
          row = savedRow;
          col = savedCol;
          break;
        case 'm':
          ++out.attributes;
          if (attributes) pen.apply(n);
          continue;
        default: continue;
      }
      // A move.
      wrapDue = false;
      continue;
    }
    if (b == '\r') {
      col = 0;
      wrapDue = false;
      continue;
    }
    if (b == '\n') {
      // Past the largest picture only when a character comes there.
      ++row;
      col = 0;
      wrapDue = false;
      continue;
    }
    if (b == '\t') {
      // A wrap due stays due. A terminal holds a tab at the last column; DOS
      // wrote spaces up to the stop, so one that reaches the edge wraps as
      // a character written there does.
      if (wrapDue) continue;
      const int stop = (col / kTabStop + 1) * kTabStop;
      if (stop < width) {
        col = stop;
      } else if (wrap == Wrap::AtOnce) {
        ++row;
        col = 0;
      } else {
        col = width - 1;
      }
      continue;
    }
    if (wrapDue) {
      ++row;
      col = 0;
      wrapDue = false;
    }
    if (row > lastRow) {
      out.rows = row + 1;
      return out;
    }
    screen.put(row, col, std::uint8_t(b), pen.attribute());
    if (col + 1 < width) {
      ++col;
    } else if (wrap == Wrap::AtOnce) {
      // Past the largest picture only when a character comes there.
      ++row;
      col = 0;
    } else {
      wrapDue = true;
    }
  }
  out.rows = screen.height();
  out.grid = screen.grid();
  if (attributes) *attributes = screen.attributes();
  return out;
}

}  // namespace

Read read(std::string_view bytes, int width, Wrap wrap) { return readScreen(bytes, width, wrap, nullptr); }

Read read(std::string_view bytes, int width, std::vector<std::uint8_t>& attributes, Wrap wrap) {
  attributes.clear();
  return readScreen(bytes, width, wrap, &attributes);
}

}  // namespace ansi
