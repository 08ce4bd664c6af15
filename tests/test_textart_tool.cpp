// The text-art tool in the window: chosen by key or button, its strip over
// the canvas letters the text as it is typed, the lettering floats as a
// pasted block until a click or Enter places it (one step), Escape drops
// it; fonts from a file join the list.
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "support/Fixtures.h"
#include "textart/TextArt.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

class TextArt : public ::testing::Test {
 protected:
  TextArt() {
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.main.get());
    w->document().resize(20, 60, false);
    w.picture().clearHistory();
    w->setFileDialogs(&dialogs);
  }
  ~TextArt() override { w->setFileDialogs(nullptr); }

  QFrame* panel() { return w.find<QFrame>("textArtPanel"); }
  QLineEdit* text() { return w.find<QLineEdit>("textArtText"); }
  QComboBox* fonts() { return w.find<QComboBox>("textArtFont"); }
  void key(int k, Qt::KeyboardModifiers mods = {}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w.main.get(), Qt::Key(k), mods);
  }
  void choose() { QTest::keyClick(w.main.get(), Qt::Key_A); }
  // The lettering of the Qt-free core, placed at a cell, as the picture should hold it.
  CellGrid expected(const char* font, const std::u32string& s, int top, int left, drawing::Style style = drawing::Style::Single) {
    CellGrid grid(20, 60);
    const std::optional<textart::Font> f = textart::bundled(font);
    EXPECT_TRUE(f);
    const CellGrid block = *textart::letter(*f, s, style);
    for (int r = 1; r <= block.rows(); ++r)
      for (int c = 1; c <= block.cols(); ++c) grid.set(top + r - 1, left + c - 1, block.at(r, c));
    return grid;
  }
  Window w;
  ScriptedDialogs dialogs;
};

TEST_F(TextArt, TheKeyShowsTheStripAndEnterPlacesOneStep) {
  EXPECT_FALSE(panel());
  w.moveTo(3, 5, Qt::NoButton);
  choose();
  EXPECT_EQ(w.currentTool(), QStringLiteral("Text art"));
  ASSERT_TRUE(panel());
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), text());
  EXPECT_EQ(fonts()->currentText(), QStringLiteral("standard"));
  EXPECT_EQ(fonts()->count(), 18);
  QTest::keyClicks(text(), QStringLiteral("Hi"));
  // In the strip up and down move the block, left and right the text's cursor.
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  key(Qt::Key_Up);
  key(Qt::Key_Left);
  EXPECT_EQ(text()->cursorPosition(), 1);
  // Floating, not yet in the picture; the preview shows it.
  EXPECT_EQ(w.picture().grid(), CellGrid(20, 60));
  EXPECT_TRUE(w.find<QLabel>("textArtPreview")->text().contains(QStringLiteral("|_| |_|_|")));
  key(Qt::Key_Return);
  EXPECT_EQ(w.picture().grid(), expected("standard", U"Hi", 4, 5));
  w->undo();
  EXPECT_EQ(w.picture().grid(), CellGrid(20, 60));
  w->redo();
  EXPECT_EQ(w.picture().grid(), expected("standard", U"Hi", 4, 5));
}

TEST_F(TextArt, ArrowsPointerAndClickOnTheCanvas) {
  QTest::mouseClick(w.button("textartTool"), Qt::LeftButton);
  EXPECT_EQ(w.currentTool(), QStringLiteral("Text art"));
  fonts()->setCurrentText(QStringLiteral("small"));
  QTest::keyClicks(text(), QStringLiteral("ok"));
  // The pointer carries the block; on the canvas the arrows move it.
  w.moveTo(6, 10, Qt::NoButton);
  w.canvas()->setFocus();
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  key(Qt::Key_Left);
  key(Qt::Key_Enter);
  EXPECT_EQ(w.picture().grid(), expected("small", U"ok", 8, 9));
  // Enter floats it again, a click places it where it falls.
  key(Qt::Key_Return);
  w.moveTo(1, 30, Qt::NoButton);
  w.press(2, 40);
  w.release(2, 40);
  CellGrid both = expected("small", U"ok", 8, 9);
  const CellGrid second = expected("small", U"ok", 2, 40);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 60; ++c)
      if (second.at(r, c)) both.set(r, c, second.at(r, c));
  EXPECT_EQ(w.picture().grid(), both);
  w->undo();
  EXPECT_EQ(w.picture().grid(), expected("small", U"ok", 8, 9));
}

TEST_F(TextArt, EscapeAndAnotherToolDropTheBlock) {
  choose();
  QTest::keyClicks(text(), QStringLiteral("x"));
  w.moveTo(2, 2, Qt::NoButton);
  key(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), w.canvas());  // where the tools' keys work again
  // Nothing floats: a click places nothing.
  w.press(2, 2);
  w.release(2, 2);
  EXPECT_EQ(w.picture().grid(), CellGrid(20, 60));
  EXPECT_FALSE(w.picture().canUndo());
  // Floated again, then another tool: the strip goes, and the block with it.
  key(Qt::Key_Return);
  QTest::keyClick(w.canvas(), Qt::Key_P);
  EXPECT_EQ(w.currentTool(), QStringLiteral("Point"));
  EXPECT_FALSE(panel()->isVisible());
  w.press(4, 4);
  w.release(4, 4);
  EXPECT_EQ(w.picture().grid().at(4, 4), w->characters().code(CharacterSlots::Primary));
  EXPECT_EQ(w.picture().grid().at(2, 2), std::nullopt);
  // Chosen again, the strip keeps the text.
  choose();
  EXPECT_TRUE(panel()->isVisible());
  EXPECT_EQ(text()->text(), QStringLiteral("x"));
}

TEST_F(TextArt, FontsFromAFileJoinTheList) {
  ScratchFolder folder;
  // A TheDraw file of two fonts: an outline O, and a block I.
  auto font = [](const char* name, char type, char letter, const std::string& glyph) {
    std::string b("\x55\xAA\x00\xFF", 4);
    b += char(std::strlen(name));
    b += std::string(name) + std::string(12 - std::strlen(name), '\0') + std::string(4, '\0');
    b += type;
    b += '\x01';
    b += char(glyph.size());
    b += '\0';
    for (int c = '!'; c <= '~'; ++c) b += c == letter ? std::string(2, '\0') : std::string("\xFF\xFF", 2);
    return b + glyph;
  };
  const std::string file = std::string("\x13TheDraw FONTS file\x1A") +
                           font("RING", 0, 'O', std::string("\x02\x02" "CD\rEF\0", 8)) +
                           font("BAR", 1, 'I', std::string("\x01\x02" "\xDB\r\xDB\0", 7));
  dialogs.paths = {folder.write(QStringLiteral("pack.tdf"), QByteArray(file.data(), qsizetype(file.size()))),
                   folder.write(QStringLiteral("notes.txt"), "no font")};
  choose();
  QTest::mouseClick(w.find<QToolButton>("textArtOpenFont"), Qt::LeftButton);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_TRUE(dialogs.calls[0].filters[0].contains(QStringLiteral("*.tdf")));
  EXPECT_EQ(fonts()->count(), 20);
  EXPECT_EQ(fonts()->currentText(), QStringLiteral("RING"));
  EXPECT_EQ(fonts()->itemText(19), QStringLiteral("BAR"));
  // The outline is drawn in the box style of the moment.
  w.moveTo(1, 1, Qt::NoButton);
  QTest::keyClicks(text(), QStringLiteral("o"));
  key(Qt::Key_Return);
  EXPECT_EQ(w.picture().grid().at(1, 1), CellChar(0xDA));
  EXPECT_EQ(w.picture().grid().at(2, 2), CellChar(0xD9));
  w->toolBox().setStyle(drawing::Style::Double);
  w.moveTo(5, 1, Qt::NoButton);
  key(Qt::Key_Return);
  key(Qt::Key_Return);
  EXPECT_EQ(w.picture().grid().at(5, 1), CellChar(0xC9));
  EXPECT_EQ(w.picture().grid().at(6, 2), CellChar(0xBC));
  // A style chosen while the block floats shows at the pointer's next move.
  key(Qt::Key_Return);
  w->toolBox().setStyle(drawing::Style::DoubleVertical);
  w.moveTo(8, 1, Qt::NoButton);
  key(Qt::Key_Return);
  EXPECT_EQ(w.picture().grid().at(8, 1), CellChar(0xD6));
  // A file that holds no font says so in the preview and changes no list.
  QTest::mouseClick(w.find<QToolButton>("textArtOpenFont"), Qt::LeftButton);
  EXPECT_EQ(fonts()->count(), 20);
  EXPECT_TRUE(w.find<QLabel>("textArtPreview")->text().contains(QStringLiteral("neither a FIGlet font")));
  // A dialog given up adds nothing either.
  QTest::mouseClick(w.find<QToolButton>("textArtOpenFont"), Qt::LeftButton);
  EXPECT_EQ(fonts()->count(), 20);
}

}  // namespace
