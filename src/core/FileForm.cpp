#include "core/FileForm.h"

#include "core/Cp437.h"
#include "core/LargePages.h"
#include "core/Limits.h"
#include "core/Utf8Decode.h"
#include "core/Utf8Encode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace fileform {
namespace {

constexpr std::int64_t kTabStop = 8;

bool expandsTabs(Form form) { return form != Form(); }

// Calls row(begin, end) with the bytes of each row of a code page 437 file
// in turn; Utf8Reader reads the UTF-8 forms.
template <typename Row>
void forEachRow(const std::uint8_t* s, const std::uint8_t* end, Form form, Row row) {
  const bool lf = form.lineEnd == LineEnd::Lf;
  // The line end that save adds is not a row of the picture.
  const bool crLf = end - s >= 2 && end[-2] == '\r' && end[-1] == '\n';
  const std::uint8_t last = s < end ? end[-1] : 0;
  if (crLf && !lf) end -= 2;
  else if (last == '\n' && lf) --end;
  if (s == end) return;
  const std::uint8_t* start = s;
  if (lf) {
    for (const std::uint8_t* p;
         (p = static_cast<const std::uint8_t*>(std::memchr(start, '\n', std::size_t(end - start))));) {
      row(start, p);
      start = p + 1;
    }
  } else {
    // A CR alone, and an LF alone, are codes of their own.
    for (const std::uint8_t* p = start;
         (p = static_cast<const std::uint8_t*>(std::memchr(p, '\r', std::size_t(end - p))));) {
      if (++p < end && *p == '\n') {
        row(start, p - 1);
        start = ++p;
      }
    }
  }
  row(start, end);
}

// Calls code(c) for each byte of a code page 437 row that is a cell, and
// tab() for each tab that expands.
template <typename Code, typename Tab>
void forEachCharacter(const std::uint8_t* p, const std::uint8_t* end, Form form, Code code, Tab tab) {
  const bool tabs = expandsTabs(form);
  for (; p < end; ++p) {
    if (*p == '\t' && tabs) tab();
    else code(*p);
  }
}

// Whether bytes with LF line ends are text: a binary file (a program, an
// image) has NULs, or control codes in most of its bytes.
bool isText(std::string_view bytes) {
  std::int64_t controls = 0;
  std::int64_t lines = 0;
  for (const char ch : bytes) {
    const auto b = std::uint8_t(ch);
    if (b == 0) return false;
    if (b == '\n') ++lines;
    else if ((b < 0x20 && b != '\t') || b == 0x7F) ++controls;
  }
  return 2 * controls <= std::int64_t(bytes.size()) - lines;
}

std::string counted(std::int64_t n, const char* one, const char* many) {
  if (n == 1) return one;
  std::string text = many;
  text.replace(text.find("%1"), 2, std::to_string(n));
  return text;
}

}  // namespace

Form guess(std::string_view bytes) {
  Form form;
  if (utf8::isWideText(bytes)) form.encoding = Encoding::Utf8;
  if (bytes.find('\n') != std::string_view::npos && bytes.find("\r\n") == std::string_view::npos && isText(bytes))
    form.lineEnd = LineEnd::Lf;
  return form;
}

Read readBytes(std::string_view bytes, Form form) {
  if (form.encoding == Encoding::Utf8) {
    Utf8Reader reader;
    reader.expect(std::int64_t(bytes.size()));
    reader.feed(bytes);
    reader.finish();
    return reader.read();
  }
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* const end = s + bytes.size();
  Read read;
  // Measured first, so that a picture too large is refused before a cell is held.
  forEachRow(s, end, form, [&](const std::uint8_t* from, const std::uint8_t* to) {
    std::int64_t cols = to - from;
    if (expandsTabs(form)) {
      cols = 0;
      forEachCharacter(
          from, to, form, [&](std::uint8_t) { ++cols; }, [&] { cols = (cols / kTabStop + 1) * kTabStop; });
    }
    if (read.size.rows > 0 && cols != read.size.cols) read.ragged = true;
    ++read.size.rows;
    read.size.cols = std::max(read.size.cols, cols);
  });
  if (!limits::fits(read.size.rows, read.size.cols)) return read;

  CellRows rows(int(std::max<std::int64_t>(read.size.rows, 1)), int(std::max<std::int64_t>(read.size.cols, 1)));
  forEachRow(s, end, form, [&](const std::uint8_t* from, const std::uint8_t* to) {
    // No tab to fill out: the row's bytes are its cells.
    if (!expandsTabs(form) || std::memchr(from, '\t', std::size_t(to - from)) == nullptr) {
      rows.append(from, int(to - from));
      return;
    }
    std::int64_t at = 0;
    forEachCharacter(
        from, to, form,
        [&](std::uint8_t code) {
          rows.put(code);
          ++at;
        },
        [&] {
          ++read.tabs;
          for (const std::int64_t stop = (at / kTabStop + 1) * kTabStop; at < stop; ++at) rows.put(std::uint8_t(' '));
        });
    rows.endRow();
  });
  read.grid = std::move(rows).finish();
  return read;
}

namespace {

// What each character up to U+FFFF is held as, asked of the code page once.
const std::array<cp437::Mapped, 0x10000>& planeCodes() {
  static const auto codes = [] {
    auto c = std::make_unique<std::array<cp437::Mapped, 0x10000>>();
    for (char32_t u = 0; u < 0x10000; ++u) (*c)[u] = cp437::map(u);
    return c;
  }();
  return *codes;
}

}  // namespace

void Utf8Reader::expect(std::int64_t bytes) {
  const auto room = std::size_t(std::clamp<std::int64_t>(bytes, 0, limits::kMaxCells));
  codes_.reserve(room);
  largepages::advise(codes_.data(), room);
}

void Utf8Reader::feed(std::string_view piece) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(piece.data());
  std::size_t n = piece.size();
  // What the last piece left undecided takes this one's bytes one by one
  // until it is read: a character or a line end is at most four bytes.
  while (carried_ > 0 && n > 0) {
    carry_[carried_++] = *p++;
    --n;
    const std::size_t used = step(carry_, carried_, false);
    std::memmove(carry_, carry_ + used, carried_ - used);
    carried_ -= used;
  }
  if (n == 0) return;
  const std::size_t used = step(p, n, false);
  std::memcpy(carry_ + carried_, p + used, n - used);
  carried_ += n - used;
}

void Utf8Reader::finish() {
  step(carry_, carried_, true);
  carried_ = 0;
  // The line end that ends the file ends no row; a file of no character
  // and at most that line end has no row at all.
  if (!lineEnded_) endRow();
  if (size_.rows == 1 && lastRowEmpty_) {
    size_.rows = 0;
    rowEnds_.clear();
  }
}

[[gnu::always_inline]] inline void Utf8Reader::code(std::uint8_t c) {
  ++cols_;
  if (overflow_) return;
  if (cols_ > limits::kMaxCount || std::int64_t(codes_.size()) >= limits::kMaxCells) return drop();
  codes_.push_back(c);
}

// Reads the characters of s[0, n), a whole one at a time; unless last, a
// character or a CR that may go on in the next piece is left. How many
// bytes were read.
std::size_t Utf8Reader::step(const std::uint8_t* s, std::size_t n, bool last) {
  const std::array<cp437::Mapped, 0x10000>& plane = planeCodes();
  // Counted here and added once, so the loop keeps them in registers.
  std::int64_t nearest = 0;
  std::int64_t unmapped = 0;
  auto take = [&](cp437::Mapped m) __attribute__((always_inline)) {
    nearest += m.match == cp437::Match::Nearest;
    unmapped += m.match == cp437::Match::None;
    code(m.code);
  };
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = s[i];
    if (b < 0x80) {
      if (b == '\n' || b == '\r') {
        if (b == '\r' && i + 1 == n && !last) break;
        i += b == '\r' && i + 1 < n && s[i + 1] == '\n' ? 2 : 1;
        endRow();
        lineEnded_ = true;
        continue;
      }
      lineEnded_ = false;
      ++i;
      if (b == '\t') {
        ++tabs_;
        const std::int64_t stop = (cols_ / kTabStop + 1) * kTabStop;
        while (cols_ < stop) code(std::uint8_t(' '));
        continue;
      }
      take(plane[b]);
      continue;
    }
    lineEnded_ = false;
    // Two and three bytes that are plainly one character, read here;
    // anything else as decodeAt reads it.
    if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      take(plane[char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F)]);
      i += 2;
      continue;
    }
    if (b >= 0xE1 && b <= 0xEC && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
      // No overlong form, no surrogate and no byte order mark starts so.
      take(plane[char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)]);
      i += 3;
      continue;
    }
    const std::size_t longest = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (i + longest > n && !last) break;
    char32_t cp = 0;
    const int len = utf8::decodeAt(s, std::ptrdiff_t(n), std::ptrdiff_t(i), cp);
    if (len == 0) {
      if (!firstInvalid_) {
        firstInvalid_ = offset_ + std::int64_t(i);
        firstInvalidByte_ = b;
      }
      ++unmapped;
      code(std::uint8_t('?'));
      ++i;
      continue;
    }
    // The byte order mark at the start of the file is none of its characters.
    const bool mark = cp == 0xFEFF && offset_ + std::int64_t(i) == 0;
    i += std::size_t(len);
    if (mark) continue;
    take(cp < 0x10000 ? plane[cp] : cp437::map(cp));
  }
  offset_ += std::int64_t(i);
  nearest_ += nearest;
  unmapped_ += unmapped;
  return i;
}

void Utf8Reader::endRow() {
  if (firstCols_ < 0) firstCols_ = cols_;
  else if (cols_ != firstCols_) ragged_ = true;
  size_.cols = std::max(size_.cols, cols_);
  ++size_.rows;
  lastRowEmpty_ = cols_ == 0;
  cols_ = 0;
  if (overflow_) return;
  if (size_.rows > limits::kMaxCount) return drop();
  rowEnds_.push_back(codes_.size());
}

// Too large a picture: from here on only its size is counted.
void Utf8Reader::drop() {
  overflow_ = true;
  std::vector<std::uint8_t>().swap(codes_);
  std::vector<std::size_t>().swap(rowEnds_);
}

bool Utf8Reader::fits() const { return limits::fits(size_.rows, size_.cols); }

Read Utf8Reader::tally() const {
  Read r;
  r.size = size_;
  r.unmapped = unmapped_;
  r.nearest = nearest_;
  r.tabs = tabs_;
  r.ragged = ragged_;
  return r;
}

Read Utf8Reader::read() const {
  Read r = tally();
  if (!fits()) {
    r.unmapped = r.nearest = r.tabs = 0;
    return r;
  }
  CellRows rows(int(std::max<std::int64_t>(size_.rows, 1)), int(std::max<std::int64_t>(size_.cols, 1)));
  std::size_t from = 0;
  for (const std::size_t to : rowEnds_) {
    rows.append(codes_.data() + from, int(to - from));
    from = to;
  }
  r.grid = std::move(rows).finish();
  return r;
}

std::optional<Unheld> Utf8Reader::firstUnheld(Form form) const {
  if (form.encoding == Encoding::Utf8) return std::nullopt;
  const bool lf = form.lineEnd == LineEnd::Lf;
  std::size_t from = 0;
  for (std::size_t row = 0; row < rowEnds_.size(); ++row) {
    bool afterCr = false;
    for (std::size_t k = from; k < rowEnds_[row]; ++k) {
      const std::uint8_t c = codes_[k];
      if (lf ? c == 10 || c == 9 : afterCr && c == 10) return Unheld{int(row) + 1, c};
      afterCr = c == 13;
    }
    from = rowEnds_[row];
  }
  return std::nullopt;
}

namespace {

// Code page 437 rows, each ended at its last cell that is not empty.
std::string trimmedCp437(const CellGrid& grid, std::string_view end) {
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

std::string raggedFileBytes(const CellGrid& grid, Form form) {
  if (form.encoding == Encoding::Cp437) return trimmedCp437(grid, lineEndBytes(form));
  return fileBytes(grid, form);
}

std::optional<Unheld> firstUnheld(const CellGrid& grid, Form form) {
  if (form.encoding == Encoding::Utf8) return std::nullopt;
  const bool lf = form.lineEnd == LineEnd::Lf;
  for (int r = 1; r <= grid.rows(); ++r) {
    bool afterCr = false;
    for (int c = 1; c <= grid.cols(); ++c) {
      const CellChar cell = grid.at(r, c);
      if (lf ? cell == 10 || cell == 9 : afterCr && cell == 10) return Unheld{r, *cell};
      afterCr = cell == 13;
    }
  }
  return std::nullopt;
}

std::string unheldText(Unheld unheld, Form form) {
  const char* what = unheld.code == 9 ? "\u25CB (code 9), which that form reads back as a tab"
                       : form.lineEnd == LineEnd::Lf
                           ? "\u25D9 (code 10), which that form writes as a line break"
                           : "\u266A\u25D9 (codes 13 and 10), which that form writes as a line break";
  return "row " + std::to_string(unheld.row) + " holds " + what;
}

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
