// The picture's history, without any widget.
#include "core/Picture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The cast through std::uint8_t keeps a code above 127 from turning negative where char is signed.
constexpr CellChar code(char c) { return CellChar(std::uint8_t(c)); }

// A picture from rows of text; '.' is an empty cell.
CellGrid gridOf(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and the others should be as
  // long. Strings count from 0 and cells from 1, hence the + 1 in the write.
  CellGrid g(int(rows.size()), int(rows.front().size()));
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c)
      if (rows[std::size_t(r)][std::size_t(c)] != '.') g.set(r + 1, c + 1, code(rows[std::size_t(r)][std::size_t(c)]));
  return g;
}

// Records what observers hear.
struct Listener : PictureObserver {
  std::vector<std::pair<int, int>> cells;
  int resets = 0;
  int history = 0;
  void cellChanged(int row, int col) override { cells.emplace_back(row, col); }
  void pictureReset() override { ++resets; }
  void historyChanged() override { ++history; }
};

// A picture holding a small drawing, with no history.
Picture drawn() {
  // Replacing the picture is itself a step, so the history is cleared afterwards; tests then start
  // with nothing to undo and an unmodified picture. The grid is 3 by 4, with A at (1, 1), B at (1,
  // 2), C at (2, 3) and D at (3, 4).
  Picture p;
  p.replace(gridOf({"AB..", "..C.", "...D"}));
  p.clearHistory();
  return p;
}

// Positions may repeat, and an empty list opens and closes a step with no write in it.
void stroke(Picture& p, const std::vector<std::pair<int, int>>& at, char c) {
  p.beginStep();
  for (auto [r, col] : at) p.set(r, col, code(c));
  p.endStep();
}

}  // namespace

TEST(History, EachKindOfStepIsUndoneAndRedoneToTheExactPicture) {
  struct Case {
    const char* name;
    std::function<void(Picture&)> step;
  };
  // Each entry must change the drawing and leave exactly one step, however many writes it makes.
  const Case cases[] = {
      {"a stroke over cells, some written twice",
       [](Picture& p) { stroke(p, {{1, 1}, {1, 2}, {2, 2}, {1, 1}, {3, 4}}, 'x'); }},
      {"a stroke that empties cells",
       [](Picture& p) {
         p.beginStep();
         p.set(1, 1, CellChar());
         p.set(2, 3, CellChar());
         p.endStep();
       }},
      {"one write outside a stroke", [](Picture& p) { p.set(2, 1, code('y')); }},
      {"nested steps join the outer one",
       [](Picture& p) {
         p.beginStep();
         p.set(1, 3, code('n'));
         // stroke() opens and closes a step of its own here; its endStep() must not close the
         // outer one, or the undo count would be 2.
         stroke(p, {{1, 4}}, 'm');
         p.endStep();
       }},
      {"a resize keeping the picture", [](Picture& p) { p.resize(2, 6, true); }},
      {"a resize clearing it", [](Picture& p) { p.resize(5, 2, false); }},
      {"a whole new picture", [](Picture& p) { p.replace(gridOf({"QQQ", "..."})); }},
      {"a stroke across most cells, kept as the picture before it",
       [](Picture& p) {
         p.beginStep();
         for (int r = 1; r <= 3; ++r)
           for (int c = 1; c <= 4; ++c) p.set(r, c, code('z'));
         p.endStep();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = drawn();
    const CellGrid before = p.grid();
    c.step(p);
    const CellGrid after = p.grid();
    // Guards the table: a case that left the picture alone would make the comparisons below
    // meaningless.
    ASSERT_NE(after, before);
    EXPECT_EQ(p.undoCount(), 1u);
    // The second round shows that an undo and redo leave the step intact, to be used again.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(p.undo());
      EXPECT_EQ(p.grid(), before);
      EXPECT_FALSE(p.undo());
      ASSERT_TRUE(p.redo());
      EXPECT_EQ(p.grid(), after);
      EXPECT_FALSE(p.redo());
    }
  }
}

TEST(History, StepsThatChangeNothingAreNotRecorded) {
  const std::pair<const char*, std::function<void(Picture&)>> cases[] = {
      {"a write of the code already there", [](Picture& p) { p.set(1, 1, code('A')); }},
      {"a write outside the grid", [](Picture& p) { p.set(9, 9, code('A')); }},
      {"a stroke that puts back what it wrote",
       [](Picture& p) {
         p.beginStep();
         // (1, 3) is empty in the drawing, so the second write brings back the starting state and
         // the net change is nil.
         p.set(1, 3, code('q'));
         p.set(1, 3, CellChar());
         p.endStep();
       }},
      {"an empty stroke", [](Picture& p) { stroke(p, {}, 'x'); }},
      {"a resize to the same size, kept", [](Picture& p) { p.resize(3, 4, true); }},
      {"the same picture again", [](Picture& p) { p.replace(gridOf({"AB..", "..C.", "...D"})); }},
  };
  for (const auto& [name, step] : cases) {
    Picture p = drawn();
    step(p);
    EXPECT_FALSE(p.canUndo()) << name;
    EXPECT_FALSE(p.isModified()) << name;
  }
}

TEST(History, UndoRunsBackThroughMixedStepsAndRedoForward) {
  Picture p = drawn();
  // states[i] is the picture after i steps, so undoing step i must give states[i - 1].
  std::vector<CellGrid> states{p.grid()};
  stroke(p, {{1, 1}, {2, 2}}, 's');
  states.push_back(p.grid());
  // This cuts off C and D, which the undo has to bring back along with the old size.
  p.resize(2, 2, true);
  states.push_back(p.grid());
  p.set(2, 2, code('t'));
  states.push_back(p.grid());
  p.resize(4, 5, true);
  states.push_back(p.grid());
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.grid(), states[i - 1]) << "undone to " << i - 1;
  }
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(p.redo());
    EXPECT_EQ(p.grid(), states[i]) << "redone to " << i;
  }
}

TEST(History, ANewStepAfterAnUndoDropsTheRedoBranch) {
  Picture p = drawn();
  p.set(1, 1, code('1'));
  p.set(1, 2, code('2'));
  p.undo();
  ASSERT_TRUE(p.canRedo());
  // The undone '2' is dropped and '3' follows '1', which leaves two steps.
  p.set(3, 1, code('3'));
  EXPECT_FALSE(p.canRedo());
  EXPECT_EQ(p.undoCount(), 2u);
  p.undo();
  p.undo();
  EXPECT_EQ(p.grid(), drawn().grid());
  p.redo();
  p.redo();
  // The dropped '2' must not return, so the drawing's own B is still here.
  EXPECT_EQ(p.at(1, 2), code('B'));
  EXPECT_EQ(p.at(3, 1), code('3'));
}

TEST(History, PastItsLimitsTheOldestStepsGoFirst) {
  Picture p = drawn();
  p.setHistoryLimits(3, Picture::kMaxHistoryBytes);
  std::vector<CellGrid> states{p.grid()};
  for (int i = 0; i < 5; ++i) {
    p.set(2, 1, code(char('a' + i)));
    states.push_back(p.grid());
  }
  EXPECT_EQ(p.undoCount(), 3u);
  while (p.undo()) {
  }
  // Five writes, 'a' to 'e', with room for three: 'c', 'd' and 'e' can be undone, which ends at
  // the picture holding 'b', states[2].
  EXPECT_EQ(p.grid(), states[2]);

  // By bytes: each whole picture of 100 by 100 cells takes about 20 kB.
  Picture big;
  big.resize(100, 100, false);
  big.clearHistory();
  big.setHistoryLimits(Picture::kMaxSteps, 50'000);
  // The heights run from 101 to 106 rows. The pictures before the last two steps, 104 and 105
  // rows, take about 42 kB together; a third would pass 50,000 bytes. Undoing both therefore ends
  // at 104 rows.
  for (int i = 0; i < 6; ++i) big.replace(CellGrid(100 + i + 1, 100));
  EXPECT_LE(big.historyBytes(), 50'000u);
  EXPECT_EQ(big.undoCount(), 2u);
  while (big.undo()) {
  }
  EXPECT_EQ(big.rows(), 104);
}

TEST(History, AllUndoneTheLimitDropsTheFarthestRedoFirst) {
  Picture p = drawn();
  for (char c : {'a', 'b', 'c'}) p.set(2, 1, code(c));
  while (p.undo()) {
  }
  // All three steps now wait to be redone. 'c' goes first because it is reached only through 'a'
  // and 'b'; dropping 'a' would leave the others without the picture they start from.
  p.setHistoryLimits(2, Picture::kMaxHistoryBytes);
  EXPECT_EQ(p.redoCount(), 2u);
  p.redo();
  p.redo();
  EXPECT_EQ(p.at(2, 1), code('b'));
}

TEST(History, ModifiedFollowsTheSavePoint) {
  Picture p = drawn();
  EXPECT_FALSE(p.isModified());
  p.set(1, 1, code('x'));
  EXPECT_TRUE(p.isModified());
  p.undo();
  EXPECT_FALSE(p.isModified());  // back to where it was saved
  p.redo();
  p.markSaved();
  EXPECT_FALSE(p.isModified());
  p.undo();
  EXPECT_TRUE(p.isModified());
  p.redo();
  EXPECT_FALSE(p.isModified());

  // A save point on a dropped redo branch is never reached again.
  p.undo();
  // The save point lies after the undone 'x', and this write drops that branch. Undoing 'y' gives
  // the original drawing, which is no longer the saved state.
  p.set(3, 3, code('y'));
  p.undo();
  EXPECT_TRUE(p.isModified());

  // Nor one older than every kept step.
  Picture q = drawn();
  q.setHistoryLimits(2, Picture::kMaxHistoryBytes);
  // The save point is the drawing before 'a'. With room for two steps 'a' can't be undone, so the
  // undos stop one step short of it.
  for (char c : {'a', 'b', 'c'}) q.set(2, 1, code(c));
  while (q.undo()) {
  }
  EXPECT_TRUE(q.isModified());
}

TEST(History, UndoAndRedoWaitWhileAStepIsOpen) {
  Picture p = drawn();
  p.set(1, 1, code('x'));
  p.beginStep();
  p.set(1, 2, code('y'));
  // The finished write of 'x' could be undone, but the open step blocks it until endStep().
  EXPECT_FALSE(p.canUndo());
  EXPECT_FALSE(p.undo());
  EXPECT_EQ(p.at(1, 1), code('x'));
  p.endStep();
  EXPECT_TRUE(p.undo());
  EXPECT_EQ(p.at(1, 2), code('B'));
}

TEST(History, ObserversHearTheCellsAndResetsOfUndoAndRedo) {
  Picture p = drawn();
  Listener l;
  p.addObserver(&l);
  stroke(p, {{1, 1}, {3, 4}}, 'x');
  // Assigning a fresh Listener zeroes the records but keeps the object's address, so it stays
  // registered.
  l = Listener{};
  p.undo();
  EXPECT_EQ(l.cells, (std::vector<std::pair<int, int>>{{1, 1}, {3, 4}}));
  EXPECT_EQ(l.resets, 0);
  // Only a lower bound, since the number of history notices per undo is not fixed here.
  EXPECT_GE(l.history, 1);
  p.resize(7, 7, true);
  l = Listener{};
  p.undo();
  // A change of size is heard as one reset, with no cells reported singly.
  EXPECT_EQ(l.resets, 1);
  EXPECT_TRUE(l.cells.empty());
  EXPECT_EQ(p.rows(), 3);
  p.removeObserver(&l);
}
