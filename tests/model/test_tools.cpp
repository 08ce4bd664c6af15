#include "model/Cp437.h"
#include "model/TextForm.h"
#include "model/Tools.h"

#include <QString>
#include <gtest/gtest.h>

using tools::Cell;
using tools::Style;

namespace {

// A small picture written as Unicode text, one string a row; spaces are
// empty cells.
CellGrid grid(std::initializer_list<const char16_t*> rows) {
  std::vector<QString> lines;
  int cols = 0;
  for (const char16_t* r : rows) {
    lines.push_back(QString::fromUtf16(r));
    cols = std::max(cols, int(lines.back().size()));
  }
  CellGrid g(int(lines.size()), cols);
  for (int r = 0; r < int(lines.size()); ++r)
    for (int c = 0; c < int(lines[r].size()); ++c)
      if (lines[r][c] != QLatin1Char(' ')) g.set(r + 1, c + 1, *cp437::fromUnicode(lines[r][c].unicode()));
  return g;
}

QString text(const CellGrid& g) {
  QString out;
  for (int r = 1; r <= g.rows(); ++r) {
    if (r > 1) out += QLatin1Char('\n');
    for (int c = 1; c <= g.cols(); ++c) {
      const CellChar ch = g.at(r, c);
      out += ch ? QChar(cp437::toUnicode(*ch)) : QLatin1Char(' ');
    }
  }
  return out;
}

QString rows(std::initializer_list<const char16_t*> lines) {
  QString out;
  for (const char16_t* l : lines) {
    if (!out.isEmpty()) out += QLatin1Char('\n');
    out += QString::fromUtf16(l);
  }
  return out;
}

void draw(CellGrid& g, const std::vector<tools::Mark>& marks) {
  for (const tools::Mark& m : marks) g.set(m.at.row, m.at.col, m.code);
}

}  // namespace

void PrintTo(const QString& s, std::ostream* os) { *os << "\n" << s.toStdString(); }

TEST(ToolsPath, EveryCellBetweenTwoPositionsTouchesTheOneBefore) {
  const std::pair<Cell, Cell> cases[] = {{{1, 1}, {1, 1}}, {{3, 3}, {3, 9}}, {{9, 2}, {1, 2}},
                                         {{1, 1}, {4, 12}}, {{10, 10}, {2, 5}}, {{5, 5}, {1, 9}}};
  for (const auto& [a, b] : cases) {
    const std::vector<Cell> p = tools::pathCells(a, b);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), a);
    EXPECT_EQ(p.back(), b);
    EXPECT_EQ(int(p.size()), std::max(std::abs(b.row - a.row), std::abs(b.col - a.col)) + 1);
    for (std::size_t i = 1; i < p.size(); ++i) {
      EXPECT_LE(std::abs(p[i].row - p[i - 1].row), 1);
      EXPECT_LE(std::abs(p[i].col - p[i - 1].col), 1);
    }
  }
}

TEST(ToolsPath, ConstrainedLinesAreStraightOrDiagonal) {
  const Cell a{10, 10};
  EXPECT_EQ(tools::constrained(a, {11, 20}), (Cell{10, 20}));
  EXPECT_EQ(tools::constrained(a, {2, 11}), (Cell{2, 10}));
  EXPECT_EQ(tools::constrained(a, {14, 13}), (Cell{14, 14}));
  EXPECT_EQ(tools::constrained(a, {6, 7}), (Cell{6, 6}));
  EXPECT_EQ(tools::constrained(a, {13, 5}), (Cell{15, 5}));
}

TEST(ToolsBox, EachStyleDrawsItsOutline) {
  struct Case {
    Style style;
    std::initializer_list<const char16_t*> expected;
  };
  const Case cases[] = {
      {Style::Single, {u"┌──┐", u"│  │", u"└──┘"}},
      {Style::Double, {u"╔══╗", u"║  ║", u"╚══╝"}},
      {Style::DoubleHorizontal, {u"╒══╕", u"│  │", u"╘══╛"}},
      {Style::DoubleVertical, {u"╓──╖", u"║  ║", u"╙──╜"}},
      {Style::Slot, {u"####", u"#  #", u"####"}},
  };
  for (const Case& c : cases) {
    CellGrid g(3, 4);
    draw(g, tools::boxMarks(g, {3, 4}, {1, 1}, c.style, CellChar('#'), true));
    EXPECT_EQ(text(g), rows(c.expected)) << tools::styleName(c.style);
  }
}

TEST(ToolsBox, ABoxAcrossAnotherJoinsItAtBothCrossings) {
  struct Case {
    Style existing, added;
    std::initializer_list<const char16_t*> expected;
  };
  const Case cases[] = {
      {Style::Single, Style::Single, {u"┌──┐  ", u"│ ┌┼─┐", u"└─┼┘ │", u"  └──┘"}},
      {Style::Single, Style::Double, {u"┌──┐  ", u"│ ╔╪═╗", u"└─╫┘ ║", u"  ╚══╝"}},
      {Style::Double, Style::Single, {u"╔══╗  ", u"║ ┌╫─┐", u"╚═╪╝ │", u"  └──┘"}},
      {Style::Double, Style::Double, {u"╔══╗  ", u"║ ╔╬═╗", u"╚═╬╝ ║", u"  ╚══╝"}},
      {Style::DoubleHorizontal, Style::DoubleVertical, {u"╒══╕  ", u"│ ╓┼─╖", u"╘═╬╛ ║", u"  ╙──╜"}},
  };
  for (const Case& c : cases) {
    CellGrid g(4, 6);
    draw(g, tools::boxMarks(g, {1, 1}, {3, 4}, c.existing, {}, true));
    draw(g, tools::boxMarks(g, {2, 3}, {4, 6}, c.added, {}, true));
    EXPECT_EQ(text(g), rows(c.expected)) << tools::styleName(c.existing) << " / " << tools::styleName(c.added);
  }
}

TEST(ToolsBox, WithoutJoiningNewLinesOverwrite) {
  CellGrid g(4, 6);
  draw(g, tools::boxMarks(g, {1, 1}, {3, 4}, Style::Single, {}, true));
  draw(g, tools::boxMarks(g, {2, 3}, {4, 6}, Style::Double, {}, false));
  EXPECT_EQ(text(g), rows({u"┌──┐  ", u"│ ╔══╗", u"└─║┘ ║", u"  ╚══╝"}));
}

TEST(ToolsBox, ThinBoxesAreLinesAndTheGridClipsThem) {
  CellGrid g(3, 5);
  draw(g, tools::boxMarks(g, {2, 1}, {2, 5}, Style::Single, {}, true));
  draw(g, tools::boxMarks(g, {1, 3}, {3, 3}, Style::Double, {}, true));
  EXPECT_EQ(text(g), rows({u"  ║  ", u"──╫──", u"  ║  "}));
  // A box reaching past the edges writes only its cells on the grid.
  CellGrid small(2, 2);
  const std::vector<tools::Mark> marks = tools::boxMarks(small, {0, 0}, {2, 2}, Style::Single, {}, true);
  draw(small, marks);
  EXPECT_EQ(marks.size(), 3u);
  EXPECT_EQ(text(small), rows({u" │", u"─┘"}));
}

TEST(ToolsLine, LinesEndingOnABoxMakeTeesAndBendsJoinToo) {
  CellGrid g = grid({u"┌───┐", u"│   │", u"└───┘", u"     "});
  draw(g, tools::lineMarks(g, {4, 3}, {1, 3}, Style::Single, {}, true));   // up through the box
  EXPECT_EQ(text(g), rows({u"┌─┬─┐", u"│ │ │", u"└─┼─┘", u"  │  "}));
  draw(g, tools::lineMarks(g, {2, 1}, {2, 5}, Style::Double, {}, true));   // across it
  EXPECT_EQ(text(g), rows({u"┌─┬─┐", u"╞═╪═╡", u"└─┼─┘", u"  │  "}));
  // Not straight: along the first row, then down the last column.
  CellGrid bend(3, 4);
  draw(bend, tools::lineMarks(bend, {1, 1}, {3, 4}, Style::Single, {}, true));
  EXPECT_EQ(text(bend), rows({u"───┐", u"   │", u"   │"}));
}

TEST(ToolsLine, TheSlotStyleWritesTheSlotAlongThePathOverAnything) {
  CellGrid g = grid({u"┌──", u"│  ", u"│  "});
  draw(g, tools::lineMarks(g, {1, 1}, {3, 3}, Style::Slot, CellChar('*'), true));
  EXPECT_EQ(text(g), rows({u"*──", u"│* ", u"│ *"}));
}

TEST(ToolsFill, FillsTheConnectedRegionOfEqualCellsOnly) {
  const CellGrid g = grid({u"  #  ", u" # # ", u" ### ", u"#   #"});
  struct Case {
    Cell start;
    std::size_t count;
    tools::Rect bounds;
  };
  const Case cases[] = {
      {{1, 1}, 4, {1, 1, 3, 2}},   // the top left; cells touching at a corner do not connect
      {{2, 3}, 1, {2, 3, 2, 3}},   // fully enclosed
      {{4, 2}, 3, {4, 2, 4, 4}},   // along the bottom edge
      {{3, 3}, 5, {2, 2, 3, 4}},   // the shape; the # above it meets it only at corners
      {{1, 3}, 1, {1, 3, 1, 3}},   // that # alone, on the top edge
  };
  for (const Case& c : cases) {
    const tools::Region r = tools::fillRegion(g, c.start);
    EXPECT_EQ(r.count, c.count) << c.start.row << "," << c.start.col;
    EXPECT_EQ(r.bounds, c.bounds) << c.start.row << "," << c.start.col;
    std::size_t marked = 0;
    for (std::size_t i = 0; i < r.mask.size(); ++i) {
      marked += r.mask[i];
      if (r.mask[i]) {
        EXPECT_EQ(g.atIndex(i), g.at(c.start.row, c.start.col));
      }
    }
    EXPECT_EQ(marked, c.count);
  }
  EXPECT_EQ(tools::fillRegion(g, {0, 1}).count, 0u);
  EXPECT_EQ(tools::fillRegion(g, {5, 1}).count, 0u);
}

TEST(ToolsFill, AWholeLargestCanvasFillsWithoutRecursion) {
  CellGrid g(4096, 4096);
  const tools::Region r = tools::fillRegion(g, {2048, 2048});
  EXPECT_EQ(r.count, g.cellCount());
  EXPECT_EQ(r.bounds, (tools::Rect{1, 1, 4096, 4096}));
  // A one-cell-wide winding path: as many runs as rows.
  CellGrid maze(4096, 3);
  for (int row = 1; row <= 4096; ++row) maze.set(row, row % 2 ? 3 : 1, CellChar('#'));
  EXPECT_EQ(tools::fillRegion(maze, {1, 1}).count, 4096u * 2);
}

TEST(ToolsFlip, BlocksTurnOverAndGlyphsMirror) {
  const CellGrid block = grid({u"┌╥─▌/", u"╞╝ ►↑"});
  EXPECT_EQ(text(tools::flippedLeftRight(block)), rows({u"\\▐─╥┐", u"↑◄ ╚╡"}));
  EXPECT_EQ(text(tools::flippedTopBottom(block)), rows({u"╞╗ ►↓", u"└╨─▌\\"}));
  // Twice is the block itself.
  EXPECT_EQ(tools::flippedLeftRight(tools::flippedLeftRight(block)), block);
  EXPECT_EQ(tools::flippedTopBottom(tools::flippedTopBottom(block)), block);
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(tools::mirroredLeftRight(tools::mirroredLeftRight(std::uint8_t(c))), c);
    EXPECT_EQ(tools::mirroredTopBottom(tools::mirroredTopBottom(std::uint8_t(c))), c);
  }
}

TEST(ToolsFill, EmptyCellsSpacesAndCodeZeroAreOneBlankRegion) {
  // A grown picture: spaces from a file, empty cells added by the resize,
  // and a code 0 between them, all showing blank.
  CellGrid g(3, 4);
  for (int c = 1; c <= 2; ++c) g.set(1, c, CellChar(' '));
  g.set(2, 1, CellChar(std::uint8_t(0)));
  g.set(2, 2, CellChar('#'));
  g.set(3, 2, CellChar('#'));
  const tools::Region blank = tools::fillRegion(g, {1, 1});
  EXPECT_EQ(blank.count, 10u);
  EXPECT_EQ(blank.bounds, (tools::Rect{1, 1, 3, 4}));
  EXPECT_EQ(blank.mask[g.index(2, 2)], 0);
  // From an empty cell the same region, and a glyph stays a border.
  EXPECT_EQ(tools::fillRegion(g, {3, 4}).mask, blank.mask);
  EXPECT_EQ(tools::fillRegion(g, {2, 2}).count, 2u);
}
