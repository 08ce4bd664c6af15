// A UTF-8 file read a piece at a time: however the pieces fall, the same
// cells, counts, size and first bad byte as the file read whole.
#include "core/FileForm.h"
#include "core/Limits.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fileform::Utf8Reader;

const fileform::Form kCp437;

// Everything a read tells, as text to compare.
std::string outcome(const Utf8Reader& r) {
  std::string s = std::to_string(r.size().rows) + "x" + std::to_string(r.size().cols);
  if (r.firstInvalid()) s += " bad@" + std::to_string(*r.firstInvalid()) + "=" + std::to_string(r.firstInvalidByte());
  const fileform::Read read = r.read();
  s += " " + fileform::readText(read);
  if (!read.grid) return s + " too large";
  s += " [";
  for (int row = 1; row <= read.grid->rows(); ++row) {
    for (int c = 1; c <= read.grid->cols(); ++c) s += read.grid->at(row, c) ? char(*read.grid->at(row, c)) : '.';
    s += '|';
  }
  s += "]";
  if (const auto unheld = r.firstUnheld(kCp437)) s += " unheld row " + std::to_string(unheld->row);
  return s;
}

Utf8Reader readIn(std::string_view file, const std::vector<std::size_t>& cuts) {
  Utf8Reader r;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    r.feed(file.substr(from, cut - from));
    from = cut;
  }
  r.feed(file.substr(from));
  r.finish();
  return r;
}

// Files whose characters and line ends straddle the places a piece may end.
const char* const kFiles[] = {
    "ab\xE2\x94\x80" "c\r\nd\xC3\xA9\n",               // two and three byte characters, CR LF
    "\xF0\x9F\x98\x80x\r\r\n\ry",                      // four bytes, CR then CR LF, a lone CR
    "\xEF\xBB\xBF\xE2\x94\x8C\t\xE2\x94\x90",          // the byte order mark, a tab, no line end at the end
    "a\xFF\xE2\x94\n\xE2\x82\xAC\xC2",                 // no UTF-8: a stray byte, a cut character, at the end
    "x\xEF\xBB\xBFy\r\n\r\n",                          // the mark past the start is a character; two line ends
    "\xE2\x99\xAA\xE2\x97\x99\r",                      // ♪◙ that code page 437 cannot hold, ending on CR
    "\r\n",
    "",
};

}  // namespace

TEST(Utf8Reader, PiecesCutAnywhereReadAsTheWholeFile) {
  for (const std::string_view file : kFiles) {
    SCOPED_TRACE(testing::PrintToString(std::string(file)));
    const std::string whole = outcome(readIn(file, {}));
    for (std::size_t a = 0; a <= file.size(); ++a) {
      // One cut, two cuts (so one piece may be a byte or empty), and a byte a piece.
      EXPECT_EQ(outcome(readIn(file, {a})), whole) << "cut at " << a;
      for (std::size_t b = a; b <= file.size(); ++b) EXPECT_EQ(outcome(readIn(file, {a, b})), whole) << a << "," << b;
    }
    std::vector<std::size_t> bytes;
    for (std::size_t i = 1; i < file.size(); ++i) bytes.push_back(i);
    EXPECT_EQ(outcome(readIn(file, bytes)), whole);
  }
}

TEST(Utf8Reader, TellsWhereTheFirstByteThatIsNoUtf8IsCountedFromTheFileStart) {
  struct Case {
    std::string_view file;
    std::vector<std::size_t> cuts;
    std::int64_t at;
    std::uint8_t byte;
  };
  const Case cases[] = {
      {"ab\xFF", {2}, 2, 0xFF},                                    // the bad byte opens a piece
      {"ab\xFF", {3}, 2, 0xFF},                                    // ... or ends one
      {"\xEF\xBB\xBF" "ab\xE2\x94x", {5, 6}, 5, 0xE2},             // a character cut short by the next
      {"abc\xE2\x94", {4}, 3, 0xE2},                               // ... or by the end of the file
      {"\xC3\xA9\n\xC3\xA9\x80", {4, 5}, 5, 0x80},                 // a continuation with no start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
    const Utf8Reader r = readIn(c.file, c.cuts);
    ASSERT_TRUE(r.firstInvalid().has_value());
    EXPECT_EQ(*r.firstInvalid(), c.at);
    EXPECT_EQ(r.firstInvalidByte(), c.byte);
  }
  EXPECT_FALSE(readIn("\xE2\x94\x80\r\n", {1, 2, 3, 4}).firstInvalid().has_value());
}

TEST(Utf8Reader, WritesTheCodePage437FileOfItsGridAndFindsWhatThatFileCannotHold) {
  struct Case {
    std::string_view file;
    int unheldRow;  // 0 for none
  };
  const Case cases[] = {
      {"ab\n\xE2\x94\x80\n\n", 0},
      {"", 0},
      {"\t\n\xE2\x99\xAA" "a\xE2\x97\x99", 0},
      {"ok\nX\xE2\x99\xAA\xE2\x97\x99\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
    const Utf8Reader r = readIn(c.file, {});
    const fileform::Read read = r.read();
    ASSERT_TRUE(read.grid.has_value());
    std::string written;
    ASSERT_TRUE(r.writeCp437([&written](std::string_view piece) { return written.append(piece), true; }));
    EXPECT_EQ(written, fileform::fileBytes(*read.grid, kCp437));
    const auto unheld = r.firstUnheld(kCp437);
    const auto ofGrid = fileform::firstUnheld(*read.grid, kCp437);
    EXPECT_EQ(unheld ? unheld->row : 0, c.unheldRow);
    EXPECT_EQ(ofGrid ? ofGrid->row : 0, c.unheldRow);
  }
}

TEST(Utf8Reader, APictureTooLargeIsMeasuredWholeAndHoldsNoGrid) {
  // A row a character past the widest, and rows a line past the most.
  const std::string wide(std::size_t(limits::kMaxCount + 1), 'x');
  std::string tall;
  for (std::int64_t r = 0; r <= limits::kMaxCount; ++r) tall += "x\n";
  for (const std::string& file : {wide, tall}) {
    const Utf8Reader r = readIn(file, {file.size() / 2});
    EXPECT_FALSE(r.fits());
    EXPECT_FALSE(r.read().grid.has_value());
  }
  EXPECT_EQ(readIn(wide, {}).size().cols, limits::kMaxCount + 1);
  EXPECT_EQ(readIn(tall, {}).size().rows, limits::kMaxCount + 1);
  // The most rows, the last ended by the line end a save adds, still fit.
  tall.resize(tall.size() - 2);
  EXPECT_TRUE(readIn(tall, {}).fits());
}
