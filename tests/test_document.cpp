// The picture as a document: the current file and the title, the file keys,
// the question before unsaved work is lost, drops, the recovery copy and
// the command line.
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "document/Recovery.h"
#include "qtmodel/LimitsQt.h"
#include "document/FileFollower.h"
#include "qtmodel/TextForm.h"
#include "support/FileSizeLimit.h"
#include "roll/RollStack.h"
#include "support/Fixtures.h"
#include "widgets/SourceEdit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTextCursor>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// Drives a real main window through its keys, buttons, drops and direct calls, then checks what
// the user would notice: the title, the questions and messages, and the bytes left on disk. File
// dialogs and prompts are scripted, so a test queues its paths and answers before the command that
// needs them and reads the recorded calls afterwards. The recovery tests change the picture, let a
// copy be written by waiting or by flush(), and look at it through Recovery::read or by offering
// it to a window. The RecoveryFile tests need no window and check the copy's encoding and the file
// fingerprint alone. PrintTo lets a failed check print a QString as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr MainWindow::Page Editor = MainWindow::Editor, Source = MainWindow::Source, About = MainWindow::About;

// Runs the event loop while it polls, so timers and queued calls get their turn. It returns as
// soon as the condition holds, and gives false after five seconds, so callers check the result.
bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

// googletest builds a new fixture for each test, so no window, dialog script or recovery folder is
// carried from one test to the next.
struct DocumentWindow : ::testing::Test, ScratchFolder {
  DocumentWindow() {
    w->setFileDialogs(&dialogs);
    // Copies go to a temporary folder, so a test neither offers nor removes copies kept elsewhere
    // on the machine.
    recovery().setFolder(recoveryDir.path());
  }
  // Members are destroyed in reverse order, the dialogs before the window. The window has to drop
  // its pointer here, or it would hold a dangling one while it is torn down.
  ~DocumentWindow() override { w->setFileDialogs(nullptr); }

  // Puts an A in row 1, the smallest change that makes a fresh picture unsaved.
  void paint(int col = 1) { w.setCell(1, col, std::uint8_t('A')); }
  Recovery& recovery() { return w->document().recovery(); }
  QString file() { return w->document().filePath(); }
  bool unsaved() { return w->document().isModified(); }
  QString title() { return w->windowTitle(); }
  // The question as the prompts record it: the box's title, a bar, then its text.
  static QString asked(const QString& name) { return QStringLiteral("Glyphmill|Save changes to %1?").arg(name); }

  // Declared before the window so that it is destroyed after it: the folder still exists while the
  // window ends and clears up its copy.
  QTemporaryDir recoveryDir;
  Window w;
  ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(DocumentWindow, TheTitleFollowsTheFileAndItsChanges) {
  EXPECT_EQ(title(), QStringLiteral("Glyphmill"));
  EXPECT_FALSE(w->isWindowModified());
  paint();
  // windowTitle() gives the raw text. Qt keeps [*] as a placeholder and shows an asterisk there
  // while windowModified is set, so the mark stands in the title of a saved file as well.
  EXPECT_EQ(title(), QStringLiteral("Untitled[*] - Glyphmill"));
  EXPECT_TRUE(w->isWindowModified());
  const QString p = path(QStringLiteral("pic.txt"));
  dialogs.paths = {p};
  ASSERT_TRUE(w->saveAs());
  EXPECT_EQ(file(), QFileInfo(p).absoluteFilePath());
  EXPECT_EQ(title(), QStringLiteral("pic.txt[*] - Glyphmill"));
  EXPECT_FALSE(w->isWindowModified());
  // A second change, so that there is one undo step on either side of the saved point: the first
  // paint before it, this one after it.
  paint(2);
  EXPECT_TRUE(w->isWindowModified());
  // Back at the saved point is no change; past it, one again.
  w->undo();
  EXPECT_FALSE(w->isWindowModified());
  w->undo();
  EXPECT_TRUE(w->isWindowModified());
  w->redo();
  EXPECT_FALSE(w->isWindowModified());
  // Source text the user edits is unsaved until taken or dropped.
  w->showPage(Source);
  QTest::keyClick(w.sourceEdit(), Qt::Key_X);
  EXPECT_TRUE(w->isWindowModified());
  // No drops the typed text on leaving the Source page. The picture itself stands at its saved
  // point, so nothing unsaved is left.
  w.prompts.answers = {Answer::No};
  w->showPage(Editor);
  EXPECT_FALSE(w->isWindowModified());
  // New: no file and nothing changed, as at start.
  paint(3);
  w.prompts.answers = {Answer::Discard};
  w->newPicture();
  EXPECT_EQ(title(), QStringLiteral("Glyphmill"));
  EXPECT_TRUE(file().isEmpty());
}

TEST_F(DocumentWindow, ANameWithTheMarkInItIsShownAsItIs) {
  dialogs.paths = {path(QStringLiteral("a[*]b.txt"))};
  ASSERT_TRUE(w->saveAs());
  paint();
  // Qt reads a doubled [*][*] as the literal text [*], so the name's own mark has to be doubled.
  // The single one after b.txt remains the placeholder.
  EXPECT_EQ(title(), QStringLiteral("a[*][*]b.txt[*] - Glyphmill"));
  // What the window system shows: the name's own text, then the mark.
  ASSERT_NE(w->windowHandle(), nullptr);
  EXPECT_EQ(w->windowHandle()->title(), QStringLiteral("a[*]b.txt* - Glyphmill"));
}

TEST_F(DocumentWindow, SaveGoesToTheCurrentFileAtOnceAndSaveAsAlwaysAsks) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->open();
  ASSERT_EQ(file(), p);
  w.setCell(1, 1, std::uint8_t('Z'));
  // Open has already used a dialog, so the checks count from here and not from zero.
  const std::size_t before = dialogs.calls.size();
  ASSERT_TRUE(w->save());
  EXPECT_EQ(dialogs.calls.size(), before);
  EXPECT_EQ(read(p), QByteArray("ZB\r\n"));
  EXPECT_FALSE(unsaved());

  // The save button asks, with the current file filled in; cancelled, it writes nothing.
  w.setCell(1, 2, std::uint8_t('Y'));
  // The one queued path went to open. A dialog with no path left to give acts as cancelled.
  QTest::mouseClick(w.button("saveAsAction"), Qt::LeftButton);
  ASSERT_EQ(dialogs.calls.size(), before + 1);
  EXPECT_EQ(dialogs.calls.back().kind, FileDialogs::Kind::Save);
  // For a save, the dialog's starting place is the file's full path, which fills in the name. An
  // open starts from the folder alone.
  EXPECT_EQ(dialogs.calls.back().directory, p);
  EXPECT_EQ(read(p), QByteArray("ZB\r\n"));
  EXPECT_TRUE(unsaved());

  // With no current file, save asks as the button does.
  w.prompts.answers = {Answer::Discard};
  w->newPicture();
  paint();
  const QString fresh = path(QStringLiteral("fresh.txt"));
  dialogs.paths = {fresh};
  ASSERT_TRUE(w->save());
  EXPECT_EQ(dialogs.calls.back().kind, FileDialogs::Kind::Save);
  EXPECT_EQ(file(), fresh);
}

TEST_F(DocumentWindow, TheFileKeysWorkOnEveryPage) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->open();
  w->activateWindow();
  // Qt delivers shortcuts to the active window, so the key presses below would do nothing before
  // the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  for (const MainWindow::Page page : {Editor, Source, About}) {
    w->showPage(page);
    // On the Source page the box has the keyboard, and keeps its own keys.
    QWidget* focus = page == Source ? static_cast<QWidget*>(w.sourceEdit()) : w.main.get();
    focus->setFocus();
    // The page's number becomes the digit written, so each pass saves a different first byte, and
    // a save that did nothing would leave the previous page's digit in the file.
    w.setCell(1, 1, std::uint8_t('0' + page));
    // Gives the box the picture's new text, so that the box and the picture agree on the digit
    // when the save comes.
    if (page == Source) w.sourceEdit()->setCodes(textform::gridToText(w.picture().grid()));
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(p).left(1), QByteArray(1, char('0' + page))) << page;
    EXPECT_FALSE(unsaved()) << page;
  }
  // No paths are queued from here on, so both dialogs are opened and cancelled, and the current
  // file stays as it was.
  const std::size_t asks = dialogs.calls.size();
  QTest::keyClick(w.main.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialogs.calls.size(), asks + 1);
  QTest::keyClick(w.main.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.calls.size(), asks + 2);
  EXPECT_EQ(dialogs.calls.back().kind, FileDialogs::Kind::Open);
  // Without an unsaved change New would ask nothing, and the queued Discard would go unused.
  paint(2);
  w.prompts.answers = {Answer::Discard};
  QTest::keyClick(w.main.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(file().isEmpty());
  // The new picture has nothing unsaved, so Quit closes the window without a question.
  QTest::keyClick(w.main.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(DocumentWindow, TheFileButtonsNameTheirKeys) {
  const char* const tips[][2] = {
      {"newAction", "New (Ctrl+N)"}, {"openAction", "Open (Ctrl+O)"}, {"saveAsAction", "Save As (Ctrl+Shift+S)"}};
  for (const auto& t : tips) {
    // Stops the test on a missing button, which the next line would otherwise dereference.
    ASSERT_NE(w.button(t[0]), nullptr) << t[0];
    EXPECT_EQ(w.button(t[0])->toolTip(), QLatin1String(t[1]));
  }
  EXPECT_EQ(w.action("saveAction")->toolTip(), QStringLiteral("Save (Ctrl+S)"));
  EXPECT_EQ(w.action("quitAction")->toolTip(), QStringLiteral("Quit (Ctrl+Q)"));
}

// Runs a table of cases on one window. Each pass sets up the file and the unsaved A, queues the
// answer, gives one command, and compares the window and pic.txt with what the row expects.
TEST_F(DocumentWindow, EachCommandAsksBeforeUnsavedWorkIsLost) {
  // Which command, the answer, whether it went on, whether the work was saved.
  enum Command { New, Open, Close };
  struct Case {
    Command command;
    Answer answer;
    // Whether the picture has pic.txt as its current file when the command comes. It also decides
    // the name in the question, pic.txt or Untitled.
    bool hasFile;
    bool saveDialogAnswered;  // when there is no file, Save asks for a name
    // Whether the command was carried out: the picture emptied, the other file opened or the
    // window closed.
    bool goesOn;
    // Whether pic.txt holds the unsaved work afterwards.
    bool saved;
  };
  // Answering Save is not enough to go on: in the row New, Save, false, false the name dialog is
  // cancelled, nothing is saved, and New must stop as if Cancel had been chosen. A question
  // dismissed with no answer, None, counts as Cancel too.
  const Case cases[] = {
      {New, Answer::Save, true, false, true, true},       {New, Answer::Save, false, true, true, true},
      {New, Answer::Save, false, false, false, false},    {New, Answer::Discard, true, false, true, false},
      {New, Answer::Cancel, true, false, false, false},   {New, Answer::None, true, false, false, false},
      {Open, Answer::Save, true, false, true, true},      {Open, Answer::Discard, false, false, true, false},
      {Open, Answer::Cancel, false, false, false, false}, {Close, Answer::Save, true, false, true, true},
      {Close, Answer::Save, false, false, false, false},  {Close, Answer::Discard, true, false, true, false},
      {Close, Answer::Cancel, true, false, false, false},
  };
  const QString other = write(QStringLiteral("other.txt"), "Q\r\n");
  for (const Case& c : cases) {
    const std::string where = std::to_string(int(c.command)) + "/" + std::to_string(int(c.answer)) +
                              (c.hasFile ? " file" : " no file") + (c.saveDialogAnswered ? " named" : "");
    // A case that stopped leaves its work unsaved, so this New may ask. The question is cleared
    // from the record below, before the one under test.
    w.prompts.answers = {Answer::Discard};
    w->newPicture();
    const QString p = path(QStringLiteral("pic.txt"));
    if (c.hasFile) {
      QFile::remove(p);
      dialogs.paths = {p};
      ASSERT_TRUE(w->saveAs()) << where;
    }
    paint();
    // The bytes a save should leave: the picture's text with the CR LF that ends the last line.
    const QByteArray work = textform::gridToText(w.picture().grid()) + "\r\n";
    w.prompts.asked.clear();
    w.prompts.answers = {c.answer};
    // An emptied list makes an unexpected or unanswered dialog a cancelled one.
    dialogs.paths.clear();
    if (!c.hasFile && c.saveDialogAnswered) dialogs.paths.push_back(p);
    if (c.command == Open) dialogs.paths.push_back(other);
    // Removes a pic.txt left by an earlier case, so that finding the work there proves that this
    // case saved it.
    if (!c.hasFile) QFile::remove(p);
    if (c.command == New) w->newPicture();
    if (c.command == Open) w->open();
    // The && keeps close() from being called for New and Open.
    const bool closed = c.command == Close && w->close();
    EXPECT_EQ(w.prompts.asked, QStringList{asked(c.hasFile ? QStringLiteral("pic.txt") : QStringLiteral("Untitled"))})
        << where;
    EXPECT_EQ(w.prompts.choices.back(), Choice::SaveDiscardCancel);
    // With a current file, pic.txt exists even when nothing was saved, since saveAs above wrote
    // the blank picture. So its contents are compared too.
    EXPECT_EQ(QFile::exists(p) && read(p) == work, c.saved) << where;
    if (c.command == New) {
      // New empties the picture, so the painted A is gone exactly when the command went on.
      EXPECT_EQ(!w.picture().at(1, 1).has_value(), c.goesOn) << where;
    } else if (c.command == Open) {
      EXPECT_EQ(file() == other, c.goesOn) << where;
    } else {
      EXPECT_EQ(closed, c.goesOn) << where;
      EXPECT_EQ(!w->isVisible(), c.goesOn) << where;
      // The same window serves the next case, so a closed one is shown again.
      w->show();
    }
    // A command that stopped must leave the work as it was: still there and still unsaved.
    if (!c.goesOn) {
      EXPECT_TRUE(unsaved()) << where;
      EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A'))) << where;
    }
  }
}

TEST_F(DocumentWindow, NothingUnsavedAsksNothing) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->open();
  w->newPicture();
  EXPECT_TRUE(w->close());
  // Covers both commands: neither New over an unchanged file nor closing the empty picture asked.
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_FALSE(w->isVisible());
}

TEST_F(DocumentWindow, ASaveOnTheSourcePageTakesTheEditsIntoThePicture) {
  w->showPage(Source);
  // With everything selected, the first typed character replaces the whole text, so the box holds
  // just XY and the picture becomes two columns wide.
  w.sourceEdit()->selectAll();
  QTest::keyClicks(w.sourceEdit(), QStringLiteral("XY"));
  ASSERT_TRUE(w->document().pendingEdits());
  const QString p = path(QStringLiteral("pic.txt"));
  dialogs.paths = {p};
  // Taking the pending text into the picture comes before the write, with no question about it.
  // The file and the picture both show XY afterwards.
  ASSERT_TRUE(w->saveAs());
  EXPECT_EQ(read(p), QByteArray("XY\r\n"));
  EXPECT_FALSE(unsaved());
  EXPECT_EQ(w.picture().cols(), 2);
  EXPECT_EQ(w.picture().at(1, 2), CellChar(std::uint8_t('Y')));
  // Back on the Editor page nothing is left to ask about.
  w->showPage(Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
}

TEST_F(DocumentWindow, UndoingAnOpenBringsBackTheEarlierFileAndASaveWritesThere) {
  // A UTF-8 file with LF line ends, then a plain one opened over it.
  const QString a = write(QStringLiteral("a.txt"), "\xE2\x94\x80\xE2\x94\x80\n");
  const QString b = write(QStringLiteral("b.txt"), "BB\r\n");
  w.prompts.answers = {Answer::Yes};
  ASSERT_TRUE(w->openFile(a));
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  dialogs.paths = {b};
  QTest::keyClick(w.main.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("b.txt[*] - Glyphmill"));
  // The text form belongs to the opened file and changes with it. It must come back with the undo,
  // or a later save would write a.txt in b.txt's form.
  EXPECT_EQ(w.formLabel()->text(), QStringLiteral("CP437, CR LF"));

  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  // The file's bytes E2 94 80 are the UTF-8 form of U+2500, which is code 196 in code page 437,
  // the code the cell holds.
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t(196)));
  EXPECT_EQ(title(), QStringLiteral("a.txt[*] - Glyphmill"));
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_EQ(w.formLabel()->text(), QStringLiteral("UTF-8, LF"));
  QTest::keyClick(w.main.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("b.txt[*] - Glyphmill"));
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('B')));
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);

  // Code 205 is U+2550, E2 95 90 in UTF-8. Finding those bytes and a bare LF in a.txt below shows
  // that the undo brought back the file's form as well as its name.
  w.setCell(1, 2, std::uint8_t(205));
  EXPECT_TRUE(w->isWindowModified());
  QTest::keyClick(w.main.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(read(a), QByteArray("\xE2\x94\x80\xE2\x95\x90\n"));
  // The save went to the file the undo returned to, and the one opened later keeps its bytes.
  EXPECT_EQ(read(b), QByteArray("BB\r\n"));
  EXPECT_FALSE(w->isWindowModified());
  // New is a step with no file: undone, the file comes back too.
  QTest::keyClick(w.main.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("Glyphmill"));
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("a.txt[*] - Glyphmill"));
}

TEST_F(DocumentWindow, TypingStillGoingOnIsUnsavedAndASaveEndsItsStep) {
  const QString p = write(QStringLiteral("t.txt"), "    \r\n");
  ASSERT_TRUE(w->openFile(p));
  // Short delays, so that a copy appears well within the wait below while the typing is still
  // open.
  recovery().setDelays(20, 100);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  w.action("textTool")->trigger();
  QTest::mouseClick(w.canvas(), Qt::LeftButton, {}, w.canvas()->cellRect(1, 1).center());
  QTest::keyClicks(w.canvas(), QStringLiteral("AB"));
  // The run of typing is still one open step.
  EXPECT_TRUE(w->isWindowModified());
  EXPECT_TRUE(waitFor([&] { return !recovery().path().isEmpty() && QFile::exists(recovery().path()); }));
  // The shortcut has to work while the canvas takes typing. It closes the run AB as a step of its
  // own and writes it.
  QTest::keyClick(w.canvas(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(read(p), QByteArray("AB  \r\n"));
  EXPECT_FALSE(w->isWindowModified());
  // Starts a new step. Had the save left the run open, C would have joined AB, and one undo would
  // take back all three letters.
  QTest::keyClicks(w.canvas(), QStringLiteral("C"));
  EXPECT_TRUE(w->isWindowModified());
  // Leaves the typing before the undo key is sent to the window.
  QTest::keyClick(w.canvas(), Qt::Key_Escape);
  // Undo takes back only what came after the save...
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.picture().at(1, 2), CellChar(std::uint8_t('B')));
  EXPECT_EQ(w.picture().at(1, 3), CellChar(std::uint8_t(' ')));
  EXPECT_FALSE(w->isWindowModified());
  // ...then what was saved, which the file still holds: unsaved again.
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t(' ')));
  EXPECT_TRUE(w->isWindowModified());
  w.prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w.prompts.asked, QStringList{asked(QStringLiteral("t.txt"))});
}

TEST_F(DocumentWindow, OnTheSourcePageUndoShowsThePictureAndNeverDropsEdits) {
  // One row of three cells. With A painted in the first two, the box shows AA and a space for the
  // empty third cell.
  w->document().resize(1, 3, false);
  paint(1);
  paint(2);
  w->showPage(Source);
  ASSERT_EQ(w.sourceEdit()->codes(), QByteArray("AA "));
  // The file bar's undo: the picture's step, and the box follows.
  QTest::mouseClick(w.button("undoAction"), Qt::LeftButton);
  // The cell is empty again, not a space. The text in the box cannot show that difference, so the
  // picture is checked as well.
  EXPECT_EQ(w.picture().at(1, 2), CellChar());
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("A  "));
  // Filling the box from the picture must not count as the user's edit, or leaving the page would
  // ask about text nobody typed.
  EXPECT_FALSE(w->document().pendingEdits());
  QTest::mouseClick(w.button("redoAction"), Qt::LeftButton);
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("AA "));
  // With edits in the box, undo is the box's own: the edits go step by
  // step and the picture stays.
  w.sourceEdit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.sourceEdit(), QStringLiteral("Z"));
  QTest::mouseClick(w.button("undoAction"), Qt::LeftButton);
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("AA "));
  // Had the button undone the picture's step instead of the typed Z, this cell would be empty.
  EXPECT_EQ(w.picture().at(1, 2), CellChar(std::uint8_t('A')));
  // A save writes the picture, whatever the box showed last.
  const QString p = path(QStringLiteral("src.txt"));
  dialogs.paths = {p};
  ASSERT_TRUE(w->saveAs());
  EXPECT_EQ(read(p), QByteArray("AA \r\n"));
}

// A step undone in mid-drag would change the picture under a line that is not yet drawn, so undo
// does nothing until the button is released.
TEST_F(DocumentWindow, NoUndoWhileALineIsDragged) {
  paint(5);
  w.action("lineTool")->trigger();
  w.press(3, 1);
  w.moveTo(3, 6);
  w->undo();
  EXPECT_EQ(w.picture().at(1, 5), CellChar(std::uint8_t('A')));
  w.release(3, 6);
  EXPECT_TRUE(w.picture().at(3, 6).has_value());
  // The finished line is one step: a single undo removes it and leaves the A painted before it.
  w->undo();
  EXPECT_FALSE(w.picture().at(3, 6).has_value());
  EXPECT_EQ(w.picture().at(1, 5), CellChar(std::uint8_t('A')));
}

TEST_F(DocumentWindow, AFailedSaveKeepsTheWorkUnsavedAndTheWindowOpen) {
  paint();
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  // A folder stands where the file should go, so the write fails whatever rights the test runs
  // with.
  dialogs.paths = {path(QStringLiteral("folder"))};
  w.prompts.answers = {Answer::Save};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(unsaved());
  // A name becomes the current file once its save succeeds, not when it is chosen.
  EXPECT_TRUE(file().isEmpty());
}

// Calls the choice of folder directly, with no window. The first row shows the file's folder
// winning over an existing last folder. In the third the last folder does not exist, so home is
// taken instead.
TEST(DialogFolder, TheCurrentFilesFolderElseTheLastFolderUsedElseHome) {
  QTemporaryDir writable;
  struct Case {
    QString current;
    QString last;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("/pictures/cats/cat.txt"), writable.path(), QStringLiteral("/pictures/cats")},
      {QString(), writable.path(), writable.path()},
      {QString(), QStringLiteral("/no/such/folder/bin"), QDir::homePath()},
      {QString(), QString(), QDir::homePath()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainWindow::dialogFolderFor(c.current, c.last), c.expected) << c.current.toStdString();
}

TEST_F(DocumentWindow, TheDialogsStartInTheCurrentFilesFolder) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->open();
  w->open();
  ASSERT_EQ(dialogs.calls.size(), 2u);
  // The second open finds no path queued and is cancelled, but its call is recorded with the
  // folder it started from.
  EXPECT_EQ(dialogs.calls[1].directory, QFileInfo(p).absolutePath());
}

namespace {

// Plays a drag as Qt delivers it, an enter event and then the drop, onto the middle of the widget.
// What the enter event was answered with is returned through accepted.
void drop(QWidget* on, const QList<QUrl>& urls, bool* accepted) {
  QMimeData mime;
  mime.setUrls(urls);
  // The address is offered as text too, which a text box would normally insert. That makes the
  // drop on the Source box a real test of its leaving files alone.
  mime.setText(urls.isEmpty() ? QString() : urls.first().toString());
  const QPoint at(on->width() / 2, on->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &enter);
  *accepted = enter.isAccepted();
  // Qt sends no drop to a target that refused the drag, so none is sent here.
  if (!*accepted) return;
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &dropped);
  // Runs whatever the drop has queued before the caller looks at the result.
  QCoreApplication::processEvents();
}

}  // namespace

TEST_F(DocumentWindow, ADroppedFileOpensAfterTheQuestion) {
  const QString p = write(QStringLiteral("dropped.txt"), "DROP\r\n");
  bool accepted = false;
  paint();
  w.prompts.answers = {Answer::Cancel};
  drop(w.main.get(), {QUrl::fromLocalFile(p)}, &accepted);
  // The drag is accepted before the question comes up, so Cancel stops the opening and not the
  // drop itself.
  EXPECT_TRUE(accepted);
  EXPECT_EQ(w.prompts.asked, QStringList{asked(QStringLiteral("Untitled"))});
  EXPECT_TRUE(file().isEmpty());

  w.prompts.answers = {Answer::Discard};
  drop(w.main.get(), {QUrl::fromLocalFile(p)}, &accepted);
  EXPECT_EQ(file(), p);
  EXPECT_EQ(w.picture().at(1, 4), CellChar(std::uint8_t('P')));

  // On the Source page the box leaves a file to the window.
  write(QStringLiteral("second.txt"), "2\r\n");
  w->showPage(Source);
  // The viewport is the widget under the pointer in a scrolling text box, so the drop is sent
  // there and not to the box.
  drop(w.sourceEdit()->viewport(), {QUrl::fromLocalFile(path(QStringLiteral("second.txt")))}, &accepted);
  EXPECT_TRUE(accepted);
  // The box shows the opened file's text. Had it taken the drop itself, the file's address would
  // stand there.
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("2"));

  // Refusals are open's own; several files or another kind of place are no drop.
  w.prompts.told.clear();
  drop(w.main.get(), {QUrl::fromLocalFile(dir.path())}, &accepted);
  // A folder is a single local address, so the drop is accepted. It is the opening that refuses
  // it, with one message.
  EXPECT_EQ(w.prompts.told.size(), 1);
  // Two addresses are refused even though they name the same file: the count decides.
  drop(w.main.get(), {QUrl::fromLocalFile(p), QUrl::fromLocalFile(p)}, &accepted);
  EXPECT_FALSE(accepted);
  drop(w.main.get(), {QUrl(QStringLiteral("https://example.org/a.txt"))}, &accepted);
  EXPECT_FALSE(accepted);
}

// ---- the recovery copy ----

TEST_F(DocumentWindow, UnsavedWorkIsCopiedOnceTheChangesPauseAndTheCopyGoesWithIt) {
  // The first delay is the pause after a change before the copy is written. The second limits how
  // long changes that keep coming can put it off. Both are in milliseconds.
  recovery().setDelays(50, 200);
  paint();
  // The path may still be empty before the first copy, so that is checked ahead of asking whether
  // the file exists.
  ASSERT_TRUE(waitFor([&] { return !recovery().path().isEmpty() && QFile::exists(recovery().path()); }));
  const QString copy = recovery().path();
  EXPECT_TRUE(copy.startsWith(recoveryDir.path()));
  std::optional<RecoveredWork> work = Recovery::read(copy);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->picture(), w.picture().grid());
  EXPECT_TRUE(work->fileName.isEmpty());
  EXPECT_EQ(work->fileFingerprint, QByteArray()) << "no file, which is not an unknown one";

  // Saved: no copy; changed again: a copy naming the file.
  const QString p = path(QStringLiteral("pic.txt"));
  dialogs.paths = {p};
  ASSERT_TRUE(w->saveAs());
  // The copy is removed as part of the save, with no wait. The same path is used again for the
  // next copy, as the checks below rely on.
  EXPECT_FALSE(QFile::exists(copy));
  paint(2);
  ASSERT_TRUE(waitFor([&] { return QFile::exists(copy); }));
  EXPECT_EQ(Recovery::read(copy)->fileName, QFileInfo(p).absoluteFilePath());
  // With the fingerprint of the bytes the save wrote, which the next start
  // compares with the file.
  EXPECT_EQ(Recovery::read(copy)->fileFingerprint, FileFollower::fingerprintOf(read(p)));
  // Undone back to the saved picture: nothing unsaved, no copy.
  w->undo();
  EXPECT_TRUE(waitFor([&] { return !QFile::exists(copy); }));
  // Discarded: gone at once.
  paint(3);
  // Writes the copy at once instead of waiting for the pause.
  recovery().flush();
  ASSERT_TRUE(QFile::exists(copy));
  w.prompts.answers = {Answer::Discard};
  w->newPicture();
  EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(DocumentWindow, ChangesThatNeverPauseAreStillCopied) {
  // A change comes about every 20 ms, well within the 100 ms pause, so the pause never runs out
  // and it takes the 300 ms limit to write the copy, near the fifteenth change.
  recovery().setDelays(100, 300);
  bool copied = false;
  // A stroke that goes on for a second, a cell every 20 ms.
  for (int i = 0; i < 50 && !copied; ++i) {
    w.setCell(1, 1 + i, std::uint8_t('A'));
    QTest::qWait(20);
    copied = !recovery().path().isEmpty() && QFile::exists(recovery().path());
  }
  EXPECT_TRUE(copied);
}

// The typed text has not been taken into the picture, so the copy must hold what the box shows. A
// copy of the picture alone would lose it.
TEST_F(DocumentWindow, SourceEditsAreCopiedAsTheUserLeftThem) {
  w->showPage(Source);
  w.sourceEdit()->selectAll();
  QTest::keyClicks(w.sourceEdit(), QStringLiteral("typed"));
  recovery().flush();
  ASSERT_TRUE(QFile::exists(recovery().path()));
  EXPECT_EQ(Recovery::read(recovery().path())->picture(), textform::textToGrid("typed"));
}

TEST_F(DocumentWindow, AWindowClosedCleanlyLeavesNoCopy) {
  paint();
  recovery().flush();
  const QString copy = recovery().path();
  ASSERT_TRUE(QFile::exists(copy));
  w.prompts.answers = {Answer::Discard};
  ASSERT_TRUE(w->close());
  EXPECT_FALSE(QFile::exists(copy));
  // Lists whatever files remain in the folder, since a copy in use has a lock beside it that must
  // go as well.
  EXPECT_EQ(QDir(recoveryDir.path()).entryList(QDir::Files), QStringList()) << "no lock left either";
}

namespace {

// Builds the whole expected message. The two-argument arg() fills both marks in one pass, so a
// percent sign in the folder's name is not taken for a mark.
QString copyFailure(const QString& folder, const QString& why) {
  return QStringLiteral("Could not keep a copy of the unsaved work in %1:\n%2.\nIt is tried again at the next change; "
                        "until one is written, only a save keeps the work if Glyphmill ends unexpectedly.")
      .arg(QDir::toNativeSeparators(folder), why);
}

}  // namespace

TEST_F(DocumentWindow, ACopyThatCannotBeWrittenIsSaidOnceAndTriedAgainAtEachChange) {
  // A folder that cannot be made, whoever runs the test.
  const QString blocker = write(QStringLiteral("plain"), "a file");
  // The path runs through a plain file, so making the folder fails with Not a directory, even for
  // root, whom permissions would not stop.
  const QString folder = path(QStringLiteral("plain/recovery"));
  recovery().setFolder(folder);
  // The message is queued when the copy fails and not shown from within flush(), so events are
  // processed before the prompts are checked.
  const auto changeAndCopy = [&](std::int16_t col) {
    paint(col);
    recovery().flush();
    QCoreApplication::processEvents();
  };
  changeAndCopy(1);
  EXPECT_EQ(w.prompts.told, QStringList{copyFailure(folder, QStringLiteral("Not a directory"))});
  changeAndCopy(2);
  EXPECT_EQ(w.prompts.told.size(), 1) << "said once";

  // Once the folder can be made, the next change is copied.
  ASSERT_TRUE(QFile::remove(blocker));
  // A copy that succeeds also ends the silence: the next failure is a new one and is told again,
  // as the two messages further down show.
  changeAndCopy(3);
  const QString copy = recovery().path();
  ASSERT_TRUE(QFile::exists(copy));
  EXPECT_EQ(Recovery::read(copy)->picture(), w.picture().grid());
  EXPECT_EQ(recovery().failure(), QString());
  const QByteArray kept = read(copy);

  // A write cut short, as on a full disk: said again, and the last copy stays.
  {
    // Ten bytes are fewer than the copy's first line, so the write must break off. The limit lasts
    // for this block, so that later writes are not cut short too.
    const FileSizeLimit limit(10);
    ASSERT_TRUE(limit.set());
    paint(4);
    recovery().flush();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(w.prompts.told,
            (QStringList{copyFailure(folder, QStringLiteral("Not a directory")),
                         copyFailure(folder, QStringLiteral("File too large"))}));
  // The earlier copy is byte for byte the same, so a failed write does not touch it: the new one
  // has to be complete before it takes its place.
  EXPECT_EQ(read(copy), kept);
  EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.recovery*")}, QDir::Files | QDir::Hidden),
            QStringList{QFileInfo(copy).fileName()})
      << "no temporary left";
}

// Root may write whatever the permission bits say, so the check runs as the user nobody. The
// folder is closed to writing but can still be entered, which gives Permission denied.
TEST_F(DocumentWindow, ACopysFolderWithoutWritePermissionIsSaidAsSuch) {
  const QString folder = path(QStringLiteral("closed"));
  ASSERT_TRUE(QDir().mkpath(folder));
  using P = QFileDevice;
  // A QTemporaryDir is open to its owner alone. Others need to read and enter it here, or nobody
  // could not reach the folder inside.
  QFile::setPermissions(dir.path(), P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadOther | P::ExeOther);
  QFile::setPermissions(folder, P::ReadOwner | P::ExeOwner | P::ReadOther | P::ExeOther);
  // Gives the write permission back however the test ends, so that the scratch folder can be
  // cleared away.
  const auto reopen = qScopeGuard([&] { QFile::setPermissions(folder, P::ReadOwner | P::WriteOwner | P::ExeOwner); });
  recovery().setFolder(folder);
  const auto said = [&] {
    paint();
    recovery().flush();
    // Only the message's own call: a forked child has none of the painter's threads.
    QCoreApplication::sendPostedEvents(w.main.get(), QEvent::MetaCall);
    return w.prompts.told == QStringList{copyFailure(folder, QStringLiteral("Permission denied"))};
  };
  // The lambda's true comes back as 0. The two other results are kept apart, so that a failure to
  // change user is not mistaken for a missing message.
  EXPECT_EQ(asNobody(said), 0) << "1: not said, 2: could not become nobody";
}

TEST_F(DocumentWindow, AFailedCopyIsSaidOnlyOnceAnotherQuestionIsAnsweredAndNotOnceACopyIsWritten) {
  const QString blocker = write(QStringLiteral("plain"), "a file");
  recovery().setFolder(path(QStringLiteral("plain/recovery")));
  // A modal dialog of the window stands for any question already on screen, over which the failure
  // must not appear.
  QDialog question(w.main.get());
  question.setModal(true);

  // Written after all while the question was up: nothing is left to say.
  question.show();
  paint(1);
  recovery().flush();
  // Long enough for the message to come up if it were not held back. The failure stays waiting
  // while the question is open.
  QTest::qWait(400);
  ASSERT_TRUE(QFile::remove(blocker));
  paint(2);
  recovery().flush();
  question.hide();
  QTest::qWait(400);
  // The second change was copied while the question was up, which cancels the waiting message.
  // Telling it now would report a loss that no longer threatens.
  EXPECT_TRUE(w.prompts.told.isEmpty());
  ASSERT_TRUE(QFile::exists(recovery().path()));

  // Still failing once it is answered: said then.
  question.show();
  {
    const FileSizeLimit limit(10);
    paint(3);
    recovery().flush();
  }
  QTest::qWait(400);
  EXPECT_TRUE(w.prompts.told.isEmpty()) << "not over the question";
  question.hide();
  EXPECT_TRUE(waitFor([&] { return w.prompts.told.size() == 1; }));
  EXPECT_TRUE(w.prompts.told.value(0).contains(QStringLiteral("File too large")));
}

TEST(RecoveryFile, NamesOfAnyBytesTextsAndFormsSurviveAndOtherFilesAreRefused) {
  const fileform::Form utf8Lf{fileform::Encoding::Utf8, fileform::LineEnd::Lf};
  // The last name holds a line break, which must not end the name's line in the copy, and a
  // literal %41, which must not come back as A. The text's length is given as 5 because it begins
  // with a zero byte.
  const RecoveredWork cases[] = {
      {QString(), QByteArray()},
      {QStringLiteral("/home/me/pic.txt"), QByteArray("AB\r\nCD"), utf8Lf},
      {QStringLiteral("/tmp/two\nlines %41 caf\u00e9.txt"), QByteArray("\x00\xFF\r\n\n", 5),
       {fileform::Encoding::Cp437, fileform::LineEnd::Lf}},
  };
  for (const RecoveredWork& c : cases) {
    const std::optional<RecoveredWork> back = Recovery::decode(Recovery::encode(c));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fileName, c.fileName);
    EXPECT_EQ(back->text, c.text);
    EXPECT_TRUE(back->form == c.form);
  }
  // A copy an older Glyphmill left has no form: code page 437 with CR LF.
  const std::optional<RecoveredWork> old = Recovery::decode("Glyphmill recovery 1\n%2Fa.txt\nAB");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->fileName, QStringLiteral("/a.txt"));
  EXPECT_EQ(old->text, QByteArray("AB"));
  // A default Form stands for code page 437 with CR LF, the form a new picture is saved in.
  EXPECT_TRUE(old->form == fileform::Form());
  // Refused in turn: text without the header, a name whose line never ends, a form line that is
  // missing, and an encoding that is not known. Each gives no work at all instead of a partly
  // filled one.
  EXPECT_FALSE(Recovery::decode("AB\r\nCD"));
  EXPECT_FALSE(Recovery::decode("Glyphmill recovery 1\nno end of the name"));
  EXPECT_FALSE(Recovery::decode("Glyphmill recovery 2\n%2Fa.txt\nno form line"));
  EXPECT_FALSE(Recovery::decode("Glyphmill recovery 2\n%2Fa.txt\nebcdic\nAB"));
}

TEST(RecoveryFile, AFilesFingerprintIsTheSameInEveryRun) {
  // A copy is compared at a later start, in another process: the
  // fingerprint is XXH3's 128 bits, whose value for no bytes is published.
  EXPECT_EQ(FileFollower::fingerprintOf(QByteArray()).toHex(), QByteArray("99aa06d3014798d86001c324468d497f"));
  EXPECT_NE(FileFollower::fingerprintOf("CAT\r\n"), FileFollower::fingerprintOf("COW\r\n"));
}

TEST(RecoveryFile, AFingerprintMadeAPieceAtATimeIsTheWholeBytesOne) {
  QByteArray bytes;
  // Multiplying by 7 modulo 251 runs through 251 different values before repeating, so a piece
  // that was skipped, doubled or out of order changes the bytes.
  for (int i = 0; i < 1000; ++i) bytes.append(char(i * 7 % 251));
  // Covers single bytes, pieces that do not divide the length and the whole at once. With 13 the
  // last piece has 12 bytes, since 76 times 13 is 988; with 240 it has 40.
  for (const qsizetype piece : {qsizetype(1), qsizetype(13), qsizetype(240), qsizetype(1000)}) {
    SCOPED_TRACE(piece);
    FileFollower::Fingerprint print;
    print.add("bytes before a start again");
    // A default string_view starts the fingerprint over. The bytes added before it must count
    // neither in the size nor in the print, which the two checks after the loop confirm.
    print.add(std::string_view());
    for (qsizetype at = 0; at < bytes.size(); at += piece)
      print.add(std::string_view(bytes.constData() + at, std::size_t(std::min(piece, bytes.size() - at))));
    EXPECT_EQ(print.known().size, bytes.size());
    EXPECT_EQ(print.known().print, FileFollower::fingerprintOf(bytes));
  }
  EXPECT_EQ(FileFollower::Fingerprint().known().print, FileFollower::fingerprintOf(QByteArray()));
}

TEST(RecoveryFile, APictureIsKeptCellForCell) {
  // Empty cells beside spaces and code 0, and a 13 before a 10 in a row,
  // which every text form would take for a line break.
  CellGrid grid(2, 11);
  grid.set(1, 1, std::uint8_t(13));
  grid.set(1, 2, std::uint8_t(10));
  grid.set(1, 3, std::uint8_t(' '));
  grid.set(1, 4, std::uint8_t(0));
  // The last cell of the last row: a copy that dropped trailing empty cells or mixed up rows and
  // columns would not put it back here.
  grid.set(2, 11, std::uint8_t(219));
  const RecoveredWork work{QStringLiteral("/a.txt"), QByteArray(), {fileform::Encoding::Utf8, fileform::LineEnd::Lf},
                           grid};
  const QByteArray bytes = Recovery::encode(work);
  const std::optional<RecoveredWork> back = Recovery::decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->picture(), grid);
  EXPECT_TRUE(back->form == work.form);
  // A copy cut short or with counts that do not add up is no copy.
  EXPECT_FALSE(Recovery::decode(bytes.chopped(1)));
  // The counts line says 2 rows of 11. Changed to 12 it calls for 24 cells where 22 are stored,
  // and the copy is refused.
  QByteArray wrong = bytes;
  wrong.replace("2 11\n", "2 12\n");
  EXPECT_FALSE(Recovery::decode(wrong));
  EXPECT_FALSE(Recovery::decode("Glyphmill recovery 3\n\ncp437 crlf\n0 5\n"));
}

namespace {

// A copy as a program that was killed leaves it: no lock held for it.
QString leaveCopy(const QString& folder, const QString& id, const RecoveredWork& work) {
  QDir().mkpath(folder);
  // The file's own name is the id with the .recovery ending, and no lock is made beside it. That
  // makes it a copy without an owner, which any window on this folder can be offered.
  const QString p = QDir(folder).filePath(id + QStringLiteral(".recovery"));
  QFile f(p);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Recovery::encode(work));
  return p;
}

}  // namespace

TEST_F(DocumentWindow, ACopyLeftBehindIsOfferedAndRestoredAsUnsavedWork) {
  // No cat.txt exists yet. The name comes from the copy alone, and the file is first made by the
  // save at the end.
  const QString old = path(QStringLiteral("cat.txt"));
  const QString copy = leaveCopy(recoveryDir.path(), QStringLiteral("dead"), {old, QByteArray("CAT\r\nDOG")});
  w.prompts.answers = {Answer::Yes};
  w->offerRecovery();
  ASSERT_EQ(w.prompts.asked.size(), 1);
  EXPECT_TRUE(w.prompts.asked[0].contains(QDir::toNativeSeparators(old)));
  EXPECT_EQ(w.picture().rows(), 2);
  EXPECT_EQ(w.picture().at(2, 3), CellChar(std::uint8_t('G')));
  EXPECT_EQ(file(), old);
  EXPECT_TRUE(unsaved());
  // The restored picture is where the history starts. An undo back to the empty picture would take
  // the recovered work away again.
  EXPECT_FALSE(w.picture().canUndo());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("cat.txt[*] - Glyphmill"));
  // The copy is this window's now, kept until the work is saved.
  EXPECT_FALSE(QFile::exists(copy));
  ASSERT_TRUE(QFile::exists(recovery().path()));
  // No dialog answer is queued, so the save succeeds only by writing straight to the restored file
  // name.
  dialogs.paths = {};
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(old), QByteArray("CAT\r\nDOG\r\n"));
  EXPECT_FALSE(QFile::exists(recovery().path()));
}

TEST_F(DocumentWindow, ACopyLeftBehindIsRestoredOrSetAsideAndSaysWhatItCannotBringBack) {
  const QString cat = path(QStringLiteral("cat.txt"));
  const QByteArray catBytes = "CAT\r\n";
  // One row of 32768 cells, one more than a 16-bit signed number can count, which makes the text
  // too large for a picture.
  const QByteArray wide(32768, 'x');
  // The file as the picture last knew it, and what happens to it after.
  enum class File { Same, Changed, Removed };
  // SetAside means the copy is renamed to .unreadable: it is neither offered nor deleted.
  enum class Fate { Restored, OnSourcePage, SetAside };
  const RecoveredWork known{cat, "CAT\r\nDOG", {}, {}, {}, false, FileFollower::fingerprintOf(catBytes)};
  RecoveredWork noFileThen = known;
  // An empty fingerprint records that there was no file, so one found now counts as changed. That
  // is not the same as a copy without a fingerprint, which cannot tell and so says nothing.
  noFileThen.fileFingerprint = QByteArray();
  RecoveredWork tooLarge = known;
  tooLarge.text = wide;
  // The header and the counts are intact and the last byte is missing, so the damage shows when
  // the cells are read.
  const QByteArray cutShort = Recovery::encode({cat, {}, {}, CellGrid(2, 3)}).chopped(1);
  const QString changed = QStringLiteral("%1 has changed on disk since these changes were kept.\nSaving the restored "
                                         "picture writes over what the file holds now.");
  struct Case {
    const char* what;
    QByteArray copy;
    File file;
    Fate fate;
    QString told;  // %1: the file's name; %2: where the copy is kept
  };
  // The older copy meets a changed file and still expects no message: its format 2 has no
  // fingerprint to compare with.
  const Case cases[] = {
      {"its file as it was", Recovery::encode(known), File::Same, Fate::Restored, {}},
      {"its file changed since", Recovery::encode(known), File::Changed, Fate::Restored, changed},
      {"its file removed since", Recovery::encode(known), File::Removed, Fate::Restored,
       QStringLiteral("%1 has been removed or renamed since these changes were kept.")},
      {"a file where there was none", Recovery::encode(noFileThen), File::Same, Fate::Restored, changed},
      {"an older copy, which cannot tell", "Glyphmill recovery 2\n" + QFile::encodeName(cat) + "\ncp437 crlf\nCAT\r\nDOG",
       File::Changed, Fate::Restored, {}},
      {"a Source text too large for a picture", Recovery::encode(tooLarge), File::Same, Fate::OnSourcePage,
       QStringLiteral("The changes to %1 were kept as a Source text too large for a picture:\n") +
           limits::tooLargeMessage(1, 32768) +
           QStringLiteral("\nThe text is back on the Source page, in an untitled picture; make it smaller there to "
                          "take it into the picture.")},
      {"a copy cut short", cutShort, File::Same, Fate::SetAside,
       QStringLiteral("A copy of unsaved work that Glyphmill kept could not be read: it is cut short or not a copy "
                      "this Glyphmill knows.\nIt is kept as %2.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own for each case keeps copies and locks from being offered to the next one.
    const QTemporaryDir folder;
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("dead.recovery"));
    const QString aside = QDir(folder.path()).filePath(QStringLiteral("dead.unreadable"));
    {
      QFile f(copy);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.copy);
    }
    write(QStringLiteral("cat.txt"), c.file == File::Changed ? QByteArray("CAT\r\nCOW\r\n") : catBytes);
    if (c.file == File::Removed) {
      ASSERT_TRUE(QFile::remove(cat));
    }
    // A new window each time, as restored work or a file still open would change what the next
    // case is asked.
    Window win;
    Recovery& recovery = win->document().recovery();
    recovery.setFolder(folder.path());
    win.prompts.answers = {Answer::Yes};
    win->offerRecovery();

    // replace() leaves a text without the mark as it is, where arg() would warn about a missing
    // one.
    const QString told = QString(c.told).replace(QStringLiteral("%1"), QDir::toNativeSeparators(cat))
                             .replace(QStringLiteral("%2"), QDir::toNativeSeparators(aside));
    EXPECT_EQ(win.prompts.told, c.told.isEmpty() ? QStringList() : QStringList{told});
    EXPECT_EQ(win.prompts.asked.size(), c.fate == Fate::SetAside ? 0 : 1) << "an unreadable copy asks nothing";
    // True for all three fates: the copy is taken over by this window or renamed, so it is not
    // found a second time.
    EXPECT_FALSE(QFile::exists(copy));
    switch (c.fate) {
      case Fate::Restored:
        EXPECT_EQ(win.picture().grid(), *textform::textToGrid("CAT\r\nDOG"));
        EXPECT_EQ(win->document().filePath(), cat);
        EXPECT_TRUE(win->document().isModified());
        EXPECT_TRUE(QFile::exists(recovery.path()));
        // Applies to copies that carry a fingerprint. The save compares it with cat.txt, finds COW
        // where the work knew nothing of it, and asks before overwriting; Cancel keeps the file.
        if (c.file == File::Changed && c.copy.startsWith("Glyphmill recovery 5")) {
          // The work was made over other bytes than the file holds now.
          win.prompts.answers = {Answer::Cancel};
          EXPECT_FALSE(win->save());
          EXPECT_EQ(win.prompts.choices.back(), Choice::OverwriteReloadCancel);
          EXPECT_EQ(read(cat), QByteArray("CAT\r\nCOW\r\n"));
        }
        break;
      case Fate::OnSourcePage:
        // The work is the text, where the user left it; no file under it.
        EXPECT_EQ(win->currentPage(), Source);
        EXPECT_EQ(win.sourceEdit()->codes(), wide);
        EXPECT_TRUE(win->document().filePath().isEmpty());
        EXPECT_TRUE(win->document().isModified());
        recovery.flush();
        ASSERT_TRUE(QFile::exists(recovery.path()));
        // The new copy keeps the text itself, since a picture cannot hold it. Another crash would
        // lose nothing.
        EXPECT_EQ(Recovery::read(recovery.path())->text, wide);
        break;
      case Fate::SetAside:
        // The damaged copy keeps its bytes under the new name, so nothing in it is lost by the
        // attempt to read it.
        EXPECT_EQ(read(aside), c.copy);
        EXPECT_FALSE(win->document().isModified());
        // Never offered again, and no lock of it left.
        win->offerRecovery();
        // Still the one message from the first offer, so the renamed file is passed over.
        EXPECT_EQ(win.prompts.told.size(), 1);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("dead.unreadable")});
        break;
    }
  }
}

TEST_F(DocumentWindow, ARestoredCopyKeepsItsFilesFormForTheNextSave) {
  const QString old = path(QStringLiteral("lf.txt"));
  const fileform::Form utf8Lf{fileform::Encoding::Utf8, fileform::LineEnd::Lf};
  // The copy's text is in picture codes whatever form the file has: C4 and CD are 196 and 205.
  // They turn into UTF-8 at the save, as the bytes below show.
  leaveCopy(recoveryDir.path(), QStringLiteral("dead"), {old, QByteArray("\xC4\xCD"), utf8Lf});
  w.prompts.answers = {Answer::Yes};
  w->offerRecovery();
  EXPECT_TRUE(w->document().form() == utf8Lf);
  // The file was never written: the readout says so until a save makes it.
  EXPECT_TRUE(w.formLabel()->text().contains(QStringLiteral("not on disk")));
  EXPECT_TRUE(w.formLabel()->toolTip().contains(QStringLiteral("UTF-8 text with LF line ends")));
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(old), QByteArray("\xE2\x94\x80\xE2\x95\x90\n"));
  EXPECT_EQ(w.formLabel()->text(), QStringLiteral("UTF-8, LF"));
}

TEST_F(DocumentWindow, ACopyDismissedIsKeptForTheNextStartAndOneDeclinedIsRemoved) {
  const QString copy = leaveCopy(recoveryDir.path(), QStringLiteral("dead"), {QString(), QByteArray("X")});
  {
    // The inner block ends this window, which lets go of the copy it holds, so the outer window
    // can be offered it afterwards.
    Window first;
    first->document().recovery().setFolder(recoveryDir.path());
    // A question dismissed with no answer is no decision: the work is not restored, and the copy
    // stays.
    first.prompts.answers = {Answer::None};
    first->offerRecovery();
    EXPECT_EQ(first.prompts.asked.size(), 1);
    EXPECT_FALSE(first->document().isModified());
    // While one window has it in hand, no other is offered it.
    w->offerRecovery();
    EXPECT_TRUE(w.prompts.asked.isEmpty());
  }
  EXPECT_TRUE(QFile::exists(copy));
  w.prompts.answers = {Answer::No};
  w->offerRecovery();
  EXPECT_EQ(w.prompts.asked.size(), 1);
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_FALSE(unsaved());
  // Declining removes the copy and the lock held while the question was open.
  EXPECT_EQ(QDir(recoveryDir.path()).entryList(QDir::Files), QStringList());
}

// A live window holds its copy, so a second window on the same folder must pass it over instead of
// taking work still being done.
TEST_F(DocumentWindow, TheCopyOfAWindowStillOpenIsNotOffered) {
  paint();
  recovery().flush();
  ASSERT_TRUE(QFile::exists(recovery().path()));
  Window other;
  other->document().recovery().setFolder(recoveryDir.path());
  other->offerRecovery();
  EXPECT_TRUE(other.prompts.asked.isEmpty());
}

// ---- closing while the About roll plays ----

TEST_F(DocumentWindow, ACloseDuringTheRollCancelledLeavesItPlayingAndDiscardedEndsIt) {
  paint();
  w->showPage(About);
  // The roll may be deleted when it ends. A QPointer turns null then, so the later checks test it
  // before using it.
  const QPointer<CreditsRoll> roll = w->aboutRolls().playing();
  ASSERT_TRUE(roll);
  w.prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ASSERT_TRUE(roll && roll->active());
  const int row = roll->row();
  // The row gets smaller as the roll plays, so a smaller one than before shows that it is still
  // moving and not merely still there.
  EXPECT_TRUE(waitFor([&] { return roll && roll->row() < row; })) << "the roll plays on";
  w.prompts.answers = {Answer::Discard};
  EXPECT_TRUE(w->close());
  // One question for each close, the cancelled one and the discarded one.
  EXPECT_EQ(w.prompts.asked.size(), 2);
  // Either end will do: the roll already deleted, or still there but stopped.
  EXPECT_TRUE(!roll || !roll->active());
  EXPECT_TRUE(w->aboutRolls().rolls().isEmpty());
  EXPECT_FALSE(w->isVisible());
}
