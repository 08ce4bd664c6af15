/*
 * Runs the drawing tools and the gradient shading on small character grids and compares what comes
 * out with pictures written as text. Expected pictures become one string through rows(), starting
 * ones a CellGrid through grid(). A tool works out marks from the grid, draw() writes them, and
 * text() turns the grid back into a string to compare. Fill regions arrive as runs, which
 * covered() checks and expands so that they can be held against the plain fill in plainRegion().
 * Undo, redo and notices go through a Picture with a Heard observer. Each test builds its own
 * grids, so no state passes between tests.
 */
#include "core/Cp437.h"
#include "core/Picture.h"
#include "qtmodel/TextForm.h"
#include "core/Shading.h"
#include "core/Drawing.h"
#include "support/ColouredCells.h"

#include <QString>
#include <gtest/gtest.h>

#include <random>

using drawing::Cell;
using drawing::Style;

namespace {

// A small picture written as Unicode text, one string a row; spaces are
// empty cells.
CellGrid grid(std::initializer_list<const char16_t*> rows) {
  // The rows are converted and measured before the grid exists, because its width is that of the
  // longest row. A shorter row leaves its tail as empty cells.
  std::vector<QString> lines;
  int cols = 0;
  for (const char16_t* r : rows) {
    lines.push_back(QString::fromUtf16(r));
    cols = std::max(cols, int(lines.back().size()));
  }
  CellGrid g(int(lines.size()), cols);
  // Strings count from 0 and grid cells from 1, hence the + 1 on both. The result of fromUnicode
  // is dereferenced at once, so a test picture may hold only spaces and characters that CP437 has
  // a code for.
  for (int r = 0; r < int(lines.size()); ++r)
    for (int c = 0; c < int(lines[r].size()); ++c)
      if (lines[r][c] != QLatin1Char(' ')) g.set(r + 1, c + 1, *cp437::fromUnicode(lines[r][c].unicode()));
  return g;
}

// The way back from grid(), every row padded to the full width. An empty cell and a space
// character both come out as a space, so a test that must tell them apart has to compare grids,
// not text.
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
    // The break goes in before a row, and only once there is text, so the string has no break at
    // its end and matches the form text() gives. An empty first string would lose its line.
    if (!out.isEmpty()) out += QLatin1Char('\n');
    out += QString::fromUtf16(l);
  }
  return out;
}

// The marks are complete before the first cell is written, so a tool called in the argument list
// sees the grid as it was before its own drawing. Where two marks name one cell, the later one
// stays.
void draw(CellGrid& g, const std::vector<drawing::Mark>& marks) {
  for (const drawing::Mark& m : marks) g.set(m.at.row, m.at.col, m.code);
}

// The region as one flag a cell, from its runs; the runs must be apart, in
// index order and inside the grid.
std::vector<bool> covered(const CellGrid& g, const drawing::Region& r) {
  std::vector<bool> in(g.cellCount(), false);
  std::size_t count = 0;
  for (std::size_t k = 0; k < r.runs.size(); ++k) {
    const CellRun& run = r.runs[k];
    EXPECT_TRUE(g.contains(run.row, run.first) && g.contains(run.row, run.last) && run.first <= run.last);
    if (k > 0) {
      const CellRun& prev = r.runs[k - 1];
      // On one row at least one cell must lie between two runs: 1 to 4 followed by 6 to 7 passes,
      // 1 to 4 followed by 5 to 6 fails because it should have been a single run.
      EXPECT_TRUE(prev.row < run.row || prev.last + 1 < run.first) << "runs out of order or touching";
    }
    for (int c = run.first; c <= run.last; ++c) in[g.index(run.row, c)] = true;
    count += std::size_t(run.last - run.first + 1);
  }
  // The region carries its own cell count, which has to agree with the lengths of its runs added
  // up.
  EXPECT_EQ(count, r.count);
  return in;
}

// The region the plain way, a cell at a time, to hold the runs against.
std::vector<bool> plainRegion(const CellGrid& g, Cell start) {
  // An empty cell, a space and code 0 all become -1, which no code from 0 to 255 can equal, so
  // blanks match one another and nothing else. Colours play no part, so the result holds for plain
  // grids only.
  const auto look = [](CellChar c) { return !c || *c == ' ' || *c == 0 ? -1 : int(*c); };
  std::vector<bool> in(g.cellCount(), false);
  // Read before any bounds check, so the start must be a cell of the grid.
  const int target = look(g.at(start.row, start.col));
  std::vector<Cell> todo{start};
  while (!todo.empty()) {
    const Cell c = todo.back();
    todo.pop_back();
    // The bounds test comes first because index() and at() are asked only about cells on the grid.
    // A cell can be waiting several times, once for each neighbour that added it, and its flag
    // drops the repeats and ends the loop.
    if (!g.contains(c.row, c.col) || in[g.index(c.row, c.col)] || look(g.at(c.row, c.col)) != target) continue;
    in[g.index(c.row, c.col)] = true;
    // Only the four side neighbours are added, so cells that touch at a corner stay in separate
    // regions.
    todo.insert(todo.end(), {{c.row - 1, c.col}, {c.row + 1, c.col}, {c.row, c.col - 1}, {c.row, c.col + 1}});
  }
  return in;
}

}  // namespace

// GoogleTest finds this overload through the namespace of QString, so it stands outside the
// unnamed namespace. The leading line break starts the picture on a line of its own in a failure
// message, which keeps its columns aligned.
void PrintTo(const QString& s, std::ostream* os) { *os << "\n" << s.toStdString(); }

TEST(ToolsPath, EveryCellBetweenTwoPositionsTouchesTheOneBefore) {
  const std::pair<Cell, Cell> cases[] = {{{1, 1}, {1, 1}}, {{3, 3}, {3, 9}}, {{9, 2}, {1, 2}},
                                         {{1, 1}, {4, 12}}, {{10, 10}, {2, 5}}, {{5, 5}, {1, 9}}};
  for (const auto& [a, b] : cases) {
    const std::vector<Cell> p = drawing::pathCells(a, b);
    // Stops the test here on an empty path, since front() and back() below need an element.
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), a);
    EXPECT_EQ(p.back(), b);
    // The longer of the two distances sets the length: from 1,1 to 4,12 that is 3 rows and 11
    // columns, so 12 cells. Together with the limit of one row and one column a step, this leaves
    // no room for a detour or a repeated cell.
    EXPECT_EQ(int(p.size()), std::max(std::abs(b.row - a.row), std::abs(b.col - a.col)) + 1);
    for (std::size_t i = 1; i < p.size(); ++i) {
      EXPECT_LE(std::abs(p[i].row - p[i - 1].row), 1);
      EXPECT_LE(std::abs(p[i].col - p[i - 1].col), 1);
    }
  }
}

TEST(ToolsPath, ConstrainedLinesAreStraightOrDiagonal) {
  const Cell a{10, 10};
  // An offset of 1 row and 10 columns is nearer to level than to diagonal, so the row snaps back
  // to 10 and the column is kept.
  EXPECT_EQ(drawing::constrained(a, {11, 20}), (Cell{10, 20}));
  EXPECT_EQ(drawing::constrained(a, {2, 11}), (Cell{2, 10}));
  // Near the diagonal the longer offset counts for both axes, each keeping its own direction: 4
  // and 3 become 4 and 4, and further down 3 and -5 become 5 and -5.
  EXPECT_EQ(drawing::constrained(a, {14, 13}), (Cell{14, 14}));
  EXPECT_EQ(drawing::constrained(a, {6, 7}), (Cell{6, 6}));
  EXPECT_EQ(drawing::constrained(a, {13, 5}), (Cell{15, 5}));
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
      {Style::Ascii, {u"+--+", u"|  |", u"+--+"}},
      // A box has no end for an arrowhead.
      {Style::SingleArrow, {u"┌──┐", u"│  │", u"└──┘"}},
      {Style::AsciiArrow, {u"+--+", u"|  |", u"+--+"}},
  };
  for (const Case& c : cases) {
    CellGrid g(3, 4);
    // The corners are given bottom right first, so the outline must not depend on the order of the
    // drag. Every style gets the '#', yet it may appear in the Slot picture alone.
    draw(g, drawing::boxMarks(g, {3, 4}, {1, 1}, c.style, CellChar('#'), true));
    EXPECT_EQ(text(g), rows(c.expected)) << drawing::styleName(c.style);
  }
}

TEST(ToolsBox, ABoxAcrossAnotherJoinsItAtBothCrossings) {
  struct Case {
    Style existing, added;
    std::initializer_list<const char16_t*> expected;
  };
  // The boxes cover rows 1 to 3, columns 1 to 4, and rows 2 to 4, columns 3 to 6. They cross at
  // 2,4, where the old side is upright and the new one level, and at 3,3, where it is the other
  // way round. Double over single therefore gives ╪ at the first and ╫ at the second.
  const Case cases[] = {
      {Style::Single, Style::Single, {u"┌──┐  ", u"│ ┌┼─┐", u"└─┼┘ │", u"  └──┘"}},
      {Style::Single, Style::Double, {u"┌──┐  ", u"│ ╔╪═╗", u"└─╫┘ ║", u"  ╚══╝"}},
      {Style::Double, Style::Single, {u"╔══╗  ", u"║ ┌╫─┐", u"╚═╪╝ │", u"  └──┘"}},
      {Style::Double, Style::Double, {u"╔══╗  ", u"║ ╔╬═╗", u"╚═╬╝ ║", u"  ╚══╝"}},
      {Style::DoubleHorizontal, Style::DoubleVertical, {u"╒══╕  ", u"│ ╓┼─╖", u"╘═╬╛ ║", u"  ╙──╜"}},
  };
  for (const Case& c : cases) {
    CellGrid g(4, 6);
    draw(g, drawing::boxMarks(g, {1, 1}, {3, 4}, c.existing, {}, true));
    draw(g, drawing::boxMarks(g, {2, 3}, {4, 6}, c.added, {}, true));
    EXPECT_EQ(text(g), rows(c.expected)) << drawing::styleName(c.existing) << " / " << drawing::styleName(c.added);
  }
}

TEST(ToolsBox, WithoutJoiningNewLinesOverwrite) {
  CellGrid g(4, 6);
  draw(g, drawing::boxMarks(g, {1, 1}, {3, 4}, Style::Single, {}, true));
  // The same two boxes with the last argument false: the crossings at 2,4 and 3,3 hold the second
  // box's plain ═ and ║ in place of joints.
  draw(g, drawing::boxMarks(g, {2, 3}, {4, 6}, Style::Double, {}, false));
  EXPECT_EQ(text(g), rows({u"┌──┐  ", u"│ ╔══╗", u"└─║┘ ║", u"  ╚══╝"}));
}

TEST(ToolsBox, ThinBoxesAreLinesAndTheGridClipsThem) {
  CellGrid g(3, 5);
  // Both corners lie on one row, so there is no outline to close and the box becomes a level line.
  // The next one does the same on a single column.
  draw(g, drawing::boxMarks(g, {2, 1}, {2, 5}, Style::Single, {}, true));
  draw(g, drawing::boxMarks(g, {1, 3}, {3, 3}, Style::Double, {}, true));
  EXPECT_EQ(text(g), rows({u"  ║  ", u"──╫──", u"  ║  "}));
  // A box reaching past the edges writes only its cells on the grid.
  CellGrid small(2, 2);
  // Of the outline from 0,0 to 2,2 only 1,2, 2,1 and 2,2 are on the grid, hence three marks. Cell
  // 1,1 is on the grid too, but it is the inside of the box and stays empty.
  const std::vector<drawing::Mark> marks = drawing::boxMarks(small, {0, 0}, {2, 2}, Style::Single, {}, true);
  draw(small, marks);
  EXPECT_EQ(marks.size(), 3u);
  EXPECT_EQ(text(small), rows({u" │", u"─┘"}));
}

TEST(ToolsLine, LinesEndingOnABoxMakeTeesAndBendsJoinToo) {
  CellGrid g = grid({u"┌───┐", u"│   │", u"└───┘", u"     "});
  // The line passes through the bottom edge and gets all four arms there, but it stops on the top
  // edge and gets only the arm it came by, so that cell becomes a tee.
  draw(g, drawing::lineMarks(g, {4, 3}, {1, 3}, Style::Single, {}, true));   // up through the box
  EXPECT_EQ(text(g), rows({u"┌─┬─┐", u"│ │ │", u"└─┼─┘", u"  │  "}));
  // Each end gets an arm only towards the line, which makes ╞ and ╡ on the sides, and the single
  // line already in the middle turns the crossing into ╪.
  draw(g, drawing::lineMarks(g, {2, 1}, {2, 5}, Style::Double, {}, true));   // across it
  EXPECT_EQ(text(g), rows({u"┌─┬─┐", u"╞═╪═╡", u"└─┼─┘", u"  │  "}));
  // Not straight: along the first row, then down the last column.
  CellGrid bend(3, 4);
  draw(bend, drawing::lineMarks(bend, {1, 1}, {3, 4}, Style::Single, {}, true));
  EXPECT_EQ(text(bend), rows({u"───┐", u"   │", u"   │"}));
}

TEST(ToolsLine, TheSlotStyleWritesTheSlotAlongThePathOverAnything) {
  CellGrid g = grid({u"┌──", u"│  ", u"│  "});
  // The slot style steps diagonally through 1,1, 2,2 and 3,3 where the line styles would bend, and
  // it replaces the corner at 1,1 although joining is on.
  draw(g, drawing::lineMarks(g, {1, 1}, {3, 3}, Style::Slot, CellChar('*'), true));
  EXPECT_EQ(text(g), rows({u"*──", u"│* ", u"│ *"}));
}

TEST(ToolsLine, TheArrowStylesEndInAHeadPointingTheLastWay) {
  struct Case {
    Cell from, to;
    Style style;
    std::initializer_list<const char16_t*> expected;
  };
  // The head follows the last leg and not the overall direction: from 1,1 to 3,4 the line runs
  // right and then down, so it ends in a down arrow.
  const Case cases[] = {
      {{2, 1}, {2, 4}, Style::SingleArrow, {u"    ", u"───→", u"    "}},
      {{2, 4}, {2, 1}, Style::SingleArrow, {u"    ", u"←───", u"    "}},
      {{1, 1}, {3, 4}, Style::SingleArrow, {u"───┐", u"   │", u"   ↓"}},
      {{3, 1}, {1, 3}, Style::SingleArrow, {u"  ↑ ", u"  │ ", u"──┘ "}},
      {{2, 1}, {2, 4}, Style::AsciiArrow, {u"    ", u"--->", u"    "}},
      {{2, 4}, {2, 2}, Style::AsciiArrow, {u"    ", u" <--", u"    "}},
      {{1, 1}, {3, 4}, Style::AsciiArrow, {u"---+", u"   |", u"   v"}},
      {{3, 2}, {1, 2}, Style::AsciiArrow, {u" ^  ", u" |  ", u" |  "}},
      {{1, 1}, {3, 4}, Style::Ascii, {u"---+", u"   |", u"   |"}},
      // One cell has no way to point: a plain line's cell.
      {{2, 2}, {2, 2}, Style::AsciiArrow, {u"    ", u" -  ", u"    "}},
  };
  for (const Case& c : cases) {
    CellGrid g(3, 4);
    draw(g, drawing::lineMarks(g, c.from, c.to, c.style, CellChar('#'), true));
    EXPECT_EQ(text(g), rows(c.expected)) << drawing::styleName(c.style) << " to " << c.to.row << "," << c.to.col;
  }
  // The head is the end even where it meets a line; past the grid's edge
  // there is no head.
  CellGrid g = grid({u"   │", u"   │"});
  // Joining is on and the end falls on an upright line, where a plain line would form a joint. The
  // head takes the cell all the same.
  draw(g, drawing::lineMarks(g, {1, 1}, {1, 4}, Style::SingleArrow, {}, true));
  EXPECT_EQ(text(g), rows({u"───→", u"   │"}));
  CellGrid edge(1, 3);
  // The end at 1,5 lies outside the three columns, so the cells that remain are the middle of the
  // line and show plain dashes.
  draw(edge, drawing::lineMarks(edge, {1, 1}, {1, 5}, Style::AsciiArrow, {}, true));
  EXPECT_EQ(text(edge), u"---");
}

TEST(ToolsLine, AsciiLinesJoinWhatTheyMeetAsAPlus) {
  CellGrid g(3, 5);
  draw(g, drawing::lineMarks(g, {2, 1}, {2, 5}, Style::Ascii, {}, true));
  draw(g, drawing::lineMarks(g, {1, 3}, {3, 3}, Style::Ascii, {}, true));
  EXPECT_EQ(text(g), rows({u"  |  ", u"--+--", u"  |  "}));
  // Ending on a line, and crossing a box-drawing one.
  CellGrid t = grid({u"─────", u"     "});
  // Coming up from row 2, the line stops on the level line, and the joint is a + although the line
  // it meets is a box-drawing one.
  draw(t, drawing::lineMarks(t, {2, 2}, {1, 2}, Style::Ascii, {}, true));
  draw(t, drawing::lineMarks(t, {2, 4}, {1, 4}, Style::Ascii, {}, true));
  EXPECT_EQ(text(t), rows({u"─+─+─", u" | | "}));
  // Box-drawing lines do not take ASCII ones for lines; without joining
  // ASCII lines overwrite.
  CellGrid b = grid({u"--", u"  "});
  // Joining is on here, but the dash is not taken for a line, so the cell becomes a plain upright
  // and not a tee.
  draw(b, drawing::lineMarks(b, {2, 1}, {1, 1}, Style::Single, {}, true));
  draw(b, drawing::lineMarks(b, {2, 2}, {1, 2}, Style::Ascii, {}, false));
  EXPECT_EQ(text(b), rows({u"│|", u"│|"}));
}

TEST(ToolsErase, TakesTheCrossedLinesOutOfEachCellAndEmptiesTheRest) {
  struct Case {
    const char* what;
    std::initializer_list<const char16_t*> before;
    Cell from, to;
    std::initializer_list<const char16_t*> after;
  };
  // Cells beside the path can change as well. In the bend case the path runs along row 1 from
  // column 2 and down column 4, yet the corner at 1,1 loses its right arm and becomes │. The
  // corner at 3,4 is on the path but keeps its left arm, as ─, because only the upright line was
  // erased there.
  const Case cases[] = {
      {"a single line down through a double box",
       {u"  │  ", u"╔═╪═╗", u"║ │ ║", u"╚═╪═╝", u"  │  "}, {1, 3}, {5, 3},
       {u"     ", u"╔═══╗", u"║   ║", u"╚═══╝", u"     "}},
      {"down through a double crossing", {u"  ║  ", u"══╬══", u"  ║  "}, {1, 3}, {3, 3},
       {u"     ", u"═════", u"     "}},
      {"across a double crossing", {u"  ║  ", u"══╬══", u"  ║  "}, {2, 1}, {2, 5},
       {u"  ║  ", u"  ║  ", u"  ║  "}},
      {"across the middle of a mixed crossing", {u"  │  ", u"══╪══", u"  │  "}, {2, 2}, {2, 4},
       {u"  │  ", u"═ │ ═", u"  │  "}},
      {"a click empties the cell and the tee above loses its stem", {u"─┬─", u" │ "}, {2, 2}, {2, 2},
       {u"───", u"   "}},
      {"anything but a line is emptied", {u"ab─█d"}, {1, 1}, {1, 5}, {u"     "}},
      {"a bend takes two sides of a box", {u"┌──┐", u"│  │", u"└──┘"}, {1, 2}, {3, 4},
       {u"│   ", u"│   ", u"└───"}},
      {"ASCII lines as well", {u"  |  ", u"--+--", u"  |  "}, {1, 3}, {3, 3},
       {u"     ", u"-----", u"     "}},
      {"the end of a run un-joins the crossing beyond it", {u"  |  ", u"--+--", u"  |  "}, {2, 1}, {2, 2},
       {u"  |  ", u"  +--", u"  |  "}},
      {"a line not joined to the erased one stays", {u"│─│"}, {1, 2}, {1, 2}, {u"│ │"}},
  };
  for (const Case& c : cases) {
    CellGrid g = grid(c.before);
    draw(g, drawing::eraseMarks(g, c.from, c.to));
    EXPECT_EQ(text(g), rows(c.after)) << c.what;
  }
}

TEST(ToolsErase, WritesOnlyCellsOnTheGridAndEachOnce) {
  const CellGrid g = grid({u"┌┬┐", u"├┼┤", u"└┴┘"});
  // The paths run off both sides, off top and bottom, round a bend and over one cell. Joints fill
  // the grid, so path cells and the neighbours they change lie close together, where a cell could
  // easily be listed twice.
  for (const auto& [from, to] : {std::pair{Cell{2, 0}, Cell{2, 9}}, std::pair{Cell{0, 2}, Cell{5, 2}},
                                 std::pair{Cell{1, 1}, Cell{3, 3}}, std::pair{Cell{2, 2}, Cell{2, 2}}}) {
    const std::vector<drawing::Mark> marks = drawing::eraseMarks(g, from, to);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_TRUE(g.contains(marks[i].at.row, marks[i].at.col)) << marks[i].at.row << "," << marks[i].at.col;
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(marks[i].at == marks[j].at) << marks[i].at.row;
    }
  }
  CellGrid across = g;
  // Erasing along row 2 leaves the upright arms of its three joints, so they turn into │. The rows
  // above and below keep their joints, because the arms that lead to row 2 still meet something.
  draw(across, drawing::eraseMarks(across, {2, 0}, {2, 9}));
  EXPECT_EQ(text(across), rows({u"┌┬┐", u"│││", u"└┴┘"}));
}

namespace {

// A brush's cells drawn round the pointer's cell, marked 'o'.
QString brushPicture(drawing::BrushShape shape, int size) {
  const std::vector<Cell> cells = drawing::brushOffsets(shape, size);
  int lo = 0, hi = 0;
  // Both limits start at 0, so the pointer's cell is always in the picture, and rows and columns
  // share them, which makes the picture square. A size 4 brush reaches from -1 to 2, giving a 4 by
  // 4 grid with the pointer at 2,2.
  for (const Cell& c : cells) lo = std::min({lo, c.row, c.col}), hi = std::max({hi, c.row, c.col});
  CellGrid g(hi - lo + 1, hi - lo + 1);
  for (const Cell& c : cells) g.set(c.row - lo + 1, c.col - lo + 1, CellChar('#'));
  // Written last so that it replaces the brush's own mark there. The picture would show an 'o'
  // even if the brush left that cell out, which is why the sizes loop also checks that the first
  // offset is 0,0.
  g.set(1 - lo, 1 - lo, CellChar('o'));
  return text(g);
}

}  // namespace

TEST(ToolsBrush, EachSizeIsItsSquareOrTheDiscInsideIt) {
  using drawing::BrushShape;
  struct Case {
    BrushShape shape;
    int size;
    std::initializer_list<const char16_t*> picture;
  };
  const Case cases[] = {
      {BrushShape::Square, 1, {u"o"}},
      {BrushShape::Round, 1, {u"o"}},
      {BrushShape::Square, 2, {u"o#", u"##"}},
      {BrushShape::Round, 2, {u"o#", u"##"}},
      {BrushShape::Square, 3, {u"###", u"#o#", u"###"}},
      {BrushShape::Round, 3, {u" # ", u"#o#", u" # "}},
      {BrushShape::Round, 4, {u" ## ", u"#o##", u"####", u" ## "}},
      {BrushShape::Round, 5, {u" ### ", u"#####", u"##o##", u"#####", u" ### "}},
      {BrushShape::Round, 7,
       {u"  ###  ", u" ##### ", u"#######", u"###o###", u"#######", u" ##### ", u"  ###  "}},
  };
  for (const Case& c : cases) EXPECT_EQ(brushPicture(c.shape, c.size), rows(c.picture)) << c.size;
  // The pictures cover a few sizes, and the loop holds each size in the range to its rules: a
  // square has size times size cells, and the disc lies within it.
  for (int size = drawing::kMinBrushSize; size <= drawing::kMaxBrushSize; ++size) {
    const std::vector<Cell> square = drawing::brushOffsets(BrushShape::Square, size);
    const std::vector<Cell> round = drawing::brushOffsets(BrushShape::Round, size);
    EXPECT_EQ(square.size(), std::size_t(size * size)) << size;
    ASSERT_FALSE(round.empty());
    EXPECT_EQ(square.front(), (Cell{0, 0}));
    EXPECT_EQ(round.front(), (Cell{0, 0}));
    for (const Cell& c : round) EXPECT_NE(std::find(square.begin(), square.end(), c), square.end()) << size;
    // As wide as its size: the disc touches each side of its square.
    int top = 0, bottom = 0, left = 0, right = 0;
    for (const Cell& c : round)
      top = std::min(top, c.row), bottom = std::max(bottom, c.row), left = std::min(left, c.col),
      right = std::max(right, c.col);
    EXPECT_EQ(bottom - top + 1, size);
    EXPECT_EQ(right - left + 1, size);
  }
  // Sizes beyond the range are its ends.
  EXPECT_EQ(drawing::brushOffsets(BrushShape::Square, 0).size(), 1u);
  // 81 is 9 by 9, the count for the largest brush.
  EXPECT_EQ(drawing::brushOffsets(BrushShape::Square, 30).size(), 81u);
}

TEST(ToolsFill, FillsTheConnectedRegionOfEqualCellsOnly) {
  const CellGrid g = grid({u"  #  ", u" # # ", u" ### ", u"#   #"});
  struct Case {
    Cell start;
    std::size_t count;
    drawing::Rect bounds;
  };
  // Bounds read top, left, bottom, right. From 1,1 the region is 1,1, 1,2, 2,1 and 3,1, so its
  // bounds end at row 3 and column 2.
  const Case cases[] = {
      {{1, 1}, 4, {1, 1, 3, 2}},   // the top left; cells touching at a corner do not connect
      {{2, 3}, 1, {2, 3, 2, 3}},   // fully enclosed
      {{4, 2}, 3, {4, 2, 4, 4}},   // along the bottom edge
      {{3, 3}, 5, {2, 2, 3, 4}},   // the shape; the # above it meets it only at corners
      {{1, 3}, 1, {1, 3, 1, 3}},   // that # alone, on the top edge
  };
  for (const Case& c : cases) {
    const drawing::Region r = drawing::fillRegion(g, c.start);
    EXPECT_EQ(r.count, c.count) << c.start.row << "," << c.start.col;
    EXPECT_EQ(r.bounds, c.bounds) << c.start.row << "," << c.start.col;
    // covered() does more than convert the runs: it also checks their order, their gaps and the
    // region's count.
    EXPECT_EQ(covered(g, r), plainRegion(g, c.start)) << c.start.row << "," << c.start.col;
  }
  // A start just above or just below the grid gives an empty region and does not move to the
  // nearest cell.
  EXPECT_EQ(drawing::fillRegion(g, {0, 1}).count, 0u);
  EXPECT_TRUE(drawing::fillRegion(g, {5, 1}).runs.empty());
}

TEST(ToolsFill, RunsCoverTheSameRegionAsACellByCellFill) {
  // Scattered pictures of the blank looks and two glyphs, so regions wind,
  // hold islands and meet the edges; long blank rows cross the block
  // compares of the scan.
  std::mt19937 random(7);
  const CellChar looks[] = {std::nullopt, CellChar(' '), CellChar(std::uint8_t(0)), CellChar('#'), CellChar('o')};
  for (int round = 0; round < 40; ++round) {
    const int rows = 1 + int(random() % 12), cols = 1 + int(random() % 90);
    CellGrid g(rows, cols);
    const unsigned odds = 2 + round % 6;  // how rarely a glyph
    for (std::size_t i = 0; i < g.cellCount(); ++i) {
      // A remainder other than 0 picks one of the three blanks, 0 picks a glyph. With odds of 2
      // about half the cells are glyphs, with 7 about one in seven, so the rounds range from
      // broken-up regions to wide open ones.
      g.setAtIndex(i, random() % odds ? looks[random() % 3] : looks[3 + random() % 2]);
    }
    for (int k = 0; k < 4; ++k) {
      const Cell start{1 + int(random() % unsigned(rows)), 1 + int(random() % unsigned(cols))};
      EXPECT_EQ(covered(g, drawing::fillRegion(g, start)), plainRegion(g, start))
          << "round " << round << " at " << start.row << "," << start.col;
    }
  }
}

TEST(ToolsFill, AWholeLargestCanvasFillsWithoutRecursion) {
  // More than 16 million cells, far too many for a fill that calls itself once a cell.
  CellGrid g(4096, 4096);
  const drawing::Region r = drawing::fillRegion(g, {2048, 2048});
  EXPECT_EQ(r.count, g.cellCount());
  EXPECT_EQ(r.bounds, (drawing::Rect{1, 1, 4096, 4096}));
  // A one-cell-wide winding path: as many runs as rows.
  CellGrid maze(4096, 3);
  // Odd rows are blocked at column 3 and even rows at column 1. Each row keeps one run of two
  // blanks, and neighbouring rows meet only in column 2, so the fill must go through all 4096 rows
  // one after another.
  for (int row = 1; row <= 4096; ++row) maze.set(row, row % 2 ? 3 : 1, CellChar('#'));
  EXPECT_EQ(drawing::fillRegion(maze, {1, 1}).count, 4096u * 2);
}

// A copied or flipped block of a coloured grid holds each cell's colours
// where its character goes; the look comes with it.
TEST(ToolsFlip, ColoursGoWhereTheirCellsGo) {
  colour::Look look;
  look.ice = true;
  const CellGrid g = colouredCells(grid({u"┌╥─▌/", u"╞╝ ►↑", u"abcde"}), look);
  const CellGrid block = drawing::copyBlock(g, {1, 2, 2, 5});
  ASSERT_TRUE(block.coloured());
  EXPECT_EQ(block.look(), look);
  struct Case {
    const char* name;
    CellGrid out;
    // The cell of the block each cell's colours come from.
    Cell (*from)(int r, int c);
    QString text;
  };
  const Case cases[] = {
      {"copy", block, [](int r, int c) { return Cell{r, c}; }, rows({u"╥─▌/", u"╝ ►↑"})},
      {"left to right", drawing::flippedLeftRight(block), [](int r, int c) { return Cell{r, 5 - c}; },
       rows({u"\\▐─╥", u"↑◄ ╚"})},
      {"top to bottom", drawing::flippedTopBottom(block), [](int r, int c) { return Cell{3 - r, c}; },
       rows({u"╗ ►↓", u"╨─▌\\"})},
  };
  // Characters and colours are checked apart, since a flip could move one correctly and leave the
  // other behind.
  for (const Case& k : cases) {
    EXPECT_EQ(text(k.out), k.text) << k.name;
    ASSERT_TRUE(k.out.coloured()) << k.name;
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 4; ++c) {
        const Cell f = k.from(r, c);
        // The block starts at column 2 of the grid, hence the + 1. In the left to right case cell
        // 1,1 comes from block cell 1,4, which is grid cell 1,5: the '/' there now shows as '\'
        // and must still have its own colours.
        EXPECT_EQ(k.out.attributeAt(r, c), g.attributeAt(f.row, f.col + 1)) << k.name << " " << r << "," << c;
      }
  }
  // A plain grid's blocks stay plain: they cost no colours.
  EXPECT_FALSE(drawing::flippedLeftRight(drawing::copyBlock(grid({u"ab"}), {1, 1, 1, 2})).coloured());
}

TEST(ToolsFlip, BlocksTurnOverAndGlyphsMirror) {
  const CellGrid block = grid({u"┌╥─▌/", u"╞╝ ►↑"});
  EXPECT_EQ(text(drawing::flippedLeftRight(block)), rows({u"\\▐─╥┐", u"↑◄ ╚╡"}));
  EXPECT_EQ(text(drawing::flippedTopBottom(block)), rows({u"╞╗ ►↓", u"└╨─▌\\"}));
  // Twice is the block itself.
  EXPECT_EQ(drawing::flippedLeftRight(drawing::flippedLeftRight(block)), block);
  EXPECT_EQ(drawing::flippedTopBottom(drawing::flippedTopBottom(block)), block);
  // Mirror pairs must agree in both directions over all 256 codes. If one glyph turned into a
  // second but the second stayed as it was, two flips would not bring the first one back.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(drawing::mirroredLeftRight(drawing::mirroredLeftRight(std::uint8_t(c))), c);
    EXPECT_EQ(drawing::mirroredTopBottom(drawing::mirroredTopBottom(std::uint8_t(c))), c);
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
  const drawing::Region blank = drawing::fillRegion(g, {1, 1});
  // Twelve cells less the two '#' cells.
  EXPECT_EQ(blank.count, 10u);
  EXPECT_EQ(blank.bounds, (drawing::Rect{1, 1, 3, 4}));
  // Each run is row, first column, last column. Row 1 is a single run although its left half holds
  // spaces and its right half empty cells; rows 2 and 3 are each cut in two by the '#'.
  EXPECT_EQ(blank.runs, (std::vector<CellRun>{{1, 1, 4}, {2, 1, 1}, {2, 3, 4}, {3, 1, 1}, {3, 3, 4}}));
  // From an empty cell the same region, and a glyph stays a border.
  EXPECT_EQ(drawing::fillRegion(g, {3, 4}).runs, blank.runs);
  EXPECT_EQ(drawing::fillRegion(g, {2, 2}).count, 2u);
}

namespace {

// Which cells the observers were told of since the last clear.
class Heard : public PictureObserver {
 public:
  // Only a reference to the picture is kept and the flags are sized once, so the picture must
  // outlive the observer and keep its size while it listens.
  explicit Heard(const Picture& p) : p_(p), cells_(p.grid().cellCount(), false) {}
  void cellChanged(int row, int col) override { cells_[p_.grid().index(row, col)] = true; }
  // A reset names no cells, so all of them count as told.
  void pictureReset() override { cells_.assign(cells_.size(), true); }
  void areaChanged(int top, int left, int bottom, int right) override {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) cellChanged(r, c);
  }
  // Asks only that no wanted cell was missed. Notices for further cells are accepted, so a wide
  // area report passes as well as an exact one.
  bool all(const std::vector<bool>& which) const {
    for (std::size_t i = 0; i < which.size(); ++i)
      if (which[i] && !cells_[i]) return false;
    return true;
  }
  void clear() { cells_.assign(cells_.size(), false); }

 private:
  const Picture& p_;
  std::vector<bool> cells_;
};

}  // namespace

TEST(ToolsFill, AFillIsOneStepThatUndoesAndRedoesExactly) {
  // A 64 by 64 picture split by a wall of # down column 40, with a small
  // box of # holding four cells at the top right.
  CellGrid walled(64, 64);
  for (int r = 1; r <= 64; ++r) walled.set(r, 40, CellChar('#'));
  for (int r = 2; r <= 5; ++r)
    for (int c = 50; c <= 53; ++c) walled.set(r, c, CellChar(r == 2 || r == 5 || c == 50 || c == 53 ? '#' : 'o'));
  // Both cells changed below lie left of the wall, in the region that a fill from 10,10 covers.
  CellGrid mixed = walled;  // the left part's blanks of all three looks
  mixed.set(7, 7, CellChar(' '));
  mixed.set(30, 1, CellChar(std::uint8_t(0)));
  // The size of one full copy of the characters, used to tell a step that keeps every old cell
  // from one that needs only its runs and a single old code.
  const std::size_t wholeBytes = walled.cellCount() * sizeof(CellChar);
  struct Case {
    const char* what;
    const CellGrid& before;
    Cell start;
    CellChar code;
    std::size_t steps;
    bool keepsWholePicture;
  };
  const Case cases[] = {
      {"large, over one code", walled, {10, 10}, CellChar('a'), 1, false},
      {"large, over blanks of three looks", mixed, {10, 10}, CellChar('a'), 1, true},
      {"large, blank over blank", walled, {10, 10}, std::nullopt, 0, false},
      {"large, spaces over three looks", mixed, {10, 10}, CellChar(' '), 1, true},
      {"small, inside the box", walled, {3, 51}, CellChar('#'), 1, false},
      {"small, its own code again", walled, {3, 51}, CellChar('o'), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p;
    p.replace(c.before);
    // The history is emptied after the picture goes in, so that the undo count and the history
    // size speak of the fill alone. The observer joins later still and hears nothing of the
    // replacement.
    p.clearHistory();
    Heard heard(p);
    p.addObserver(&heard);
    const drawing::Region region = drawing::fillRegion(p.grid(), c.start);
    const std::vector<bool> in = plainRegion(c.before, c.start);
    // The expected picture is made from the plain fill and not from the runs, so a wrong region
    // shows up here too.
    CellGrid after = c.before;
    for (std::size_t i = 0; i < after.cellCount(); ++i)
      if (in[i]) after.setAtIndex(i, c.code);
    p.setRuns(region.runs, c.code);
    EXPECT_EQ(p.grid(), after);
    EXPECT_EQ(p.undoCount(), c.steps);
    // Checked before the cases without a step leave the loop, so the observers must be told of the
    // region even when the fill changes nothing.
    EXPECT_TRUE(heard.all(in));
    if (c.steps == 0) {
      // The picture holds a pointer to the observer, which is destroyed first at the end of the
      // round, so each way out of the loop body takes it off the list.
      p.removeObserver(&heard);
      continue;
    }
    // Only blanks of mixed looks need their old cells kept one by one. A region of a single code
    // can be undone from that code, and its step must stay smaller than a full copy.
    EXPECT_EQ(p.historyBytes() >= wholeBytes, c.keepsWholePicture) << p.historyBytes();
    // The second round shows that undo and redo leave the step intact for further use.
    for (int twice = 0; twice < 2; ++twice) {
      heard.clear();
      ASSERT_TRUE(p.undo());
      EXPECT_EQ(p.grid(), c.before);
      EXPECT_TRUE(heard.all(in));
      heard.clear();
      ASSERT_TRUE(p.redo());
      EXPECT_EQ(p.grid(), after);
      EXPECT_TRUE(heard.all(in));
    }
    p.removeObserver(&heard);
  }
}

TEST(Shading, AGradientRunsTheRampFromTheFirstCellOfItsWayToTheLast) {
  using shading::Gradient;
  const std::uint8_t ramp[] = {'a', 'b', 'c'};
  struct Case {
    Gradient way;
    std::initializer_list<const char16_t*> expected;
  };
  // Three codes over five columns fall at 0, 0.5, 1, 1.5 and 2 of the ramp, and the halves go up,
  // which gives a b b c c. CentreOut starts in the middle and ends at the corners, and EdgesIn is
  // the same picture with a and c exchanged.
  const Case cases[] = {
      {Gradient::LeftToRight, {u"abbcc", u"abbcc", u"abbcc"}},
      {Gradient::RightToLeft, {u"ccbba", u"ccbba", u"ccbba"}},
      {Gradient::TopToBottom, {u"aaaaa", u"bbbbb", u"ccccc"}},
      {Gradient::BottomToTop, {u"ccccc", u"bbbbb", u"aaaaa"}},
      {Gradient::CentreOut, {u"ccbcc", u"bbabb", u"ccbcc"}},
      {Gradient::EdgesIn, {u"aabaa", u"bbcbb", u"aabaa"}},
  };
  for (const Case& c : cases) {
    // Away from the top-left corner: the marks are the rectangle's own cells.
    CellGrid g(5, 7);
    draw(g, shading::gradientMarks({2, 2, 4, 6}, ramp, c.way));
    CellGrid inner = drawing::copyBlock(g, {2, 2, 4, 6});
    EXPECT_EQ(text(inner), rows(c.expected)) << shading::gradientName(c.way);
    EXPECT_EQ(g.at(1, 1), CellChar());
    EXPECT_EQ(g.at(5, 7), CellChar());
  }
}

// The runs are the marks' cells, whatever the rectangle's shape and the
// ramp's length, as runs apart and in index order, each unlike the run
// before it on its row.
TEST(Shading, AGradientsRunsHoldItsMarksCells) {
  const std::uint8_t ramp[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b'};
  const drawing::Rect rects[] = {{1, 1, 1, 1}, {2, 3, 2, 9}, {1, 1, 8, 1}, {1, 1, 4, 4}, {3, 2, 7, 7},
                                 {1, 1, 17, 33}, {2, 2, 40, 21}};
  for (const drawing::Rect& r : rects)
    for (const std::size_t steps : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(12)})
      for (int way = 0; way < shading::kGradientCount; ++way) {
        const auto g = shading::Gradient(way);
        SCOPED_TRACE(testing::Message() << r.rows() << " by " << r.cols() << ", " << steps << " steps, "
                                        << shading::gradientName(g));
        const std::span<const std::uint8_t> codes(ramp, steps);
        // One row and one column more than the rectangle needs, so a mark just past its bottom or
        // right edge would show in the comparison. The second grid is copied while both are still
        // empty.
        CellGrid byMarks(r.bottom + 1, r.right + 1), byRuns = byMarks;
        draw(byMarks, shading::gradientMarks(r, codes, g));
        const std::vector<CodedRun> runs = shading::gradientRuns(r, codes, g);
        std::size_t cells = 0;
        for (std::size_t k = 0; k < runs.size(); ++k) {
          const CellRun& run = runs[k].run;
          ASSERT_LE(run.first, run.last);
          if (k > 0) {
            const CodedRun& prev = runs[k - 1];
            // Gradient runs may touch, unlike those of a fill, but must not overlap or go back.
            // Touching runs need different codes: a b b c c has to come as three runs, not five.
            ASSERT_TRUE(run.row > prev.run.row || (run.row == prev.run.row && run.first > prev.run.last));
            if (run.row == prev.run.row && run.first == prev.run.last + 1) {
              EXPECT_NE(runs[k].code, prev.code);
            }
          }
          for (int c = run.first; c <= run.last; ++c) byRuns.set(run.row, c, runs[k].code);
          cells += std::size_t(run.last - run.first + 1);
        }
        // As the runs do not overlap, a total equal to the rectangle's area means that no cell is
        // missing or extra.
        EXPECT_EQ(cells, std::size_t(r.rows()) * std::size_t(r.cols()));
        EXPECT_EQ(byRuns, byMarks);
      }
  EXPECT_TRUE(shading::gradientRuns({1, 1, 2, 2}, {}, shading::Gradient::CentreOut).empty());
}

TEST(Shading, ARectangleOneCellAlongTheWayTakesTheMiddleStep) {
  using shading::Gradient;
  const std::uint8_t ramp[] = {'a', 'b', 'c', 'd', 'e'};
  CellGrid column(3, 1);
  // One column gives a left to right ramp no length to run along, so every cell takes c, the third
  // of five. The same column has three rows to run down, and there the codes are the first, third
  // and fifth.
  draw(column, shading::gradientMarks({1, 1, 3, 1}, ramp, Gradient::LeftToRight));
  EXPECT_EQ(text(column), rows({u"c", u"c", u"c"}));
  draw(column, shading::gradientMarks({1, 1, 3, 1}, ramp, Gradient::TopToBottom));
  EXPECT_EQ(text(column), rows({u"a", u"c", u"e"}));
  draw(column, shading::gradientMarks({1, 1, 3, 1}, ramp, Gradient::CentreOut));
  EXPECT_EQ(text(column), rows({u"e", u"a", u"e"}));
  CellGrid one(1, 1);
  draw(one, shading::gradientMarks({1, 1, 1, 1}, ramp, Gradient::CentreOut));
  EXPECT_EQ(text(one), u"c");
  EXPECT_TRUE(shading::gradientMarks({1, 1, 2, 2}, {}, Gradient::LeftToRight).empty());
  const std::uint8_t lone[] = {'z'};
  // A ramp of one code has no steps to spread, yet it must still mark all 2 by 3 cells.
  EXPECT_EQ(shading::gradientMarks({1, 1, 2, 3}, lone, Gradient::EdgesIn).size(), 6u);
}

namespace {

// In a coloured grid the fill's region holds the clicked cell's character
// and its colours: a cell of the same character in other colours bounds it.
TEST(FillRegion, InAColouredGridFollowsCharacterAndColours) {
  CellGrid g(3, 40);
  // One attribute for each cell, all equal, so at first nothing in the colours divides the grid.
  std::vector<std::uint8_t> attrs(g.cellCount(), 0x07);
  g.setColours(attrs, colour::Look{});
  // A wall of blue-background blanks down column 20, past the chunked
  // comparison of plain rows.
  for (int r = 1; r <= 3; ++r) g.setAttribute(r, 20, 0x10);
  g.set(2, 5, CellChar('x'));
  const drawing::Region region = drawing::fillRegion(g, {1, 1});
  // Nineteen columns of three rows lie left of the wall, less the 'x', so 56 cells.
  EXPECT_EQ(region.count, std::size_t(3 * 19 - 1));
  EXPECT_EQ(region.bounds.right, 19);
  const drawing::Region wall = drawing::fillRegion(g, {2, 20});
  EXPECT_EQ(wall.count, 3u);
  // The plain grid of the same characters fills through the wall.
  CellGrid plain = g;
  // An empty look pointer makes the copy plain. The wall differed in colour alone, so it is gone
  // and only the 'x' stays out of the fill: 119 cells of 120.
  plain.setLook(std::shared_ptr<const colour::Look>());
  EXPECT_EQ(drawing::fillRegion(plain, {1, 1}).count, std::size_t(3 * 40 - 1));
}

}  // namespace
