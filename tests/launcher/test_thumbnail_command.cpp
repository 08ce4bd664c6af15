// glyphmill --thumbnail as a file manager runs it: the real program on a
// table of files, its PNG read back with libpng, its refusals by their
// status, their line on standard error and the OUT they leave absent.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/PngRead.h"
#include "support/SauceBytes.h"

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

struct ThumbnailCommand : ::testing::Test {
  void SetUp() override {
    char pattern[] = "/tmp/glyphmill-thumbnail-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string path(const std::string& name) const { return dir + "/" + name; }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
  }
  static std::string read(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  static bool exists(const std::string& p) {
    struct stat s{};
    return ::stat(p.c_str(), &s) == 0;
  }
  // The program with these words, standard error kept, with no display.
  Outcome run(const std::vector<std::string>& args) const {
    std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY '" GLYPHMILL_PROGRAM "'";
    for (const std::string& a : args) line += " '" + a + "'";
    line += " 2>'" + path("err") + "'";
    const int raw = std::system(line.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(path("err"))};
  }
  std::string dir;
};

// Binary text: character and attribute pairs, as wide as its record says.
std::string binaryText(int cols, int rows) {
  std::string out;
  for (int i = 0; i < cols * rows; ++i) {
    out += char(0xDB);
    out += char(i % 2 ? 0x1E : 0x4A);
  }
  saucebytes::Fields f;
  f.dataType = 5;
  f.fileType = std::uint8_t(cols / 2);
  f.fileSize = std::uint32_t(out.size());
  return out + saucebytes::trailer(f);
}

// An XBin of full blocks in one colour, no palette, font or compression.
std::string xbin(int cols, int rows, std::uint8_t attribute) {
  std::string out("XBIN\x1A", 5);
  out += {char(cols & 0xFF), char(cols >> 8), char(rows & 0xFF), char(rows >> 8), char(16), char(0)};
  for (int i = 0; i < cols * rows; ++i) out += {char(0xDB), char(attribute)};
  return out;
}

// An XBin of random pairs, compressed as runs of pairs stored as they are
// when asked, its data cut after `pairs` cells when that is fewer.
std::string randomXBin(int cols, int rows, bool compressed, int pairs) {
  std::mt19937 random(unsigned(cols * rows));
  std::string out("XBIN\x1A", 5);
  out += {char(cols & 0xFF), char(cols >> 8), char(rows & 0xFF), char(rows >> 8), char(16), char(compressed ? 12 : 8)};
  std::string data;
  for (int i = 0; i < std::min(pairs, cols * rows); ++i) data += {char(random() % 256), char(random() % 256)};
  if (!compressed) return out + data;
  for (std::size_t at = 0; at < data.size(); at += 128) {
    const std::size_t n = std::min<std::size_t>(128, data.size() - at);
    out += char(n / 2 - 1);
    out += data.substr(at, n);
  }
  return out;
}

std::string textRows(int cols, int rows) {
  std::string out;
  for (int r = 0; r < rows; ++r) out += std::string(std::size_t(cols), char(0xB1)) + "\r\n";
  return out;
}

using Rgb = std::array<std::uint8_t, 3>;

std::set<Rgb> coloursOf(const DecodedPng& png) {
  std::set<Rgb> colours;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) colours.insert(png.at(x, y));
  return colours;
}

}  // namespace

TEST_F(ThumbnailCommand, DrawsEachFormAtMostSizeOnItsLongerSide) {
  const Rgb red{0xFF, 0x55, 0x55}, blue{0x00, 0x00, 0xAA}, grey{0xAA, 0xAA, 0xAA}, black{0, 0, 0};
  struct Case {
    std::string name, bytes, size;
    int width, height;          // the thumbnail's
    std::vector<Rgb> colours;   // some of those it shows
    bool grey;                  // only greys: plain text, light grey on black
  } const cases[] = {
      // 80 by 50 cells, 8 by 16 pixels each.
      {"art.ans", "\x1B[1;31;44m" + std::string(80 * 50, char(0xDB)), "256", 205, 256, {red}, false},
      // One row, 80 cells wide as the screen.
      {"wide.ans", "\x1B[44m" + std::string(40, ' '), "128", 128, 3, {blue}, false},
      // 160 by 20 cells, a light green and a yellow block by turns: two to
      // each thumbnail pixel.
      {"art.bin", binaryText(160, 20), "80", 80, 20, {}, false},
      {"art.XB", xbin(40, 40, 0x0C), "64", 32, 64, {red}, false},
      // Smaller than SIZE: its own size.
      {"small.xb", xbin(3, 2, 0x01), "256", 24, 32, {blue}, false},
      {"readme.nfo", textRows(80, 50), "128", 102, 128, {}, true},
      {"notes.txt", "hello\r\nworld\r\n", "1024", 40, 32, {black, grey}, true},
      {"one.diz", "x", "1", 1, 1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " at " + c.size);
    const std::string in = write(c.name, c.bytes), out = path(c.name + ".png");
    const Outcome o = run({"--thumbnail", c.size, in, out});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const DecodedPng png = decodePng(read(out));
    ASSERT_GT(png.width, 0) << "no PNG";
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_LE(std::max(png.width, png.height), std::stoi(c.size));
    const std::set<Rgb> shown = coloursOf(png);
    for (const Rgb& colour : c.colours) EXPECT_TRUE(shown.count(colour)) << int(colour[0]) << ',' << int(colour[1]) << ',' << int(colour[2]);
    const bool onlyGrey = std::all_of(shown.begin(), shown.end(), [](const Rgb& p) { return p[0] == p[1] && p[1] == p[2]; });
    EXPECT_EQ(onlyGrey, c.grey);
  }
  // The binary text's two colours, each pixel their mean.
  const DecodedPng bin = decodePng(read(path("art.bin.png")));
  ASSERT_GT(bin.width, 0);
  EXPECT_EQ(coloursOf(bin), (std::set<Rgb>{{0xAA, 0xFF, 0x55}}));
}

TEST_F(ThumbnailCommand, RefusesWhatIsNoPictureWritingNothing) {
  const std::string elf = std::string("\x7F" "ELF\x02\x01\x01\x00\x00\x00", 10) + std::string(200, '\x01');
  struct Case {
    std::string name;
    std::string bytes;  // none: no such file
    std::string size;
    std::string says;   // a part of the message
    bool exists = true;
  } const cases[] = {
      {"program.txt", elf, "128", "NUL bytes"},
      {"program.nfo", std::string("abc\0def", 7), "128", "NUL bytes"},
      {"program.ans", elf, "128", "NUL bytes"},
      {"data.bin", std::string(320, '\x41'), "128", "no SAUCE record"},
      {"empty.nfo", "", "128", "empty"},
      {"record.asc", saucebytes::trailer(saucebytes::Fields{}), "128", "only its SAUCE record"},
      {"record.bin", saucebytes::trailer(saucebytes::Fields{}), "128", "only its SAUCE record"},
      {"bad.xb", "XBIN", "128", "XBin"},
      {"missing.ans", "", "128", "could not open", false},
      {"art.ans", "x", "0", "SIZE"},
      {"art.ans", "x", "-5", "Unknown option '5'"},
      {"art.ans", "x", "12px", "SIZE"},
      {"art.ans", "x", "4097", "SIZE"},
      {"art.ans", "x", "", "SIZE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " at '" + c.size + "'");
    const std::string in = c.exists ? write(c.name, c.bytes) : path(c.name);
    const std::string out = path("out.png");
    std::remove(out.c_str());
    const Outcome o = run({"--thumbnail", c.size, in, out});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    EXPECT_FALSE(exists(out));
  }
  // A refusal leaves an OUT that was there as it was.
  const std::string out = write("kept.png", "old");
  EXPECT_EQ(run({"--thumbnail", "128", write("x.txt", elf), out}).status, 1);
  EXPECT_EQ(read(out), "old");
}

TEST_F(ThumbnailCommand, TakesItsThreeWordsAndNoOtherCommandsOptions) {
  const std::string in = write("a.nfo", "ab\r\n");
  const struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--thumbnail", "128", in}, "takes SIZE, IN and OUT; 2 given"},
      {{"--thumbnail", "128", in, path("o.png"), path("p.png")}, "takes SIZE, IN and OUT; 4 given"},
      {{"--thumbnail", "128", in, path("o.png"), "--font", "vga9"}, "--font goes only with --export-png"},
      {{"--thumbnail", "--convert", "128", in, path("o.png")}, "--thumbnail goes with no other command"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_FALSE(exists(path("o.png")));
  }
}

// An XBin is drawn from its data a row at a time, every other picture from
// its grid: the same cells as binary text give the same thumbnail.
TEST_F(ThumbnailCommand, AnXBinIsDrawnAsTheSameCellsReadWhole) {
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"stored", randomXBin(50, 30, false, 1500)},
      {"compressed", randomXBin(50, 30, true, 1500)},
      {"cut in its 21st row", randomXBin(50, 30, false, 1025)},
      {"compressed, cut", randomXBin(50, 30, true, 1025)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xb = write("art.xb", c.bytes), bin = path("art.bin");
    std::remove(bin.c_str());
    ASSERT_EQ(run({"--convert", xb, bin}).status, 0);
    for (const char* size : {"64", "300", "1000"}) {
      SCOPED_TRACE(size);
      const Outcome fromXBin = run({"--thumbnail", size, xb, path("xb.png")});
      ASSERT_EQ(fromXBin.status, 0) << fromXBin.err;
      const Outcome fromBin = run({"--thumbnail", size, bin, path("bin.png")});
      ASSERT_EQ(fromBin.status, 0) << fromBin.err;
      EXPECT_EQ(fromBin.err, "");
      const DecodedPng a = decodePng(read(path("xb.png"))), b = decodePng(read(path("bin.png")));
      ASSERT_GT(a.width, 0);
      // The rows the data reaches, and a line saying where it was cut.
      const bool cut = std::string(c.what).find("cut") != std::string::npos;
      if (std::string(size) == "1000") {
        EXPECT_EQ(a.height, (cut ? 21 : 30) * 16);
      }
      EXPECT_EQ(fromXBin.err.empty(), !cut) << fromXBin.err;
      EXPECT_EQ(a.width, b.width);
      EXPECT_EQ(a.height, b.height);
      EXPECT_TRUE(a.rgb == b.rgb);
    }
  }
}
