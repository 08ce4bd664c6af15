// The reading of picture files and the messages of the conversions, with
// no Qt at all: the program uses them before Qt is loaded.
#include "core/PlainFile.h"
#include "core/FileForm.h"
#include "core/Limits.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No comma goes before the first group: 999 has none and 1000 has one. The last number does not
// fit in 32 bits.
TEST(Grouped, DigitsInThrees) {
  const struct {
    std::int64_t n;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {16'777'216, "16,777,216"}, {123'456'789'012, "123,456,789,012"}};
  for (const auto& c : cases) EXPECT_EQ(limits::grouped(c.n), c.text) << c.n;
}

// The cell count is grouped and the rows and columns are not. 40000 by 1 is only 40,000 cells, far
// below the cell limit, but over 32767 rows.
TEST(TooLargeText, CountsAndSingulars) {
  EXPECT_EQ(limits::tooLargeText(1, 20'000'000),
            "A picture of 1 row by 20000000 columns (20,000,000 cells) is too large. The largest allowed is "
            "16,777,216 cells, with at most 32767 rows and 32767 columns.");
  EXPECT_NE(limits::tooLargeText(40000, 1).find("40000 rows by 1 column (40,000 cells)"), std::string::npos);
}

struct PlainFileRead : ::testing::Test {
  PlainFileRead() {
    // mkdtemp writes the name it chose over the X's, so this has to be an array of its own and not
    // a pointer to the literal.
    char name[] = "/tmp/test_plainfile-XXXXXX";
    dir = ::mkdtemp(name) ? name : "";
  }
  ~PlainFileRead() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  // Returns the full path for use in the call under test. An existing file of the same name is cut
  // to nothing first, so a test may write "f" twice.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string p = dir + '/' + name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
    return p;
  }
  std::string dir;
};

// What plainfile::stream hands over, joined.
struct Streamed {
  plainfile::Pieces pieces;
  std::string bytes;
  // Stays -1 if the size is never announced, which tells that apart from the 0 announced for an
  // empty file.
  std::int64_t expected = -1;
  int calls = 0;
};
Streamed stream(const std::string& path, std::int64_t maxBytes) {
  // Both callbacks fill `s` by reference while the call runs. Each piece is a view that owns
  // nothing, so its bytes are copied on the spot.
  Streamed s;
  s.pieces = plainfile::stream(
      path.c_str(), maxBytes, [&s](std::int64_t size) { s.expected = size; },
      [&s](std::string_view piece) {
        s.bytes.append(piece);
        ++s.calls;
      });
  return s;
}

TEST_F(PlainFileRead, ReadsWholeFilesUpToTheLimit) {
  // The length is given because the zero byte would end the string after "ab". Seven bytes against
  // a limit of 7 show that the limit itself is allowed.
  const std::string bytes("ab\0\r\ncd", 7);
  const plainfile::Bytes in = plainfile::read(write("f", bytes).c_str(), 7);
  EXPECT_EQ(in.failure, plainfile::Bytes::Failure::None);
  EXPECT_EQ(in.bytes, bytes);
  EXPECT_TRUE(in.why.empty());
  const plainfile::Bytes empty = plainfile::read(write("e", "").c_str(), 7);
  EXPECT_EQ(empty.failure, plainfile::Bytes::Failure::None);
  EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(PlainFileRead, StreamsTheSameBytesInPiecesOfTheLengthItExpects) {
  // Three and a bit pieces of 256 KiB, no byte in its place by chance; and none at all.
  std::string bytes(3 * (1 << 18) + 5, '\0');
  // The pattern repeats after 251 bytes, which does not divide a piece of 262,144, so pieces
  // swapped or given twice would not match.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
  for (const std::string& file : {bytes, std::string()}) {
    const Streamed s = stream(write("f", file), std::int64_t(bytes.size()));
    EXPECT_EQ(s.pieces.failure, plainfile::Bytes::Failure::None);
    EXPECT_TRUE(s.pieces.why.empty());
    EXPECT_EQ(s.expected, std::int64_t(file.size()));
    // Compared inside EXPECT_TRUE, so a failure does not print some 786,000 bytes.
    EXPECT_TRUE(s.bytes == file);
    // Three full pieces and one of 5 bytes make four calls. An empty file makes none.
    EXPECT_EQ(s.calls, file.empty() ? 0 : 4);
  }
}

TEST_F(PlainFileRead, RefusesWhatCannotBeAPicture) {
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {write("long", std::string(1001, 'x')), "it is 1,001 bytes long, and the largest picture takes at most 1,000 bytes"},
      {dir, "it is a folder, not a file"},
      {dir + "/missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    // The limit of 1000 is one byte less than the file "long". The folder and the missing file are
    // reported as the same kind of failure, and just `why` tells the three apart.
    const plainfile::Bytes in = plainfile::read(c.path.c_str(), 1000);
    EXPECT_EQ(in.failure, plainfile::Bytes::Failure::Open) << c.path;
    EXPECT_EQ(in.why, c.why);
    EXPECT_TRUE(in.bytes.empty());
    // Refused alike a piece at a time, before any is read.
    const Streamed s = stream(c.path, 1000);
    EXPECT_EQ(s.pieces.failure, plainfile::Bytes::Failure::Open) << c.path;
    EXPECT_EQ(s.pieces.why, c.why);
    EXPECT_EQ(s.calls, 0);
  }
}

// Counts of zero are left out, so a read with nothing to report gives an empty text. The others
// are joined by a semicolon, with the noun and verb fitted to the number.
TEST(ReadText, EachCountOnceJoined) {
  fileform::Read read;
  EXPECT_EQ(fileform::readText(read), "");
  read.unmapped = 1;
  read.tabs = 3;
  EXPECT_EQ(fileform::readText(read),
            "1 character has no code page 437 glyph and became ?; 3 tabs became spaces up to the next multiple of 8 "
            "columns");
}

TEST(FileBytes, ReadBackInEveryForm) {
  // The tab after 'a' fills up to column 8, so 'b' lands in column 9. The three bytes E2 94 80 are
  // one line-drawing character and take one cell, the first of row 2. The last CR LF ends that row
  // and does not start a third.
  const fileform::Read read = fileform::readBytes("a\tb\r\n\xE2\x94\x80x\r\n", {fileform::Encoding::Utf8, fileform::LineEnd::CrLf});
  ASSERT_TRUE(read.grid);
  EXPECT_EQ(read.tabs, 1);
  for (const fileform::Form form : fileform::kForms) {
    const fileform::Read again = fileform::readBytes(fileform::fileBytes(*read.grid, form), form);
    ASSERT_TRUE(again.grid);
    EXPECT_EQ(again.grid->rows(), 2);
    EXPECT_EQ(again.grid->at(1, 9), read.grid->at(1, 9));
    EXPECT_EQ(again.grid->at(2, 1), read.grid->at(2, 1));
  }
}

}  // namespace
