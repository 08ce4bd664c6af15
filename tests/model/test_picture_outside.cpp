// Writes from outside the user's hands (another person's in a shared
// session): never a step, and never taken back by the user's undo or redo.
#include "core/Picture.h"
#include "support/ColouredCells.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace {

// Seed 3 keeps this picture apart from the grids of seeds 8 and 11 that the cases write over it.
// With the history cleared, undoing until nothing is left ends at exactly this grid.
Picture colouredPicture(int rows = 6, int cols = 9) {
  Picture p;
  p.replace(randomCells(rows, cols, true, 3));
  p.clearHistory();
  return p;
}

// The first cell in which two grids of one size differ.
std::optional<std::pair<int, int>> firstDifference(const CellGrid& a, const CellGrid& b) {
  // Goes through the rows in order by the size of a alone, so b must have at least that size.
  for (int r = 1; r <= a.rows(); ++r)
    for (int c = 1; c <= a.cols(); ++c)
      if (a.at(r, c) != b.at(r, c) || a.attributeAt(r, c) != b.attributeAt(r, c)) return std::make_pair(r, c);
  return std::nullopt;
}

// Whether the grids agree in every cell but (row, col), which holds code
// and attribute.
::testing::AssertionResult sameBut(const CellGrid& expected, const CellGrid& actual, int row, int col, CellChar code,
                                   std::uint8_t attribute) {
  if (expected.rows() != actual.rows() || expected.cols() != actual.cols())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int r = 1; r <= expected.rows(); ++r)
    for (int c = 1; c <= expected.cols(); ++c) {
      const bool outside = r == row && c == col;
      const CellChar want = outside ? code : expected.at(r, c);
      const std::uint8_t wantA = outside ? attribute : expected.attributeAt(r, c);
      if (actual.at(r, c) != want || actual.attributeAt(r, c) != wantA)
        return ::testing::AssertionFailure() << "cell " << r << "," << c << " differs";
    }
  return ::testing::AssertionSuccess();
}

// Keeps the three kinds of notice apart, so that a test can tell a notice of one cell from one of
// an area or of the whole picture.
struct Listener : PictureObserver {
  std::vector<std::pair<int, int>> cells;
  int resets = 0;
  int areas = 0;
  void cellChanged(int row, int col) override { cells.emplace_back(row, col); }
  void pictureReset() override { ++resets; }
  void areaChanged(int, int, int, int) override { ++areas; }
};

// The attribute of the outside writes. The attributes that the steps below name are different
// ones, so a cell found with this and the outside code has kept the outside write.
constexpr std::uint8_t kTheirs = 0x4E;

TEST(OutsideWrites, UndoAndRedoOfEveryKindOfStepLeaveACellWrittenFromOutsideSince) {
  struct Case {
    const char* name;
    std::function<void(Picture&)> step;
  };
  const Case cases[] = {
      {"a cell outside a step", [](Picture& p) { p.setCell(2, 2, CellChar('#'), 0x1E); }},
      {"a stroke of cells",
       [](Picture& p) {
         p.beginStep();
         for (int c = 1; c <= 5; ++c) p.setCell(1, c, CellChar('x'), std::uint8_t(c));
         p.endStep();
       }},
      {"runs with a colour over the whole picture",
       [](Picture& p) {
         std::vector<CellRun> runs;
         for (int r = 1; r <= p.rows(); ++r) runs.push_back({r, 1, p.cols()});
         p.setRuns(runs, CellChar('o'), 0x2F);
       }},
      {"runs over cells of one code",
       [](Picture& p) {
         std::vector<CellRun> runs;
         for (int r = 1; r <= p.rows(); ++r) runs.push_back({r, 1, p.cols()});
         // This case records two steps. The first leaves a single code, 'a', in the whole picture,
         // so the second, which names no colour, runs over uniform cells.
         p.setRuns(runs, CellChar('a'), 0x10);
         p.setRuns(runs, CellChar('b'));
       }},
      {"coded runs", [](Picture& p) { p.setCodedRuns({{{2, 1, 9}, CellChar('a')}, {{4, 3, 9}, CellChar('b')}}, 0x5A); }},
      {"a flip", [](Picture& p) { p.flip({2, 2, 5, 7}, drawing::Flip::LeftRight); }},
      {"a block over the whole picture", [](Picture& p) { p.setBlock(1, 1, randomCells(6, 9, true, 8)); }},
      {"a replaced picture", [](Picture& p) { p.replace(randomCells(6, 9, true, 11)); }},
      {"a reload of a few cells",
       [](Picture& p) {
         CellGrid g = p.grid();
         g.set(3, 3, CellChar('r'));
         g.set(5, 8, CellChar('s'));
         p.reload(std::move(g), "", fileform::Form{});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Picture p = colouredPicture();
    p.expectOutsideWrites();
    const CellGrid before = p.grid();
    k.step(p);
    const CellGrid after = p.grid();
    // The outside write must land on a cell the step changed, or undo would have no reason to
    // touch it. For the single write at (2, 2) this finds (2, 2).
    const auto cell = firstDifference(before, after);
    ASSERT_TRUE(cell) << "the step changes nothing";
    const auto [row, col] = *cell;
    const std::size_t steps = p.undoCount();

    p.setCellOutside(row, col, CellChar('@'), kTheirs);
    EXPECT_EQ(p.undoCount(), steps) << "an outside write is no step";
    while (p.canUndo()) p.undo();
    // Undo runs until the history is empty since a case may hold more than one step. The cell from
    // outside stays and the others return to their first state; redo is then checked the same way
    // against the grid after the step.
    EXPECT_TRUE(sameBut(before, p.grid(), row, col, CellChar('@'), kTheirs));
    while (p.canRedo()) p.redo();
    EXPECT_TRUE(sameBut(after, p.grid(), row, col, CellChar('@'), kTheirs));
  }
}

// The outside write comes first here, so it is the state the step found. Undo therefore returns to
// '@' with its attribute, and redo may write 'm' over it.
TEST(OutsideWrites, AStepMadeAfterTheOutsideWriteUndoesToIt) {
  Picture p = colouredPicture();
  p.setCellOutside(2, 2, CellChar('@'), kTheirs);
  p.setCell(2, 2, CellChar('m'), 0x07);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.at(2, 2), CellChar('@'));
  EXPECT_EQ(p.attributeAt(2, 2), kTheirs);
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.at(2, 2), CellChar('m'));
}

TEST(OutsideWrites, AnOpenStepGivesUpTheCellAndOwnsWhatTheUserWritesOverItLater) {
  Picture p = colouredPicture();
  const CellGrid before = p.grid();
  p.beginStep();
  p.setCell(1, 1, CellChar('a'), 0x01);
  p.setCell(1, 2, CellChar('b'), 0x02);
  p.setCellOutside(1, 1, CellChar('@'), kTheirs);  // mid-stroke, over the stroke
  p.setCellOutside(1, 3, CellChar('@'), kTheirs);  // mid-stroke, before the stroke reaches it
  p.setCell(1, 3, CellChar('c'), 0x03);
  p.endStep();
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.at(1, 1), CellChar('@')) << "theirs since the user drew on it";
  EXPECT_EQ(p.at(1, 2), before.at(1, 2));
  EXPECT_EQ(p.at(1, 3), CellChar('@')) << "the user's write over theirs undoes to theirs";
  ASSERT_TRUE(p.redo());
  // The order of the writes decides for each cell, not the order of the steps: 'a' came before the
  // outside write and stays gone, while 'c' at (1, 3) came after one and returns.
  EXPECT_EQ(p.at(1, 1), CellChar('@'));
  EXPECT_EQ(p.at(1, 2), CellChar('b'));
  EXPECT_EQ(p.at(1, 3), CellChar('c'));
}

TEST(OutsideWrites, ManyStepsOverOneCellInterleavedWithOthersWrites) {
  // The user writes cell (3, 4) in steps 1..6; another writes it after
  // step 3. Undoing all of it leaves theirs; redoing brings back steps 4..6
  // over it, for those came after.
  Picture p = colouredPicture();
  for (int k = 1; k <= 3; ++k) p.setCell(3, 4, CellChar('0' + k), std::uint8_t(k));
  p.setCellOutside(3, 4, CellChar('@'), kTheirs);
  for (int k = 4; k <= 6; ++k) p.setCell(3, 4, CellChar('0' + k), std::uint8_t(k));
  // Undoing step 6 shows '5', step 5 shows '4', and step 4 shows '@'. Steps 3 to 1 are older than
  // '@', so their undo still succeeds but leaves the cell alone.
  const char seen[] = {'5', '4', '@', '@', '@', '@'};
  for (char want : seen) {
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.at(3, 4), CellChar(std::uint8_t(want)));
  }
  const char again[] = {'@', '@', '@', '4', '5', '6'};
  for (char want : again) {
    ASSERT_TRUE(p.redo());
    EXPECT_EQ(p.at(3, 4), CellChar(std::uint8_t(want)));
  }
}

TEST(OutsideWrites, UndoOfAResizeKeepsOutsideCellsThatFitAndTheirPlaces) {
  Picture p = colouredPicture(6, 9);
  ASSERT_TRUE(p.resize(8, 12, true));
  p.setCellOutside(2, 3, CellChar('@'), kTheirs);
  p.setCellOutside(8, 12, CellChar('!'), kTheirs);  // beyond the old size
  // Back at 6 by 9, (2, 3) still has a place and (8, 12) has none.
  ASSERT_TRUE(p.undo());
  ASSERT_EQ(p.rows(), 6);
  EXPECT_EQ(p.at(2, 3), CellChar('@'));
  ASSERT_TRUE(p.redo());
  EXPECT_EQ(p.at(2, 3), CellChar('@'));
  // A step of the old size after the redo still knows the stamp's place.
  p.setCell(1, 1, CellChar('u'), 0x07);
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.at(2, 3), CellChar('@'));
}

TEST(OutsideWrites, ObserversHearOfTheCellAloneAndThePictureIsModified) {
  Picture p = colouredPicture();
  // Starts from a saved state, so that isModified below can only come from the outside write.
  p.markSaved();
  Listener l;
  p.addObserver(&l);
  p.setCellOutside(4, 5, CellChar('@'), kTheirs);
  p.setCellOutside(0, 5, CellChar('@'), kTheirs);  // outside the grid: nothing
  EXPECT_EQ(l.cells, (std::vector<std::pair<int, int>>{{4, 5}}));
  EXPECT_EQ(l.resets, 0);
  EXPECT_EQ(l.areas, 0);
  EXPECT_TRUE(p.isModified());
  EXPECT_FALSE(p.canUndo());
  // The listener is declared after the picture and so is destroyed first; it is taken off before
  // the picture could be left with a dead pointer.
  p.removeObserver(&l);
}

TEST(OutsideWrites, LookAndRecordFromOutsideOutliveTheUndoOfEarlierSteps) {
  Picture p = colouredPicture();
  colour::Look mine = p.look();
  mine.fontName = "IBM VGA";
  p.setLook(mine);
  colour::Look theirs = p.look();
  theirs.ice = true;
  // The look called theirs was copied after the font step, so it holds the font as well as ice.
  // Undo of that step must not put the earlier look back over it.
  p.setLookOutside(theirs);
  ASSERT_TRUE(p.undo());
  EXPECT_TRUE(p.look().ice);
  EXPECT_EQ(p.look().fontName, "IBM VGA") << "the look as it is, theirs";

  p.setRecord(sauce::Record::made("20260101"));
  sauce::Record other = sauce::Record::made("20260101");
  other.setField(sauce::Field::Title, "theirs");
  p.setRecordOutside(other);
  // The undone step set a record on a picture that had been given none, so a plain return to the
  // state before it would leave no record; the outside one must stay.
  ASSERT_TRUE(p.undo());
  ASSERT_NE(p.record(), nullptr);
  EXPECT_EQ(p.record()->field(sauce::Field::Title), "theirs");
}

TEST(OutsideWrites, AResizeFromOutsideKeepsTheTopLeftAndForgetsTheHistory) {
  Picture p = colouredPicture(6, 9);
  const CellGrid before = p.grid();
  // Puts one step in the history, so that canUndo being false below shows the resize dropped it.
  p.setCell(1, 1, CellChar('u'), 0x07);
  Listener l;
  p.addObserver(&l);
  ASSERT_TRUE(p.resizeOutside(4, 12));
  EXPECT_EQ(p.rows(), 4);
  EXPECT_EQ(p.cols(), 12);
  EXPECT_EQ(p.at(1, 1), CellChar('u'));
  // Rows shrink and columns grow in one call, so the kept part is 4 by 9 and this is its far
  // corner.
  EXPECT_EQ(p.at(4, 9), before.at(4, 9));
  EXPECT_EQ(p.at(4, 12), CellChar());
  EXPECT_EQ(p.attributeAt(4, 12), colour::kDefaultAttribute);
  EXPECT_FALSE(p.canUndo());
  EXPECT_EQ(l.resets, 1);
  EXPECT_FALSE(p.resizeOutside(40000, 40000));
  EXPECT_EQ(p.rows(), 4);
  p.removeObserver(&l);
}

}  // namespace
