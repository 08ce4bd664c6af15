#pragma once
// SAUCE records laid out byte by byte as the format describes them, for
// fixtures that do not lean on the program's own writer.
#include <cstdint>
#include <string>
#include <vector>

namespace saucebytes {

// A record laid out by hand, as the format describes it.
struct Fields {
  std::string title = "Harbour", author = "nobody", group = "test", date = "19960412";
  std::uint32_t fileSize = 0;
  std::uint8_t dataType = 1, fileType = 0;
  std::uint16_t width = 0, rows = 0;
  std::vector<std::string> comments;
  std::uint8_t commentCount = 0xFF;  // the comments' own count unless set
  std::uint8_t flags = 0;
  std::string font;  // TInfoS, padded with NULs
};

inline std::string le(std::uint32_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += char(std::uint8_t(v >> (8 * i)));
  return out;
}

inline std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

inline std::string trailer(const Fields& f, bool mark = true) {
  std::string out = mark ? "\x1A" : "";
  if (!f.comments.empty()) {
    out += "COMNT";
    for (const std::string& c : f.comments) out += pad(c, 64);
  }
  std::string r = "SAUCE00" + pad(f.title, 35) + pad(f.author, 20) + pad(f.group, 20) + pad(f.date, 8) +
                  le(f.fileSize, 4) + char(f.dataType) + char(f.fileType) + le(f.width, 2) + le(f.rows, 2) +
                  le(0, 4) + char(f.commentCount == 0xFF ? std::uint8_t(f.comments.size()) : f.commentCount) +
                  char(f.flags) + (f.font + std::string(22, '\0')).substr(0, 22);
  return out + r;
}

}  // namespace saucebytes
