// Undo and redo through the window: its keys, its buttons, and the steps the
// window's commands make.
#include "document/Document.h"
#include "qtmodel/SauceFields.h"
#include "support/Fixtures.h"
#include "tools/CharacterSlots.h"
#include "widgets/SlotWidgets.h"
#include "widgets/SourceEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// With a null target the key goes to the main window; the text box tests pass the box itself, so
// that it sees the key first.
void keys(Window& w, QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods) {
  QTest::keyClick(target ? target : w.main.get(), key, mods);
}

// The window must be active before keys are sent, because Qt matches shortcuts against the active
// window. Each test then draws with x, the primary character, so a drawn cell is told from an
// empty one by its code.
struct History : ::testing::Test {
  History() {
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
    w->characters().setCode(CharacterSlots::Primary, std::uint8_t('x'));
  }
  QToolButton* undoButton() { return w.button("undoAction"); }
  QToolButton* redoButton() { return w.button("redoAction"); }
  Window w;
};

}  // namespace

TEST_F(History, KeysUndoAndRedoAWholeStroke) {
  EXPECT_FALSE(undoButton()->isEnabled());
  EXPECT_FALSE(redoButton()->isEnabled());
  // Three cells in one drag make one step: a single undo has to clear them all and leave nothing
  // more to undo.
  w.drag({{1, 1}, {1, 2}, {2, 2}});
  EXPECT_TRUE(undoButton()->isEnabled());
  EXPECT_FALSE(redoButton()->isEnabled());

  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 2}}) EXPECT_FALSE(w.picture().at(r, c).has_value());
  EXPECT_FALSE(undoButton()->isEnabled());
  EXPECT_TRUE(redoButton()->isEnabled());

  // Both redo keys.
  keys(w, nullptr, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(w.picture().at(2, 2), CellChar(std::uint8_t('x')));
  // Undone again so that the second redo key has a step to bring back.
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.picture().at(1, 2), CellChar(std::uint8_t('x')));
}

TEST_F(History, TheButtonsUndoAndRedo) {
  w.drag({{3, 3}});
  QTest::mouseClick(undoButton(), Qt::LeftButton);
  EXPECT_FALSE(w.picture().at(3, 3).has_value());
  QTest::mouseClick(redoButton(), Qt::LeftButton);
  EXPECT_EQ(w.picture().at(3, 3), CellChar(std::uint8_t('x')));
}

TEST_F(History, WhileAStrokeIsHeldUndoDoesNothing) {
  w.drag({{1, 1}});
  // The press has already drawn its cell and the button stays down. The undo key must then touch
  // neither this cell nor the finished stroke at (1, 1); after the release the same key takes back
  // (1, 5) alone.
  w.press(1, 5);
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('x')));
  EXPECT_EQ(w.picture().at(1, 5), CellChar(std::uint8_t('x')));
  w.release(1, 5);
  keys(w, nullptr, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(w.picture().at(1, 5).has_value());
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('x')));
}

TEST_F(History, ATextBoxWithTheFocusUndoesItsOwnTyping) {
  w.drag({{1, 1}});
  w.rowsEdit()->setFocus();
  w.rowsEdit()->selectAll();
  // The typing replaces the selected 50, so the box's own undo brings back 50 while the stroke
  // stays in the picture.
  QTest::keyClicks(w.rowsEdit(), "12");
  keys(w, w.rowsEdit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.rowsEdit()->text(), QStringLiteral("50"));
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('x')));

  w->showPage(MainWindow::Source);
  w.sourceEdit()->setFocus();
  w.sourceEdit()->moveCursor(QTextCursor::Start);
  QTest::keyClicks(w.sourceEdit(), "Q");
  keys(w, w.sourceEdit(), Qt::Key_Z, Qt::ControlModifier);
  // Column 1 holds the stroke's x and column 2 is empty, which the text shows as a space. A
  // leftover Q would come first.
  EXPECT_TRUE(w.sourceEdit()->codes().startsWith("x "));
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('x')));
}

TEST_F(History, TheWindowsCommandsAreStepsAndPutTheDimensionsBack) {
  w.drag({{2, 2}});
  w.rowsEdit()->setText(QStringLiteral("6"));
  w.columnsEdit()->setText(QStringLiteral("10"));
  w.prompts.answers = {Answer::Yes};
  QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
  ASSERT_EQ(w.picture().rows(), 6);

  w->showPage(MainWindow::Source);
  w.sourceEdit()->setFocus();
  w.sourceEdit()->moveCursor(QTextCursor::End);
  // Typed after the tenth column of row 6, the two letters land in columns 11 and 12. Leaving the
  // Source page rebuilds the picture from the text, now 12 columns wide.
  QTest::keyClicks(w.sourceEdit(), "ZZ");
  w.prompts.answers = {Answer::Yes};
  w->showPage(MainWindow::Editor);
  ASSERT_EQ(w.picture().cols(), 12);

  w.prompts.answers = {Answer::Discard};
  QTest::mouseClick(w.button("newAction"), Qt::LeftButton);
  ASSERT_EQ(w.picture().rows(), 50);
  ASSERT_FALSE(w.picture().at(2, 2).has_value());

  struct State {
    int rows, cols;
    CellChar at22, at612;
  };
  // Listed in the order the undos reach them: the first undo takes back New and shows the rebuilt
  // picture, the next takes back the rebuild, the third the resize.
  const State undone[] = {
      {6, 12, CellChar(std::uint8_t('x')), CellChar(std::uint8_t('Z'))},  // the rebuild from the Source text
      {6, 10, CellChar(std::uint8_t('x')), CellChar()},                     // the resize
      {50, 80, CellChar(std::uint8_t('x')), CellChar()},                    // the stroke
  };
  for (const State& s : undone) {
    w->undo();
    EXPECT_EQ(w.picture().rows(), s.rows);
    EXPECT_EQ(w.picture().cols(), s.cols);
    EXPECT_EQ(w.rowsEdit()->text(), QString::number(s.rows));
    EXPECT_EQ(w.columnsEdit()->text(), QString::number(s.cols));
    EXPECT_EQ(w.picture().at(2, 2), s.at22);
    // Cell (6, 12) lies outside the picture of 10 columns, so that state's last value is not
    // compared.
    if (s.cols >= 12) {
      EXPECT_EQ(w.picture().at(6, 12), s.at612);
    }
  }
  // The fourth undo removes the stroke itself, the oldest step.
  w->undo();
  EXPECT_FALSE(w.picture().at(2, 2).has_value());
  EXPECT_FALSE(undoButton()->isEnabled());
}

TEST_F(History, ChoosingACharacterIsNoStep) {
  w->characters().setCode(CharacterSlots::Secondary, std::uint8_t('q'));
  QTest::mouseClick(w.slotBox(2), Qt::LeftButton);
  EXPECT_EQ(w->characters().active(), CharacterSlots::Secondary);
  EXPECT_FALSE(w.picture().canUndo());
}

TEST_F(History, TheFileCommandsNameTheirSteps) {
  ScratchFolder folder;
  ScriptedPropertiesEditor editor;
  w->setPropertiesEditor(&editor);
  const QString file = folder.write(QStringLiteral("named.nfo"), "AB\r\n");
  QAction* undo = w.action("undoAction");
  QAction* redo = w.action("redoAction");
  w.prompts.answers = {Answer::Discard};
  ASSERT_TRUE(w->newPicture());
  EXPECT_EQ(undo->text(), QStringLiteral("Undo New"));
  ASSERT_TRUE(w->openFile(file));
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Open"));
  {
    // The inner scope closes the file, so the new bytes are on disk before the check looks at it.
    QFile outside(file);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly | QIODevice::Truncate));
    outside.write("CD\r\n");
  }
  w->document().follower().check();
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('C')));
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Reload"));
  editor.edits = {[](sauce::Fields& f) {
    f.present = true;
    f.title = QStringLiteral("Named");
  }};
  ASSERT_TRUE(w->editProperties());
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Properties"));
  // Each undo moves its step's name over to the redo action, so the latest step undone is the one
  // redo names.
  w->undo();
  EXPECT_EQ(redo->text(), QStringLiteral("Redo Properties"));
  w->undo();
  EXPECT_EQ(redo->text(), QStringLiteral("Redo Reload"));
  // The editor is a local that dies before the fixture's window, so the window must let go of the
  // pointer first.
  w->setPropertiesEditor(nullptr);
}
