/*
 * Turns pictures into UTF-8, either streamed or as one string. A file's text has its final line
 * end taken off and is measured when a FilePicture is made, then goes through writeText, which
 * fills one buffer and hands it to a callback whenever it runs short of room. Grid cells instead
 * go through the table of ready sequences into a string sized for the worst case.
 */
#include "core/Utf8Encode.h"

#include "core/Cp437.h"
#include "core/Limits.h"

#include <algorithm>
#include <vector>

namespace utf8 {

const std::array<Encoded, 256>& table() {
  static const std::array<Encoded, 256> t = [] {
    std::array<Encoded, 256> out{};
    for (int code = 0; code < 256; ++code) {
      const char16_t u = code == 0 ? u' ' : cp437::toUnicode(std::uint8_t(code));
      Encoded& e = out[code];
      if (u < 0x80) {
        e = {{char(u), 0, 0}, 1};
      } else if (u < 0x800) {
        e = {{char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F)), 0}, 2};
      } else {
        // U+2588, for instance, becomes E2 96 88.
        e = {{char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))}, 3};
      }
    }
    return out;
  }();
  return t;
}

bool writeText(std::string_view text, std::string_view lineEnd, bool finalLineEnd,
               const std::function<bool(std::string_view)>& write) {
  // Room for the largest piece and the largest line end.
  std::vector<char> buffer(std::size_t(4 * kPiece + 64) + lineEnd.size());
  char* const begin = buffer.data();
  const auto capacity = std::ptrdiff_t(buffer.size());
  bool taken = true;
  // The callback is asked for n bytes of room at the write position: it keeps the position if they
  // fit, otherwise hands on what is buffered and starts again at begin. Once write has failed it
  // is not called again, and later output only overwrites the buffer until the result is returned
  // as false.
  char* dst = encodeText(text, lineEnd, finalLineEnd, begin, [&](char* at, std::ptrdiff_t n) {
    if (capacity - (at - begin) >= n) return at;
    taken = taken && write(std::string_view(begin, std::size_t(at - begin)));
    return begin;
  });
  return taken && (dst == begin || write(std::string_view(begin, std::size_t(dst - begin))));
}

FilePicture::FilePicture(std::string_view file) : text(file) {
  // Without this, the final CR LF would count as one more, empty row; write puts a line end back.
  if (text.ends_with("\r\n")) text.remove_suffix(2);
  size = textform::measure(text);
}

bool FilePicture::fits() const { return limits::fits(size.rows, size.cols); }

bool FilePicture::write(std::string_view lineEnd, const std::function<bool(std::string_view)>& sink) const {
  // An empty text is a picture of one empty cell: one empty line.
  return writeText(text, lineEnd, true, sink);
}

std::string encodeCells(const CellGrid& grid, const CellRect& rect, std::string_view lineEnd, bool finalLineEnd) {
  const CellRect r{std::max(rect.top, 1), std::max(rect.left, 1), std::min(rect.bottom, grid.rows()),
                   std::min(rect.right, grid.cols())};
  std::string out;
  if (r.isEmpty()) return out;
  const auto rows = std::size_t(r.bottom - r.top + 1);
  const auto cols = std::size_t(r.right - r.left + 1);
  // Room for three bytes a cell and the copy's slack; cut to size at the end.
  out.resize(rows * (cols * 3 + lineEnd.size()) + 3);
  char* dst = out.data();
  const Encoded* t = table().data();
  for (int row = r.top; row <= r.bottom; ++row) {
    const std::size_t first = grid.index(row, r.left);
    // The row stops at its last filled cell, so rows may differ in length; empty cells before it
    // are written as spaces.
    const std::size_t end = first + std::size_t(grid.lastFilled(row, r.left, r.right) - r.left + 1);
    for (std::size_t i = first; i < end; ++i) dst = put(t, dst, grid.atIndex(i).value_or(std::uint8_t(' ')));
    if (row < r.bottom || finalLineEnd) {
      std::memcpy(dst, lineEnd.data(), lineEnd.size());
      dst += lineEnd.size();
    }
  }
  out.resize(std::size_t(dst - out.data()));
  return out;
}


}  // namespace utf8
