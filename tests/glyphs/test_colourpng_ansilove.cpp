// Coloured ANSI art drawn here beside ansilove's drawing of the same file,
// where ansilove is installed (run to compare only): the same image size,
// and in every cell the same colours. Pixels may differ where the two 8 by
// 16 fonts draw a glyph differently; the colours a cell shows may not.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/ColourRead.h"
#include "glyphs/ColourPng.h"
#include "support/PngRead.h"

namespace {

bool haveAnsilove() { return std::system("command -v ansilove >/dev/null 2>&1") == 0; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/test_ansilove-XXXXXX";
    path = ::mkdtemp(name) ? name : "";
  }
  ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

DecodedPng ansiloveOf(const std::string& file, const std::string& folder) {
  const std::string out = folder + "/ansilove.png";
  std::remove(out.c_str());
  if (std::system(("ansilove -q -o '" + out + "' '" + file + "' >/dev/null 2>&1").c_str()) != 0) return {};
  return decodePng(readFile(out));
}

DecodedPng oursOf(const std::string& file) {
  const colour::Read read = colour::readArt(readFile(file), file);
  if (!read.art) return {};
  std::string bytes;
  if (!grid_png::writeColour(
          *read.art, glyph_tables::Face::Vga8, [&bytes](std::string_view b) { return bytes.append(b), true; },
          nullptr))
    return {};
  return decodePng(bytes);
}

// The cells, 8 by 16 pixels, whose colours differ, as "row,col" from 1.
std::vector<std::string> cellsOfOtherColours(const DecodedPng& a, const DecodedPng& b) {
  std::vector<std::string> out;
  for (int row = 0; row < a.height / 16; ++row)
    for (int col = 0; col < a.width / 8; ++col) {
      std::set<std::array<std::uint8_t, 3>> ca, cb;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          ca.insert(a.at(col * 8 + x, row * 16 + y));
          cb.insert(b.at(col * 8 + x, row * 16 + y));
        }
      if (ca != cb) out.push_back(std::to_string(row + 1) + "," + std::to_string(col + 1));
    }
  return out;
}

}  // namespace

TEST(ColourPngAnsilove, AnsiArtHasAnsilovesSizeAndCellColours) {
  if (!haveAnsilove()) GTEST_SKIP() << "ansilove is not installed";
  const Folder folder;
  ASSERT_FALSE(folder.path.empty());
  // Art of our own making: full rows wrapping as DOS wrapped them, and
  // moves, saves and tabs at the edge, in colours that show where each
  // character went; then the art ansilove ships, where it is.
  const std::string full = "\x1B[44m" + std::string(79, '#') + "\x1B[41m@\x1B[0m";
  const std::vector<std::pair<std::string, std::string>> made = {
      {"full-row-then-crlf", full + "\r\n\x1B[32mX"},
      {"full-row-then-lf", full + "\n\x1B[32mX"},
      {"full-row-then-cr", full + "\r\x1B[32mX"},
      {"full-row-then-text", full + "\x1B[32mX"},
      {"two-full-rows", full + full + "\r\nX"},
      {"full-row-at-the-end", full + "\r\n"},
      {"forward-at-the-edge", full + "\x1B[2C\x1B[32mX"},
      {"back-at-the-edge", full + "\x1B[3D\x1B[32mX"},
      {"up-at-the-edge", "abc\r\n" + full + "\x1B[A\x1B[32mX"},
      {"save-and-restore-at-the-edge", full + "\x1B[s\x1B[32mX\x1B[u\x1B[33mY"},
      {"erase-at-the-edge", full + "\x1B[K\x1B[32mX"},
      {"tab-on-a-full-row", full + "\t\x1B[32mX"},
      {"place-at-the-edge", "\x1B[1;80H\x1B[35mP\x1B[32mX"},
      // ansilove knows no 22, 25, 27, 39, 49, 90-97 or 100-107: the
      // readers' own tests have those.
      {"colours", "\x1B[1;31mA\x1B[5;44mB\x1B[7mC\x1B[0;33;41mD\x1B[0;5;1;7;36;45mE\x1B[0mF"},
  };
  std::vector<std::string> files;
  for (const auto& [name, bytes] : made) {
    const std::string path = folder.path + "/" + name + ".ans";
    std::ofstream(path, std::ios::binary) << bytes;
    files.push_back(path);
  }
  for (const char* shipped : {"burps/bs-alove.ans", "burps/bs-ansilove.ans", "cleaner/cl!-al02.ans",
                              "cleaner/cl!-al05.ans", "nail/n-silove.ans"}) {
    const std::string path = std::string("/usr/share/doc/ansilove/examples/") + shipped;
    if (::access(path.c_str(), R_OK) == 0) files.push_back(path);
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const DecodedPng theirs = ansiloveOf(file, folder.path);
    const DecodedPng ours = oursOf(file);
    ASSERT_GT(theirs.width, 0);
    ASSERT_GT(ours.width, 0);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    EXPECT_EQ(cellsOfOtherColours(ours, theirs), std::vector<std::string>());
  }
}
