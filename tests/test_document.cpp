// The picture as a document: the current file and the title, the file keys,
// the question before unsaved work is lost, drops, the recovery copy and
// the command line.
#include "app/CommandLine.h"
#include "app/KeyedToolbar.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "canvas/CanvasView.h"
#include "files/MDialog.h"
#include "files/Recovery.h"
#include "model/TextForm.h"
#include "roll/RollStack.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextCursor>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <deque>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

enum Page { Editor = 0, Source = 1, About = 2 };

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

struct Document : ::testing::Test, ScratchFolder {
  Document() {
    w->setFileDialogs(&dialogs);
    w->recovery().setFolder(recoveryDir.path());
  }
  ~Document() override { w->setFileDialogs(nullptr); }

  void paint(std::int16_t col = 1) { w->SetCell(1, col, std::uint8_t('A')); }
  QString title() { return w->windowTitle(); }
  static QString asked(const QString& name) { return QStringLiteral("Glyphmill|Save changes to %1?").arg(name); }

  QTemporaryDir recoveryDir;
  Window w;
  ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(Document, TheTitleFollowsTheFileAndItsChanges) {
  EXPECT_EQ(title(), QStringLiteral("Glyphmill"));
  EXPECT_FALSE(w->isWindowModified());
  paint();
  EXPECT_EQ(title(), QStringLiteral("Untitled[*] - Glyphmill"));
  EXPECT_TRUE(w->isWindowModified());
  const QString p = path(QStringLiteral("pic.txt"));
  dialogs.paths = {p};
  ASSERT_TRUE(w->FileSave());
  EXPECT_EQ(w->currentFile(), QFileInfo(p).absoluteFilePath());
  EXPECT_EQ(title(), QStringLiteral("pic.txt[*] - Glyphmill"));
  EXPECT_FALSE(w->isWindowModified());
  paint(2);
  EXPECT_TRUE(w->isWindowModified());
  // Back at the saved point is no change; past it, one again.
  w->EditUndo();
  EXPECT_FALSE(w->isWindowModified());
  w->EditUndo();
  EXPECT_TRUE(w->isWindowModified());
  w->EditRedo();
  EXPECT_FALSE(w->isWindowModified());
  // Source text the user edits is unsaved until taken or dropped.
  w->tab_Main->SetTab(Source);
  w->tab_Main_Click(Editor);
  QTest::keyClick(w->txt_Source, Qt::Key_X);
  EXPECT_TRUE(w->isWindowModified());
  w.prompts.answers = {Answer::No};
  w->tab_Main->SetTab(Editor);
  w->tab_Main_Click(Source);
  EXPECT_FALSE(w->isWindowModified());
  // New: no file and nothing changed, as at start.
  paint(3);
  w.prompts.answers = {Answer::Discard};
  w->FileNew();
  EXPECT_EQ(title(), QStringLiteral("Glyphmill"));
  EXPECT_TRUE(w->currentFile().isEmpty());
}

TEST_F(Document, ANameWithTheMarkInItIsShownAsItIs) {
  dialogs.paths = {path(QStringLiteral("a[*]b.txt"))};
  ASSERT_TRUE(w->FileSave());
  paint();
  EXPECT_EQ(title(), QStringLiteral("a[*][*]b.txt[*] - Glyphmill"));
  // What the window system shows: the name's own text, then the mark.
  ASSERT_NE(w->windowHandle(), nullptr);
  EXPECT_EQ(w->windowHandle()->title(), QStringLiteral("a[*]b.txt* - Glyphmill"));
}

TEST_F(Document, SaveGoesToTheCurrentFileAtOnceAndSaveAsAlwaysAsks) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->FileOpen();
  ASSERT_EQ(w->currentFile(), p);
  w->SetCell(1, 1, std::uint8_t('Z'));
  const std::size_t before = dialogs.calls.size();
  ASSERT_TRUE(w->FileSaveCurrent());
  EXPECT_EQ(dialogs.calls.size(), before);
  EXPECT_EQ(read(p), QByteArray("ZB\r\n"));
  EXPECT_FALSE(w->HasUnsavedChanges());

  // The save button asks, with the current file filled in; cancelled, it writes nothing.
  w->SetCell(1, 2, std::uint8_t('Y'));
  w->tlb_Source_ButtonClick(QStringLiteral("save"));
  ASSERT_EQ(dialogs.calls.size(), before + 1);
  EXPECT_EQ(dialogs.calls.back().kind, FileDialogs::Kind::Save);
  EXPECT_EQ(dialogs.calls.back().directory, p);
  EXPECT_EQ(read(p), QByteArray("ZB\r\n"));
  EXPECT_TRUE(w->HasUnsavedChanges());

  // With no current file, save asks as the button does.
  w.prompts.answers = {Answer::Discard};
  w->FileNew();
  paint();
  const QString fresh = path(QStringLiteral("fresh.txt"));
  dialogs.paths = {fresh};
  ASSERT_TRUE(w->FileSaveCurrent());
  EXPECT_EQ(dialogs.calls.back().kind, FileDialogs::Kind::Save);
  EXPECT_EQ(w->currentFile(), fresh);
}

TEST_F(Document, TheFileKeysWorkOnEveryPage) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->FileOpen();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  for (const Page page : {Editor, Source, About}) {
    w->tab_Main->SetTab(page);
    // On the Source page the box has the keyboard, and keeps its own keys.
    QWidget* focus = page == Source ? static_cast<QWidget*>(w->txt_Source) : w.main.get();
    focus->setFocus();
    w->SetCell(1, 1, std::uint8_t('0' + page));
    if (page == Source) w->txt_Source->SetText(w->BuildSource());
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(p).left(1), QByteArray(1, char('0' + page))) << page;
    EXPECT_FALSE(w->HasUnsavedChanges()) << page;
  }
  const std::size_t asks = dialogs.calls.size();
  QTest::keyClick(w.main.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialogs.calls.size(), asks + 1);
  QTest::keyClick(w.main.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.calls.size(), asks + 2);
  EXPECT_EQ(dialogs.calls.back().kind, FileDialogs::Kind::Open);
  paint(2);
  w.prompts.answers = {Answer::Discard};
  QTest::keyClick(w.main.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(w->currentFile().isEmpty());
  QTest::keyClick(w.main.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(w->isVisible()) << "the window closed";
}

TEST_F(Document, TheFileButtonsNameTheirKeys) {
  const char* const tips[][2] = {{"new", "New (Ctrl+N)"}, {"open", "Open (Ctrl+O)"}, {"save", "Save as (Ctrl+Shift+S)"}};
  for (const auto& t : tips)
    EXPECT_EQ(w->tlb_Source->ButtonByKey(QLatin1String(t[0]))->Widget()->toolTip(), QLatin1String(t[1]));
  EXPECT_EQ(w->act_Save->toolTip(), QStringLiteral("Save (Ctrl+S)"));
  EXPECT_EQ(w->act_Close->toolTip(), QStringLiteral("Close (Ctrl+Q)"));
}

TEST_F(Document, EachCommandAsksBeforeUnsavedWorkIsLost) {
  // Which command, the answer, whether it went on, whether the work was saved.
  enum Command { New, Open, Close };
  struct Case {
    Command command;
    Answer answer;
    bool hasFile;
    bool saveDialogAnswered;  // when there is no file, Save asks for a name
    bool goesOn;
    bool saved;
  };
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
    w.prompts.answers = {Answer::Discard};
    w->FileNew();
    const QString p = path(QStringLiteral("pic.txt"));
    if (c.hasFile) {
      QFile::remove(p);
      dialogs.paths = {p};
      ASSERT_TRUE(w->FileSave()) << where;
    }
    paint();
    const QByteArray work = textform::gridToText(w->picture.grid()) + "\r\n";
    w.prompts.asked.clear();
    w.prompts.answers = {c.answer};
    dialogs.paths.clear();
    if (!c.hasFile && c.saveDialogAnswered) dialogs.paths.push_back(p);
    if (c.command == Open) dialogs.paths.push_back(other);
    if (!c.hasFile) QFile::remove(p);
    if (c.command == New) w->FileNew();
    if (c.command == Open) w->FileOpen();
    const bool closed = c.command == Close && w->close();
    EXPECT_EQ(w.prompts.asked, QStringList{asked(c.hasFile ? QStringLiteral("pic.txt") : QStringLiteral("Untitled"))})
        << where;
    EXPECT_EQ(w.prompts.choices.back(), Choice::SaveDiscardCancel);
    EXPECT_EQ(QFile::exists(p) && read(p) == work, c.saved) << where;
    if (c.command == New) {
      EXPECT_EQ(!w->sCells.at(1, 1).has_value(), c.goesOn) << where;
    } else if (c.command == Open) {
      EXPECT_EQ(w->currentFile() == other, c.goesOn) << where;
    } else {
      EXPECT_EQ(closed, c.goesOn) << where;
      EXPECT_EQ(w->isVisible(), !c.goesOn) << where;
      w->show();
    }
    if (!c.goesOn) {
      EXPECT_TRUE(w->HasUnsavedChanges()) << where;
      EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A'))) << where;
    }
  }
}

TEST_F(Document, NothingUnsavedAsksNothing) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->FileOpen();
  w->FileNew();
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_FALSE(w->isVisible());
}

TEST_F(Document, ASaveOnTheSourcePageTakesTheEditsIntoThePicture) {
  w->tab_Main->SetTab(Source);
  w->tab_Main_Click(Editor);
  w->txt_Source->selectAll();
  QTest::keyClicks(w->txt_Source, QStringLiteral("XY"));
  ASSERT_TRUE(w->bSourceChanged);
  const QString p = path(QStringLiteral("pic.txt"));
  dialogs.paths = {p};
  ASSERT_TRUE(w->FileSave());
  EXPECT_EQ(read(p), QByteArray("XY\r\n"));
  EXPECT_FALSE(w->HasUnsavedChanges());
  EXPECT_EQ(w->iCols, 2);
  EXPECT_EQ(w->sCells.at(1, 2), CellChar(std::uint8_t('Y')));
  // Back on the Editor page nothing is left to ask about.
  w->tab_Main->SetTab(Editor);
  w->tab_Main_Click(Source);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
}

TEST_F(Document, UndoingAnOpenBringsBackTheEarlierFileAndASaveWritesThere) {
  // A UTF-8 file with LF line ends, then a plain one opened over it.
  const QString a = write(QStringLiteral("a.txt"), "\xE2\x94\x80\xE2\x94\x80\n");
  const QString b = write(QStringLiteral("b.txt"), "BB\r\n");
  w.prompts.answers = {Answer::Yes};
  ASSERT_TRUE(w->OpenPath(a));
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  dialogs.paths = {b};
  QTest::keyClick(w.main.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("b.txt[*] - Glyphmill"));
  EXPECT_EQ(w->lbl_Form->text(), QStringLiteral("CP437, CR LF"));

  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t(196)));
  EXPECT_EQ(title(), QStringLiteral("a.txt[*] - Glyphmill"));
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_EQ(w->lbl_Form->text(), QStringLiteral("UTF-8, LF"));
  QTest::keyClick(w.main.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("b.txt[*] - Glyphmill"));
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('B')));
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);

  w->SetCell(1, 2, std::uint8_t(205));
  EXPECT_TRUE(w->isWindowModified());
  QTest::keyClick(w.main.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(read(a), QByteArray("\xE2\x94\x80\xE2\x95\x90\n"));
  EXPECT_EQ(read(b), QByteArray("BB\r\n"));
  EXPECT_FALSE(w->isWindowModified());
  // New is a step with no file: undone, the file comes back too.
  QTest::keyClick(w.main.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("Glyphmill"));
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(title(), QStringLiteral("a.txt[*] - Glyphmill"));
}

TEST_F(Document, TypingStillGoingOnIsUnsavedAndASaveEndsItsStep) {
  const QString p = write(QStringLiteral("t.txt"), "    \r\n");
  ASSERT_TRUE(w->OpenPath(p));
  w->recovery().setDelays(20, 100);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  w->tlb_Editor_ButtonClick(QStringLiteral("Tool_Text"));
  QTest::mouseClick(w->pic_Image, Qt::LeftButton, {}, w->pic_Image->cellRect(1, 1).center());
  QTest::keyClicks(w->pic_Image, QStringLiteral("AB"));
  // The run of typing is still one open step.
  EXPECT_TRUE(w->isWindowModified());
  EXPECT_TRUE(waitFor([&] { return !w->recovery().path().isEmpty() && QFile::exists(w->recovery().path()); }));
  QTest::keyClick(w->pic_Image, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(read(p), QByteArray("AB  \r\n"));
  EXPECT_FALSE(w->isWindowModified());
  QTest::keyClicks(w->pic_Image, QStringLiteral("C"));
  EXPECT_TRUE(w->isWindowModified());
  QTest::keyClick(w->pic_Image, Qt::Key_Escape);
  // Undo takes back only what came after the save...
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w->sCells.at(1, 2), CellChar(std::uint8_t('B')));
  EXPECT_EQ(w->sCells.at(1, 3), CellChar(std::uint8_t(' ')));
  EXPECT_FALSE(w->isWindowModified());
  // ...then what was saved, which the file still holds: unsaved again.
  QTest::keyClick(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t(' ')));
  EXPECT_TRUE(w->isWindowModified());
  w.prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w.prompts.asked, QStringList{asked(QStringLiteral("t.txt"))});
}

TEST_F(Document, OnTheSourcePageUndoShowsThePictureAndNeverDropsEdits) {
  w->SetDimensions(1, 3, false);
  paint(1);
  paint(2);
  w->tab_Main->SetTab(Source);
  w->tab_Main_Click(Editor);
  ASSERT_EQ(w->txt_Source->Text(), QByteArray("AA "));
  // The file bar's undo: the picture's step, and the box follows.
  w->tlb_Source_ButtonClick(QStringLiteral("undo"));
  EXPECT_EQ(w->sCells.at(1, 2), CellChar());
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("A  "));
  EXPECT_FALSE(w->bSourceChanged);
  w->tlb_Source_ButtonClick(QStringLiteral("redo"));
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("AA "));
  // With edits in the box, undo is the box's own: the edits go step by
  // step and the picture stays.
  w->txt_Source->moveCursor(QTextCursor::End);
  QTest::keyClicks(w->txt_Source, QStringLiteral("Z"));
  w->tlb_Source_ButtonClick(QStringLiteral("undo"));
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("AA "));
  EXPECT_EQ(w->sCells.at(1, 2), CellChar(std::uint8_t('A')));
  // A save writes the picture, whatever the box showed last.
  const QString p = path(QStringLiteral("src.txt"));
  dialogs.paths = {p};
  ASSERT_TRUE(w->FileSave());
  EXPECT_EQ(read(p), QByteArray("AA \r\n"));
}

TEST_F(Document, NoUndoWhileALineIsDragged) {
  paint(5);
  w->tlb_Editor_ButtonClick(QStringLiteral("Tool_Line"));
  const QPoint from = w->pic_Image->cellRect(3, 1).center();
  const QPoint to = w->pic_Image->cellRect(3, 6).center();
  QTest::mousePress(w->pic_Image, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, w->pic_Image->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w->pic_Image, &move);
  w->EditUndo();
  EXPECT_EQ(w->sCells.at(1, 5), CellChar(std::uint8_t('A')));
  QTest::mouseRelease(w->pic_Image, Qt::LeftButton, {}, to);
  EXPECT_TRUE(w->sCells.at(3, 6).has_value());
  w->EditUndo();
  EXPECT_FALSE(w->sCells.at(3, 6).has_value());
  EXPECT_EQ(w->sCells.at(1, 5), CellChar(std::uint8_t('A')));
}

TEST_F(Document, AFailedSaveKeepsTheWorkUnsavedAndTheWindowOpen) {
  paint();
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  dialogs.paths = {path(QStringLiteral("folder"))};
  w.prompts.answers = {Answer::Save};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->HasUnsavedChanges());
  EXPECT_TRUE(w->currentFile().isEmpty());
}

TEST(DialogFolder, TheCurrentFilesFolderElseAWritableProgramFolderElseHome) {
  QTemporaryDir writable;
  struct Case {
    QString current;
    QString program;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("/pictures/cats/cat.txt"), writable.path(), QStringLiteral("/pictures/cats")},
      {QString(), writable.path(), writable.path()},
      {QString(), QStringLiteral("/no/such/folder/bin"), QDir::homePath()},
  };
  for (const Case& c : cases) EXPECT_EQ(FMain::DialogFolderFor(c.current, c.program), c.expected) << c.current.toStdString();
}

TEST_F(Document, TheDialogsStartInTheCurrentFilesFolder) {
  const QString p = write(QStringLiteral("pic.txt"), "AB\r\n");
  dialogs.paths = {p};
  w->FileOpen();
  w->FileOpen();
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[1].directory, QFileInfo(p).absolutePath());
}

namespace {

void drop(QWidget* on, const QList<QUrl>& urls, bool* accepted) {
  QMimeData mime;
  mime.setUrls(urls);
  mime.setText(urls.isEmpty() ? QString() : urls.first().toString());
  const QPoint at(on->width() / 2, on->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &enter);
  *accepted = enter.isAccepted();
  if (!*accepted) return;
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(on, &dropped);
  QCoreApplication::processEvents();
}

}  // namespace

TEST_F(Document, ADroppedFileOpensAfterTheQuestion) {
  const QString p = write(QStringLiteral("dropped.txt"), "DROP\r\n");
  bool accepted = false;
  paint();
  w.prompts.answers = {Answer::Cancel};
  drop(w.main.get(), {QUrl::fromLocalFile(p)}, &accepted);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(w.prompts.asked, QStringList{asked(QStringLiteral("Untitled"))});
  EXPECT_TRUE(w->currentFile().isEmpty());

  w.prompts.answers = {Answer::Discard};
  drop(w.main.get(), {QUrl::fromLocalFile(p)}, &accepted);
  EXPECT_EQ(w->currentFile(), p);
  EXPECT_EQ(w->sCells.at(1, 4), CellChar(std::uint8_t('P')));

  // On the Source page the box leaves a file to the window.
  write(QStringLiteral("second.txt"), "2\r\n");
  w->tab_Main->SetTab(Source);
  w->tab_Main_Click(Editor);
  drop(w->txt_Source->viewport(), {QUrl::fromLocalFile(path(QStringLiteral("second.txt")))}, &accepted);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("2"));

  // Refusals are open's own; several files or another kind of place are no drop.
  w.prompts.told.clear();
  drop(w.main.get(), {QUrl::fromLocalFile(dir.path())}, &accepted);
  EXPECT_EQ(w.prompts.told.size(), 1);
  drop(w.main.get(), {QUrl::fromLocalFile(p), QUrl::fromLocalFile(p)}, &accepted);
  EXPECT_FALSE(accepted);
  drop(w.main.get(), {QUrl(QStringLiteral("https://example.org/a.txt"))}, &accepted);
  EXPECT_FALSE(accepted);
}

// ---- the recovery copy ----

TEST_F(Document, UnsavedWorkIsCopiedOnceTheChangesPauseAndTheCopyGoesWithIt) {
  w->recovery().setDelays(50, 200);
  paint();
  ASSERT_TRUE(waitFor([&] { return !w->recovery().path().isEmpty() && QFile::exists(w->recovery().path()); }));
  const QString copy = w->recovery().path();
  EXPECT_TRUE(copy.startsWith(recoveryDir.path()));
  std::optional<RecoveredWork> work = Recovery::read(copy);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->text, textform::gridToText(w->picture.grid()));
  EXPECT_TRUE(work->fileName.isEmpty());

  // Saved: no copy; changed again: a copy naming the file.
  const QString p = path(QStringLiteral("pic.txt"));
  dialogs.paths = {p};
  ASSERT_TRUE(w->FileSave());
  EXPECT_FALSE(QFile::exists(copy));
  paint(2);
  ASSERT_TRUE(waitFor([&] { return QFile::exists(copy); }));
  EXPECT_EQ(Recovery::read(copy)->fileName, QFileInfo(p).absoluteFilePath());
  // Undone back to the saved picture: nothing unsaved, no copy.
  w->EditUndo();
  EXPECT_TRUE(waitFor([&] { return !QFile::exists(copy); }));
  // Discarded: gone at once.
  paint(3);
  w->recovery().flush();
  ASSERT_TRUE(QFile::exists(copy));
  w.prompts.answers = {Answer::Discard};
  w->FileNew();
  EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(Document, ChangesThatNeverPauseAreStillCopied) {
  w->recovery().setDelays(100, 300);
  bool copied = false;
  // A stroke that goes on for a second, a cell every 20 ms.
  for (int i = 0; i < 50 && !copied; ++i) {
    w->SetCell(1, std::int16_t(1 + i), std::uint8_t('A'));
    QTest::qWait(20);
    copied = !w->recovery().path().isEmpty() && QFile::exists(w->recovery().path());
  }
  EXPECT_TRUE(copied);
}

TEST_F(Document, SourceEditsAreCopiedAsTheUserLeftThem) {
  w->tab_Main->SetTab(Source);
  w->tab_Main_Click(Editor);
  w->txt_Source->selectAll();
  QTest::keyClicks(w->txt_Source, QStringLiteral("typed"));
  w->recovery().flush();
  ASSERT_TRUE(QFile::exists(w->recovery().path()));
  EXPECT_EQ(Recovery::read(w->recovery().path())->text, QByteArray("typed"));
}

TEST_F(Document, AWindowClosedCleanlyLeavesNoCopy) {
  paint();
  w->recovery().flush();
  const QString copy = w->recovery().path();
  ASSERT_TRUE(QFile::exists(copy));
  w.prompts.answers = {Answer::Discard};
  ASSERT_TRUE(w->close());
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_EQ(QDir(recoveryDir.path()).entryList(QDir::Files), QStringList()) << "no lock left either";
}

TEST(RecoveryFile, NamesOfAnyBytesTextsAndFormsSurviveAndOtherFilesAreRefused) {
  const fileform::Form utf8Lf{fileform::Encoding::Utf8, fileform::LineEnd::Lf};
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
  EXPECT_TRUE(old->form == fileform::Form());
  EXPECT_FALSE(Recovery::decode("AB\r\nCD"));
  EXPECT_FALSE(Recovery::decode("Glyphmill recovery 1\nno end of the name"));
  EXPECT_FALSE(Recovery::decode("Glyphmill recovery 2\n%2Fa.txt\nno form line"));
  EXPECT_FALSE(Recovery::decode("Glyphmill recovery 2\n%2Fa.txt\nebcdic\nAB"));
}

namespace {

// A copy as a program that was killed leaves it: no lock held for it.
QString leaveCopy(const QString& folder, const QString& id, const RecoveredWork& work) {
  QDir().mkpath(folder);
  const QString p = QDir(folder).filePath(id + QStringLiteral(".recovery"));
  QFile f(p);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Recovery::encode(work));
  return p;
}

}  // namespace

TEST_F(Document, ACopyLeftBehindIsOfferedAndRestoredAsUnsavedWork) {
  const QString old = path(QStringLiteral("cat.txt"));
  const QString copy = leaveCopy(recoveryDir.path(), QStringLiteral("dead"), {old, QByteArray("CAT\r\nDOG")});
  w.prompts.answers = {Answer::Yes};
  w->OfferRecovery();
  ASSERT_EQ(w.prompts.asked.size(), 1);
  EXPECT_TRUE(w.prompts.asked[0].contains(QDir::toNativeSeparators(old)));
  EXPECT_EQ(w->iRows, 2);
  EXPECT_EQ(w->sCells.at(2, 3), CellChar(std::uint8_t('G')));
  EXPECT_EQ(w->currentFile(), old);
  EXPECT_TRUE(w->HasUnsavedChanges());
  EXPECT_FALSE(w->picture.canUndo());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("cat.txt[*] - Glyphmill"));
  // The copy is this window's now, kept until the work is saved.
  EXPECT_FALSE(QFile::exists(copy));
  ASSERT_TRUE(QFile::exists(w->recovery().path()));
  dialogs.paths = {};
  ASSERT_TRUE(w->FileSaveCurrent());
  EXPECT_EQ(read(old), QByteArray("CAT\r\nDOG\r\n"));
  EXPECT_FALSE(QFile::exists(w->recovery().path()));
}

TEST_F(Document, ARestoredCopyKeepsItsFilesFormForTheNextSave) {
  const QString old = path(QStringLiteral("lf.txt"));
  const fileform::Form utf8Lf{fileform::Encoding::Utf8, fileform::LineEnd::Lf};
  leaveCopy(recoveryDir.path(), QStringLiteral("dead"), {old, QByteArray("\xC4\xCD"), utf8Lf});
  w.prompts.answers = {Answer::Yes};
  w->OfferRecovery();
  EXPECT_TRUE(w->fileForm() == utf8Lf);
  EXPECT_EQ(w->lbl_Form->text(), QStringLiteral("UTF-8, LF"));
  ASSERT_TRUE(w->FileSaveCurrent());
  EXPECT_EQ(read(old), QByteArray("\xE2\x94\x80\xE2\x95\x90\n"));
}

TEST_F(Document, ACopyDismissedIsKeptForTheNextStartAndOneDeclinedIsRemoved) {
  const QString copy = leaveCopy(recoveryDir.path(), QStringLiteral("dead"), {QString(), QByteArray("X")});
  {
    Window first;
    first->recovery().setFolder(recoveryDir.path());
    first.prompts.answers = {Answer::None};
    first->OfferRecovery();
    EXPECT_EQ(first.prompts.asked.size(), 1);
    EXPECT_FALSE(first->HasUnsavedChanges());
    // While one window has it in hand, no other is offered it.
    w->OfferRecovery();
    EXPECT_TRUE(w.prompts.asked.isEmpty());
  }
  EXPECT_TRUE(QFile::exists(copy));
  w.prompts.answers = {Answer::No};
  w->OfferRecovery();
  EXPECT_EQ(w.prompts.asked.size(), 1);
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_FALSE(w->HasUnsavedChanges());
  EXPECT_EQ(QDir(recoveryDir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(Document, TheCopyOfAWindowStillOpenIsNotOffered) {
  paint();
  w->recovery().flush();
  ASSERT_TRUE(QFile::exists(w->recovery().path()));
  Window other;
  other->recovery().setFolder(recoveryDir.path());
  other->OfferRecovery();
  EXPECT_TRUE(other.prompts.asked.isEmpty());
}

// ---- the command line ----

TEST(CommandLine, AFileHelpVersionAndFaults) {
  struct Case {
    QStringList args;
    std::optional<int> end;
    QString file;
  };
  const Case cases[] = {
      {{}, std::nullopt, QString()},
      {{QStringLiteral("pic.txt")}, std::nullopt, QStringLiteral("pic.txt")},
      {{QStringLiteral("--help")}, 0, QString()},
      {{QStringLiteral("-h"), QStringLiteral("a"), QStringLiteral("b")}, 0, QString()},
      {{QStringLiteral("--version")}, 0, QString()},
      {{QStringLiteral("a"), QStringLiteral("b")}, 1, QString()},
      {{QStringLiteral("--no-such-option")}, 1, QString()},
  };
  for (const Case& c : cases) {
    CommandLine line;
    const std::optional<int> end = line.parse(QStringList{QStringLiteral("glyphmill")} + c.args);
    EXPECT_EQ(end, c.end) << c.args.join(u' ').toStdString();
    if (!end) {
      EXPECT_EQ(line.file(), c.file);
    }
  }
}

TEST(CommandLine, OnlyHelpAndVersionEndTheProgramBeforeTheApplicationExists) {
  // Qt's own options are still in the line then, and are no fault yet.
  CommandLine line;
  EXPECT_EQ(line.parseEarly({QStringLiteral("glyphmill"), QStringLiteral("-platform"), QStringLiteral("xcb")}),
            std::nullopt);
  CommandLine help;
  EXPECT_EQ(help.parseEarly({QStringLiteral("glyphmill"), QStringLiteral("--bogus"), QStringLiteral("--help")}), 0);
}

TEST(CommandLine, OthersAddTheirOptionsToTheSameParser) {
  CommandLine line;
  line.parser().addOption(QCommandLineOption(QStringLiteral("extra"), QStringLiteral("An option of another part."),
                                             QStringLiteral("VALUE")));
  EXPECT_EQ(line.parse({QStringLiteral("glyphmill"), QStringLiteral("--extra"), QStringLiteral("7")}), std::nullopt);
  EXPECT_EQ(line.parser().value(QStringLiteral("extra")), QStringLiteral("7"));
  EXPECT_TRUE(line.parser().helpText().contains(QStringLiteral("--extra")));
}

// ---- closing while the About roll plays ----

TEST(CloseDuringTheRoll, CancelLeavesTheRollPlayingAndDiscardEndsIt) {
  Window w;
  w->SetCell(1, 1, std::uint8_t('A'));
  w->StartAboutRoll();
  const QPointer<CreditsRoll> roll = w->aboutRolls->playing();
  ASSERT_TRUE(roll);
  w.prompts.answers = {Answer::Cancel};
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ASSERT_TRUE(roll && roll->active());
  const int row = roll->row();
  EXPECT_TRUE(waitFor([&] { return roll && roll->row() < row; })) << "the roll plays on";
  w.prompts.answers = {Answer::Discard};
  EXPECT_TRUE(w->close());
  EXPECT_EQ(w.prompts.asked.size(), 2);
  EXPECT_TRUE(!roll || !roll->active());
  EXPECT_TRUE(w->aboutRolls->rolls().isEmpty());
  EXPECT_FALSE(w->isVisible());
}
