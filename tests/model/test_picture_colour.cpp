// A coloured picture's history: every kind of step gives back the cells'
// characters and colours on either side of it.
#include "core/Picture.h"
#include "core/Shading.h"
#include "support/ColouredCells.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A coloured grid of rows by cols, its cells and colours made from their place.
CellGrid colouredGrid(int rows, int cols, unsigned seed = 1) { return randomCells(rows, cols, true, seed); }

// Filling the picture through replace leaves history behind, so clearHistory follows it; the first
// undo in a test then takes back the test's own step and not the filling.
Picture colouredPicture(int rows = 6, int cols = 9) {
  Picture p;
  p.replace(colouredGrid(rows, cols));
  p.clearHistory();
  return p;
}

// Rows and columns count from 1 and a run's last column belongs to it, so {r, 1, cols} covers row
// r from end to end.
std::vector<CellRun> wholeRows(int rows, int cols) {
  std::vector<CellRun> runs;
  for (int r = 1; r <= rows; ++r) runs.push_back({r, 1, cols});
  return runs;
}

TEST(ColouredPicture, UndoAndRedoOfEveryKindOfStepGiveBackCharactersAndColours) {
  struct Case {
    const char* name;
    std::function<void(Picture&)> step;
  };
  // Seed 9 draws the block from other values than the picture, which comes from seed 1. The
  // lambdas below hold both blocks by reference, so the blocks must live until the loop has run
  // the last case.
  CellGrid block = colouredGrid(2, 3, 9);
  CellGrid plainBlock(2, 3);
  plainBlock.set(1, 1, CellChar('z'));
  const Case cases[] = {
      {"a character outside a step", [](Picture& p) { p.set(2, 2, CellChar('#')); }},
      {"a cell outside a step", [](Picture& p) { p.setCell(2, 2, CellChar('#'), 0x1E); }},
      {"a colour alone", [](Picture& p) { p.setCell(3, 3, p.at(3, 3), std::uint8_t(p.attributeAt(3, 3) ^ 0x55)); }},
      {"a stroke of cells",
       [](Picture& p) {
         p.beginStep();
         for (int c = 1; c <= 5; ++c) p.setCell(1, c, CellChar('x'), std::uint8_t(c));
         // The step has already put 'x' with attribute 2 here. Undo must go back past that to the
         // cell as it was before beginStep, and redo must end on 'y' with 0x40.
         p.setCell(1, 2, CellChar('y'), 0x40);  // written twice
         p.endStep();
       }},
      {"runs with a colour, a few cells", [](Picture& p) { p.setRuns({{2, 2, 4}}, CellChar('o'), 0x2F); }},
      {"runs with a colour, the whole picture",
       [](Picture& p) { p.setRuns(wholeRows(p.rows(), p.cols()), std::nullopt, colour::kDefaultAttribute); }},
      {"runs keeping the colours, the whole picture",
       [](Picture& p) { p.setRuns(wholeRows(p.rows(), p.cols()), CellChar('.')); }},
      {"coded runs keeping the colours",
       [](Picture& p) { p.setCodedRuns({{{1, 2, 5}, CellChar('a')}, {{1, 6, 9}, CellChar('b')}, {{3, 1, 9}, {}}}); }},
      {"coded runs with a colour",
       [](Picture& p) { p.setCodedRuns({{{2, 1, 4}, CellChar('a')}, {{4, 3, 9}, CellChar('b')}}, 0x5A); }},
      {"a flip left to right", [](Picture& p) { p.flip({2, 2, 5, 7}, drawing::Flip::LeftRight); }},
      {"a flip top to bottom, the whole picture", [](Picture& p) { p.flip({1, 1, 6, 9}, drawing::Flip::TopBottom); }},
      {"a coloured block", [&](Picture& p) { p.setBlock(2, 3, block); }},
      {"a coloured block over the whole picture", [&](Picture& p) { p.setBlock(1, 1, colouredGrid(6, 9, 4)); }},
      {"a plain block", [&](Picture& p) { p.setBlock(4, 5, plainBlock); }},
      {"a resize that keeps the cells", [](Picture& p) { p.resize(8, 4, true); }},
      {"another look",
       [](Picture& p) {
         // The look is changed on a copy and handed back whole. No code or attribute of a cell
         // changes, so the check that the step did something holds only if grids compare their
         // looks too.
         colour::Look look = p.look();
         look.ice = true;
         look.palette[1] = {1, 2, 3};
         p.setLook(look);
       }},
      {"opening a plain picture", [](Picture& p) { p.open(CellGrid(2, 2), "/tmp/plain.txt", fileform::Form()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = colouredPicture();
    const CellGrid before = p.grid();
    // One undo and one redo must cover whatever the case did, so a case may record just one step;
    // the six writes of the stroke count as one through beginStep and endStep.
    c.step(p);
    const CellGrid after = p.grid();
    // A step that changed nothing would pass the checks below without proving anything.
    ASSERT_NE(after, before);
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.grid(), before);
    // Matters most after the plain picture is opened: undo has to bring back the colours as well
    // as the codes.
    EXPECT_TRUE(p.grid().coloured());
    ASSERT_TRUE(p.redo());
    EXPECT_EQ(p.grid(), after);
  }
}

TEST(ColouredPicture, WritesThatNameNoColourKeepTheCellsColours) {
  Picture p = colouredPicture();
  const std::uint8_t held = p.attributeAt(2, 2);
  p.set(2, 2, CellChar('#'));
  p.setRuns({{3, 1, 9}}, CellChar('-'));
  CellGrid plain(1, 2);
  plain.set(1, 1, CellChar('p'));
  const std::uint8_t under = p.attributeAt(5, 5);
  p.setBlock(5, 5, plain);
  EXPECT_EQ(p.attributeAt(2, 2), held);
  EXPECT_EQ(p.at(3, 4), CellChar('-'));
  // colouredGrid with the same size and default seed builds the starting grid again, so it tells
  // the attribute (3, 4) had before the run was written.
  EXPECT_EQ(p.attributeAt(3, 4), colouredGrid(6, 9).attributeAt(3, 4));
  EXPECT_EQ(p.at(5, 5), CellChar('p'));
  EXPECT_EQ(p.attributeAt(5, 5), under);
  // Growing gives new cells the default pair.
  p.resize(7, 10, true);
  EXPECT_EQ(p.attributeAt(7, 10), colour::kDefaultAttribute);
  EXPECT_EQ(p.attributeAt(2, 2), held);
}

TEST(ColouredPicture, APlainPictureHoldsNoColoursAndItsStepsCostWhatTheyDid) {
  Picture p;
  p.replace(CellGrid(64, 64));
  p.clearHistory();
  EXPECT_FALSE(p.coloured());
  EXPECT_EQ(p.grid().attributeBytes(), 0u);
  p.setCell(1, 1, CellChar('a'), 0x1F);  // no colour to take
  EXPECT_EQ(p.at(1, 1), CellChar('a'));
  EXPECT_EQ(p.attributeAt(1, 1), colour::kDefaultAttribute);
  const std::size_t oneCell = p.historyBytes();
  p.beginStep();
  p.setRuns(wholeRows(64, 64), CellChar('b'), 0x4E);
  p.endStep();
  EXPECT_EQ(p.grid().attributeBytes(), 0u);
  // The same stroke in a coloured picture keeps its colours' changes as well.
  Picture q;
  CellGrid g(64, 64);
  // Setting a look, even the default one, is what makes a grid coloured; q starts with the same
  // empty cells as p but holds attributes.
  g.setLook(colour::Look{});
  q.replace(g);
  q.clearHistory();
  q.setCell(1, 1, CellChar('a'), 0x1F);
  EXPECT_GT(q.historyBytes(), oneCell);
}

TEST(ColouredPicture, ALookStepInAPlainPictureIsNothing) {
  Picture p;
  p.replace(CellGrid(2, 2));
  p.clearHistory();
  colour::Look look;
  look.ice = true;
  p.setLook(look);
  EXPECT_FALSE(p.canUndo());
  EXPECT_FALSE(p.coloured());
}

}  // namespace

// A gradient over a coloured picture of few codes and colours is kept as its
// runs; the cells keep their colours, or all take the one given.
TEST(ColouredPicture, CodedRunsKeepOrPaintTheColoursAndUndoThemAsRuns) {
  CellGrid striped(24, 300);
  striped.setLook(colour::Look{});
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 300; ++c) {
      // The rows fall into bands of colour: rows 1 to 3 get 0x17, rows 4 to 7 get 0x4E, rows 8 to
      // 11 get 0x17 again.
      striped.setAttribute(r, c, std::uint8_t(r % 8 < 4 ? 0x17 : 0x4E));
      if (c > 200) striped.set(r, c, CellChar('|'));
    }
  const std::uint8_t ramp[] = {' ', '-', '=', '#'};
  const std::vector<CodedRun> runs = shading::gradientRuns({5, 5, 20, 290}, ramp, shading::Gradient::CentreOut);
  CellGrid drawn = striped;
  // The expected grid is written cell by cell, without setCodedRuns, so it is an independent check
  // of that method.
  for (const CodedRun& r : runs)
    for (int c = r.run.first; c <= r.run.last; ++c) drawn.set(r.run.row, c, r.code);
  CellGrid painted = drawn;
  for (int r = 5; r <= 20; ++r)
    for (int c = 5; c <= 290; ++c) painted.setAttribute(r, c, 0x2F);
  const std::size_t whole = striped.cellCount() * sizeof(CellChar) + striped.attributeBytes();
  for (const std::optional<std::uint8_t> attribute : {std::optional<std::uint8_t>(), std::optional<std::uint8_t>(0x2F)}) {
    SCOPED_TRACE(attribute ? "painting one attribute" : "keeping the colours");
    Picture p;
    p.replace(striped);
    p.clearHistory();
    p.setCodedRuns(runs, attribute);
    const CellGrid& after = attribute ? painted : drawn;
    EXPECT_EQ(p.grid(), after);
    // The area is 16 rows by 286 columns, 4576 of 7200 cells or about 64 percent. A copy of the
    // old code and attribute for each of them would go over a quarter of the picture, so the step
    // has to keep something shorter.
    EXPECT_LT(p.historyBytes(), whole / 4);
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.grid(), striped);
    ASSERT_TRUE(p.redo());
    EXPECT_EQ(p.grid(), after);
  }
}
