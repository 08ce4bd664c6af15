// Undo and redo through the window: its keys, its buttons, and the steps the
// window's commands make.
#include "app/KeyedToolbar.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "support/Fixtures.h"

#include <QToolButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

enum Page { Editor = 0, Source = 1 };

QToolButton* button(Window& w, const char* key) { return w->tlb_Source->ButtonByKey(QLatin1String(key))->Widget(); }

// A stroke with the left button over cells (row, col), in twips.
void paint(Window& w, std::initializer_list<std::pair<int, int>> cells) {
  bool first = true;
  for (auto [r, c] : cells) {
    const float x = float((c - 1) * w->iCellWidth + 1), y = float((r - 1) * w->iCellHeight + 1);
    w->HandleImageMouse(first ? 0 : 1, 1, x, y);
    first = false;
  }
  w->HandleImageMouse(2, 1, 0, 0);
}

void keys(Window& w, QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods) {
  QTest::keyClick(target ? target : w.main.get(), key, mods);
}

struct History : ::testing::Test {
  History() {
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
    w->SetSlotChar(std::uint8_t('x'), 1);
  }
  Window w;
};

}  // namespace

TEST_F(History, KeysUndoAndRedoAWholeStroke) {
  EXPECT_FALSE(button(w, "undo")->isEnabled());
  EXPECT_FALSE(button(w, "redo")->isEnabled());
  paint(w, {{1, 1}, {1, 2}, {2, 2}});
  EXPECT_TRUE(button(w, "undo")->isEnabled());
  EXPECT_FALSE(button(w, "redo")->isEnabled());

  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 2}}) EXPECT_FALSE(w->sCells.at(r, c).has_value());
  EXPECT_FALSE(button(w, "undo")->isEnabled());
  EXPECT_TRUE(button(w, "redo")->isEnabled());

  // Both redo keys.
  keys(w, nullptr, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(w->sCells.at(2, 2), CellChar(std::uint8_t('x')));
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w->sCells.at(1, 2), CellChar(std::uint8_t('x')));
}

TEST_F(History, TheButtonsUndoAndRedo) {
  paint(w, {{3, 3}});
  QTest::mouseClick(button(w, "undo"), Qt::LeftButton);
  EXPECT_FALSE(w->sCells.at(3, 3).has_value());
  QTest::mouseClick(button(w, "redo"), Qt::LeftButton);
  EXPECT_EQ(w->sCells.at(3, 3), CellChar(std::uint8_t('x')));
}

TEST_F(History, WhileAStrokeIsHeldUndoDoesNothing) {
  paint(w, {{1, 1}});
  w->HandleImageMouse(0, 1, float(4 * w->iCellWidth + 1), 1);
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('x')));
  EXPECT_EQ(w->sCells.at(1, 5), CellChar(std::uint8_t('x')));
  w->HandleImageMouse(2, 1, 0, 0);
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(w->sCells.at(1, 5).has_value());
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('x')));
}

TEST_F(History, ATextBoxWithTheFocusUndoesItsOwnTyping) {
  paint(w, {{1, 1}});
  w->txt_Rows->setFocus();
  w->txt_Rows->selectAll();
  QTest::keyClicks(w->txt_Rows, "12");
  keys(w, w->txt_Rows, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w->txt_Rows->text(), QStringLiteral("50"));
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('x')));

  w->tab_Main->SetTab(Source);
  w->tab_Main_Click(Editor);
  w->txt_Source->setFocus();
  w->txt_Source->moveCursor(QTextCursor::Start);
  QTest::keyClicks(w->txt_Source, "Q");
  keys(w, w->txt_Source, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(w->txt_Source->Text().startsWith("x "));
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('x')));
}

TEST_F(History, TheWindowsCommandsAreStepsAndPutTheDimensionsBack) {
  paint(w, {{2, 2}});
  w->txt_Rows->setText(QStringLiteral("6"));
  w->txt_Cols->setText(QStringLiteral("10"));
  w.prompts.answers = {Answer::Yes};
  QTest::mouseClick(w->cmd_Dim_Set, Qt::LeftButton);
  ASSERT_EQ(w->iRows, 6);

  w->tab_Main->SetTab(Source);
  w->tab_Main_Click(Editor);
  w->txt_Source->setFocus();
  w->txt_Source->moveCursor(QTextCursor::End);
  QTest::keyClicks(w->txt_Source, "ZZ");
  w.prompts.answers = {Answer::Yes};
  w->tab_Main->SetTab(Editor);
  w->tab_Main_Click(Source);
  ASSERT_EQ(w->iCols, 12);

  w.prompts.answers = {Answer::Discard};
  w->tlb_Source_ButtonClick(QStringLiteral("new"));
  ASSERT_EQ(w->iRows, 50);
  ASSERT_FALSE(w->sCells.at(2, 2).has_value());

  struct State {
    int rows, cols;
    CellChar at22, at612;
  };
  const State undone[] = {
      {6, 12, CellChar(std::uint8_t('x')), CellChar(std::uint8_t('Z'))},  // the rebuild from the Source text
      {6, 10, CellChar(std::uint8_t('x')), CellChar()},                     // the resize
      {50, 80, CellChar(std::uint8_t('x')), CellChar()},                    // the stroke
  };
  for (const State& s : undone) {
    w->EditUndo();
    EXPECT_EQ(w->iRows, s.rows);
    EXPECT_EQ(w->iCols, s.cols);
    EXPECT_EQ(w->txt_Rows->text(), QString::number(s.rows));
    EXPECT_EQ(w->txt_Cols->text(), QString::number(s.cols));
    EXPECT_EQ(w->sCells.at(2, 2), s.at22);
    if (s.cols >= 12) {
      EXPECT_EQ(w->sCells.at(6, 12), s.at612);
    }
  }
  w->EditUndo();
  EXPECT_FALSE(w->sCells.at(2, 2).has_value());
  EXPECT_FALSE(button(w, "undo")->isEnabled());
}

TEST_F(History, ChoosingACharacterIsNoStep) {
  w->SetSlotChar(std::uint8_t('q'), 2);
  w->SelectCharSlot(2);
  EXPECT_FALSE(w->picture.canUndo());
}
