/*
 * Reads a file's bytes into a grid and writes a grid out as a file's bytes, in a given encoding
 * and line end. readBytes walks the bytes twice through forEachRow and forEachCharacter, once to
 * measure and once to fill. Both passes must advance alike, because the second writes at positions
 * that only the first has shown to fit. firstUnheld looks for a cell that a write in the form
 * would lose, and the text functions put such results into words.
 */
#include "model/FileFormCore.h"

#include "model/Cp437.h"
#include "model/Limits.h"
#include "model/Utf8Decode.h"
#include "model/Utf8Encode.h"

#include <algorithm>
#include <cstring>

namespace fileform {
namespace {

constexpr std::int64_t kTabStop = 8;

// Compared with a default Form, so a change to Form's defaults would change which form keeps a tab
// as a code.
bool expandsTabs(Form form) { return form != Form(); }

// Calls row(begin, end) with the bytes of each row in turn.
template <typename Row>
void forEachRow(const std::uint8_t* s, const std::uint8_t* end, Form form, Row row) {
  const bool utf8 = form.encoding == Encoding::Utf8;
  const bool lf = form.lineEnd == LineEnd::Lf;
  // The line end that save adds is not a row of the picture.
  const bool crLf = end - s >= 2 && end[-2] == '\r' && end[-1] == '\n';
  const std::uint8_t last = s < end ? end[-1] : 0;
  // At most one line end goes. "a\r\n" leaves "a" in UTF-8 and in code page 437 with CR LF; with
  // LF only the LF goes, and the CR stays as a cell.
  if (crLf && (utf8 || !lf)) end -= 2;
  else if (last == '\n' ? utf8 || lf : last == '\r' && utf8) --end;
  // Nothing, or a lone line end, gives no row at all; readBytes still makes a 1 by 1 grid of it.
  if (s == end) return;
  const std::uint8_t* start = s;
  if (utf8) {
    for (const std::uint8_t* p = s; p < end; ++p) {
      if (*p != '\r' && *p != '\n') continue;
      row(start, p);
      // Steps over the LF of a pair, which would otherwise end a second, empty row.
      if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
      start = p + 1;
    }
  } else if (lf) {
    for (const std::uint8_t* p;
         (p = static_cast<const std::uint8_t*>(std::memchr(start, '\n', std::size_t(end - start))));) {
      row(start, p);
      start = p + 1;
    }
  } else {
    // A CR alone, and an LF alone, are codes of their own.
    for (const std::uint8_t* p = start;
         (p = static_cast<const std::uint8_t*>(std::memchr(p, '\r', std::size_t(end - p))));) {
      // The search goes on right after a CR that ends no row, so in "\r\r\n" the first CR is a
      // cell and the second belongs to the line end.
      if (++p < end && *p == '\n') {
        row(start, p - 1);
        start = ++p;
      }
    }
  }
  row(start, end);
}

// Calls code(c, match) for each character of a row that is a cell, and
// tab() for each tab that expands.
template <typename Code, typename Tab>
void forEachCharacter(const std::uint8_t* p, const std::uint8_t* end, Form form, Code code, Tab tab) {
  const bool tabs = expandsTabs(form);
  if (form.encoding == Encoding::Cp437) {
    for (; p < end; ++p) {
      if (*p == '\t' && tabs) tab();
      else code(*p, cp437::Match::Exact);
    }
    return;
  }
  const std::ptrdiff_t n = end - p;
  char32_t cp = 0;
  for (std::ptrdiff_t i = 0; i < n;) {
    const int len = utf8::decodeAt(p, n, i, cp);
    // A length of 0 means no character could be decoded here. Moving on by a single byte lets a
    // good character right after a broken one still be read.
    if (len == 0) {
      code(std::uint8_t('?'), cp437::Match::None);
      ++i;
      continue;
    }
    i += len;
    if (cp == '\t') {
      tab();
      continue;
    }
    const cp437::Mapped m = cp437::map(cp);
    code(m.code, m.match);
  }
}

// The text for many must hold "%1": without it, find gives npos and replace throws.
std::string counted(std::int64_t n, const char* one, const char* many) {
  if (n == 1) return one;
  std::string text = many;
  text.replace(text.find("%1"), 2, std::to_string(n));
  return text;
}

}  // namespace

Read readBytes(std::string_view bytes, Form form) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* const end = s + bytes.size();
  if (form.encoding == Encoding::Utf8 && utf8::startsWithMark(bytes)) s += 3;
  Read read;
  // Measured first, so that a picture too large is refused before a cell is held.
  forEachRow(s, end, form, [&](const std::uint8_t* from, const std::uint8_t* to) {
    std::int64_t cols = 0;
    forEachCharacter(
        from, to, form, [&](std::uint8_t, cp437::Match) { ++cols; },
        [&] { cols = (cols / kTabStop + 1) * kTabStop; });
    ++read.size.rows;
    read.size.cols = std::max(read.size.cols, cols);
  });
  // The size stays filled in without a grid, so that a caller can say how large the picture would
  // have been.
  if (!limits::fits(read.size.rows, read.size.cols)) return read;

  CellGrid& grid = read.grid.emplace(int(std::max<std::int64_t>(read.size.rows, 1)),
                                     int(std::max<std::int64_t>(read.size.cols, 1)));
  std::size_t rowStart = 0;
  forEachRow(s, end, form, [&](const std::uint8_t* from, const std::uint8_t* to) {
    std::size_t at = rowStart;
    forEachCharacter(
        from, to, form,
        [&](std::uint8_t code, cp437::Match match) {
          grid.setAtIndex(at++, code);
          read.nearest += match == cp437::Match::Nearest;
          read.unmapped += match == cp437::Match::None;
        },
        [&] {
          ++read.tabs;
          // From 3 cells into the row the stop is (3 / 8 + 1) * 8 = 8; from 8 it is 16, so a tab
          // fills at least one cell. The measuring pass uses the same sum, which keeps the stop
          // within the grid's width.
          const std::size_t stop = rowStart + ((at - rowStart) / kTabStop + 1) * kTabStop;
          while (at < stop) grid.setAtIndex(at++, std::uint8_t(' '));
        });
    // Moves on by the grid's full width, not by what was written, so the rest of a short row stays
    // empty.
    rowStart += std::size_t(grid.cols());
  });
  return read;
}

namespace {

// Code page 437 rows, each ended at its last cell that is not empty.
std::string trimmedCp437(const CellGrid& grid, std::string_view end) {
  // Sized for rows that are all full, then cut to what was written, so the loop can write without
  // checking for room.
  std::string out(std::size_t(grid.rows()) * (std::size_t(grid.cols()) + end.size()), char(0));
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  for (int r = 1; r <= grid.rows(); ++r) {
    const int last = grid.lastFilled(r, 1, grid.cols());
    if (last > 0) grid.copyRow(r, 1, last, dst);
    dst += last;
    for (const char c : end) *dst++ = std::uint8_t(c);
  }
  out.resize(std::size_t(reinterpret_cast<char*>(dst) - out.data()));
  return out;
}

}  // namespace

std::string fileBytes(const CellGrid& grid, Form form) {
  const std::string_view end = lineEndBytes(form);
  if (form.encoding == Encoding::Utf8) return utf8::encodeCells(grid, utf8::CellRect::whole(grid), end, true);
  if (form.lineEnd == LineEnd::CrLf) return textform::gridBytes(grid).append(end);
  return trimmedCp437(grid, end);
}

// Differs from fileBytes in one form only, code page 437 with CR LF, where the empty cells at a
// row's end are left off instead of written as spaces.
std::string raggedFileBytes(const CellGrid& grid, Form form) {
  if (form.encoding == Encoding::Cp437) return trimmedCp437(grid, lineEndBytes(form));
  return fileBytes(grid, form);
}

std::optional<Unheld> firstUnheld(const CellGrid& grid, Form form) {
  if (form.encoding == Encoding::Utf8) return std::nullopt;
  const bool lf = form.lineEnd == LineEnd::Lf;
  for (int r = 1; r <= grid.rows(); ++r) {
    // Starts afresh on each row: a 13 that ends one row and a 10 that starts the next have a line
    // end written between them.
    bool afterCr = false;
    for (int c = 1; c <= grid.cols(); ++c) {
      const CellChar cell = grid.at(r, c);
      // An empty cell equals no code, so *cell is read only where there is one. It also parts a 13
      // from a 10, being written as a space.
      if (lf ? cell == 10 || cell == 9 : afterCr && cell == 10) return Unheld{r, *cell};
      afterCr = cell == 13;
    }
  }
  return std::nullopt;
}

// firstUnheld reports code 9 only for the LF form, so that case can be told by the code alone.
std::string unheldText(Unheld unheld, Form form) {
  const char* what = unheld.code == 9 ? "\u25CB (code 9), which that form reads back as a tab"
                       : form.lineEnd == LineEnd::Lf
                           ? "\u25D9 (code 10), which that form writes as a line break"
                           : "\u266A\u25D9 (codes 13 and 10), which that form writes as a line break";
  return "row " + std::to_string(unheld.row) + " holds " + what;
}

// Counts of zero add nothing; the other parts are joined with "; ", always in the order unmapped,
// nearest, tabs.
std::string readText(const Read& read) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (read.unmapped > 0)
    add(counted(read.unmapped, "1 character has no code page 437 glyph and became ?",
                     "%1 characters have no code page 437 glyph and became ?"));
  if (read.nearest > 0)
    add(counted(read.nearest, "1 character has no code page 437 glyph and is drawn with the nearest one",
                     "%1 characters have no code page 437 glyph and are drawn with the nearest one"));
  if (read.tabs > 0)
    add(counted(read.tabs, "1 tab became spaces up to the next multiple of 8 columns",
                     "%1 tabs became spaces up to the next multiple of 8 columns"));
  return text;
}

}  // namespace fileform
