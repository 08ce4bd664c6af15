// The saved mark of the picture: set by a save, reached again by undo and
// redo, and given up for a picture that no file holds.
#include "core/Picture.h"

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

namespace {
CellGrid filled(std::uint8_t code) {
  CellGrid g(1, 2);
  g.set(1, 1, code);
  return g;
}
const fileform::Form kUtf8Lf{fileform::Encoding::Utf8, fileform::LineEnd::Lf};
}  // namespace

TEST(PictureSaved, AnOpenCarriesItsFileFormAndSavedStateThroughUndoAndRedo) {
  Picture p;
  p.open(filled('A'), std::string("/a.txt"), kUtf8Lf);
  EXPECT_FALSE(p.isModified());
  p.set(1, 2, CellChar('a'));
  p.markSaved();  // A's file now holds "Aa"
  p.open(filled('B'), std::string("/b.txt"), fileform::Form());
  EXPECT_EQ(p.file(), std::string("/b.txt"));
  EXPECT_FALSE(p.isModified());
  p.set(1, 2, CellChar('b'));
  p.markSaved();  // and B's "Bb"

  p.undo();  // b
  EXPECT_TRUE(p.isModified());
  p.undo();  // the open of B: A's picture, with A's file, form and saved state
  EXPECT_EQ(p.at(1, 2), CellChar('a'));
  EXPECT_EQ(p.file(), std::string("/a.txt"));
  EXPECT_TRUE(p.form() == kUtf8Lf);
  EXPECT_FALSE(p.isModified());
  p.undo();
  EXPECT_TRUE(p.isModified());

  p.redo();
  p.redo();  // B again: opened, but its file holds "Bb", saved after the open
  EXPECT_EQ(p.file(), std::string("/b.txt"));
  EXPECT_TRUE(p.form() == fileform::Form());
  EXPECT_TRUE(p.isModified());
  p.redo();
  EXPECT_FALSE(p.isModified());
}

TEST(PictureSaved, ASaveAsMovesTheWholeDocumentToTheNewFile) {
  Picture p;
  p.open(filled('A'), std::string("/a.txt"), fileform::Form());
  p.open(filled('B'), std::string("/b.txt"), fileform::Form());
  p.setFile(std::string("/c.txt"), kUtf8Lf);
  p.markSaved();
  p.undo();
  EXPECT_EQ(p.file(), std::string("/a.txt"));
  p.redo();
  EXPECT_EQ(p.file(), std::string("/c.txt"));
  EXPECT_TRUE(p.form() == kUtf8Lf);
  EXPECT_FALSE(p.isModified());
}

TEST(PictureSaved, TheWritesOfAnOpenStepAreUnsavedAndASaveSplitsTheStep) {
  Picture p;
  p.open(CellGrid(1, 3), std::string("/t.txt"), fileform::Form());
  p.beginStep();
  EXPECT_FALSE(p.isModified());  // a step opened, nothing written yet
  p.set(1, 1, CellChar('A'));
  EXPECT_TRUE(p.isModified());
  p.set(1, 2, CellChar('B'));
  p.markSaved();  // the file holds "AB"
  EXPECT_FALSE(p.isModified());
  p.set(1, 3, CellChar('C'));
  EXPECT_TRUE(p.isModified());
  p.endStep();
  // Undo takes back what came after the save, then what was saved.
  p.undo();
  EXPECT_EQ(p.at(1, 2), CellChar('B'));
  EXPECT_FALSE(p.at(1, 3).has_value());
  EXPECT_FALSE(p.isModified());
  p.undo();
  EXPECT_FALSE(p.at(1, 1).has_value());
  EXPECT_TRUE(p.isModified());
}
