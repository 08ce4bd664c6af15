// ANSI art read as a terminal places it (ansilove and a terminal under
// tmux agree on every case here unless a case says which it follows), and
// the wrap at a row's last column both ways: a terminal's, deferred till
// the next character (as tmux), and DOS's, at once (as ansilove).
#include "support/GridRows.h"
#include "core/Ansi.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

// Each input is read with no wrap given, so these rows are the default reading's. A dot is an
// empty cell, never drawn or since erased.
TEST(Ansi, CharactersArePlacedAsATerminalWould) {
  struct Case {
    const char* what;
    std::string in;
    int width;
    std::vector<std::string> rows;
    // Counts colour sequences read whole, not their parameters: ESC[1;31m and ESC[0m make 2, while
    // ESC[47, cut short by the next ESC, adds nothing to the 1 of ESC[43m.
    std::int64_t attributes;
  };
  // Columns count from 1. In "cursor forward and back", A leaves the cursor at 2, ESC[2C takes it
  // to 4 for B, and ESC[3D takes it from 5 back to 2 for C, so column 3 stays empty. In the tab
  // case, 12345678 leaves the cursor on 9, already a stop, so the tab goes on to 17.
  const Case cases[] = {
      {"colours dropped", "\x1B[1;31mAB\x1B[0m\r\nC", 4, {"AB..", "C..."}, 2},
      {"a long row wraps", "ABCDEF", 4, {"ABCD", "EF.."}, 0},
      {"tabs to multiples of 8 (tmux)", "a\tb\tc\r\n1234567\tX\r\n12345678\tY", 20,
       {"a.......b.......c...", "1234567.X...........", "12345678........Y..."}, 0},
      {"an ESC cuts a sequence short and starts its own", "x\x1B[47  \x1B[43my", 4, {"xy.."}, 1},
      {"an ESC cuts a sequence and is a character", "x\x1B[4\x1Bz", 4, {"x\x1Bz."}, 0},
      {"a sequence unfinished at the end", "ab\x1B[12", 4, {"ab.."}, 0},
      {"the end mark inside a sequence", "ab\x1B[1\x1A" "cd", 4, {"ab.."}, 0},
      {"cursor forward and back", "A\x1B[2CB\x1B[3DC", 5, {"AC.B."}, 0},
      {"up and down", "A\x1B[BB\x1B[AC", 3, {"A.C", ".B."}, 0},
      {"forward and back are held in the row", "A\x1B[99CB\x1B[99DC", 4, {"C..B"}, 0},
      {"to a place", "\x1B[2;3HX\x1B[HY", 3, {"Y..", "..X"}, 0},
      {"save and restore", "A\x1B[s\r\nB\x1B[uC", 3, {"AC.", "B.."}, 0},
      {"clear screen", "ABC\x1B[2JD", 3, {"D.."}, 0},
      {"a clear drops the rows read so far", "A\r\nB\r\nC\x1B[2JD", 3, {"D.."}, 0},
      {"a clear at the end leaves an empty picture", "A\r\nB\x1B[2J", 3, {"..."}, 0},
      {"erase to line end", "ABC\x1B[2D\x1B[K", 4, {"A..."}, 0},
      {"erase to the cursor", "ABCD\x1B[3D\x1B[1K", 4, {"..CD"}, 0},
      {"an erased row still counts", "AB\r\nCD\x1B[2K", 2, {"AB", ".."}, 0},
      {"erasing an unwritten row adds none", "A\x1B[3B\x1B[2K", 2, {"A."}, 0},
      {"end of file mark", "AB\x1A" "CD", 2, {"AB"}, 0},
      {"LF alone", "A\nB", 2, {"A.", "B."}, 0},
      {"trailing line ends add no rows", "A\r\n\r\n\r\n", 2, {"A."}, 0},
      {"a move down at the end adds no rows", "A\r\nB\x1B[5B", 2, {"A.", "B."}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ansi::Read read = ansi::read(c.in, c.width);
    ASSERT_TRUE(read.grid);
    EXPECT_EQ(rowsOf(*read.grid), c.rows);
    EXPECT_EQ(read.attributes, c.attributes);
  }
  EXPECT_TRUE(ansi::hasEscapes("x\x1B[0m"));
  // An ESC byte alone is not enough: one that ends the text with nothing after it does not count.
  EXPECT_FALSE(ansi::hasEscapes("x\x1B"));
  EXPECT_FALSE(ansi::hasEscapes("plain"));
}

TEST(Ansi, AFullRowWrapsAsATerminalOrAsDos) {
  // A terminal (tmux) holds the cursor at a full row's end till the next
  // character; DOS, and ansilove, wrap at once, so what comes next counts
  // from the next row's start.
  struct Case {
    const char* what;
    std::string in;
    int width;
    std::vector<std::string> deferred, atOnce;
  };
  // In the save case the deferred cursor waits on column 4 after D. E wraps to row 2, but the
  // restore brings back only the place, not the pending wrap, so F overwrites D. At once, the
  // place saved is already the start of row 2, so F overwrites E. In "a tab to the edge" the next
  // stop, column 9, is past width 6: deferred, the cursor stops on column 6; at once, it goes to
  // the next row.
  const Case cases[] = {
      {"a full row then CR LF", "ABCD\r\nE", 4, {"ABCD", "E..."}, {"ABCD", "....", "E..."}},
      {"two full rows then CR LF", "ABCDEFGH\r\nI", 4, {"ABCD", "EFGH", "I..."}, {"ABCD", "EFGH", "....", "I..."}},
      {"a full row then LF", "ABCD\nE", 4, {"ABCD", "E..."}, {"ABCD", "....", "E..."}},
      {"a full row then CR", "ABCD\rE", 4, {"EBCD"}, {"ABCD", "E..."}},
      {"a full row then text", "ABCDEF", 4, {"ABCD", "EF.."}, {"ABCD", "EF.."}},
      {"a full row at the end makes no row", "ABCD", 4, {"ABCD"}, {"ABCD"}},
      {"a full row and CR LF at the end make no row", "ABCD\r\n", 4, {"ABCD"}, {"ABCD"}},
      {"a colour then text", "ABCD\x1B[31mE", 4, {"ABCD", "E..."}, {"ABCD", "E..."}},
      {"a colour then CR LF", "ABCD\x1B[31m\r\nE", 4, {"ABCD", "E..."}, {"ABCD", "....", "E..."}},
      {"an unknown sequence then text", "ABCD\x1B[?7hE", 4, {"ABCD", "E..."}, {"ABCD", "E..."}},
      {"forward", "ABCD\x1B[1CE", 4, {"ABCE"}, {"ABCD", ".E.."}},
      {"back, from past the end or the next row's start", "ABCD\x1B[2DE", 4, {"ABED"}, {"ABCD", "E..."}},
      {"up", "abcdABCD\x1B[AE", 4, {"abcE", "ABCD"}, {"abcd", "EBCD"}},
      {"to a place", "ABCD\x1B[1;4HE", 4, {"ABCE"}, {"ABCE"}},
      {"a save and a restore", "ABCD\x1B[sE\x1B[uF", 4, {"ABCF", "E..."}, {"ABCD", "F..."}},
      {"an erase to the row's end", "ABCD\x1B[KE", 4, {"ABCD", "E..."}, {"ABCD", "E..."}},
      {"an erase to the cursor", "ABCD\x1B[1KE", 4, {"....", "E..."}, {"ABCD", "E..."}},
      {"a tab on a full row", "ABCDEFGHIJ\tK", 10, {"ABCDEFGHIJ", "K........."}, {"ABCDEFGHIJ", "........K."}},
      {"a tab to the edge", "AB\tC", 6, {"AB...C"}, {"AB....", "C....."}},
      {"a tab from the last column", "A\x1B[3C\tB", 4, {"A..B"}, {"A...", "B..."}},
      {"a tab short of the edge", "ABCDEFGHIJ\x1B[1;2H\tK", 10, {"ABCDEFGHKJ"}, {"ABCDEFGHKJ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const ansi::Wrap wrap : {ansi::Wrap::Deferred, ansi::Wrap::AtOnce}) {
      const ansi::Read read = ansi::read(c.in, c.width, wrap);
      ASSERT_TRUE(read.grid);
      EXPECT_EQ(rowsOf(*read.grid), wrap == ansi::Wrap::Deferred ? c.deferred : c.atOnce)
          << (wrap == ansi::Wrap::Deferred ? "deferred" : "at once");
    }
  }
  // The terminal's wrap is the reading's own.
  EXPECT_EQ(ansi::read("ABCD\r\nE", 4).grid, ansi::read("ABCD\r\nE", 4, ansi::Wrap::Deferred).grid);
}

// A cursor move such as ESC[99999B is held at the last row, while line ends and wraps carry the
// cursor past it. Going past is no error by itself: the read is refused only when a character is
// to be drawn there.
TEST(Ansi, MovesAreHeldWithinTheLargestPictureAndOnlyCharactersMakeItTall) {
  struct Case {
    const char* what;
    std::string in;
    int width;
    std::int64_t rows;  // 0: refused
    int lastRowCol;     // where the last row's character is, from 1
    char last;
  };
  // The limit is the smaller of 32767 rows and 16,777,216 cells: width 80 would allow 209715 rows
  // by cells, so 32767 holds, while width 1000 allows 16777. In "up past the top", A is drawn in
  // row 4 and X in row 1, so the height stays 4.
  const Case cases[] = {
      {"down past the limit", "A\x1B[99999BX", 80, 32767, 2, 'X'},
      {"to a place past both limits", "\x1B[999999;999999HX", 80, 32767, 80, 'X'},
      {"a wide screen has fewer rows", "\x1B[99999BX", 1000, 16777, 1, 'X'},
      {"up past the top", "\x1B[3BA\x1B[99AX", 4, 4, 1, 'A'},
      {"line ends past the limit with nothing after", "A" + repeat("\r\n", 40000), 80, 1, 1, 'A'},
      {"a character past the limit through line ends", "A" + repeat("\r\n", 40000) + "X", 80, 0, 0, 0},
      {"through wraps", std::string(32768, 'X'), 1, 0, 0, 0},
      {"wraps to the last row, and one past it with nothing there", std::string(32767, 'X'), 1, 32767, 1, 'X'},
      {"a tab wrapping past the last row", "\x1B[32767;1HX\tY", 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const ansi::Wrap wrap : {ansi::Wrap::Deferred, ansi::Wrap::AtOnce}) {
      const ansi::Read read = ansi::read(c.in, c.width, wrap);
      // A refused read has no grid but still reports its rows, which must be above the limit for
      // that width. The checks below need a grid, so they are skipped.
      if (c.rows == 0) {
        EXPECT_FALSE(read.grid);
        EXPECT_GT(read.rows, std::min<std::int64_t>(32767, 16'777'216 / c.width));
        continue;
      }
      ASSERT_TRUE(read.grid);
      EXPECT_EQ(read.rows, c.rows);
      EXPECT_EQ(read.grid->rows(), c.rows);
      EXPECT_EQ(read.grid->cols(), c.width);
      EXPECT_EQ(read.grid->at(int(c.rows), c.lastRowCol), CellChar(std::uint8_t(c.last)));
    }
  }
}

TEST(Ansi, ClearsAndErasesCostNoMoreThanWasDrawnSinceTheLast) {
  // Art that clears the screen for each frame: the old reading emptied every
  // row read so far at each clear.
  const int width = 80;
  const std::string frame = repeat(std::string(width, '#') + "\r\n", 20) + "\x1B[2J";
  const std::string tall = repeat("x\r\n", 2000);
  // In the first input, one unit of work for each of 2000 rows at each of 20000 clears would make
  // 40 million, against about 7 million allowed. The last has 13 bytes a round, allowing 13 * 82 =
  // 1066 units, far fewer than the rows its move crosses.
  const std::string inputs[] = {
      tall + repeat("\x1B[2J", 20000),
      repeat(frame, 200),
      tall + repeat("\x1B[K\x1B[1K\x1B[2K", 5000),
      repeat("\x1B[32767BX\x1B[2J", 5000),
  };
  for (const std::string& in : inputs) {
    const ansi::Read read = ansi::read(in, width);
    ASSERT_TRUE(read.grid);
    // At a fixed width the bound grows only with the input's length: a row of cells and two units
    // more for each byte.
    EXPECT_LE(read.work, std::int64_t(in.size() + 1) * (width + 2)) << in.substr(0, 40);
  }
}

TEST(Ansi, AnyBytesArePlacedWithinTheScreen) {
  // Sequences cut short, huge counts, moves past every edge: the cells stay
  // inside the grid (the sanitizer build checks every write).
  const std::string alphabet = "\x1B\x1B[;0123456789ABCDHJKfmsu\r\n\t\x1A" "ab";
  std::uint32_t seed = 12345;
  // Unsigned arithmetic wraps at 32 bits by definition. The low bits of such a generator repeat in
  // short cycles, so bits 16 to 30 are used, giving 0 to 32767. The fixed seed makes the same
  // inputs on each run, so a failure can be repeated.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 2000; ++round) {
    std::string in;
    for (std::uint32_t n = next() % 64; n > 0; --n) in += alphabet[next() % alphabet.size()];
    const int width = int(next() % 9) + 1;
    for (const ansi::Wrap wrap : {ansi::Wrap::Deferred, ansi::Wrap::AtOnce}) {
      const ansi::Read read = ansi::read(in, width, wrap);
      ASSERT_TRUE(read.grid) << in;
      EXPECT_EQ(read.grid->cols(), width);
    }
  }
}
