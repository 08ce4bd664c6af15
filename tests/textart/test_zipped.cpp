// Zipped fonts, as figlet and toilet ship many: archives made here byte by
// byte, so that every field an odd archive may lie in can be set.
#include "textart/TextArt.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The constructor lets a test name just the leading fields; the rest default to a deflated,
// unflagged entry with true size and checksum. A stated size or checksum replaces the true one in
// the headers while the packed bytes stay as they are.
struct Entry {
  Entry(std::string n, std::string b, int m = 8, unsigned f = 0, std::optional<std::uint32_t> size = {},
        std::optional<std::uint32_t> crc = {})
      : name(std::move(n)), bytes(std::move(b)), method(m), flag(f), statedSize(size), statedCrc(crc) {}
  std::string name;
  std::string bytes;
  int method;  // 8 deflated, 0 stored; any other is stored as given
  // Written to the headers as given; bit 0 is the zip mark for encryption, and setting it here
  // encrypts nothing.
  unsigned flag;
  std::optional<std::uint32_t> statedSize;  // else the true size
  std::optional<std::uint32_t> statedCrc;
};

void put16(std::string& b, unsigned v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char(v >> 8 & 0xFF));
}
// Low half first, so 0x04034B50 lands in the file as 50 4B 03 04, the "PK" mark of a local header.
void put32(std::string& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// Zip entries hold bare deflate data, so the window bits are negative: -15 leaves out the zlib
// header and trailer. The buffer is sized by deflateBound, which lets one Z_FINISH call complete
// the stream.
std::string deflated(const std::string& bytes) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = uInt(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Builds local headers with their data and the central directory side by side, then joins them and
// adds the end record. The order of the entries is the order in both parts.
std::string zipOf(const std::vector<Entry>& entries) {
  std::string file, directory;
  for (const Entry& e : entries) {
    const std::string packed = e.method == 8 ? deflated(e.bytes) : e.bytes;
    const std::uint32_t crc =
        e.statedCrc.value_or(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.bytes.data()), uInt(e.bytes.size()))));
    const std::uint32_t size = e.statedSize.value_or(std::uint32_t(e.bytes.size()));
    // The run of fields that local header and directory record share, so a stated size or checksum
    // reads the same in both.
    auto common = [&](std::string& b) {
      put16(b, 20);
      put16(b, e.flag);
      put16(b, unsigned(e.method));
      put32(b, 0);  // time and date
      put32(b, crc);
      put32(b, std::uint32_t(packed.size()));
      put32(b, size);
      put16(b, unsigned(e.name.size()));
      put16(b, 0);
    };
    // Taken before the local header is appended, since the directory record must point at that
    // header's first byte.
    const std::uint32_t at = std::uint32_t(file.size());
    put32(file, 0x04034B50);
    common(file);
    file += e.name + packed;
    put32(directory, 0x02014B50);
    put16(directory, 20);
    common(directory);
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // attributes
    put32(directory, 0);
    put32(directory, at);
    directory += e.name;
  }
  std::string end;
  put32(end, 0x06054B50);
  // Two 16-bit disk numbers, both zero, written as one.
  put32(end, 0);
  put16(end, unsigned(entries.size()));
  put16(end, unsigned(entries.size()));
  put32(end, std::uint32_t(directory.size()));
  put32(end, std::uint32_t(file.size()));
  put16(end, 0);
  return file + directory + end;
}

// A one-row font in which every printable character is itself.
std::string fontBytes(const char* magic = "flf2a") {
  // Height 1, and layout -1 sets glyphs at full width without joining them, so "ABC" comes out as
  // three columns.
  std::string f = std::string(magic) + "$ 1 1 10 -1 0\n";
  for (int c = 32; c <= 126; ++c) f += std::string(1, char(c)) + "@@\n";
  return f;
}

// Reads the top row only, with '.' for an empty cell; no grid gives an empty string.
std::string lettered(const textart::Font& font, std::u32string_view text) {
  const std::optional<CellGrid> grid = textart::letter(font, text);
  std::string s;
  if (grid)
    for (int c = 1; c <= grid->cols(); ++c) s.push_back(char(grid->at(1, c).value_or('.')));
  return s;
}

TEST(ZippedFont, TheArchivesFirstFileIsTheFont) {
  std::string other = fontBytes();
  // The newline in the search ties the match to the start of A's own line. A then draws as X,
  // which shows which of two files was read.
  other.replace(other.find("\nA@@"), 4, "\nX@@");
  const struct {
    const char* what;
    std::vector<Entry> entries;
    std::string letters;
  } cases[] = {
      {"deflated", {{"font.flf", fontBytes()}}, "ABC"},
      {"stored", {{"font.flf", fontBytes(), 0}}, "ABC"},
      {"a toilet font", {{"font.tlf", fontBytes("tlf2a")}}, "ABC"},
      {"of two files, the first", {{"a.flf", fontBytes()}, {"b.flf", other}}, "ABC"},
      {"the first of two the other way", {{"b.flf", other}, {"a.flf", fontBytes()}}, "XBC"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto fonts = textart::readFonts(zipOf(c.entries), "/usr/share/fonts/zipped.flf", why);
    ASSERT_TRUE(fonts) << c.what << ": " << why;
    ASSERT_EQ(fonts->size(), 1u) << c.what;
    // The name comes from the archive's path, not from the entry inside it.
    EXPECT_EQ(fonts->front().name, "zipped") << c.what;
    EXPECT_EQ(lettered(fonts->front(), U"ABC"), c.letters) << c.what;
  }
}

TEST(ZippedFont, AnOddArchiveIsRefusedWithItsReason) {
  const std::string font = fontBytes();
  const std::string good = zipOf({{"font.flf", font}});
  // One byte past the limit, yet the run of spaces deflates to a small archive.
  const std::string tooMuch(std::size_t(textart::kMaxFontBytes) + 1, ' ');
  std::string corrupt = zipOf({{"font.flf", font, 0}});
  // 30 bytes of local header, 8 of "font.flf", then 10 into the font: the space before "10"
  // becomes a zero byte. The entry is stored, so the change reaches the font text directly, and
  // the checksum was taken before it.
  corrupt[30 + 8 + 10] ^= 0x20;  // a byte of the stored font
  const struct {
    const char* what;
    std::string bytes;
    const char* why;
  } refused[] = {
      {"no file in it", zipOf({}), "holds no file"},
      {"cut short", good.substr(0, good.size() / 2), "broken zip archive"},
      {"encrypted", zipOf({{"font.flf", font, 8, 1}}), "encrypted"},
      {"packed with bzip2", zipOf({{"font.flf", font, 12}}), "method 12"},
      {"stated larger than a font may be", zipOf({{"font.flf", font, 8, 0, 0xFFFFFFF0u}}), "more than 16 MB"},
      {"larger than a font may be", zipOf({{"font.flf", tooMuch}}), "more than 16 MB"},
      {"stated smaller than it unpacks", zipOf({{"font.flf", font, 8, 0, 100}}), "checksum"},
      {"a wrong checksum", zipOf({{"font.flf", font, 8, 0, std::nullopt, 1234}}), "checksum"},
      {"a changed byte", corrupt, "checksum"},
      {"not a font inside", zipOf({{"readme.txt", "Hello"}}), "zipped file is neither"},
      {"a zip inside", zipOf({{"inner.zip", good}}), "zipped file is neither"},
  };
  for (const auto& r : refused) {
    // Fresh for each case, so a reason left by the one before cannot satisfy the search.
    std::string why;
    EXPECT_FALSE(textart::readFonts(r.bytes, "font.flf", why)) << r.what;
    EXPECT_NE(why.find(r.why), std::string::npos) << r.what << ": " << why;
  }
}

}  // namespace
