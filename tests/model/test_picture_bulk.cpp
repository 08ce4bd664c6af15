#include "core/Picture.h"
#include "core/Shading.h"

#include <gtest/gtest.h>
#include <random>

namespace {

struct Area {
  // All four bounds are inclusive and count from 1, so a single cell has top equal to bottom and
  // left equal to right.
  int top, left, bottom, right;
  bool operator==(const Area&) const = default;
};

class Listener : public PictureObserver {
 public:
  void cellChanged(int, int) override { ++cells; }
  void pictureReset() override {}
  void areaChanged(int top, int left, int bottom, int right) override { areas.push_back({top, left, bottom, right}); }
  int cells = 0;
  std::vector<Area> areas;
};

}  // namespace

TEST(PictureBulk, AWriteOfRunsIsOneStepHeardOfOnce) {
  Picture p;
  p.resize(4, 5, false);
  p.clearHistory();
  Listener l;
  p.addObserver(&l);
  // A run is a row with its first and last column, both included. These cover (2, 2), (2, 3) and
  // (3, 3); the rectangle reported also takes in (3, 2), which must stay empty.
  const std::vector<CellRun> runs{{2, 2, 3}, {3, 3, 3}};
  p.set(2, 3, CellChar('x'));
  p.setRuns(runs, CellChar('#'));
  EXPECT_EQ(l.areas, (std::vector<Area>{{2, 2, 3, 3}}));
  EXPECT_EQ(l.cells, 1);  // the single write before
  EXPECT_EQ(p.at(2, 2), CellChar('#'));
  EXPECT_EQ(p.at(2, 3), CellChar('#'));
  EXPECT_EQ(p.at(3, 3), CellChar('#'));
  EXPECT_EQ(p.at(3, 2), CellChar());
  EXPECT_EQ(p.undoCount(), 2u);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.at(2, 2), CellChar());
  EXPECT_EQ(p.at(2, 3), CellChar('x'));
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.at(2, 3), CellChar('#'));
  // Runs off the grid write nothing; a run reaching past an edge is cut there.
  p.setRuns({{0, 1, 5}, {5, 1, 5}, {1, 6, 9}, {9, 9, 12}}, CellChar('!'));
  p.setRuns({}, CellChar('!'));
  EXPECT_EQ(p.undoCount(), 2u);
  EXPECT_EQ(l.areas.size(), 1u);
  // The first run is cut to columns 1 to 2 of row 4 and the second to column 5 of row 1. The
  // rectangle is built from the cut runs, giving rows 1 to 4 and columns 1 to 5.
  p.setRuns({{4, -3, 2}, {1, 5, 99}}, CellChar('!'));
  EXPECT_EQ(l.areas.back(), (Area{1, 1, 4, 5}));
  EXPECT_EQ(p.at(4, 1), CellChar('!'));
  EXPECT_EQ(p.at(4, 2), CellChar('!'));
  EXPECT_EQ(p.at(4, 3), CellChar());
  EXPECT_EQ(p.at(1, 5), CellChar('!'));
  EXPECT_EQ(p.undoCount(), 3u);
  p.removeObserver(&l);
}

TEST(PictureBulk, ABlockIsClippedToTheGridAndJoinsAnOpenStep) {
  Picture p;
  p.resize(3, 3, false);
  p.clearHistory();
  CellGrid block(2, 2);
  block.set(1, 1, CellChar('a'));
  block.set(1, 2, CellChar('b'));
  block.set(2, 1, CellChar('c'));
  Listener l;
  p.addObserver(&l);
  p.beginStep();
  p.set(1, 1, CellChar('z'));
  // The block's second column lands on column 1: its 'b' goes to (2, 1) and its empty cell to (3,
  // 1).
  p.setBlock(2, 0, block);   // its left column is off the grid
  p.setBlock(3, 3, block);   // only its top-left cell fits
  p.setBlock(-5, 1, block);  // nothing fits
  p.endStep();
  // Each block that reaches the grid is reported separately even inside one open step, and the one
  // wholly outside is not reported.
  EXPECT_EQ(l.areas, (std::vector<Area>{{2, 1, 3, 1}, {3, 3, 3, 3}}));
  EXPECT_EQ(p.at(2, 1), CellChar('b'));
  EXPECT_EQ(p.at(3, 1), CellChar());  // the block's empty cell
  EXPECT_EQ(p.at(3, 3), CellChar('a'));
  EXPECT_EQ(p.undoCount(), 1u);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.grid(), CellGrid(3, 3));
  p.removeObserver(&l);
}

TEST(PictureBulk, AWriteOfMostCellsKeepsThePictureBeforeItAndUndoesExactly) {
  Picture p;
  p.resize(3, 4, false);
  p.set(1, 1, CellChar('k'));
  p.clearHistory();
  CellGrid block(3, 4);
  for (std::size_t i = 0; i < block.cellCount(); ++i) block.setAtIndex(i, std::uint8_t('a' + i));
  // An empty cell among the letters 'a' to 'l' checks that a block writes emptiness too, and that
  // redo restores it.
  block.set(2, 2, std::nullopt);
  Listener l;
  p.addObserver(&l);
  p.setBlock(1, 1, block);
  EXPECT_EQ(p.grid(), block);
  EXPECT_EQ(l.areas, (std::vector<Area>{{1, 1, 3, 4}}));
  EXPECT_EQ(p.undoCount(), 1u);
  EXPECT_TRUE(p.isModified());
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.at(1, 1), CellChar('k'));
  EXPECT_EQ(p.at(3, 4), CellChar());
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.grid(), block);
  // The same block again changes nothing and is no step.
  p.setBlock(1, 1, block);
  EXPECT_EQ(p.undoCount(), 1u);
  p.setRuns({{1, 1, 4}, {2, 1, 4}, {3, 1, 4}}, CellChar('#'));
  EXPECT_EQ(p.undoCount(), 2u);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.grid(), block);
  p.removeObserver(&l);
}

namespace {

// The grid as the coded runs leave it, written a cell at a time.
CellGrid drawn(CellGrid g, const std::vector<CodedRun>& runs) {
  for (const CodedRun& r : runs)
    for (int c = std::max(r.run.first, 1); c <= std::min(r.run.last, g.cols()); ++c) g.set(r.run.row, c, r.code);
  return g;
}

const std::uint8_t kRamp[] = {'.', ':', '+', '#'};

}  // namespace

TEST(PictureBulk, CodedRunsOverCellsOfFewCodesAreKeptAsRunsAndUndoExactly) {
  Picture p;
  p.resize(24, 400, false);
  p.setRuns({{10, 1, 400}, {11, 1, 400}, {12, 5, 60}}, CellChar('x'));
  p.set(20, 30, CellChar('y'));
  p.clearHistory();
  Listener l;
  p.addObserver(&l);
  const CellGrid original = p.grid();
  const std::size_t whole = original.cellCount() * sizeof(CellChar);
  // A second gradient lies over the first: cells of many codes, but few runs of them.
  const std::vector<CodedRun> rings = shading::gradientRuns({1, 1, 24, 400}, kRamp, shading::Gradient::CentreOut);
  const std::vector<CodedRun> rows = shading::gradientRuns({3, 2, 20, 350}, kRamp, shading::Gradient::RightToLeft);
  p.setCodedRuns(rings);
  const CellGrid first = p.grid();
  EXPECT_EQ(first, drawn(original, rings));
  EXPECT_EQ(l.areas, (std::vector<Area>{{1, 1, 24, 400}}));
  EXPECT_LT(p.historyBytes(), whole / 4);  // the runs, not the picture
  p.setCodedRuns(rows);
  const CellGrid second = p.grid();
  EXPECT_EQ(second, drawn(first, rows));
  EXPECT_LT(p.historyBytes(), whole / 2);
  EXPECT_EQ(p.undoCount(), 2u);
  l.areas.clear();
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.grid(), first);
  EXPECT_EQ(l.areas, (std::vector<Area>{{3, 2, 20, 350}}));
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.grid(), original);
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.grid(), first);
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.grid(), second);
  // The same runs again change nothing and are no step.
  p.setCodedRuns(rows);
  EXPECT_EQ(p.undoCount(), 2u);
  p.removeObserver(&l);
}

TEST(PictureBulk, CodedRunsTheRunsFormCannotKeepStillUndoExactly) {
  std::mt19937 random(3);
  CellGrid noisy(40, 40);
  for (std::size_t i = 0; i < noisy.cellCount(); ++i)
    if (random() % 4) noisy.setAtIndex(i, std::uint8_t('a' + random() % 26));
  const std::vector<CodedRun> rings = shading::gradientRuns({1, 1, 40, 40}, kRamp, shading::Gradient::EdgesIn);
  struct Case {
    const char* name;
    std::vector<CodedRun> runs;
    bool inStep;
  };
  const Case cases[] = {
      {"over cells of many codes, the whole picture", rings, false},
      {"over cells of many codes, a few cells", {{{2, 3, 9}, CellChar('#')}, {{5, 1, 2}, CellChar()}}, false},
      {"in an open step", rings, true},
      // Overlapping and out of order: the later run's code is the one left.
      {"overlapping", {{{4, 2, 20}, CellChar('#')}, {{4, 10, 12}, CellChar('o')}, {{1, 30, 99}, CellChar('-')}}, false},
      {"off the grid", {{{0, 1, 9}, CellChar('#')}, {{41, 1, 9}, CellChar('#')}, {{7, -4, 2}, CellChar('=')}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p;
    p.replace(noisy);
    p.clearHistory();
    if (c.inStep) {
      p.beginStep();
      p.set(1, 1, CellChar('!'));
    }
    const CellGrid before = noisy;
    p.setCodedRuns(c.runs);
    if (c.inStep) p.endStep();
    const CellGrid after = drawn(before, c.runs);  // (1, 1) lies in the rings
    EXPECT_EQ(p.grid(), after);
    EXPECT_EQ(p.undoCount(), 1u);
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.grid(), before);
    ASSERT_TRUE(p.redo());
    EXPECT_EQ(p.grid(), after);
  }
}

// A flip is the flipped copy of its cells put back, kept as the rectangle
// alone: undo turns the cells again.
TEST(PictureBulk, AFlipIsAStepOfItsRectangleThatUndoesByTurningAgain) {
  CellGrid art(7, 12);
  const char* lines[] = {"/--\\ (ab]{", "|  | <>  ", "\\__/ ^v\xdd\xde", "", "  [x]", "\xda\xc4\xbf", "\xc0\xc4\xd9  z"};
  for (int r = 0; r < 7; ++r)
    for (int c = 0; lines[r][c]; ++c) art.set(r + 1, c + 1, CellChar(std::uint8_t(lines[r][c])));
  const drawing::Rect rects[] = {{1, 1, 7, 12}, {2, 3, 6, 8}, {1, 2, 4, 2}, {3, 1, 3, 12}};
  for (const drawing::Rect& r : rects)
    for (const drawing::Flip way : {drawing::Flip::LeftRight, drawing::Flip::TopBottom}) {
      SCOPED_TRACE(testing::Message() << r.top << "," << r.left << " to " << r.bottom << "," << r.right << ", "
                                      << (way == drawing::Flip::LeftRight ? "left to right" : "top to bottom"));
      Picture p;
      p.replace(art);
      p.clearHistory();
      Listener l;
      p.addObserver(&l);
      p.flip(r, way);
      CellGrid expected = art;
      const CellGrid turned = way == drawing::Flip::LeftRight ? drawing::flippedLeftRight(drawing::copyBlock(art, r))
                                                              : drawing::flippedTopBottom(drawing::copyBlock(art, r));
      for (int row = 1; row <= turned.rows(); ++row)
        for (int col = 1; col <= turned.cols(); ++col)
          expected.set(r.top + row - 1, r.left + col - 1, turned.at(row, col));
      EXPECT_EQ(p.grid(), expected);
      EXPECT_EQ(l.areas, (std::vector<Area>{{r.top, r.left, r.bottom, r.right}}));
      if (expected == art) {
        EXPECT_EQ(p.undoCount(), 0u);
        continue;
      }
      EXPECT_EQ(p.undoCount(), 1u);
      EXPECT_LT(p.historyBytes(), 1024u);
      ASSERT_TRUE(p.undo());
      EXPECT_EQ(p.grid(), art);
      ASSERT_TRUE(p.redo());
      EXPECT_EQ(p.grid(), expected);
      p.removeObserver(&l);
    }
  // A row turned top to bottom is itself, its glyphs mirrored: here none
  // has a mirror, so the flip changes nothing and is no step.
  Picture p;
  p.replace(art);
  p.clearHistory();
  p.flip({5, 1, 5, 12}, drawing::Flip::TopBottom);
  EXPECT_EQ(p.undoCount(), 0u);
  // A flip closes an open step first: the writes before it are a step of their own.
  p.beginStep();
  p.set(4, 4, CellChar('q'));
  p.flip({1, 1, 7, 12}, drawing::Flip::LeftRight);
  p.endStep();
  EXPECT_EQ(p.undoCount(), 2u);
  ASSERT_TRUE(p.undo());
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.grid(), art);
}
