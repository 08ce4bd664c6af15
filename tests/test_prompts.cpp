// The real message boxes, answered by real key events and the title bar's close.
#include "support/Fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs act on the message box once it is up, from inside its own loop.
void whenShown(const std::function<void(QMessageBox&)>& act) {
  // A timer of 0 fires when control next reaches an event loop, which is the message box's own,
  // since showing the box blocks the caller. So whenShown must be called before the question is
  // asked. The lambda copies act, because the reference is gone by the time it runs.
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The cast also gives null when the modal widget is of another kind, so a wrong dialog is
    // reported here instead of being sent keys.
    if (!box) {
      ADD_FAILURE() << "no message box came up";
      return;
    }
    // Shortcuts such as Alt+N reach only the active window.
    box->activateWindow();
    if (!QTest::qWaitForWindowActive(box)) ADD_FAILURE() << "the message box never became active";
    // A key that does nothing must fail the test, not hang it.
    QTimer::singleShot(5000, box, [box] {
      ADD_FAILURE() << "the message box is still up";
      box->done(-1);
    });
    act(*box);
  });
}

void press(QMessageBox& box, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(&box, key, mods);
}

}  // namespace

TEST(Prompts, EachWayOfAnsweringARealQuestion) {
  // The act is what the user does to the open box, and the name is printed with a failure, since
  // the line number is the same for every case.
  struct Case {
    const char* name;
    Choice choice;
    std::function<void(QMessageBox&)> act;
    Answer expected;
  };
  // Enter presses the default button: Yes, Save or KeepMine, but Cancel where going on would
  // overwrite a change or drop the colours. Escape and the title bar's close agree in each kind of
  // question: Cancel where there is such a button, KeepMine for the reload question, and None for
  // a plain Yes/No, so that a dismissal is not taken for a No.
  const Case cases[] = {
      {"Enter takes the default", Choice::YesNo, [](QMessageBox& b) { press(b, Qt::Key_Return); }, Answer::Yes},
      {"Alt+N", Choice::YesNo, [](QMessageBox& b) { press(b, Qt::Key_N, Qt::AltModifier); }, Answer::No},
      {"Escape dismisses a Yes/No", Choice::YesNo, [](QMessageBox& b) { press(b, Qt::Key_Escape); }, Answer::None},
      {"close dismisses a Yes/No", Choice::YesNo, [](QMessageBox& b) { b.close(); }, Answer::None},
      {"Escape is Cancel where there is one", Choice::YesNoCancel,
       [](QMessageBox& b) { press(b, Qt::Key_Escape); }, Answer::Cancel},
      {"close is Cancel where there is one", Choice::YesNoCancel, [](QMessageBox& b) { b.close(); },
       Answer::Cancel},
      {"Enter saves unsaved work", Choice::SaveDiscardCancel, [](QMessageBox& b) { press(b, Qt::Key_Return); },
       Answer::Save},
      {"Alt+S saves", Choice::SaveDiscardCancel, [](QMessageBox& b) { press(b, Qt::Key_S, Qt::AltModifier); },
       Answer::Save},
      {"Alt+D discards", Choice::SaveDiscardCancel, [](QMessageBox& b) { press(b, Qt::Key_D, Qt::AltModifier); },
       Answer::Discard},
      {"Escape cancels the save question", Choice::SaveDiscardCancel,
       [](QMessageBox& b) { press(b, Qt::Key_Escape); }, Answer::Cancel},
      {"close cancels the save question", Choice::SaveDiscardCancel, [](QMessageBox& b) { b.close(); },
       Answer::Cancel},
      {"Alt+R reloads", Choice::ReloadKeepMine, [](QMessageBox& b) { press(b, Qt::Key_R, Qt::AltModifier); },
       Answer::Reload},
      {"Enter keeps mine", Choice::ReloadKeepMine, [](QMessageBox& b) { press(b, Qt::Key_Return); },
       Answer::KeepMine},
      {"Escape keeps mine", Choice::ReloadKeepMine, [](QMessageBox& b) { press(b, Qt::Key_Escape); },
       Answer::KeepMine},
      {"close keeps mine", Choice::ReloadKeepMine, [](QMessageBox& b) { b.close(); }, Answer::KeepMine},
      {"Alt+O overwrites", Choice::OverwriteReloadCancel,
       [](QMessageBox& b) { press(b, Qt::Key_O, Qt::AltModifier); }, Answer::Overwrite},
      {"Alt+R reloads before a save", Choice::OverwriteReloadCancel,
       [](QMessageBox& b) { press(b, Qt::Key_R, Qt::AltModifier); }, Answer::Reload},
      {"Enter cancels the save over a change", Choice::OverwriteReloadCancel,
       [](QMessageBox& b) { press(b, Qt::Key_Return); }, Answer::Cancel},
      {"Escape cancels the save over a change", Choice::OverwriteReloadCancel,
       [](QMessageBox& b) { press(b, Qt::Key_Escape); }, Answer::Cancel},
      {"close cancels the save over a change", Choice::OverwriteReloadCancel, [](QMessageBox& b) { b.close(); },
       Answer::Cancel},
      {"Alt+C saves the characters", Choice::SaveCharactersCancel,
       [](QMessageBox& b) { press(b, Qt::Key_C, Qt::AltModifier); }, Answer::SaveCharacters},
      {"Enter cancels leaving the colours out", Choice::SaveCharactersCancel,
       [](QMessageBox& b) { press(b, Qt::Key_Return); }, Answer::Cancel},
      {"Escape cancels leaving the colours out", Choice::SaveCharactersCancel,
       [](QMessageBox& b) { press(b, Qt::Key_Escape); }, Answer::Cancel},
      {"close cancels leaving the colours out", Choice::SaveCharactersCancel, [](QMessageBox& b) { b.close(); },
       Answer::Cancel},
  };
  MessageBoxPrompts prompts;
  for (const Case& c : cases) {
    // Queued first, because ask returns only when the box has been answered.
    whenShown(c.act);
    EXPECT_EQ(prompts.ask(nullptr, QStringLiteral("Proceed?"), c.choice, QString()), c.expected) << c.name;
  }
}

TEST(Prompts, EscapeOnPreserveImageChangesNothing) {
  Window w;
  MessageBoxPrompts real;
  // The window is given a plain pointer to an object declared after it, which is therefore
  // destroyed before it. The reset to null at the end keeps the window from holding that pointer
  // while it is torn down.
  w->setPrompts(&real);
  w.setCell(1, 1, std::uint8_t('A'));
  // 6 by 10 differs from the picture's 50 by 80 in both directions, so a change that went through
  // would show in rows and cols.
  w.rowsEdit()->setText(QStringLiteral("6"));
  w.columnsEdit()->setText(QStringLiteral("10"));
  // Read after setCell, so that the step for the letter is already counted and any further step
  // comes from the button.
  const std::size_t steps = w.picture().undoCount();
  for (const bool byClose : {false, true}) {
    whenShown([byClose](QMessageBox& b) {
      EXPECT_EQ(b.text(), QStringLiteral("Preserve image?"));
      if (byClose)
        b.close();
      else
        press(b, Qt::Key_Escape);
    });
    // The click does not return until the box is closed, since the box runs its loop inside the
    // button's handler; the checks below see the state after the answer.
    QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
    EXPECT_EQ(w.picture().rows(), 50);
    EXPECT_EQ(w.picture().cols(), 80);
    EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
    EXPECT_EQ(w.picture().undoCount(), steps);
  }
  w->setPrompts(nullptr);
}
