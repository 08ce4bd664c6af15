// A coloured picture's history: every kind of step gives back the cells'
// characters and colours on either side of it.
#include "core/Picture.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// A coloured grid of rows by cols, its cells and colours made from their place.
CellGrid colouredGrid(int rows, int cols, unsigned seed = 1) {
  CellGrid g(rows, cols);
  g.setLook(colour::Look{});
  std::mt19937 random(seed);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const auto v = random();
      if (v % 5) g.set(r, c, CellChar(std::uint8_t('A' + v % 26)));
      g.setAttribute(r, c, std::uint8_t(v >> 8));
    }
  return g;
}

Picture colouredPicture(int rows = 6, int cols = 9) {
  Picture p;
  p.replace(colouredGrid(rows, cols));
  p.clearHistory();
  return p;
}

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
         p.setCell(1, 2, CellChar('y'), 0x40);  // written twice
         p.endStep();
       }},
      {"runs with a colour, a few cells", [](Picture& p) { p.setRuns({{2, 2, 4}}, CellChar('o'), 0x2F); }},
      {"runs with a colour, the whole picture",
       [](Picture& p) { p.setRuns(wholeRows(p.rows(), p.cols()), std::nullopt, colour::kDefaultAttribute); }},
      {"runs keeping the colours, the whole picture",
       [](Picture& p) { p.setRuns(wholeRows(p.rows(), p.cols()), CellChar('.')); }},
      {"a coloured block", [&](Picture& p) { p.setBlock(2, 3, block); }},
      {"a coloured block over the whole picture", [&](Picture& p) { p.setBlock(1, 1, colouredGrid(6, 9, 4)); }},
      {"a plain block", [&](Picture& p) { p.setBlock(4, 5, plainBlock); }},
      {"a resize that keeps the cells", [](Picture& p) { p.resize(8, 4, true); }},
      {"another look",
       [](Picture& p) {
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
    c.step(p);
    const CellGrid after = p.grid();
    ASSERT_NE(after, before);
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.grid(), before);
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
