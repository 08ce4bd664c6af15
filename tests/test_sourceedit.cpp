// The Source page's text box: codes in and out, glyphs shown, and every way
// text from outside enters it.
#include "core/Cp437.h"
#include "widgets/SourceEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <functional>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace {

QByteArray everyByte() {
  QByteArray b;
  for (int i = 0; i < 256; ++i) b.append(char(i));
  return b;
}

struct Box {
  Box() : box(nullptr) {
    box.resize(400, 300);
    box.show();
    (void)QTest::qWaitForWindowExposed(&box);
    box.setFocus();
  }
  SourceEdit box;
};

// Typing through key events that carry the text, as a keyboard layout
// beyond ASCII gives them.
void type(QWidget* w, const QString& text) {
  for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

}  // namespace

TEST(SourceEdit, EveryByteComesBackAndOnlyCrLfBreaksALine) {
  struct Case {
    QByteArray bytes;
    int lines;
  };
  const Case cases[] = {
      {everyByte(), 1},                        // 10 and 13 apart: each one glyph
      {everyByte() + "\r\n" + everyByte(), 2},
      {QByteArray("\n\r"), 1},                 // LF then CR is no line break
      {QByteArray("\r\r\n\n"), 2},
      {QByteArray("\r\n"), 2},
      {QByteArray("\r\n\r\n"), 3},
      {QByteArray(3, '\0'), 1},
      {QByteArray("\xFF \xFF"), 1},            // the no-break space glyph stays itself
  };
  Box b;
  for (const Case& c : cases) {
    b.box.setCodes(c.bytes);
    EXPECT_EQ(b.box.codes(), c.bytes) << c.bytes.toHex().constData();
    EXPECT_EQ(b.box.document()->blockCount(), c.lines) << c.bytes.toHex().constData();
  }
}

TEST(SourceEdit, ShowsEachCodeAsItsGlyph) {
  Box b;
  b.box.setCodes(QByteArray("A\x01\n\r\xDB"));
  const QString shown = b.box.document()->firstBlock().text();
  ASSERT_EQ(shown.size(), 5);
  EXPECT_EQ(shown[0], u'A');
  EXPECT_EQ(shown[1].unicode(), 0x263A);
  EXPECT_EQ(shown[2].unicode(), 0x25D9);
  EXPECT_EQ(shown[3].unicode(), 0x266A);
  EXPECT_EQ(shown[4].unicode(), 0x2588);
}

TEST(SourceEdit, TypedTextIsHeldAsCodesAndForeignCharactersAsTheNearestGlyphOrQuestionMarks) {
  Box b;
  // é is code 130, ━ is drawn as ─, € has nothing near.
  type(&b.box, QStringLiteral("a\u00e9\u20ac\u2588\u2501"));
  QTest::keyClick(&b.box, Qt::Key_Tab);
  QTest::keyClick(&b.box, Qt::Key_Return);
  QTest::keyClicks(&b.box, "z");
  EXPECT_EQ(b.box.codes(), QByteArray("a\x82?\xDB\xC4\t\r\nz"));
  // What the box shows is what it saves: the tab is shown as its glyph.
  EXPECT_EQ(b.box.document()->firstBlock().text(), QStringLiteral("a\u00e9?\u2588\u2500\u25cb"));
}

TEST(SourceEdit, PastedTextKeepsItsLinesAndItsBoxDrawing) {
  struct Case {
    QString pasted;
    QByteArray held;
  };
  const Case cases[] = {
      {QStringLiteral("\u2554\u2550\u2557\n\u255a\u2550\u255d"), QByteArray("\xC9\xCD\xBB\r\n\xC8\xCD\xBC")},
      {QStringLiteral("a\r\nb\rc"), QByteArray("a\r\nb\r\nc")},
      {QStringLiteral("\U0001F600x"), QByteArray("?x")},  // one character outside the code page, one "?"
      {QStringLiteral("\u4e2d\u00a0"), QByteArray("?\xFF")},
      {QStringLiteral("\u250f\u2501\u2513\n\u2570\u2504\u256f"), QByteArray("\xDA\xC4\xBF\r\n\xC0\xC4\xD9")},
  };
  Box b;
  for (const Case& c : cases) {
    b.box.clear();
    QApplication::clipboard()->setText(c.pasted);
    b.box.paste();
    EXPECT_EQ(b.box.codes(), c.held) << c.pasted.toStdString();
  }
}

TEST(SourceEdit, CopyCarriesTheGlyphs) {
  Box b;
  b.box.setCodes(QByteArray("\xC9\xCD\r\n\x0D\xFF"));
  b.box.selectAll();
  b.box.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\u2554\u2550\n\u266a\u00a0"));
}

namespace {

// Drops text on the box as a drag from another program would.
void drop(SourceEdit& box, const QString& text) {
  QMimeData mime;
  mime.setText(text);
  const QPoint at = box.viewport()->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &move);
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &dropped);
}

}  // namespace

TEST(SourceEdit, EveryWayOfBreakingALineGivesCrLf) {
  Box b;
  QTest::keyClicks(&b.box, "XY");
  QTest::keyClick(&b.box, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&b.box, "Z");
  QTest::keyClick(&b.box, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
  QTest::keyClicks(&b.box, "W");
  QTest::keyClick(&b.box, Qt::Key_Return);
  QTest::keyClicks(&b.box, "V");
  EXPECT_EQ(b.box.codes(), QByteArray("XY\r\nZ\r\nW\r\nV"));
  EXPECT_EQ(b.box.document()->blockCount(), 4);
  // Undone, the Shift+Enter break goes as one step, as a plain one does.
  b.box.setCodes("AB");
  b.box.moveCursor(QTextCursor::End);
  QTest::keyClick(&b.box, Qt::Key_Return, Qt::ShiftModifier);
  b.box.undo();
  EXPECT_EQ(b.box.codes(), QByteArray("AB"));

  struct Case {
    QString text;
    QByteArray held;
  };
  const Case cases[] = {
      {QStringLiteral("a\u2028b"), "a\r\nb"},
      {QStringLiteral("a\u2029b"), "a\r\nb"},
      {QStringLiteral("a\nb\n"), "a\r\nb\r\n"},
      {QStringLiteral("a\r\n\u2028\nb"), "a\r\n\r\n\r\nb"},
  };
  for (const Case& c : cases) {
    b.box.clear();
    QApplication::clipboard()->setText(c.text);
    b.box.paste();
    EXPECT_EQ(b.box.codes(), c.held) << "pasted " << c.text.toStdString();
    b.box.clear();
    drop(b.box, c.text);
    EXPECT_EQ(b.box.codes(), c.held) << "dropped " << c.text.toStdString();
  }
}

TEST(SourceEdit, OnlyTheUsersEditsAreSignalled) {
  Box b;
  int changes = 0;
  QObject::connect(&b.box, &SourceEdit::edited, [&] { ++changes; });
  b.box.setCodes("AB");
  b.box.setPicture(CellGrid(2, 2));
  b.box.setCodes("AB\r\nCD");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(b.box.document()->isUndoAvailable());  // the program's text is nothing to undo

  const std::pair<const char*, std::function<void()>> edits[] = {
      {"typing", [&] { QTest::keyClick(&b.box, Qt::Key_X); }},
      {"backspace", [&] { QTest::keyClick(&b.box, Qt::Key_Backspace); }},
      {"undo", [&] { QTest::keyClick(&b.box, Qt::Key_Z, Qt::ControlModifier); }},
      {"redo", [&] { b.box.redo(); }},
      {"cut", [&] {
         b.box.selectAll();
         b.box.cut();
       }},
      {"paste", [&] {
         QApplication::clipboard()->setText(QStringLiteral("pq"));
         b.box.paste();
       }},
      {"drop", [&] { drop(b.box, QStringLiteral("rs")); }},
  };
  for (const auto& [name, edit] : edits) {
    changes = 0;
    edit();
    EXPECT_GE(changes, 1) << name;
  }
  EXPECT_EQ(b.box.codes(), QByteArray("pqrs"));
}

TEST(SourceEdit, APictureGoesInAndOutARowALine) {
  Box b;
  // A CR LF inside a row is two cells, not a line break.
  CellGrid grid(2, 3);
  grid.set(1, 1, std::uint8_t('\r'));
  grid.set(1, 2, std::uint8_t('\n'));
  grid.set(2, 1, std::uint8_t(0xDB));
  b.box.setPicture(grid);
  EXPECT_EQ(b.box.document()->blockCount(), 2);
  EXPECT_FALSE(b.box.document()->isUndoAvailable());
  qint64 rows = 0, cols = 0;
  const std::optional<CellGrid> back = b.box.picture(&rows, &cols);
  ASSERT_TRUE(back);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(back->at(1, 1), CellChar(std::uint8_t('\r')));
  EXPECT_EQ(back->at(1, 2), CellChar(std::uint8_t('\n')));
  // Empty cells are shown, and come back, as spaces.
  EXPECT_EQ(back->at(1, 3), CellChar(std::uint8_t(' ')));
  EXPECT_EQ(back->at(2, 1), CellChar(std::uint8_t(0xDB)));

  struct Case {
    QByteArray codes;
    qint64 rows, cols;
    bool fits;
  };
  const Case cases[] = {
      {QByteArray("AB\r\nC"), 2, 2, true},
      {QByteArray(), 0, 0, true},
      {QByteArray("\r\n"), 2, 0, true},
      {QByteArray(32768, 'x'), 1, 32768, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes.left(16).toHex().toStdString());
    b.box.setCodes(c.codes);
    const std::optional<CellGrid> made = b.box.picture(&rows, &cols);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(cols, c.cols);
    ASSERT_EQ(made.has_value(), c.fits);
    if (!made) continue;
    // At least one cell; short lines padded with empty ones.
    EXPECT_EQ(made->rows(), std::max<qint64>(c.rows, 1));
    EXPECT_EQ(made->cols(), std::max<qint64>(c.cols, 1));
    if (c.rows == 2 && c.cols == 2) {
      EXPECT_EQ(made->at(2, 1), CellChar(std::uint8_t('C')));
      EXPECT_FALSE(made->at(2, 2).has_value());
    }
  }
}
