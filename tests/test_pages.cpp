#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "files/MDialog.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

const QString kUpdate = QStringLiteral("Glyphmill|Update image with source?");
const QString kPreserve = QStringLiteral("|Preserve image?");

enum Page { Editor = 0, Source = 1, About = 2 };

// Picks a page the way the user does: a click on its tab.
void pick(Window& w, int page) {
  QTabBar* strip = w->tab_Main->strip();
  ASSERT_NE(w->tab_Main->Tab(), page);
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(page).center());
}

void draw(Window& w) {
  w->SetCell(1, 1, std::uint8_t('A'));
  w->SetCell(2, 3, std::uint8_t(219));
}

}  // namespace

// An edit of the Source text through a real key event.
void edit(Window& w, const char* typed) {
  w->txt_Source->setFocus();
  w->txt_Source->moveCursor(QTextCursor::End);
  QTest::keyClicks(w->txt_Source, typed);
}

TEST(Pages, ADrawingSurvivesAVisitToTheAboutPage) {
  Window w;
  draw(w);
  pick(w, About);
  pick(w, Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w->iRows, 50);
  EXPECT_EQ(w->iCols, 80);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_EQ(w->sCells.at(2, 3), CellChar(std::uint8_t(219)));
}

TEST(Pages, EnteringTheSourcePageShowsTheCanvasAndLeavesTheFlagClear) {
  Window w;
  w->SetDimensions(2, 3, false);
  w->SetCell(1, 1, std::uint8_t('A'));
  w->SetCell(1, 3, std::uint8_t('B'));
  pick(w, Source);
  edit(w, "stale edits");
  // Leaving for any page asks about the edits; No drops them.
  w.prompts.answers = {Answer::No};
  pick(w, About);
  EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
  pick(w, Source);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("A B\r\n   "));
  EXPECT_FALSE(w->bSourceChanged);
}

TEST(Pages, TheSourcePageUneditedAsksNothingAndRebuildsNothing) {
  Window w;
  w->SetDimensions(3, 4, false);
  draw(w);
  pick(w, Source);
  pick(w, Editor);
  // Drawn after the Source page, kept through the About page.
  w->SetCell(3, 4, std::uint8_t('Z'));
  pick(w, About);
  pick(w, Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_EQ(w->sCells.at(3, 4), CellChar(std::uint8_t('Z')));
  EXPECT_FALSE(w->sCells.at(3, 3).has_value());  // not rebuilt: an empty cell stays empty
}

TEST(Pages, AnEditedSourceTextAsksAndFollowsTheAnswer) {
  struct Case {
    Answer answer;
    bool rebuilt;
    bool flagAfter;
  };
  for (const Case c : {Case{Answer::Yes, true, false}, Case{Answer::No, false, false},
                       Case{Answer::None, false, true}}) {
    SCOPED_TRACE(int(c.answer));
    Window w;
    w->SetDimensions(2, 3, false);
    draw(w);
    pick(w, Source);
    edit(w, "Q");
    EXPECT_TRUE(w->bSourceChanged);
    w.prompts.answers = {c.answer};
    pick(w, Editor);
    EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
    // A dismissed question goes back to the edits, as Cancel does.
    EXPECT_EQ(w->tab_Main->Tab(), int(c.flagAfter ? Source : Editor));
    EXPECT_EQ(w->iCols, c.rebuilt ? 4 : 3);
    if (c.rebuilt) {
      EXPECT_EQ(w->sCells.at(2, 4), CellChar(std::uint8_t('Q')));
    }
    EXPECT_EQ(w->sCells.at(2, 3), CellChar(std::uint8_t(219)));
    EXPECT_EQ(w->bSourceChanged, c.flagAfter);
    // The edits stay in the box until the Source page is entered again.
    EXPECT_EQ(w->txt_Source->Text(), QByteArray("A  \r\n  \xDBQ"));
    // Taken or turned down, the edit is not asked about again.
    w.prompts.answers = {Answer::No};
    pick(w, About);
    pick(w, Editor);
    EXPECT_EQ(w.prompts.asked.size(), c.flagAfter ? 2 : 1);
  }
}

TEST(Pages, AnsweringNoKeepsTheEditsUntilTheSourcePageIsEnteredAgain) {
  Window w;
  w->SetDimensions(1, 2, false);
  pick(w, Source);
  edit(w, "edited");
  w.prompts.answers = {Answer::No};
  pick(w, Editor);
  EXPECT_EQ(w->iCols, 2);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("  edited"));
  pick(w, Source);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("  "));
}

TEST(Pages, CancelGoesBackToTheSourcePageWithTheEditsInPlace) {
  Window w;
  w->SetDimensions(1, 2, false);
  pick(w, Source);
  edit(w, "edited");
  w.prompts.answers = {Answer::Cancel};
  pick(w, Editor);
  EXPECT_EQ(w->tab_Main->Tab(), int(Source));
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("  edited"));
  EXPECT_TRUE(w->bSourceChanged);
  EXPECT_EQ(w->iCols, 2);
  // The next entry of the Editor page asks again.
  w.prompts.answers = {Answer::Yes};
  pick(w, Editor);
  EXPECT_EQ(w.prompts.asked, (QStringList{kUpdate, kUpdate}));
  EXPECT_EQ(w->iCols, 8);
}

TEST(Pages, LeavingForTheAboutPageAsksAndCancelStaysWithTheEdits) {
  Window w;
  pick(w, Source);
  edit(w, "x");
  w.prompts.answers = {Answer::Cancel};
  pick(w, About);
  EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
  EXPECT_EQ(w->tab_Main->Tab(), int(Source));
  EXPECT_TRUE(w->bSourceChanged);
  // Yes takes them in on the way to the About page.
  w.prompts.answers = {Answer::Yes};
  pick(w, About);
  EXPECT_EQ(w->tab_Main->Tab(), int(About));
  EXPECT_FALSE(w->bSourceChanged);
  EXPECT_EQ(w->sCells.at(50, 81), CellChar(std::uint8_t('x')));
}

TEST(Pages, AnEditTooLargeForTheCanvasIsRefusedAndStaysAnEdit) {
  Window w;
  draw(w);
  pick(w, Source);
  w->txt_Source->SetText(QByteArray(40000, 'x'));
  edit(w, "y");
  w.prompts.answers = {Answer::Yes};
  pick(w, Editor);
  EXPECT_EQ(w.prompts.told, QStringList{FMain::TooLargeMessage(1, 40001)});
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_TRUE(w->bSourceChanged);
  // Back with the edits, which no other page shows.
  EXPECT_EQ(w->tab_Main->Tab(), int(Source));
}

TEST(Pages, OpeningAFileIsNoEdit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pic.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("AB\r\nCD\r\n");
  f.close();
  struct OneFile : FileDialogs {
    QString path;
    QString Choose(Kind, QWidget*, Prompts&, const QStringList&, const QString&, const QString&) override {
      return path;
    }
  } dialogs;
  dialogs.path = path;
  for (const Page page : {Source, About}) {
    Window w;
    w->setFileDialogs(&dialogs);
    pick(w, page);
    QStringList asked;
    if (page == Source) {
      // Edits are unsaved work: open asks about them first.
      edit(w, "edits the file replaces");
      w.prompts.answers = {Answer::Discard};
      asked << QStringLiteral("Glyphmill|Save changes to Untitled?");
    }
    w->tlb_Source_ButtonClick(QStringLiteral("open"));
    EXPECT_FALSE(w->bSourceChanged);
    pick(w, Editor);
    EXPECT_EQ(w.prompts.asked, asked);
    EXPECT_EQ(w->iRows, 2);
    EXPECT_EQ(w->sCells.at(2, 2), CellChar(std::uint8_t('D')));
    w->setFileDialogs(nullptr);
  }
}

TEST(Pages, CaptionsAreComparedExactly) {
  Window w;
  pick(w, Source);
  w->txt_Source->SetText("XYZ");
  edit(w, "W");
  w->tab_Main->strip()->setTabText(Editor, QStringLiteral("editor"));
  w->tab_Main->strip()->setTabText(Source, QStringLiteral("Source "));
  pick(w, Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w->iCols, 80);
  pick(w, Source);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("XYZW"));
}

// ---- dimensions panel ----

TEST(Dimensions, CancelPutsTheCurrentCountsBack) {
  Window w;
  draw(w);
  w->txt_Rows->setText("7");
  w->txt_Cols->setText("junk");
  QTest::mouseClick(w->cmd_Dim_Cancel, Qt::LeftButton);
  EXPECT_EQ(w->txt_Rows->text(), QStringLiteral("50"));
  EXPECT_EQ(w->txt_Cols->text(), QStringLiteral("80"));
  EXPECT_EQ(w->iRows, 50);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_TRUE(w.prompts.asked.isEmpty());
}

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
    w->txt_Rows->setText(c.rows);
    w->txt_Cols->setText(c.cols);
    w.prompts.answers = {c.answer};
    QTest::mouseClick(w->cmd_Dim_Set, Qt::LeftButton);
    SCOPED_TRACE(std::string(c.rows) + "," + c.cols);
    EXPECT_EQ(w.prompts.asked, QStringList{kPreserve});
    EXPECT_EQ(w->iRows, c.wantRows);
    EXPECT_EQ(w->iCols, c.wantCols);
    EXPECT_EQ(w->txt_Rows->text(), QString::number(c.wantRows));
    EXPECT_EQ(w->txt_Cols->text(), QString::number(c.wantCols));
    EXPECT_EQ(w->sCells.at(1, 1), c.keptA ? CellChar(std::uint8_t('A')) : CellChar());
    EXPECT_TRUE(w.prompts.told.isEmpty());
  }
}

// Checked before the question, so a refusal asks nothing.
TEST(Dimensions, TextThatIsNoCountIsReportedAndChangesNothing) {
  struct Case {
    const char* rows;
    const char* cols;
    const char* message;
  };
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
    w->txt_Rows->setText(c.rows);
    w->txt_Cols->setText(c.cols);
    w.prompts.answers = {Answer::No};
    QTest::mouseClick(w->cmd_Dim_Set, Qt::LeftButton);
    EXPECT_TRUE(w.prompts.asked.isEmpty());
    EXPECT_EQ(w.prompts.told,
              QStringList{QString::fromUtf8(c.message) + QStringLiteral(" It needs a whole number from 1 to 32767.")});
    EXPECT_EQ(w->iRows, 50);
    EXPECT_EQ(w->iCols, 80);
    EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
    EXPECT_EQ(w->txt_Rows->text(), QString::fromUtf8(c.rows));
    EXPECT_EQ(w->txt_Cols->text(), QString::fromUtf8(c.cols));
  }
}

TEST(Dimensions, CountsTooLargeForTheCanvasAreRefusedWithTheCanvasMessage) {
  Window w;
  draw(w);
  w->txt_Rows->setText("32767");
  w->txt_Cols->setText("32767");
  w.prompts.answers = {Answer::Yes};
  QTest::mouseClick(w->cmd_Dim_Set, Qt::LeftButton);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.prompts.told, QStringList{FMain::TooLargeMessage(32767, 32767)});
  EXPECT_EQ(w->iRows, 50);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_EQ(w->txt_Rows->text(), QStringLiteral("32767"));
}

TEST(Dimensions, NoAnswerToTheQuestionLeavesEverything) {
  Window w;
  draw(w);
  w->txt_Rows->setText("10");
  QTest::mouseClick(w->cmd_Dim_Set, Qt::LeftButton);  // no scripted answer
  EXPECT_EQ(w.prompts.asked, QStringList{kPreserve});
  EXPECT_TRUE(w.prompts.told.isEmpty());
  EXPECT_EQ(w->iRows, 50);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
}
