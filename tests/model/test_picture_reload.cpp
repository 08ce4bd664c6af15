// A picture read again from its file: the step keeps only what changed when
// that is little, and undo and redo give back either side whole, with its
// file's record, fingerprint and saved state.
#include "core/Picture.h"
#include "support/ColouredCells.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 200, kCols = 64;

// Cells of many codes (and colours, if coloured) made from their place.
CellGrid grid(bool coloured, unsigned seed = 1, int rows = kRows, int cols = kCols) {
  return randomCells(rows, cols, coloured, seed);
}

// The grid with one row's cells (and colours) written over.
CellGrid withRowChanged(CellGrid g, int row) {
  for (int c = 1; c <= g.cols(); ++c) {
    g.set(row, c, CellChar(std::uint8_t('0' + c % 10)));
    g.setAttribute(row, c, std::uint8_t(c));
  }
  return g;
}

sauce::Record record(const char* title) {
  sauce::Record r = sauce::Record::made("20270101", kCols, kRows);
  r.setField(sauce::Field::Title, title);
  return r;
}

std::size_t wholeBytes(const CellGrid& g) { return g.cellCount() * sizeof(CellChar) + g.attributeBytes(); }

// Where the picture said its cells changed.
struct Areas : PictureObserver {
  void cellChanged(int row, int col) override { areaChanged(row, col, row, col); }
  void areaChanged(int from, int, int to, int) override {
    top = std::min(top, from);
    bottom = std::max(bottom, to);
  }
  void pictureReset() override { reset = true; }
  int top = 1 << 30, bottom = 0;
  bool reset = false;
};

// The picture of /a.txt, opened with record "one" and print "p1", edited and
// saved; then a cell changed since the save.
Picture opened(const CellGrid& g) {
  Picture p;
  p.open(g, "/a.txt", fileform::Form(), record("one"), false, false, "p1");
  p.set(1, 1, CellChar(std::uint8_t('x')));
  p.markSaved();
  p.set(2, 2, CellChar(std::uint8_t('y')));
  return p;
}

TEST(PictureReload, AFewChangedCellsAreAllItKeepsAndUndoAndRedoGiveBackEitherSideWhole) {
  for (const bool coloured : {false, true}) {
    SCOPED_TRACE(coloured ? "coloured" : "plain");
    Picture p = opened(grid(coloured));
    const CellGrid before = p.grid();
    const CellGrid after = withRowChanged(before, 17);
    const std::size_t bytes = p.historyBytes();
    p.reload(after, "/a.txt", fileform::Form(), record("two"), true, true, "p2");

    EXPECT_EQ(p.grid(), after);
    EXPECT_EQ(p.undoName(), step_name::kReload);
    EXPECT_FALSE(p.isModified());  // the file holds what was read
    EXPECT_TRUE(p.partial());
    EXPECT_TRUE(p.ragged());
    // One row's cells and colours, far less than a copy of the picture.
    EXPECT_LT(p.historyBytes() - bytes, wholeBytes(before) / 8);

    Areas areas;
    p.addObserver(&areas);
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.grid(), before);
    ASSERT_NE(p.record(), nullptr);
    EXPECT_EQ(p.record()->field(sauce::Field::Title), "one");
    EXPECT_EQ(p.filePrint(), "p1");
    EXPECT_FALSE(p.partial());
    EXPECT_FALSE(p.ragged());
    EXPECT_TRUE(p.isModified());  // the cell changed since the save
    EXPECT_LE(areas.top, 17);
    EXPECT_GE(areas.bottom, 17);
    p.undo();
    EXPECT_FALSE(p.isModified());

    p.redo();
    ASSERT_TRUE(p.redo());
    EXPECT_EQ(p.grid(), after);
    EXPECT_EQ(p.record()->field(sauce::Field::Title), "two");
    EXPECT_EQ(p.filePrint(), "p2");
    EXPECT_TRUE(p.partial());
    EXPECT_FALSE(p.isModified());
    p.removeObserver(&areas);
  }
}

TEST(PictureReload, AReloadThatChangesOnlyTheRecordKeepsNoCells) {
  Picture p = opened(grid(false));
  const CellGrid same = p.grid();
  const std::size_t bytes = p.historyBytes();
  p.reload(same, "/a.txt", fileform::Form(), std::nullopt, false, false, "p2");
  EXPECT_LT(p.historyBytes() - bytes, std::size_t(1024));
  EXPECT_EQ(p.record(), nullptr);
  p.undo();
  EXPECT_EQ(p.grid(), same);
  EXPECT_EQ(p.record()->field(sauce::Field::Title), "one");
}

// Where the differences cannot be listed, or a list would cost more than the
// picture, the step keeps the picture on its other side, as an open does.
TEST(PictureReload, OtherDimensionsColoursOrMostCellsChangedKeepTheWholePicture) {
  CellGrid otherLook = grid(true);
  colour::Look ice;
  ice.ice = true;
  otherLook.setLook(ice);
  struct Case {
    const char* name;
    bool coloured;
    CellGrid next;
  };
  const Case cases[] = {
      {"more rows", false, grid(false, 1, kRows + 1, kCols)},
      {"fewer columns", true, grid(true, 1, kRows, kCols - 1)},
      {"plain to coloured", false, grid(true)},
      {"coloured to plain", true, grid(false)},
      {"another look", true, otherLook},
      {"most cells changed", false, grid(false, 2)},
      {"most colours changed", true, [] {
         CellGrid g = grid(true);
         for (int r = 1; r <= kRows; ++r)
           for (int c = 1; c <= kCols; ++c) g.setAttribute(r, c, std::uint8_t(g.attributeAt(r, c) ^ 1));
         return g;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = opened(grid(c.coloured));
    const CellGrid before = p.grid();
    const std::size_t bytes = p.historyBytes();
    p.reload(c.next, "/a.txt", fileform::Form(), record("two"), false, false, "p2");
    EXPECT_EQ(p.grid(), c.next);
    EXPECT_GE(p.historyBytes() - bytes, wholeBytes(before));
    Areas areas;
    p.addObserver(&areas);
    p.undo();
    EXPECT_TRUE(areas.reset);
    EXPECT_EQ(p.grid(), before);
    EXPECT_EQ(p.filePrint(), "p1");
    EXPECT_EQ(p.record()->field(sauce::Field::Title), "one");
    p.redo();
    EXPECT_EQ(p.grid(), c.next);
    EXPECT_EQ(p.filePrint(), "p2");
    EXPECT_FALSE(p.isModified());
    p.removeObserver(&areas);
  }
}

}  // namespace
