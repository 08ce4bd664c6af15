// Terminal text: the exact bytes of small pictures, and what a real
// terminal (tmux, where it is installed) shows of `cat` of them, cell by
// cell, against the picture's own characters and colours.
#include "core/ColourArt.h"
#include "core/TerminalText.h"
#include "core/Utf8Encode.h"

#include <gtest/gtest.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Checks colour::terminalText and colour::TerminalRows in three ways. Small grids, most of them
// built by art, must give exact literal bytes. A random picture fed to TerminalRows as pairs must
// give the same text as the grid that holds it, cut only at row ends. Lastly the text is written
// to a file, shown by cat inside tmux, and the captured screen is parsed by cellsOf into Shown
// cells, which are compared one by one with the grid's characters and colours.
struct Cell {
  CellChar code;
  std::uint8_t attribute = colour::kDefaultAttribute;
};

// The first row sets the width, so there must be at least one row and the others must be no
// shorter: the indexing is unchecked.
CellGrid art(const std::vector<std::vector<Cell>>& rows, bool ice = false) {
  CellGrid g(int(rows.size()), int(rows.front().size()));
  colour::Look look;
  look.ice = ice;
  g.setLook(std::move(look));
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) {
      // The grid counts rows and columns from 1, the vectors from 0.
      g.set(r + 1, c + 1, rows[std::size_t(r)][std::size_t(c)].code);
      g.setAttribute(r + 1, c + 1, rows[std::size_t(r)][std::size_t(c)].attribute);
    }
  return g;
}

}  // namespace

TEST(TerminalText, EachCaseGivesItsExactBytes) {
  struct Case {
    const char* what;
    CellGrid grid;
    std::string bytes;
  };
  // The PC's colours have blue as bit 0 and SGR's have red, so the numbers differ. Attribute 0x1E
  // is foreground 14 and background 1: 14 is 8 + 6, which becomes 93, and 1 becomes 44. The 0x17
  // that follows keeps background 1, so 37 alone is written for it.
  const Case cases[] = {
      {"a change only where the colours change; the row's default blanks at its end left out",
       art({{{'A', 0x1E}, {'B', 0x1E}, {'C', 0x17}, {' ', 0x07}, {std::nullopt, 0x07}}}),
       "\x1B[93;44mAB\x1B[37mC\x1B[0m\n"},
      {"blanks inside the row are written in their colours",
       art({{{' ', 0x07}, {'A', 0x07}, {' ', 0x47}}}), "\x1B[37;40m A\x1B[41m \x1B[0m\n"},
      {"without iCE a bright background blinks on its shown colour, and stops",
       art({{{'A', 0x9E}, {'B', 0x1E}, {'C', 0xF0}}}), "\x1B[5;93;44mA\x1B[25mB\x1B[5;30;47mC\x1B[0m\n"},
      {"with iCE it is bright", art({{{'A', 0x9E}, {'B', 0xCF}}}, true), "\x1B[93;104mA\x1B[97;101mB\x1B[0m\n"},
      {"each PC colour as its SGR one",
       art({{{'a', 0x01}, {'b', 0x02}, {'c', 0x03}, {'d', 0x04}, {'e', 0x05}, {'f', 0x06}, {'g', 0x08}}}),
       "\x1B[34;40ma\x1B[32mb\x1B[36mc\x1B[31md\x1B[35me\x1B[33mf\x1B[90mg\x1B[0m\n"},
      {"codes as their glyphs, empty cells as spaces, a blank row as its end alone",
       art({{{1, 0x70}, {std::nullopt, 0x70}, {0xDB, 0x70}}, {{' ', 0x07}, {std::nullopt, 0x07}, {' ', 0x07}}}),
       "\x1B[30;47m\xE2\x98\xBA \xE2\x96\x88\x1B[0m\n\x1B[0m\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(colour::terminalText(c.grid), c.bytes) << c.what;

  // A plain picture is its text: rows of UTF-8 ended with LF.
  CellGrid plain(2, 3);
  plain.set(1, 1, std::uint8_t('A'));
  // Column 2 stays empty between two set cells and must come out as a space, while the empty cells
  // after B in row 2 are left out.
  plain.set(1, 3, std::uint8_t(3));
  plain.set(2, 1, std::uint8_t('B'));
  EXPECT_EQ(colour::terminalText(plain), "A \xE2\x99\xA5\nB\n");
}

// Rows handed as character and attribute pairs give the grid's text, in
// pieces that each end with a row: here a picture whose text is many pieces
// long, in runs of colours that cross rows, some rows given short.
TEST(TerminalText, RowsOfPairsGiveTheGridsTextInPiecesOfWholeRows) {
  for (const bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "iCE" : "blink");
    constexpr int kRows = 300, kCols = 200;
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> pairs(std::size_t(2) * kRows * kCols);
    std::uint8_t attribute = 0;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
      // The attribute lives outside the loop and changes at about one cell in six, which is what
      // lets a run cross from one row into the next.
      if (random() % 6 == 0) attribute = std::uint8_t(random());
      pairs[i] = std::uint8_t(random() % 3 == 0 ? ' ' : random());
      pairs[i + 1] = random() % 4 == 0 ? colour::kDefaultAttribute : attribute;
    }
    // Row 5 given as 7 cells, the rest of it empty in the default colours.
    const std::size_t shortRow = 4, shortCells = 7;
    CellGrid grid(kRows, kCols);
    colour::Look look;
    look.ice = ice;
    std::vector<std::uint8_t> attributes(std::size_t(kRows) * kCols);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      // With 200 columns, row index 4 starts at cell 800, so cells 807 to 999 are the ones left
      // empty.
      const bool left = i / kCols == shortRow && i % kCols >= shortCells;
      if (!left) grid.setAtIndex(i, pairs[2 * i]);
      attributes[i] = left ? colour::kDefaultAttribute : pairs[2 * i + 1];
    }
    grid.setColours(std::move(attributes), std::move(look));

    std::string text;
    std::vector<std::size_t> pieces;
    colour::TerminalRows rows(kCols, ice, [&](std::string_view piece) {
      text.append(piece);
      pieces.push_back(piece.size());
      return true;
    });
    for (std::size_t r = 0; r < kRows; ++r) {
      // The short row is handed over as 14 bytes instead of 400, and must read as if the rest were
      // empty default cells.
      const std::size_t cells = r == shortRow ? shortCells : kCols;
      ASSERT_TRUE(rows.row(std::span<const std::uint8_t>(pairs.data() + 2 * r * kCols, 2 * cells)));
    }
    // This must come before the comparison, as the rows may still hold text that has not been put.
    ASSERT_TRUE(rows.finish());
    EXPECT_EQ(text, colour::terminalText(grid));
    // With a single piece the check of row ends below would prove little.
    EXPECT_GT(pieces.size(), 2u);
    std::size_t at = 0;
    for (const std::size_t size : pieces) {
      at += size;
      EXPECT_EQ(text[at - 1], '\n') << "a piece ends inside a row, at byte " << at;
    }
  }
  // A put that fails stops the rows.
  colour::TerminalRows refused(1, false, [](std::string_view) { return false; });
  const std::uint8_t cell[] = {'A', 0x1E};
  bool taken = true;
  // A refusal shows only once a piece is put, which may be many rows after the first. Each row
  // here is 14 bytes of text, so the limit allows 280000 bytes before the test gives up.
  for (int r = 0; r < 20000 && taken; ++r) taken = refused.row(cell);
  EXPECT_FALSE(taken);
}

namespace {

// A cell as the terminal shows it: its text, and its colours as PC ones
// (-1 for the terminal's default).
struct Shown {
  std::string text;
  int fg = -1, bg = -1;
  bool blink = false;
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shown.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << '"' << s.text << "\" " << s.fg << " on " << s.bg << (s.blink ? " blinking" : "");
}

// Indexed by the last digit of the SGR colour: 31, red, gives PC colour 4. The table swaps bits 0
// and 2.
constexpr std::array<int, 8> kSgrToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The cells of each line that tmux's capture-pane -e gives, its SGR
// sequences taken as they come.
std::vector<std::vector<Shown>> cellsOf(const std::string& capture) {
  std::vector<std::vector<Shown>> lines(1);
  // The pen is kept across line ends, since a line may go on in the colours of the one before.
  Shown pen;
  for (std::size_t i = 0; i < capture.size();) {
    const unsigned char b = static_cast<unsigned char>(capture[i]);
    if (b == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    if (b == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      // Finds the letter that ends the sequence. Only those ending in m change the pen; the others
      // are skipped whole.
      const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmhlr", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') {
        std::vector<int> params;
        int n = 0;
        bool any = false;
        for (std::size_t k = i + 2; k < end; ++k) {
          if (capture[k] == ';') {
            params.push_back(any ? n : 0);
            n = 0;
            any = false;
          } else {
            n = n * 10 + (capture[k] - '0');
            any = true;
          }
        }
        // The last number has no semicolon after it, so it is added here: 93;44 gives 93 in the
        // loop and 44 now. A sequence with no numbers gives a single 0, a reset.
        params.push_back(any ? n : 0);
        for (const int p : params) {
          if (p == 0) pen = Shown{};
          else if (p == 5) pen.blink = true;
          else if (p == 25) pen.blink = false;
          else if (p >= 30 && p <= 37) pen.fg = kSgrToPc[std::size_t(p - 30)];
          else if (p == 39) pen.fg = -1;
          else if (p >= 40 && p <= 47) pen.bg = kSgrToPc[std::size_t(p - 40)];
          else if (p == 49) pen.bg = -1;
          else if (p >= 90 && p <= 97) pen.fg = 8 + kSgrToPc[std::size_t(p - 90)];
          else if (p >= 100 && p <= 107) pen.bg = 8 + kSgrToPc[std::size_t(p - 100)];
        }
      }
      i = end + 1;
      continue;
    }
    // The lead byte tells the length of the UTF-8 character: 0xE2 starts one of 3 bytes.
    const std::size_t size = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    Shown cell = pen;
    cell.text = capture.substr(i, size);
    lines.back().push_back(cell);
    i += size;
  }
  return lines;
}

struct Tmux {
  // A server of its own, its socket in the test's folder and gone after.
  std::string socket = ::testing::TempDir() + "glyphmill-tmux-" + std::to_string(::getpid());
  // Runs on early returns and failed assertions too. The server may already be gone, so the
  // command's result is ignored.
  ~Tmux() {
    std::system(("tmux -S '" + socket + "' kill-server >/dev/null 2>&1").c_str());
    std::remove(socket.c_str());
  }
  // What a terminal of width columns shows once `cat` of the file is done.
  std::string shows(const std::string& file, int width) {
    // The empty configuration keeps the user's own settings out. The word done marks the end of
    // cat, and the sleep keeps the session alive long enough to be captured.
    const std::string start = "tmux -S '" + socket + "' -f /dev/null new-session -d -x " + std::to_string(width) +
                              " -y 40 \"cat '" + file + "'; echo done; sleep 60\"";
    if (std::system(start.c_str()) != 0) return {};
    // Up to 100 tries, 50 ms apart: at least 5 seconds before giving up with an empty string.
    for (int tries = 0; tries < 100; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::string out;
      if (FILE* p = ::popen(("tmux -S '" + socket + "' capture-pane -e -p").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
      }
      // The picture's codes run in ascending order, so its own cells cannot spell this word.
      if (out.find("done") != std::string::npos) {
        std::system(("tmux -S '" + socket + "' kill-server >/dev/null 2>&1").c_str());
        return out;
      }
    }
    return {};
  }
};

}  // namespace

TEST(TerminalText, CatInARealTerminalShowsEachCellsCharacterAndColours) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* what;
    int width;
    bool ice;
  };
  // Every attribute, a cell each, in rows as wide as the terminal: none wraps.
  const Case cases[] = {{"without iCE", 64, false}, {"with iCE", 64, true}, {"80 columns in 80", 80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rounded up to whole rows: 256 cells in 80 columns take 4 rows, 320 cells, and the last 64
    // repeat attributes 0 to 63.
    const int rows = (256 + c.width - 1) / c.width;
    std::vector<std::vector<Cell>> cells(std::size_t(rows), std::vector<Cell>(std::size_t(c.width)));
    for (int i = 0; i < rows * c.width; ++i)
      cells[std::size_t(i / c.width)][std::size_t(i % c.width)] = {std::uint8_t(1 + i % 254), std::uint8_t(i)};
    const CellGrid grid = art(cells, c.ice);
    const std::string file = ::testing::TempDir() + "terminal-" + std::to_string(c.width) + ".txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // cat reads it.
    std::ofstream(file, std::ios::binary) << colour::terminalText(grid);
    Tmux tmux;
    const std::string capture = tmux.shows(file, c.width);
    std::remove(file.c_str());
    ASSERT_FALSE(capture.empty()) << "tmux showed nothing";
    const std::vector<std::vector<Shown>> lines = cellsOf(capture);
    // One line more than the picture is needed, for the check after the loop.
    ASSERT_GT(lines.size(), std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
      // Stops the test on a wrong length, as the cells are indexed unchecked below.
      ASSERT_EQ(lines[std::size_t(r)].size(), std::size_t(c.width)) << "row " << r + 1;
      for (int col = 0; col < c.width; ++col) {
        const std::uint8_t a = grid.attributeAt(r + 1, col + 1);
        const utf8::Encoded& glyph = utf8::table()[*grid.at(r + 1, col + 1)];
        // The wanted foreground is 0 to 15, so a cell left in the terminal's default, -1, fails.
        const Shown want{std::string(glyph.bytes, glyph.size), a & 0x0F, colour::shownBackground(a, c.ice),
                         colour::blinks(a, c.ice)};
        EXPECT_EQ(lines[std::size_t(r)][std::size_t(col)], want) << "row " << r + 1 << ", column " << col + 1;
      }
    }
    EXPECT_EQ(lines[std::size_t(rows)].empty() ? std::string() : lines[std::size_t(rows)][0].text, "d")
        << "the next line starts where the picture ends";
  }
}
