// Moving between the pages with edits of the Source text pending, and the
// dimensions panel.
#include "document/Document.h"
#include "qtmodel/LimitsQt.h"
#include "support/ColouredCells.h"
#include "support/Fixtures.h"
#include "widgets/PageTabs.h"
#include "widgets/SourceEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The prompts object records each question as one string in asked, and the tests compare it whole.
// A change to the wording of a question in the program must therefore be made here too.
const QString kUpdate = QStringLiteral("Glyphmill|Update image with source?");
const QString kPreserve = QStringLiteral("|Preserve image?");

using Page = MainWindow::Page;

// Picks a page the way the user does: a click on its tab.
void pick(Window& w, Page page) {
  // The page value doubles as the tab's index, so the enum and the order of the tabs must agree.
  // The check comes first because a click on the current tab would move nowhere and the test would
  // go on for no reason. A failed ASSERT here returns from this helper alone, so the calling test
  // still runs on. Arrival is not checked, as an answer of Cancel may keep the window on the old
  // page.
  QTabBar* strip = w.pages()->tabBar();
  ASSERT_NE(w->currentPage(), page);
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(int(page)).center());
}

// Two marks that the tests look for later: one in the corner cell, one further in. The grid needs
// at least 2 rows and 3 columns; in a 2 by 3 grid the second mark is the very last cell, so its
// code 219 ends the Source text.
void draw(Window& w) {
  w.setCell(1, 1, std::uint8_t('A'));
  w.setCell(2, 3, std::uint8_t(219));
}

// An edit of the Source text through real key events, at its end.
void edit(Window& w, const char* typed) {
  // The cursor goes to the end first, so the typed letters lengthen the last row: after a 50 by 80
  // picture the first one lands in row 50, column 81. Key events are needed because text put in
  // with setCodes does not count as the user's edit.
  SourceEdit* box = w.sourceEdit();
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, typed);
}

}  // namespace

// The new window starts with a grid of 50 by 80. With no visit to the Source page there is no
// edited text, so both moves must pass without a question and without touching the grid.
TEST(Pages, ADrawingSurvivesAVisitToTheAboutPage) {
  Window w;
  draw(w);
  pick(w, MainWindow::About);
  EXPECT_EQ(w->currentPage(), MainWindow::About);
  pick(w, MainWindow::Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().cols(), 80);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_EQ(w.picture().at(2, 3), CellChar(std::uint8_t(219)));
}

// The expected text shows how a grid is written out: A, an empty cell and B give "A B", the empty
// second row gives three spaces, and the rows are joined by CR LF with none after the last. The
// typed words must be gone, since entering the page fills the box from the canvas again.
TEST(Pages, EnteringTheSourcePageShowsTheCanvasAndLeavesNoEditsPending) {
  Window w;
  w->document().resize(2, 3, false);
  w.setCell(1, 1, std::uint8_t('A'));
  w.setCell(1, 3, std::uint8_t('B'));
  pick(w, MainWindow::Source);
  edit(w, "stale edits");
  // Leaving for any page asks about the edits; No drops them.
  w.prompts.answers = {Answer::No};
  pick(w, MainWindow::About);
  EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
  pick(w, MainWindow::Source);
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("A B\r\n   "));
  EXPECT_FALSE(w->document().pendingEdits());
}

// An empty cell and a space look alike in the Source text, so rebuilding from it would turn empty
// cells into spaces. That is how a needless rebuild shows up: cell 3,3 would then hold a value.
// The Z drawn after the visit would also be lost if the older text were taken in later.
TEST(Pages, TheSourcePageUneditedAsksNothingAndRebuildsNothing) {
  Window w;
  w->document().resize(3, 4, false);
  draw(w);
  pick(w, MainWindow::Source);
  pick(w, MainWindow::Editor);
  // Drawn after the Source page, kept through the About page.
  w.setCell(3, 4, std::uint8_t('Z'));
  pick(w, MainWindow::About);
  pick(w, MainWindow::Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_EQ(w.picture().at(3, 4), CellChar(std::uint8_t('Z')));
  EXPECT_FALSE(w.picture().at(3, 3).has_value());  // not rebuilt: an empty cell stays empty
}

// Runs the same edit against three answers. Yes rebuilds the picture from the text, No leaves the
// picture and forgets the edit, and None, a question closed without a choice, changes nothing and
// keeps the edit pending.
TEST(Pages, AnEditedSourceTextAsksAndFollowsTheAnswer) {
  struct Case {
    Answer answer;
    bool rebuilt;
    bool pendingAfter;
  };
  for (const Case c : {Case{Answer::Yes, true, false}, Case{Answer::No, false, false},
                       Case{Answer::None, false, true}}) {
    SCOPED_TRACE(int(c.answer));
    Window w;
    w->document().resize(2, 3, false);
    draw(w);
    pick(w, MainWindow::Source);
    // The Q follows code 219 at the end of row 2, making that row four characters long, and the
    // longest row sets the width of a rebuilt picture. Q is also no hex digit, so the escape in
    // the literal "\xDBQ" further on ends at DB; a letter from A to F would be read as part of it.
    edit(w, "Q");
    // The edit counts as unsaved work from the first key, while the picture itself has not changed
    // yet.
    EXPECT_TRUE(w->document().pendingEdits());
    EXPECT_TRUE(w->document().isModified());
    w.prompts.answers = {c.answer};
    pick(w, MainWindow::Editor);
    EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
    // A dismissed question goes back to the edits, as Cancel does.
    EXPECT_EQ(w->currentPage(), c.pendingAfter ? MainWindow::Source : MainWindow::Editor);
    // The grid was 3 columns wide. Taking the text in makes it 4, the length of row 2 with the Q;
    // otherwise it stays 3.
    EXPECT_EQ(w.picture().cols(), c.rebuilt ? 4 : 3);
    if (c.rebuilt) {
      EXPECT_EQ(w.picture().at(2, 4), CellChar(std::uint8_t('Q')));
    }
    EXPECT_EQ(w.picture().at(2, 3), CellChar(std::uint8_t(219)));
    EXPECT_EQ(w->document().pendingEdits(), c.pendingAfter);
    // The edits stay in the box until the Source page is entered again.
    EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("A  \r\n  \xDBQ"));
    // Taken or turned down, the edit is not asked about again.
    w.prompts.answers = {Answer::No};
    // After Yes or No the window is on the Editor page with nothing pending, so the count stays at
    // 1. After None it is still on the Source page, so leaving for About asks a second time, and
    // the No given there lets the last move pass in silence.
    pick(w, MainWindow::About);
    pick(w, MainWindow::Editor);
    EXPECT_EQ(w.prompts.asked.size(), c.pendingAfter ? 2 : 1);
  }
}

// No clears the pending state but not the box. The old text remains readable there until the next
// entry, which writes the canvas over it: two empty cells become two spaces.
TEST(Pages, AnsweringNoKeepsTheEditsUntilTheSourcePageIsEnteredAgain) {
  Window w;
  w->document().resize(1, 2, false);
  pick(w, MainWindow::Source);
  edit(w, "edited");
  w.prompts.answers = {Answer::No};
  pick(w, MainWindow::Editor);
  EXPECT_EQ(w.picture().cols(), 2);
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("  edited"));
  pick(w, MainWindow::Source);
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("  "));
}

// Cancel must undo the change of page as well as keep the text, because the edits can be seen on
// the Source page alone. The picture stays at 2 columns until Yes, which makes it 8: the two
// spaces plus the six letters of "edited".
TEST(Pages, CancelGoesBackToTheSourcePageWithTheEditsInPlace) {
  Window w;
  w->document().resize(1, 2, false);
  pick(w, MainWindow::Source);
  edit(w, "edited");
  w.prompts.answers = {Answer::Cancel};
  pick(w, MainWindow::Editor);
  EXPECT_EQ(w->currentPage(), MainWindow::Source);
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("  edited"));
  EXPECT_TRUE(w->document().pendingEdits());
  EXPECT_EQ(w.picture().cols(), 2);
  // The next entry of the Editor page asks again.
  w.prompts.answers = {Answer::Yes};
  pick(w, MainWindow::Editor);
  EXPECT_EQ(w.prompts.asked, (QStringList{kUpdate, kUpdate}));
  EXPECT_EQ(w.picture().cols(), 8);
}

// The question belongs to leaving the Source page, not to entering the Editor, so the About page
// must raise it as well. With Yes the x typed after the last of 80 columns widens the picture,
// which puts it in row 50, column 81.
TEST(Pages, LeavingForTheAboutPageAsksAndCancelStaysWithTheEdits) {
  Window w;
  pick(w, MainWindow::Source);
  edit(w, "x");
  w.prompts.answers = {Answer::Cancel};
  pick(w, MainWindow::About);
  EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
  EXPECT_EQ(w->currentPage(), MainWindow::Source);
  EXPECT_TRUE(w->document().pendingEdits());
  // Yes takes them in on the way to the About page.
  w.prompts.answers = {Answer::Yes};
  pick(w, MainWindow::About);
  EXPECT_EQ(w->currentPage(), MainWindow::About);
  EXPECT_FALSE(w->document().pendingEdits());
  EXPECT_EQ(w.picture().at(50, 81), CellChar(std::uint8_t('x')));
}

// A page change made from code has to go through the same question as a click, or edits could be
// passed over without a word. The two scripted answers are used in order: Cancel holds the window
// on Source, then Yes lets it reach the Editor with the text taken in.
TEST(Pages, ShowPageAsksAsTheTabDoes) {
  Window w;
  w->showPage(MainWindow::Source);
  EXPECT_EQ(w->currentPage(), MainWindow::Source);
  edit(w, "x");
  w.prompts.answers = {Answer::Cancel, Answer::Yes};
  w->showPage(MainWindow::About);
  EXPECT_EQ(w->currentPage(), MainWindow::Source);
  w->showPage(MainWindow::Editor);
  EXPECT_EQ(w.prompts.asked, (QStringList{kUpdate, kUpdate}));
  EXPECT_EQ(w->currentPage(), MainWindow::Editor);
  EXPECT_EQ(w.picture().at(50, 81), CellChar(std::uint8_t('x')));
}

// The 40000 characters are set by the program, and the single typed y makes the text a pending
// edit, giving one row of 40001, past the limit of 32767 columns. The refusal comes after the user
// has said Yes, so the old picture, the pending state and the page must all survive it.
TEST(Pages, AnEditTooLargeForTheCanvasIsRefusedAndStaysAnEdit) {
  Window w;
  draw(w);
  pick(w, MainWindow::Source);
  w.sourceEdit()->setCodes(QByteArray(40000, 'x'));
  edit(w, "y");
  w.prompts.answers = {Answer::Yes};
  pick(w, MainWindow::Editor);
  EXPECT_EQ(w.prompts.told, QStringList{limits::tooLargeMessage(1, 40001)});
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_TRUE(w->document().pendingEdits());
  // Back with the edits, which no other page shows.
  EXPECT_EQ(w->currentPage(), MainWindow::Source);
}

// The warning is tied to crossing the limit, not to being over it. Row 1 starts at exactly 32767,
// the largest length allowed, so the first key makes 32768 and is reported, while the second key
// adds nothing new.
TEST(Pages, TypingARowPastTheLimitSaysSoAtOnceEachTimeItGoesPast) {
  Window w;
  pick(w, MainWindow::Source);
  w.sourceEdit()->setCodes(QByteArray(32767, 'x') + "\r\nab");
  // The longest row may be any row, not the one typed in.
  w.sourceEdit()->setFocus();
  w.sourceEdit()->moveCursor(QTextCursor::Start);
  QTest::keyClicks(w.sourceEdit(), "y");
  EXPECT_EQ(w.prompts.told, QStringList{limits::tooLargeMessage(2, 32768)});
  QTest::keyClicks(w.sourceEdit(), "z");
  EXPECT_EQ(w.prompts.told.size(), 1);
  // Two steps back are needed to cross the limit again: z takes the row to 32769, so one Backspace
  // leaves 32768, still too long. The second brings it to 32767, after which the next key is a new
  // crossing and gives a second message.
  QTest::keyClick(w.sourceEdit(), Qt::Key_Backspace);
  QTest::keyClick(w.sourceEdit(), Qt::Key_Backspace);
  QTest::keyClicks(w.sourceEdit(), "y");
  EXPECT_EQ(w.prompts.told, QStringList(2, limits::tooLargeMessage(2, 32768)));
  // The long row emptied, the text is well within the limit: nothing said.
  w.prompts.told.clear();
  // End followed by Shift and Home selects the whole long row, and Delete empties it. The text
  // drops from far over the limit to far under it, and the q that follows makes a row of one
  // character.
  QTest::keyClick(w.sourceEdit(), Qt::Key_End);
  QTest::keyClick(w.sourceEdit(), Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClick(w.sourceEdit(), Qt::Key_Delete);
  QTest::keyClicks(w.sourceEdit(), "q");
  EXPECT_TRUE(w.prompts.told.isEmpty());
  // A text the program fills in is no edit of the user's, and a key that
  // leaves a text too large from the start makes nothing newly too large.
  w.sourceEdit()->setCodes(QByteArray(40000, 'x'));
  // The row goes from 40000 to 40001, too long both before and after the key, so there is no
  // crossing to report.
  QTest::keyClicks(w.sourceEdit(), "q");
  EXPECT_TRUE(w.prompts.told.isEmpty());
  // A text filled in within the limit and lengthened past it by a key.
  w.sourceEdit()->setCodes(QByteArray(32767, 'x'));
  // The filled text has to reset what the box knows of its size: the text before it was over the
  // limit, and this one starts at 32767. Without that reset the key that makes 32768 would seem to
  // cross nothing.
  w.sourceEdit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.sourceEdit(), "q");
  EXPECT_EQ(w.prompts.told, QStringList{limits::tooLargeMessage(1, 32768)});
}

// Opening replaces the picture and, on the Source page, the text in the box, and neither may count
// as the user's edit. Otherwise the later move to the Editor page would ask about text nobody
// typed. The CR LF at the end of the file closes row 2 and does not start a third row.
TEST(Pages, OpeningAFileIsNoEdit) {
  ScratchFolder scratch;
  const QString path = scratch.write(QStringLiteral("pic.txt"), "AB\r\nCD\r\n");
  for (const Page page : {MainWindow::Source, MainWindow::About}) {
    SCOPED_TRACE(int(page));
    ScriptedDialogs dialogs;
    dialogs.paths = {path};
    Window w;
    // The window is given the address of a local object. The dialogs are declared before the
    // window and so outlive it, and the pointer is also taken back at the end of each pass.
    w->setFileDialogs(&dialogs);
    pick(w, page);
    QStringList asked;
    if (page == MainWindow::Source) {
      // Edits are unsaved work: open asks about them first.
      edit(w, "edits the file replaces");
      w.prompts.answers = {Answer::Discard};
      asked << QStringLiteral("Glyphmill|Save changes to Untitled?");
    }
    QTest::mouseClick(w.button("openAction"), Qt::LeftButton);
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_FALSE(w->document().pendingEdits());
    EXPECT_FALSE(w->document().isModified());
    // The Source page shows the file's picture at once.
    if (page == MainWindow::Source) {
      EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("AB\r\nCD"));
    }
    // The questions are compared after this move, so the list covers both the opening and the
    // change of page. From Source it holds the one about saving, from About none.
    pick(w, MainWindow::Editor);
    EXPECT_EQ(w.prompts.asked, asked);
    EXPECT_EQ(w.picture().rows(), 2);
    EXPECT_EQ(w.picture().at(2, 2), CellChar(std::uint8_t('D')));
    w->setFileDialogs(nullptr);
  }
}

// The question on leaving and the refill on entering depend on the exact captions of the tabs.
// Changing the case of one letter or adding a space at the end turns both off: no question, a
// picture still 80 wide, and the typed XYZW still in the box on return. Anyone who renames a tab
// must keep the code that compares captions in step.
TEST(Pages, CaptionsAreComparedExactly) {
  Window w;
  pick(w, MainWindow::Source);
  w.sourceEdit()->setCodes("XYZ");
  edit(w, "W");
  w.pages()->tabBar()->setTabText(MainWindow::Editor, QStringLiteral("editor"));
  w.pages()->tabBar()->setTabText(MainWindow::Source, QStringLiteral("Source "));
  pick(w, MainWindow::Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.picture().cols(), 80);
  pick(w, MainWindow::Source);
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("XYZW"));
}

// ---- dimensions panel ----

TEST(Dimensions, CancelPutsTheCurrentCountsBack) {
  // What stands in the two boxes is mere text until Set is pressed. Cancel can therefore throw
  // away even "junk" without a question and writes the counts of the picture back.
  Window w;
  draw(w);
  w.rowsEdit()->setText("7");
  w.columnsEdit()->setText("junk");
  QTest::mouseClick(w.cancelDimensionsButton(), Qt::LeftButton);
  EXPECT_EQ(w.rowsEdit()->text(), QStringLiteral("50"));
  EXPECT_EQ(w.columnsEdit()->text(), QStringLiteral("80"));
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_TRUE(w.prompts.asked.isEmpty());
}

// Yes and No both resize; the answer decides whether the old cells are carried over. That is why
// No at the unchanged size of 50 by 80 still empties the picture. Blanks around a number, a plus
// sign and leading zeros are accepted, and 32767 is the largest count.
TEST(Dimensions, SetResizesWithOrWithoutThePicture) {
  struct Case {
    const char* rows;
    const char* cols;
    Answer answer;
    int wantRows, wantCols;
    bool keptA;
  };
  const Case cases[] = {
      {"50", "80", Answer::Yes, 50, 80, true},
      {"50", "80", Answer::No, 50, 80, false},
      {"1", "1", Answer::No, 1, 1, false},
      {"10", "10", Answer::Yes, 10, 10, true},
      {" +12 ", "1", Answer::Yes, 12, 1, true},
      {"32767", "1", Answer::Yes, 32767, 1, true},
      {"1", "+007", Answer::Yes, 1, 7, true},
      {"60", "100", Answer::Yes, 60, 100, true},
  };
  for (const Case& c : cases) {
    Window w;
    draw(w);
    w.rowsEdit()->setText(c.rows);
    w.columnsEdit()->setText(c.cols);
    w.prompts.answers = {c.answer};
    QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
    SCOPED_TRACE(std::string(c.rows) + "," + c.cols);
    EXPECT_EQ(w.prompts.asked, QStringList{kPreserve});
    EXPECT_EQ(w.picture().rows(), c.wantRows);
    EXPECT_EQ(w.picture().cols(), c.wantCols);
    // The boxes are rewritten with the plain number that was read, so " +12 " becomes 12 and
    // "+007" becomes 7.
    EXPECT_EQ(w.rowsEdit()->text(), QString::number(c.wantRows));
    EXPECT_EQ(w.columnsEdit()->text(), QString::number(c.wantCols));
    EXPECT_EQ(w.picture().at(1, 1), c.keptA ? CellChar(std::uint8_t('A')) : CellChar());
    EXPECT_TRUE(w.prompts.told.isEmpty());
  }
}

// The panel's resize of a coloured picture: the cells that stay keep their
// colours, new ones come in the default pair, without Preserve all do; the
// picture stays coloured in its look either way, and the undo brings all back.
TEST(Dimensions, AColouredPictureKeepsTheColoursOfTheCellsThatStay) {
  colour::Look look;
  look.ice = true;
  const CellGrid was = colouredCells(CellGrid(4, 5), look);
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(int(answer));
    Window w;
    w.picture().replace(was);
    // The history is emptied after the picture is put in place, so the resize is the one step that
    // undo can take back.
    w.picture().clearHistory();
    // From 4 by 5 to 6 by 3 the grid grows in one direction and shrinks in the other, so one
    // resize both adds cells and cuts some off.
    w.rowsEdit()->setText("6");
    w.columnsEdit()->setText("3");
    w.prompts.answers = {answer};
    QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
    ASSERT_EQ(w.picture().rows(), 6);
    ASSERT_TRUE(w.picture().coloured());
    EXPECT_EQ(w.picture().look(), look);
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 3; ++c) {
        // Columns 1 to 3 were all in the old grid, so the row alone decides: rows 1 to 4 carry
        // over with Yes, and rows 5 and 6 are new. With No no cell carries over.
        const bool stays = answer == Answer::Yes && r <= 4;
        EXPECT_EQ(int(w.picture().attributeAt(r, c)), int(stays ? was.attributeAt(r, c) : colour::kDefaultAttribute))
            << r << "," << c;
      }
    // One undo must restore size, characters and colours together, including the two columns that
    // were cut off.
    w->undo();
    EXPECT_EQ(w.picture().grid(), was);
  }
}

// Checked before the question, so a refusal asks nothing.
TEST(Dimensions, TextThatIsNoCountIsReportedAndChangesNothing) {
  struct Case {
    const char* rows;
    const char* cols;
    const char* message;
  };
  // Each row has one bad box, which the message names and quotes as typed, while a box of blanks
  // counts as empty. A space inside a number is refused although blanks around it are not. 32768
  // is one past the range, and the twenty digit numbers do not fit even in 64 bits, so reading
  // them must fail and not wrap round to some valid count.
  const Case cases[] = {
      {"", "80", "The Rows box is empty."},
      {"40", "  ", "The Columns box is empty."},
      {"abc", "80", "The Rows box holds \"abc\"."},
      {"40", "12.5", "The Columns box holds \"12.5\"."},
      {"32768", "80", "The Rows box holds \"32768\"."},
      {"99999999999999999999", "80",
       "The Rows box holds \"99999999999999999999\"."},
      {"1e3", "80", "The Rows box holds \"1e3\"."},
      {"-", "80", "The Rows box holds \"-\"."},
      {"4 0", "80", "The Rows box holds \"4 0\"."},
      {"0", "80", "The Rows box holds \"0\"."},
      {"40", "-5", "The Columns box holds \"-5\"."},
      {"-99999999999999999999", "80", "The Rows box holds \"-99999999999999999999\"."},
  };
  for (const Case& c : cases) {
    Window w;
    draw(w);
    w.rowsEdit()->setText(c.rows);
    w.columnsEdit()->setText(c.cols);
    // An answer is ready although no question may come. Were it asked before the check, No would
    // empty the picture and the test of cell 1,1 would fail too.
    w.prompts.answers = {Answer::No};
    QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
    EXPECT_TRUE(w.prompts.asked.isEmpty());
    EXPECT_EQ(w.prompts.told,
              QStringList{QString::fromUtf8(c.message) + QStringLiteral(" It needs a whole number from 1 to 32767.")});
    EXPECT_EQ(w.picture().rows(), 50);
    EXPECT_EQ(w.picture().cols(), 80);
    EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
    // The rejected text stays in the boxes for the user to correct; it is not put back to 50 and
    // 80 as Cancel would do.
    EXPECT_EQ(w.rowsEdit()->text(), QString::fromUtf8(c.rows));
    EXPECT_EQ(w.columnsEdit()->text(), QString::fromUtf8(c.cols));
  }
}

// Each count is within 1 to 32767, so the check of the single boxes passes, but together they ask
// for 1,073,676,289 cells. A second check on the pair has to refuse them, also before the
// question, with the same message that the Source text gets.
TEST(Dimensions, CountsTooLargeForTheCanvasAreRefusedWithTheCanvasMessage) {
  Window w;
  draw(w);
  w.rowsEdit()->setText("32767");
  w.columnsEdit()->setText("32767");
  w.prompts.answers = {Answer::Yes};
  QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.prompts.told, QStringList{limits::tooLargeMessage(32767, 32767)});
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_EQ(w.rowsEdit()->text(), QStringLiteral("32767"));
}

// Closing the question is not the same as No: No would resize to 10 rows with an empty picture,
// while no answer must drop the whole resize.
TEST(Dimensions, NoAnswerToTheQuestionLeavesEverything) {
  Window w;
  draw(w);
  w.rowsEdit()->setText("10");
  QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);  // no scripted answer
  EXPECT_EQ(w.prompts.asked, QStringList{kPreserve});
  EXPECT_TRUE(w.prompts.told.isEmpty());
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
}
