#pragma once
// Telling UTF-8 text, a character at a time. Needs no Qt: the program
// imports a file with it before Qt is loaded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace utf8 {

// The length of the UTF-8 sequence at s[i] (i < n) and its code point in cp;
// 0 when the bytes there are none: a stray or missing continuation byte, an
// overlong form, a surrogate, or past U+10FFFF.
inline int decodeAt(const std::uint8_t* s, std::ptrdiff_t n, std::ptrdiff_t i, char32_t& cp) {
  const std::uint8_t b = s[i];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  auto cont = [&](std::ptrdiff_t k, std::uint8_t lo = 0x80, std::uint8_t hi = 0xBF) {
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

// Where the first byte sequence that is not UTF-8 (see decodeAt) starts.
inline std::optional<std::ptrdiff_t> firstInvalidAt(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto n = std::ptrdiff_t(bytes.size());
  char32_t cp = 0;
  for (std::ptrdiff_t i = 0; i < n;) {
    const int len = decodeAt(s, n, i, cp);
    if (len == 0) return i;
    i += len;
  }
  return std::nullopt;
}

// The byte order mark that may open UTF-8 text; not a character of it.
inline bool startsWithMark(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

// Valid UTF-8 holding at least one character of more than one byte: text
// no code page holds as it is. A byte order mark at the start counts: it
// declares the text UTF-8.
inline bool isWideText(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto n = std::ptrdiff_t(bytes.size());
  bool wide = startsWithMark(bytes);
  char32_t cp = 0;
  for (std::ptrdiff_t i = 0; i < n;) {
    // Plain ASCII, eight bytes at a time: most of a large picture's file.
    std::uint64_t word;
    if (i + 8 <= n && (std::memcpy(&word, s + i, 8), (word & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const int len = decodeAt(s, n, i, cp);
    if (len == 0) return false;
    wide = true;
    i += len;
  }
  return wide;
}

}  // namespace utf8
