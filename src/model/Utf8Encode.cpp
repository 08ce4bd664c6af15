/*
 * Writes cell text as UTF-8 through a buffer of fixed size, so a large picture never has to be
 * held whole in its new form. A FilePicture measures a file's text, and its write sends that text
 * through writeText to the caller's sink.
 */
#include "model/Utf8Encode.h"

#include "model/Cp437.h"
#include "model/Limits.h"

#include <vector>

namespace utf8 {

// Built on the first call and shared afterwards. é (U+00E9) takes two bytes, C3 A9, and █ (U+2588)
// three, E2 96 88.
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
  char* dst = encodeText(text, lineEnd, finalLineEnd, begin, [&](char* at, std::ptrdiff_t n) {
    if (capacity - (at - begin) >= n) return at;
    // When a piece does not fit, the filled part goes out and the buffer starts over. After a
    // refused write nothing more is sent, though encoding runs to the end.
    taken = taken && write(std::string_view(begin, std::size_t(at - begin)));
    return begin;
  });
  return taken && (dst == begin || write(std::string_view(begin, std::size_t(dst - begin))));
}

// The closing CR LF is dropped because write puts a line end after the last row itself. The text
// is only a view: the file's bytes must outlive this object.
FilePicture::FilePicture(std::string_view file) : text(file) {
  if (text.ends_with("\r\n")) text.remove_suffix(2);
  size = textform::measure(text);
}

bool FilePicture::fits() const { return limits::fits(size.rows, size.cols); }

bool FilePicture::write(std::string_view lineEnd, const std::function<bool(std::string_view)>& sink) const {
  // An empty text is a picture of one empty cell: one empty line.
  return writeText(text, lineEnd, true, sink);
}

}  // namespace utf8
