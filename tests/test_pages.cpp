#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "support/Fixtures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kUpdate = QStringLiteral("Runeloom|Update image with source?");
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

TEST(Pages, BeforeTheSourceTextEverChangesTheEditorRebuildsWithoutAsking) {
  Window w;
  draw(w);
  pick(w, About);
  pick(w, Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w->iRows, 1);
  EXPECT_EQ(w->iCols, 1);
  EXPECT_FALSE(w->sCells.at(1, 1).has_value());
}

TEST(Pages, EnteringTheSourcePageShowsTheCanvasAndSetsTheFlag) {
  Window w;
  w->SetDimensions(2, 3, false);
  w->SetCell(1, 1, std::uint8_t('A'));
  w->SetCell(1, 3, std::uint8_t('B'));
  w->txt_Source->SetText("stale edits");
  pick(w, Source);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("A B\r\n   "));
  EXPECT_TRUE(w->bSourceChanged);
}

TEST(Pages, BackFromTheSourcePageAsksAndFollowsTheAnswer) {
  struct Case {
    Answer answer;
    bool rebuilt;
  };
  for (const Case c : {Case{Answer::Yes, true}, Case{Answer::No, false}, Case{Answer::None, false}}) {
    Window w;
    w->SetDimensions(3, 4, false);
    draw(w);
    pick(w, Source);
    w.prompts.answers = {c.answer};
    pick(w, Editor);
    EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
    EXPECT_EQ(w->iRows, 3);
    EXPECT_EQ(w->iCols, 4);
    EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
    EXPECT_EQ(w->sCells.at(2, 3), CellChar(std::uint8_t(219)));
    // Rebuilt from its own rendering, every empty cell now holds a space.
    EXPECT_EQ(w->sCells.at(3, 4), c.rebuilt ? CellChar(std::uint8_t(' ')) : CellChar()) << int(c.answer);
    EXPECT_TRUE(w->bSourceChanged);
  }
}

TEST(Pages, AnsweringNoKeepsTheEditsUntilTheSourcePageIsEnteredAgain) {
  Window w;
  w->SetDimensions(1, 2, false);
  pick(w, Source);
  w->txt_Source->SetText("edited");
  w.prompts.answers = {Answer::No};
  pick(w, Editor);
  EXPECT_EQ(w->iCols, 2);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("edited"));
  EXPECT_TRUE(w->bSourceChanged);
  pick(w, Source);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("  "));
}

TEST(Pages, CancelGoesBackToTheSourcePageWithTheEditsInPlace) {
  Window w;
  w->SetDimensions(1, 2, false);
  pick(w, Source);
  w->txt_Source->SetText("edited");
  w.prompts.answers = {Answer::Cancel};
  pick(w, Editor);
  EXPECT_EQ(w->tab_Main->Tab(), int(Source));
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("edited"));
  EXPECT_TRUE(w->bSourceChanged);
  EXPECT_EQ(w->iCols, 2);
  // The next entry of the Editor page asks again.
  w.prompts.answers = {Answer::Yes};
  pick(w, Editor);
  EXPECT_EQ(w.prompts.asked, (QStringList{kUpdate, kUpdate}));
  EXPECT_EQ(w->iCols, 6);
}

TEST(Pages, CancelFromTheAboutPageGoesBackThere) {
  Window w;
  pick(w, Source);
  pick(w, About);
  w.prompts.answers = {Answer::Cancel};
  pick(w, Editor);
  EXPECT_EQ(w.prompts.asked, QStringList{kUpdate});
  EXPECT_EQ(w->tab_Main->Tab(), int(About));
}

TEST(Pages, DrawingAfterTheSourcePageIsLostOnYes) {
  Window w;
  w->SetDimensions(2, 2, false);
  pick(w, Source);
  pick(w, Editor);  // no scripted answer: nothing happens
  w->SetCell(2, 2, std::uint8_t('Z'));
  pick(w, About);
  w.prompts.answers = {Answer::Yes};
  pick(w, Editor);
  EXPECT_EQ(w->sCells.at(2, 2), CellChar(std::uint8_t(' ')));
}

TEST(Pages, CaptionsAreComparedExactly) {
  Window w;
  pick(w, Source);
  w->txt_Source->SetText("XYZ");
  w->tab_Main->strip()->setTabText(Editor, QStringLiteral("editor"));
  w->tab_Main->strip()->setTabText(Source, QStringLiteral("Source "));
  pick(w, Editor);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w->iCols, 80);
  pick(w, Source);
  EXPECT_EQ(w->txt_Source->Text(), QByteArray("XYZ"));
}

TEST(Pages, EditingTheSourceTextSetsTheFlag) {
  Window w;
  pick(w, Source);
  w->bSourceChanged = false;
  w->txt_Source->setFocus();
  QTest::keyClick(w->txt_Source, Qt::Key_A);
  EXPECT_TRUE(w->bSourceChanged);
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
      {"0", "-5", Answer::Yes, 1, 1, true},
      {"1", "1", Answer::No, 1, 1, false},
      {"10", "10", Answer::Yes, 10, 10, true},
      {" +12 ", "-32768", Answer::Yes, 12, 1, true},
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

TEST(Dimensions, TextThatIsNoCountIsReportedAndChangesNothing) {
  struct Case {
    const char* rows;
    const char* cols;
    const char* message;
  };
  const Case cases[] = {
      {"", "80", "The Rows box is empty. It needs a whole number from -32768 to 32767."},
      {"40", "  ", "The Columns box is empty. It needs a whole number from -32768 to 32767."},
      {"abc", "80", "The Rows box holds \"abc\". It needs a whole number from -32768 to 32767."},
      {"40", "12.5", "The Columns box holds \"12.5\". It needs a whole number from -32768 to 32767."},
      {"32768", "80", "The Rows box holds \"32768\". It needs a whole number from -32768 to 32767."},
      {"40", "-32769", "The Columns box holds \"-32769\". It needs a whole number from -32768 to 32767."},
      {"99999999999999999999", "80",
       "The Rows box holds \"99999999999999999999\". It needs a whole number from -32768 to 32767."},
      {"1e3", "80", "The Rows box holds \"1e3\". It needs a whole number from -32768 to 32767."},
      {"-", "80", "The Rows box holds \"-\". It needs a whole number from -32768 to 32767."},
      {"4 0", "80", "The Rows box holds \"4 0\". It needs a whole number from -32768 to 32767."},
  };
  for (const Case& c : cases) {
    Window w;
    draw(w);
    w->txt_Rows->setText(c.rows);
    w->txt_Cols->setText(c.cols);
    w.prompts.answers = {Answer::No};
    QTest::mouseClick(w->cmd_Dim_Set, Qt::LeftButton);
    EXPECT_EQ(w.prompts.asked, QStringList{kPreserve});
    EXPECT_EQ(w.prompts.told, QStringList{QString::fromUtf8(c.message)});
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
  EXPECT_EQ(w.prompts.told, QStringList{FMain::TooLargeMessage(32767, 32767)});
  EXPECT_EQ(w->iRows, 50);
  EXPECT_EQ(w->sCells.at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_EQ(w->txt_Rows->text(), QStringLiteral("32767"));
}

TEST(Dimensions, NoAnswerToTheQuestionLeavesEverything) {
  Window w;
  draw(w);
  w->txt_Rows->setText("abc");
  QTest::mouseClick(w->cmd_Dim_Set, Qt::LeftButton);  // no scripted answer
  EXPECT_TRUE(w.prompts.told.isEmpty());
  EXPECT_EQ(w->iRows, 50);
}
