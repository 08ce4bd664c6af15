// The floating block on its own: where it is lifted, how the pointer and the
// arrows move it, and that placing writes it in one step where it floats,
// past the picture's edges as far as the picture goes, while dropping
// leaves the picture as it was.
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "core/Picture.h"
#include "tools/CharacterSlots.h"
#include "tools/FloatingBlock.h"
#include "tools/Tool.h"
#include "support/ColouredCells.h"

#include <gtest/gtest.h>

namespace {

class Floating : public ::testing::Test {
 protected:
  Floating() : canvas(nullptr, picture, GlyphFont::forPoints(6)) {
    picture.replace(CellGrid(4, 6));
    picture.clearHistory();
  }
  // Two rows: "ab" over "c" and an empty cell.
  static CellGrid ab() {
    CellGrid g(2, 2);
    g.set(1, 1, CellChar('a'));
    g.set(1, 2, CellChar('b'));
    g.set(2, 1, CellChar('c'));
    return g;
  }

  Picture picture;
  CanvasView canvas;
  CharacterSlots characters;
  ToolContext c{picture, canvas, characters};
  FloatingBlock block;
};

TEST_F(Floating, LiftedAtThePointerKeptOnThePicture) {
  struct Case {
    drawing::Cell pointer, at;
  };
  const Case cases[] = {{{2, 3}, {2, 3}}, {{0, -5}, {1, 1}}, {{9, 9}, {4, 6}}};
  for (const Case& k : cases) {
    c.pointer = k.pointer;
    block.lift(c, ab());
    EXPECT_TRUE(block.floating());
    EXPECT_EQ(block.at(), k.at) << k.pointer.row << "," << k.pointer.col;
  }
  EXPECT_EQ(picture.grid(), CellGrid(4, 6)) << "floating, not yet in the picture";
}

TEST_F(Floating, ArrowsMoveItACellAndOtherKeysAreNotItsOwn) {
  c.pointer = {2, 2};
  block.lift(c, ab());
  struct Case {
    int key;
    drawing::Cell at;
  };
  const Case cases[] = {{Qt::Key_Left, {2, 1}}, {Qt::Key_Left, {2, 0}}, {Qt::Key_Up, {1, 0}},
                        {Qt::Key_Up, {0, 0}},   {Qt::Key_Right, {0, 1}}, {Qt::Key_Down, {1, 1}}};
  for (const Case& k : cases) {
    EXPECT_TRUE(block.nudge(c, k.key));
    EXPECT_EQ(block.at(), k.at);
  }
  EXPECT_FALSE(block.nudge(c, Qt::Key_A));
  EXPECT_EQ(block.at(), (drawing::Cell{1, 1}));
  EXPECT_EQ(FloatingBlock::asked(Qt::Key_Return), FloatingBlock::Ask::Place);
  EXPECT_EQ(FloatingBlock::asked(Qt::Key_Enter), FloatingBlock::Ask::Place);
  EXPECT_EQ(FloatingBlock::asked(Qt::Key_Escape), FloatingBlock::Ask::Drop);
  EXPECT_EQ(FloatingBlock::asked(Qt::Key_Left), FloatingBlock::Ask::Nothing);
  // With nothing floating an arrow is not the block's.
  block.drop(c);
  EXPECT_FALSE(block.nudge(c, Qt::Key_Left));
}

TEST_F(Floating, PlacedWhereItFloatsInOneStepPastTheEdge) {
  c.pointer = {1, 1};
  block.lift(c, ab());
  block.follow(c, {4, 6});
  const std::optional<drawing::Rect> placed = block.place(c);
  EXPECT_EQ(placed, (drawing::Rect{4, 6, 5, 7}));
  EXPECT_FALSE(block.floating());
  EXPECT_EQ(picture.at(4, 6), CellChar('a'));
  EXPECT_EQ(picture.undoCount(), 1u);
  // An empty cell of the block is written empty, over what was there.
  picture.set(2, 3, CellChar('x'));
  block.lift(c, ab());
  block.follow(c, {1, 2});
  block.place(c);
  EXPECT_EQ(picture.at(1, 2), CellChar('a'));
  EXPECT_EQ(picture.at(2, 3), CellChar());
  EXPECT_EQ(block.place(c), std::nullopt) << "nothing floats";
}

TEST_F(Floating, ReshapedInPlaceAndDroppedWithoutATrace) {
  c.pointer = {3, 4};
  block.lift(c, ab());
  block.follow(c, {2, 2});
  CellGrid one(1, 1);
  one.set(1, 1, CellChar('z'));
  block.reshape(c, one);
  EXPECT_EQ(block.at(), (drawing::Cell{2, 2}));
  ASSERT_NE(block.block(), nullptr);
  EXPECT_EQ(*block.block(), one);
  block.drop(c);
  EXPECT_FALSE(block.floating());
  EXPECT_EQ(block.block(), nullptr);
  EXPECT_EQ(picture.grid(), CellGrid(4, 6));
  EXPECT_FALSE(picture.canUndo());
}

// A lifted block of coloured cells keeps its colours through the moves and
// the flips; placed in a coloured picture they come with it and an undo
// gives back the picture's own, placed in a plain one only the characters
// do; dropped, nothing changes.
TEST_F(Floating, ALiftedBlockCarriesItsColoursWhereverItIsPlaced) {
  const CellGrid lifted = colouredCells(ab());  // attributes at 0, 1 over 2, 3
  const std::uint8_t a[2][2] = {{testAttribute(0), testAttribute(1)}, {testAttribute(2), testAttribute(3)}};
  struct Case {
    const char* name;
    bool colouredPicture;
    bool flip;
    // The block's cell (1-based) that lands at the block's top-left and
    // the cell right of it.
    CellChar topLeft, topRight;
    std::uint8_t topLeftAttribute, topRightAttribute;
  };
  const Case cases[] = {
      {"coloured", true, false, 'a', 'b', a[0][0], a[0][1]},
      {"coloured, flipped", true, true, 'b', 'a', a[0][1], a[0][0]},
      {"plain", false, false, 'a', 'b', colour::kDefaultAttribute, colour::kDefaultAttribute},
  };
  for (const Case& k : cases) {
    const CellGrid start = k.colouredPicture ? colouredCells(CellGrid(4, 6)) : CellGrid(4, 6);
    picture.replace(start);
    picture.clearHistory();
    c.pointer = {1, 1};
    block.lift(c, lifted);
    block.nudge(c, Qt::Key_Right);
    block.nudge(c, Qt::Key_Down);
    block.follow(c, {3, 4});
    if (k.flip) block.reshape(c, drawing::flippedLeftRight(*block.block()));
    block.place(c);
    EXPECT_EQ(picture.coloured(), k.colouredPicture) << k.name;
    EXPECT_EQ(picture.at(3, 4), k.topLeft) << k.name;
    EXPECT_EQ(picture.at(3, 5), k.topRight) << k.name;
    EXPECT_EQ(picture.attributeAt(3, 4), k.topLeftAttribute) << k.name;
    EXPECT_EQ(picture.attributeAt(3, 5), k.topRightAttribute) << k.name;
    // The cells round it keep theirs.
    EXPECT_EQ(picture.attributeAt(2, 4), start.attributeAt(2, 4)) << k.name;
    EXPECT_EQ(picture.attributeAt(3, 6), start.attributeAt(3, 6)) << k.name;
    ASSERT_TRUE(picture.undo()) << k.name;
    EXPECT_EQ(picture.grid(), start) << k.name;
    ASSERT_TRUE(picture.redo()) << k.name;
    EXPECT_EQ(picture.attributeAt(3, 4), k.topLeftAttribute) << k.name;

    picture.replace(start);
    block.lift(c, lifted);
    block.drop(c);
    EXPECT_EQ(picture.grid(), start) << k.name;
  }
}

}  // namespace
