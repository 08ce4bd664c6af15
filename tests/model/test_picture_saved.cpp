// The saved mark of the picture: set by a save, reached again by undo and
// redo, and given up for a picture that no file holds.
#include "model/Picture.h"

#include <gtest/gtest.h>

TEST(PictureSaved, UndoAndRedoReachTheSavedPointAgain) {
  Picture p;
  p.resize(2, 2, false);
  p.clearHistory();
  EXPECT_FALSE(p.isModified());
  p.set(1, 1, CellChar(std::uint8_t('A')));
  p.markSaved();
  EXPECT_FALSE(p.isModified());
  p.set(1, 2, CellChar(std::uint8_t('B')));
  EXPECT_TRUE(p.isModified());
  p.undo();
  EXPECT_FALSE(p.isModified());
  p.undo();
  EXPECT_TRUE(p.isModified());
  p.redo();
  EXPECT_FALSE(p.isModified());
}

TEST(PictureSaved, AfterMarkUnsavedNoStateIsSaved) {
  Picture p;
  p.resize(2, 2, false);
  p.set(1, 1, CellChar(std::uint8_t('A')));
  p.clearHistory();
  p.markUnsaved();
  EXPECT_TRUE(p.isModified());
  p.set(2, 2, CellChar(std::uint8_t('Z')));
  p.undo();
  EXPECT_TRUE(p.isModified());
  EXPECT_FALSE(p.canUndo());
  p.markSaved();
  EXPECT_FALSE(p.isModified());
}
