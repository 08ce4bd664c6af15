#include "model/Utf8.h"

#include "model/Cp437.h"
#include "model/Utf8Encode.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace utf8 {
namespace {

// The length of the UTF-8 sequence at s[i] and its code point; 0 when the
// bytes there are not one.
inline int next(const std::uint8_t* s, qsizetype n, qsizetype i, char32_t& cp) {
  const std::uint8_t b = s[i];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  auto cont = [&](qsizetype k, std::uint8_t lo = 0x80, std::uint8_t hi = 0xBF) {
    return i + k < n && s[i + k] >= lo && s[i + k] <= hi;
  };
  if (b >= 0xC2 && b <= 0xDF) {
    if (!cont(1)) return 0;
    cp = char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    // No overlong form (E0 needs A0 up) and no surrogate (ED stops at 9F).
    const std::uint8_t lo = b == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t hi = b == 0xED ? 0x9F : 0xBF;
    if (!cont(1, lo, hi) || !cont(2)) return 0;
    cp = char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const std::uint8_t lo = b == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t hi = b == 0xF4 ? 0x8F : 0xBF;
    if (!cont(1, lo, hi) || !cont(2) || !cont(3)) return 0;
    cp = char32_t(b & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12 | char32_t(s[i + 2] & 0x3F) << 6 |
         (s[i + 3] & 0x3F);
    return 4;
  }
  return 0;
}

inline bool startsWithMark(const std::uint8_t* s, qsizetype n) {
  return n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF;
}

}  // namespace

QByteArrayView encode(std::uint8_t code) {
  const Encoded& e = table()[code];
  return QByteArrayView(e.bytes, e.size);
}

QByteArray fromCells(const CellGrid& grid, const CellRect& rect, QByteArrayView lineEnd, bool finalLineEnd) {
  const CellRect r{std::max(rect.top, 1), std::max(rect.left, 1), std::min(rect.bottom, grid.rows()),
                   std::min(rect.right, grid.cols())};
  QByteArray out;
  if (r.isEmpty()) return out;
  const qsizetype rows = r.bottom - r.top + 1;
  const qsizetype cols = r.right - r.left + 1;
  // Room for three bytes a cell and the copy's slack; cut to size at the end.
  out.resize(rows * (cols * 3 + lineEnd.size()) + 3);
  char* dst = out.data();
  const Encoded* t = table().data();
  for (int row = r.top; row <= r.bottom; ++row) {
    std::size_t i = grid.index(row, r.left);
    for (qsizetype c = 0; c < cols; ++c, ++i) dst = put(t, dst, grid.atIndex(i).value_or(std::uint8_t(' ')));
    if (row < r.bottom || finalLineEnd) {
      std::memcpy(dst, lineEnd.data(), std::size_t(lineEnd.size()));
      dst += lineEnd.size();
    }
  }
  out.truncate(dst - out.constData());
  return out;
}

QByteArray fromText(QByteArrayView text, QByteArrayView lineEnd, qsizetype padTo, bool finalLineEnd) {
  QByteArray out;
  if (text.isEmpty() && padTo == 0 && !finalLineEnd) return out;
  // Three bytes a code hold any line end of up to six bytes in place of a
  // CR LF; only the padding and the last line end may need more.
  out.resize(3 * text.size() + lineEnd.size() + std::min<qsizetype>(padTo, kPiece) + 1);
  char* dst = encodeText(std::string_view(text.data(), std::size_t(text.size())),
                         std::string_view(lineEnd.data(), std::size_t(lineEnd.size())), padTo, finalLineEnd, out.data(), [&out](char* at, qsizetype n) {
    const qsizetype used = at - out.constData();
    if (out.size() - used < n) out.resize(std::max(2 * out.size(), used + n));
    return out.data() + used;
  });
  out.truncate(dst - out.constData());
  return out;
}

std::optional<qsizetype> firstInvalid(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const qsizetype n = bytes.size();
  char32_t cp = 0;
  for (qsizetype i = 0; i < n;) {
    const int len = next(s, n, i, cp);
    if (len == 0) return i;
    i += len;
  }
  return std::nullopt;
}

Decoded toText(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const qsizetype n = bytes.size();
  const auto& codes = cp437::glyphCodes();
  Decoded d;
  // No character takes fewer bytes than its code, and each line end at most two.
  d.text.resize(n * 2);
  char* dst = d.text.data();
  qsizetype i = startsWithMark(s, n) ? 3 : 0;
  char32_t cp = 0;
  while (i < n) {
    const std::uint8_t b = s[i];
    if (b == '\r' || b == '\n') {
      *dst++ = '\r';
      *dst++ = '\n';
      i += (b == '\r' && i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    int len = next(s, n, i, cp);
    if (len == 0) {
      len = 1;
      cp = 0xFFFD;
    }
    i += len;
    std::int16_t code = cp <= 0xFFFF ? codes[cp] : -1;
    // Control characters keep their own codes, as typed text does.
    if (code < 0 && (cp < 0x20 || cp == 0x7F)) code = std::int16_t(cp);
    if (code < 0) {
      ++d.unmapped;
      code = '?';
    }
    *dst++ = char(code);
  }
  d.text.truncate(dst - d.text.constData());
  return d;
}

bool isGlyphText(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const qsizetype n = bytes.size();
  const auto& codes = cp437::glyphCodes();
  bool wide = false;
  qsizetype i = 0;
  if (startsWithMark(s, n)) {
    wide = true;
    i = 3;
  }
  char32_t cp = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const int len = next(s, n, i, cp);
    if (len == 0 || cp > 0xFFFF || codes[cp] < 0) return false;
    wide = true;
    i += len;
  }
  return wide;
}

}  // namespace utf8
