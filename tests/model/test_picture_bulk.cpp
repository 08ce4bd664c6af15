#include "core/Picture.h"

#include <gtest/gtest.h>

namespace {

struct Area {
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
  p.setBlock(2, 0, block);   // its left column is off the grid
  p.setBlock(3, 3, block);   // only its top-left cell fits
  p.setBlock(-5, 1, block);  // nothing fits
  p.endStep();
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
