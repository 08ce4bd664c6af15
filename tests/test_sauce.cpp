// Files from the text-art world in the window: the SAUCE record kept with
// the picture and saved after it, File > Properties, ANSI art read as its
// characters, and the file followed as it changes on disk.
#include "document/Document.h"
#include "document/Recovery.h"
#include "core/Sauce.h"
#include "qtmodel/TextForm.h"
#include "support/Fixtures.h"
#include "support/SauceBytes.h"
#include "widgets/PropertiesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Drives a whole editor window through opening, painting, undoing and saving, then compares the
// bytes on disk with bytes built by saucebytes. The Sauce fixture plugs scripted file dialogs and
// a scripted properties editor into the window, so a test queues its answers before it triggers an
// action and afterwards reads what was shown or asked. Tests of outside changes write to the open
// file and run the event loop until the window reacts or a timeout fails them. Two tests work
// without the fixture: one on the properties dialog alone, one on encoding and decoding recovery
// copies. PrintTo stands outside the unnamed namespace so that GoogleTest finds it for QString and
// prints failed comparisons as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The size is passed along because a record is binary: a zero byte inside it must not end the
// copy.
QByteArray qbytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// A picture of six rows of up to 44 columns, ragged as a pack's are.
QByteArray sixBy44() {
  QByteArray text;
  // Row r repeats the r-th of six characters 44 - 5 * r times, so the rows are 44, 39, 34, 29, 24
  // and 19 long. The literal is split before "ab" because a and b are hex digits and would
  // otherwise be read as part of \xDB.
  for (int r = 0; r < 6; ++r) text += QByteArray(44 - 5 * r, char("\xB0\xB1\xB2\xDB" "ab"[r])) + "\r\n";
  return text;
}

// Describes sixBy44() as a record would. textSize counts the text alone, without the trailer that
// follows it. Fields not set here keep the defaults of saucebytes, such as the title Harbour and
// the author nobody that tests below expect.
saucebytes::Fields harbour(std::size_t textSize) {
  saucebytes::Fields f;
  f.comments = {"made for a test", "second line"};
  f.fileSize = std::uint32_t(textSize);
  f.width = 44;
  f.rows = 6;
  return f;
}

// Each test gets its own window and scratch folder. Pointers to dialogs and editor are handed to
// the window in the constructor body, when all the members exist.
struct Sauce : ::testing::Test, ScratchFolder {
  Sauce() {
    w->setFileDialogs(&dialogs);
    w->setPropertiesEditor(&editor);
  }
  // Members are destroyed in reverse order, so editor and dialogs go before w. Taking the pointers
  // back first keeps the window from holding them while it is torn down.
  ~Sauce() override {
    w->setFileDialogs(nullptr);
    w->setPropertiesEditor(nullptr);
  }
  // Null when the document has no record. Tests ask again after each open, undo or redo rather
  // than keep the pointer, since those steps can change the record.
  const sauce::Record* record() { return w->document().record(); }
  // Writes as another program does: straight over the file.
  void writeFromOutside(const QString& path, const QByteArray& content) {
    QFile f(path);
    // Truncating keeps the same file under the path, unlike a replacement by rename, which has a
    // test of its own. A failed ASSERT returns from this helper only, not from the test that
    // called it. The content is flushed when f closes at the end of the function.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
  }

  Window w;
  ScriptedDialogs dialogs;
  ScriptedPropertiesEditor editor;
};

}  // namespace

TEST_F(Sauce, ARecordIsTakenOffThePictureAndSavedBackByteForByte) {
  const QByteArray text = sixBy44();
  // The trailer is built with the size of the text, not of the whole file, because that is what
  // the record states.
  const QByteArray file = text + qbytes(saucebytes::trailer(harbour(std::size_t(text.size()))));
  const QString nfo = write(QStringLiteral("harbour.nfo"), file);
  ASSERT_TRUE(w->openFile(nfo));
  EXPECT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'\n').toStdString();
  EXPECT_EQ(w.picture().rows(), 6);
  EXPECT_EQ(w.picture().cols(), 44);
  ASSERT_NE(record(), nullptr);
  EXPECT_EQ(record()->comments().size(), 2u);
  EXPECT_FALSE(w->document().isModified());
  // Copied as text, the picture has no record.
  w.action("copyTextAction")->trigger();
  // Six rows have five line breaks between them. A record copied along, or a line end after the
  // last row, could raise the count.
  EXPECT_EQ(QGuiApplication::clipboard()->text().count(u'\n'), 5);

  // Unchanged, the same bytes.
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(nfo), file);

  // Painted and grown, the record follows the new text with the new text's
  // size and the picture's width and rows.
  w.setCell(1, 1, std::uint8_t('#'));
  // The picture grows from six rows to seven at the same width, so of the record's measures only
  // rows and file size should change.
  ASSERT_TRUE(w->document().resize(7, 44, true));
  w.setCell(7, 1, std::uint8_t('*'));
  ASSERT_TRUE(w->save());
  const QByteArray saved = read(nfo);
  const sauce::Split parts = sauce::split(std::string_view(saved.constData(), std::size_t(saved.size())));
  ASSERT_TRUE(parts.record);
  QByteArray newText = text;
  // Cell (1, 1) is byte 0 of the text, as cells count from 1. The new seventh row is expected as
  // "*" and a line end, not filled to 44 columns, because the file was read with ragged rows.
  newText[0] = '#';
  newText += "*\r\n";
  EXPECT_EQ(qbytes(std::string(parts.text)), newText);
  saucebytes::Fields expected = harbour(std::size_t(newText.size()));
  expected.rows = 7;
  // Comparing all the bytes also proves that title, author and both comment lines came through the
  // repaint untouched.
  EXPECT_EQ(parts.record->bytes(), saucebytes::trailer(expected));
}

// The picture is as wide as the longer of the record's width and the longest row: 10 against rows
// of 2 gives 10, and 3 against a row of 6 gives 6. Without this rule a narrow record would cut off
// text.
TEST_F(Sauce, TheRecordsWidthWidensShorterRows) {
  saucebytes::Fields f;
  f.width = 10;
  const QString nfo = write(QStringLiteral("narrow.asc"), "ab\r\ncd\r\n" + qbytes(saucebytes::trailer(f)));
  ASSERT_TRUE(w->openFile(nfo));
  EXPECT_EQ(w.picture().rows(), 2);
  EXPECT_EQ(w.picture().cols(), 10);
  // Rows longer than the record says are kept whole.
  f.width = 3;
  const QString wide = write(QStringLiteral("wide.asc"), "abcdef\r\n" + qbytes(saucebytes::trailer(f)));
  ASSERT_TRUE(w->openFile(wide));
  EXPECT_EQ(w.picture().cols(), 6);
}

TEST_F(Sauce, ADamagedRecordStaysInThePictureWithAMessage) {
  // The first 100 bytes keep the start of a record but not its end, so it can be recognised but
  // not read.
  const std::string cut = saucebytes::trailer({}).substr(0, 100);
  const QString nfo = write(QStringLiteral("cut.nfo"), "ab\r\n" + qbytes(cut));
  ASSERT_TRUE(w->openFile(nfo));
  EXPECT_EQ(record(), nullptr);
  ASSERT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("looks like a SAUCE record"))) << w.prompts.told[0].toStdString();
  // The cut bytes follow the line end after "ab", so they make up the second row.
  EXPECT_EQ(w.picture().rows(), 2);
  // Saved, they are bytes of the picture: no record is made of them.
  ASSERT_TRUE(w->save());
  const QByteArray saved = read(nfo);
  // The last row had no line end when it was read and gets one on saving, hence the "\r\n" after
  // the cut bytes.
  EXPECT_TRUE(saved.endsWith(qbytes(cut) + "\r\n"));
  EXPECT_FALSE(sauce::split(std::string_view(saved.constData(), std::size_t(saved.size()))).record);
}

// Opening a file is a step of the history, so undo crosses from b.txt back to a.nfo. The record
// has to travel with the picture in both directions, or a save after the undo would lose it or put
// it on the wrong file.
TEST_F(Sauce, UndoingAnOpenBringsBackTheRecordBefore) {
  const QString a = write(QStringLiteral("a.nfo"), "A\r\n" + qbytes(saucebytes::trailer({})));
  const QString b = write(QStringLiteral("b.txt"), "B\r\n");
  ASSERT_TRUE(w->openFile(a));
  ASSERT_TRUE(w->openFile(b));
  EXPECT_EQ(record(), nullptr);
  w->undo();
  ASSERT_NE(record(), nullptr);
  EXPECT_EQ(record()->field(sauce::Field::Title), "Harbour");
  w->redo();
  EXPECT_EQ(record(), nullptr);
}

TEST_F(Sauce, PropertiesEditTheRecordAsAStepOfTheHistory) {
  const QByteArray file = "A\r\n" + qbytes(saucebytes::trailer({}));
  const QString nfo = write(QStringLiteral("a.nfo"), file);
  ASSERT_TRUE(w->openFile(nfo));
  QAction* properties = w.action("propertiesAction");
  ASSERT_NE(properties, nullptr);
  EXPECT_EQ(properties->text(), QStringLiteral("Properties..."));

  // Cancelled, or left as it was: nothing changes.
  properties->trigger();
  // With no edit queued the first trigger counted as a cancel. This edit accepts the dialog
  // without changing a field, which must not add a step or mark the document modified either.
  editor.edits = {[](sauce::Fields&) {}};
  properties->trigger();
  ASSERT_EQ(editor.shown.size(), 2u);
  EXPECT_EQ(editor.shown[0].title, QStringLiteral("Harbour"));
  EXPECT_EQ(editor.shown[0].author, QStringLiteral("nobody"));
  EXPECT_FALSE(w->document().isModified());

  editor.edits = {[](sauce::Fields& f) {
    f.title = QStringLiteral("Caf\u00E9 \u2591");  // é and ░ are code page 437's
    f.comments = {QStringLiteral("one line")};
  }};
  properties->trigger();
  EXPECT_TRUE(w->document().isModified());
  ASSERT_TRUE(w->save());
  const QByteArray saved = read(nfo);
  const sauce::Split parts = sauce::split(std::string_view(saved.constData(), std::size_t(saved.size())));
  ASSERT_TRUE(parts.record);
  // The record stores code page 437 bytes, not Unicode: U+00E9 becomes 82 and U+2591 becomes B0.
  // The author, which the edit did not touch, must stay as it was.
  EXPECT_EQ(parts.record->field(sauce::Field::Title), "Caf\x82 \xB0");
  EXPECT_EQ(parts.record->comments(), std::vector<std::string>{"one line"});
  EXPECT_EQ(parts.record->field(sauce::Field::Author), "nobody");

  // Undone, the record before, which its file no longer holds.
  w->undo();
  EXPECT_EQ(record()->field(sauce::Field::Title), "Harbour");
  // The undo goes back past the save, so the document differs from its file although the record is
  // the one first opened.
  EXPECT_TRUE(w->document().isModified());

  // Removed: the file is the picture alone.
  editor.edits = {[](sauce::Fields& f) { f.present = false; }};
  properties->trigger();
  EXPECT_EQ(record(), nullptr);
  ASSERT_TRUE(w->save());
  // Taking the record away also removes its end-of-file mark, leaving just the three bytes of the
  // row.
  EXPECT_EQ(read(nfo), QByteArray("A\r\n"));
}

TEST_F(Sauce, ARecordIsAddedOnlyWhenAsked) {
  const QString txt = write(QStringLiteral("plain.txt"), "AB\r\n");
  ASSERT_TRUE(w->openFile(txt));
  w.setCell(1, 1, std::uint8_t('C'));
  ASSERT_TRUE(w->save());
  // Painting and saving alone must never give a plain text file a record.
  EXPECT_EQ(read(txt), QByteArray("CB\r\n"));

  editor.edits = {[](sauce::Fields& f) {
    f.present = true;
    f.author = QStringLiteral("me");
  }};
  w.action("propertiesAction")->trigger();
  ASSERT_EQ(editor.shown.size(), 1u);
  // The editor is told that there is no record yet, but still receives a date of eight digits,
  // CCYYMMDD, to start from.
  EXPECT_FALSE(editor.shown[0].present);
  EXPECT_EQ(editor.shown[0].date.size(), 8);  // today, offered
  ASSERT_TRUE(w->save());
  const QByteArray saved = read(txt);
  const sauce::Split parts = sauce::split(std::string_view(saved.constData(), std::size_t(saved.size())));
  ASSERT_TRUE(parts.record);
  EXPECT_EQ(std::string(parts.text), "CB\r\n");
  EXPECT_EQ(parts.record->field(sauce::Field::Author), "me");
  // "CB\r\n" is four bytes. The record's own bytes begin with the end-of-file mark 1A, which is
  // why it belongs to neither the text nor this size.
  EXPECT_EQ(parts.record->fileSize(), 4u);
  EXPECT_EQ(parts.record->bytes().front(), '\x1A');
  // Made for this picture: its width and rows.
  EXPECT_EQ(parts.record->info(1), 2);
  EXPECT_EQ(parts.record->info(2), 1);
}

TEST_F(Sauce, PropertiesShowTheTypeFontAndTheSizeASaveWrites) {
  ASSERT_TRUE(w->openFile(write(QStringLiteral("a.nfo"), "A\r\n" + qbytes(saucebytes::trailer(harbour(3))))));
  // The record says 44 columns and 6 rows while the picture becomes 40 by 5, so the values shown
  // reveal which of the two they come from.
  ASSERT_TRUE(w->document().resize(5, 40, true));
  editor.edits = {[](sauce::Fields&) {}};
  w.action("propertiesAction")->trigger();
  ASSERT_EQ(editor.shown.size(), 1u);
  EXPECT_EQ(editor.shown[0].type, QStringLiteral("Character, ASCII"));
  EXPECT_EQ(editor.shown[0].width, 40);  // the picture's, not the record's 44
  EXPECT_EQ(editor.shown[0].rows, 5);
  EXPECT_EQ(editor.shown[0].font, QString());
}

TEST_F(Sauce, TheEndOfFileMarkInAPictureWithARecordIsToldOnceAtSave) {
  // Byte 1A ends the text for readers that honour the mark, so a picture holding it before its
  // record would seem to stop in row 2. The literal is split because d is a hex digit.
  const QString nfo = write(QStringLiteral("mark.nfo"), "ab\r\nc\x1A" "d\r\n" + qbytes(saucebytes::trailer({})));
  ASSERT_TRUE(w->openFile(nfo));
  // Cleared so that the count below covers the save alone and not what the open may have said.
  w.prompts.told.clear();
  ASSERT_TRUE(w->save());
  ASSERT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("row 2 holds \u2192 (code 26)")))
      << w.prompts.told[0].toStdString();
  ASSERT_TRUE(w->save());
  // Still 1: the second save of the same picture does not repeat the message.
  EXPECT_EQ(w.prompts.told.size(), 1);
  // Without a record, or in UTF-8, the byte is no mark: nothing to say.
  w.prompts.told.clear();
  ASSERT_TRUE(w->openFile(write(QStringLiteral("mark.txt"), "c\x1A" "d\r\n")));
  ASSERT_TRUE(w->save());
  EXPECT_TRUE(w.prompts.told.isEmpty());
}

TEST_F(Sauce, RowsReadRaggedAreSavedRaggedThroughUndoAndSaveAs) {
  const QByteArray readme = "READ ME\r\n\r\nA longer line of text.\r\n  indented\r\n";
  // Both rows are four characters long, so the spaces after "ab" were in the file and must not be
  // trimmed as if they were filling.
  const QByteArray box = "ab  \r\ncdef\r\n";  // one length, spaces at the end
  const QString a = write(QStringLiteral("README"), readme);
  const QString b = write(QStringLiteral("box.txt"), box);
  ASSERT_TRUE(w->openFile(a));
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(a), readme);
  ASSERT_TRUE(w->openFile(b));
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(b), box);
  // The open undone, the picture before is ragged as it was read.
  w->undo();
  w.setCell(1, 1, std::uint8_t('r'));
  ASSERT_TRUE(w->save());
  QByteArray changed = readme;
  changed[0] = 'r';
  EXPECT_EQ(read(a), changed);
  // Saved as another file, still its rows.
  const QString copy = path(QStringLiteral("copy.txt"));
  dialogs.paths = {copy};
  ASSERT_TRUE(w->saveAs());
  EXPECT_EQ(read(copy), changed);
  // A picture made here is whole.
  ASSERT_TRUE(w->newPicture());
  ASSERT_TRUE(w->document().resize(2, 3, false));
  w.setCell(1, 1, std::uint8_t('x'));
  const QString made = path(QStringLiteral("made.txt"));
  dialogs.paths = {made};
  ASSERT_TRUE(w->saveAs());
  // A new picture has no ragged rows to keep, so each row is written to its full three columns,
  // blanks included.
  EXPECT_EQ(read(made), QByteArray("x  \r\n   \r\n"));
}

TEST_F(Sauce, FieldsThatDoNotFitAreRefused) {
  ASSERT_TRUE(w->openFile(write(QStringLiteral("a.nfo"), "A\r\n" + qbytes(saucebytes::trailer({})))));
  // Each case pairs one edit with a piece of the message that must refuse it.
  struct Case {
    const char* what;
    std::function<void(sauce::Fields&)> edit;
    const char* said;
  };
  const Case cases[] = {
      {"a title too long", [](sauce::Fields& f) { f.title = QString(36, u'x'); }, "at most 35"},
      {"a glyph the code page lacks", [](sauce::Fields& f) { f.group = QStringLiteral("\u20AC"); }, "no glyph"},
      {"a comment line too long", [](sauce::Fields& f) { f.comments = {QString(65, u'c')}; }, "comment line 1"},
      {"a date that is no day", [](sauce::Fields& f) { f.date = QStringLiteral("19960230"); }, "CCYYMMDD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.prompts.told.clear();
    editor.edits = {c.edit};
    w.action("propertiesAction")->trigger();
    ASSERT_EQ(w.prompts.told.size(), 1);
    EXPECT_TRUE(w.prompts.told[0].contains(QLatin1String(c.said))) << w.prompts.told[0].toStdString();
    // A refused edit leaves the document as it was, which also lets the next case start from the
    // same record.
    EXPECT_FALSE(w->document().isModified());
  }
}

TEST(PropertiesDialog, ItsFieldsAreCheckedAsTheyAreTyped) {
  sauce::Fields start;
  start.present = true;
  start.title = QStringLiteral("Old");
  start.comments = {QStringLiteral("a"), QStringLiteral("b")};
  PropertiesDialog dialog(start);
  auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("titleEdit"));
  auto* comments = dialog.findChild<QPlainTextEdit*>(QStringLiteral("commentsEdit"));
  auto* present = dialog.findChild<QCheckBox*>(QStringLiteral("recordBox"));
  auto* problem = dialog.findChild<QLabel*>(QStringLiteral("problemLabel"));
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  ASSERT_TRUE(title && comments && present && problem && ok);
  // Reading the fields back without a change must give exactly what went in. Otherwise accepting
  // the dialog untouched would count as an edit.
  EXPECT_EQ(dialog.fields(), start);
  EXPECT_TRUE(ok->isEnabled());

  title->clear();
  // Sent as key presses, so the check is seen to run while typing. The field accepts the 36th
  // character and disables OK instead of cutting it off; one Backspace brings it to 35, which
  // fits.
  QTest::keyClicks(title, QString(36, u'x'));
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(problem->text().contains(QStringLiteral("title"))) << problem->text().toStdString();
  QTest::keyClick(title, Qt::Key_Backspace);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(problem->text().isEmpty());

  comments->setPlainText(QStringLiteral("one\ntwo\nthree"));
  EXPECT_EQ(dialog.fields().comments, (QStringList{"one", "two", "three"}));
  comments->clear();
  // An empty editor means no comment lines, not a single empty one.
  EXPECT_TRUE(dialog.fields().comments.isEmpty());

  // Without a record the fields are not asked for, and nothing is wrong.
  title->setText(QString(50, u'x'));
  EXPECT_FALSE(ok->isEnabled());
  // The title is still 50 characters long. Unticking the box lifts the check, so OK comes back
  // although the text has not been changed.
  present->setChecked(false);
  EXPECT_FALSE(title->isEnabled());
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_FALSE(dialog.fields().present);
}

TEST_F(Sauce, AnsiArtOpensWithItsColoursAndIsSavedOverItselfAsAnsi) {
  saucebytes::Fields f;
  f.fileType = 1;  // ANSI
  f.width = 7;  // wider than its rows: a full row would wrap at once and add an empty one
  // The escapes set bold blue for the two blocks, then white with bold still on, and move the
  // cursor one column right between b and c. The first row is thus six characters, one short of
  // the width of 7.
  const QByteArray art = "\x1B[0;1;34m\xDB\xDB\x1B[37mab\x1B[1Cc\r\ndef\x1B[0m";
  const QString ans = write(QStringLiteral("art.ans"), art + qbytes(saucebytes::trailer(f)));
  ASSERT_TRUE(w->openFile(ans));
  EXPECT_TRUE(w.prompts.asked.isEmpty());  // no question about its form
  EXPECT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'|').toStdString();
  // The skipped column reads as a space, and both rows are filled to 7 columns by the grid: one
  // blank after c, four after def.
  EXPECT_EQ(textform::gridToText(w.picture().grid()), QByteArray("\xDB\xDB" "ab c \r\ndef    "));
  ASSERT_TRUE(w.picture().coloured());
  // Bold adds 8 to the colour: blue 1 becomes 9, and white 7 becomes 0F at column 3, the first
  // cell after the change.
  EXPECT_EQ(w.picture().attributeAt(1, 1), 0x09);
  EXPECT_EQ(w.picture().attributeAt(1, 3), 0x0F);
  EXPECT_FALSE(w->document().partial());
  ASSERT_NE(w->document().record(), nullptr);

  // Save writes ANSI again, unasked, its record kept and made true; a
  // text file of its characters asks once about the colours left out.
  w.setCell(2, 1, std::uint8_t('Z'));
  EXPECT_TRUE(w->save());
  EXPECT_TRUE(w.prompts.choices.empty());
  EXPECT_TRUE(dialogs.calls.empty());
  const QByteArray saved = read(ans);
  EXPECT_TRUE(saved.startsWith("\x1B[")) << "ANSI, not its characters";
  const sauce::Split parts = sauce::split(std::string_view(saved.constData(), std::size_t(saved.size())));
  ASSERT_TRUE(parts.record);
  EXPECT_EQ(parts.record->field(sauce::Field::Title), f.title);
  EXPECT_EQ(parts.record->width(), 7);
  ASSERT_TRUE(w->openFile(ans));
  // Twelve bytes are the first row of 7, its line end of 2 and the three characters of "Zef"; the
  // blanks behind them are not compared.
  EXPECT_EQ(textform::gridToText(w.picture().grid()).left(12), QByteArray("\xDB\xDB" "ab c \r\nZef"));
  EXPECT_EQ(w.picture().attributeAt(1, 1), 0x09);
  EXPECT_EQ(w.picture().attributeAt(1, 3), 0x0F);

  const QString other = path(QStringLiteral("art.asc"));
  dialogs.paths = {other};
  // The answer is queued before saveAs because the question comes up while that call is running.
  w.prompts.answers = {Answer::SaveCharacters};
  EXPECT_TRUE(w->saveAs());
  EXPECT_EQ(w.prompts.choices, std::vector<Choice>{Choice::SaveCharactersCancel});
  // Its rows as ragged as they were drawn, and no line end after the last, as it had none.
  EXPECT_TRUE(read(other).startsWith("\xDB\xDB" "ab c\r\nZef\x1A"));
  // Now a file of its own, saved as any other: its colours were left out of it once.
  w.setCell(1, 1, std::uint8_t('Z'));
  EXPECT_TRUE(w->save());
  EXPECT_EQ(w.prompts.choices.size(), 1u);
  EXPECT_TRUE(read(other).startsWith("Z\xDB" "ab c"));
}

TEST_F(Sauce, TheFileFollowsAnOutsideChangeAsOneStep) {
  const QString txt = write(QStringLiteral("follow.txt"), "AB\r\n");
  ASSERT_TRUE(w->openFile(txt));
  // Counted after the open, so that the reload alone accounts for the one step more expected
  // below.
  const std::size_t steps = w.picture().undoCount();
  writeFromOutside(txt, "XYZ\r\nQ\r\n");
  QTRY_COMPARE_WITH_TIMEOUT(w.picture().rows(), 2, 3000);
  // The grid is as wide as its longest row, so Q is filled to three columns. The text of a grid
  // has no line end after its last row.
  EXPECT_EQ(textform::gridToText(w.picture().grid()), QByteArray("XYZ\r\nQ  "));
  EXPECT_FALSE(w->document().isModified());
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.picture().undoCount(), steps + 1);
  // Undone, what was shown; which its file no longer holds.
  w->undo();
  EXPECT_EQ(textform::gridToText(w.picture().grid()), QByteArray("AB"));
  EXPECT_TRUE(w->document().isModified());
}

TEST_F(Sauce, ItsOwnSavesAreNoOutsideChange) {
  const QString txt = write(QStringLiteral("own.txt"), "AB\r\n");
  ASSERT_TRUE(w->openFile(txt));
  w.setCell(1, 1, std::uint8_t('C'));
  ASSERT_TRUE(w->save());
  const std::size_t steps = w.picture().undoCount();
  // There is no event to wait for when nothing should happen, so the test waits three settling
  // times, enough for a save mistaken for an outside change to show itself.
  QTest::qWait(3 * FileFollower::kSettleMs);
  EXPECT_EQ(w.picture().undoCount(), steps);
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_FALSE(w->document().isModified());
}

TEST_F(Sauce, UnsavedWorkAsksToReloadOrKeepIt) {
  const QString txt = write(QStringLiteral("work.txt"), "AB\r\n");
  ASSERT_TRUE(w->openFile(txt));
  w.setCell(1, 1, std::uint8_t('M'));

  // Queued before the file is written, since the question is asked from the event loop that runs
  // inside the wait below.
  w.prompts.answers = {Answer::KeepMine};
  writeFromOutside(txt, "OUT1\r\n");
  QTRY_COMPARE_WITH_TIMEOUT(w.prompts.asked.size(), 1, 3000);
  EXPECT_EQ(w.prompts.choices.back(), Choice::ReloadKeepMine);
  EXPECT_EQ(textform::gridToText(w.picture().grid()), QByteArray("MB"));
  EXPECT_TRUE(w->document().isModified());
  // Undone to what was opened, the work still differs from the file.
  w->undo();
  // The picture is "AB" again, as it was opened, but the file now holds OUT1. The opened state
  // therefore no longer counts as saved, and closing it unasked would lose the difference.
  EXPECT_TRUE(w->document().isModified());
  w->redo();
  EXPECT_EQ(read(txt), QByteArray("OUT1\r\n"));  // until the user saves

  w.prompts.answers = {Answer::Reload};
  writeFromOutside(txt, "OUT2\r\n");
  // asked keeps growing through the test, so 2 means one further question for the second change.
  QTRY_COMPARE_WITH_TIMEOUT(w.prompts.asked.size(), 2, 3000);
  EXPECT_EQ(textform::gridToText(w.picture().grid()), QByteArray("OUT2"));
  EXPECT_FALSE(w->document().isModified());
}

TEST_F(Sauce, AFileRemovedOnDiskIsSaidAndSavedAnew) {
  const QString txt = write(QStringLiteral("gone.txt"), "AB\r\n");
  ASSERT_TRUE(w->openFile(txt));
  const QString form = w.formLabel()->text();
  // Renaming the file away empties its path without deleting the content. The window must keep the
  // picture and its path, because the save below writes the file again under the old name.
  ASSERT_TRUE(QFile::rename(txt, path(QStringLiteral("moved.txt"))));
  QTRY_VERIFY_WITH_TIMEOUT(w.formLabel()->text().contains(QStringLiteral("not on disk")), 3000);
  EXPECT_TRUE(w.formLabel()->toolTip().contains(QStringLiteral("Code page 437 text with CR LF line ends")));
  EXPECT_EQ(textform::gridToText(w.picture().grid()), QByteArray("AB"));
  ASSERT_TRUE(w->save());
  EXPECT_EQ(read(txt), QByteArray("AB\r\n"));
  // Once the file exists again the label loses its note and reads exactly as it did after the
  // open.
  EXPECT_EQ(w.formLabel()->text(), form);
}

TEST_F(Sauce, AFileReplacedByARenameIsFollowed) {
  const QString txt = write(QStringLiteral("swap.txt"), "AB\r\n");
  ASSERT_TRUE(w->openFile(txt));
  const QString next = write(QStringLiteral("swap.txt.new"), "NEW\r\n");
  // The C function replaces an existing target, which QFile::rename refuses to do. The path then
  // leads to a different file, so a watch tied to the old one would see no later change.
  ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(txt).constData()), 0);
  QTRY_COMPARE_WITH_TIMEOUT(textform::gridToText(w.picture().grid()), QByteArray("NEW"), 3000);
  // And its next change too: the new file is watched.
  writeFromOutside(txt, "AGAIN\r\n");
  QTRY_COMPARE_WITH_TIMEOUT(textform::gridToText(w.picture().grid()), QByteArray("AGAIN"), 3000);
}

TEST(SauceRecovery, ACopyKeepsTheRecordWithThePictureOrItsText) {
  saucebytes::Fields f;
  f.comments = {"kept"};
  const sauce::Split parts = sauce::split("ab" + saucebytes::trailer(f));
  ASSERT_TRUE(parts.record);
  CellGrid grid(1, 2);
  grid.set(1, 1, std::uint8_t('a'));
  for (const bool cells : {true, false}) {
    SCOPED_TRACE(cells ? "cells" : "text");
    // Work is held either as cells or as text, the other being left empty, and the record has to
    // survive beside both.
    RecoveredWork work{QStringLiteral("/a.nfo"), cells ? QByteArray() : QByteArray("a\r\nb"), {},
                       cells ? std::optional<CellGrid>(grid) : std::nullopt, parts.record};
    const QByteArray bytes = Recovery::encode(work);
    const std::optional<RecoveredWork> back = Recovery::decode(bytes);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->record);
    EXPECT_EQ(*back->record, *parts.record);  // its bytes, and the text it was read with
    EXPECT_EQ(back->picture(), work.picture());
    EXPECT_EQ(back->fileName, work.fileName);
    // A copy cut short must be rejected, not half restored. The cells copy loses one byte and the
    // text copy five, one more than its four bytes of text.
    EXPECT_FALSE(Recovery::decode(bytes.chopped(1 + (cells ? 0 : 4))));
  }
  // Of ANSI art, with or without a record: a save still asks for another name.
  for (const bool withRecord : {true, false}) {
    RecoveredWork art{QStringLiteral("/a.ans"), QByteArray(), {}, grid,
                      withRecord ? parts.record : std::nullopt, true};
    const std::optional<RecoveredWork> back = Recovery::decode(Recovery::encode(art));
    ASSERT_TRUE(back);
    // The last value given to art is the partial flag. It must come back whether or not a record
    // is stored with it.
    EXPECT_TRUE(back->partial);
    EXPECT_EQ(back->record.has_value(), withRecord);
  }
  // Rows read ragged stay so in the copy's form line.
  for (const bool ragged : {true, false}) {
    RecoveredWork work{QStringLiteral("/a.txt"), QByteArray(), {fileform::Encoding::Cp437, fileform::LineEnd::Lf},
                       grid};
    work.ragged = ragged;
    const std::optional<RecoveredWork> back = Recovery::decode(Recovery::encode(work));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ragged, ragged);
    EXPECT_EQ(back->form, work.form);
  }
  // Without either a copy is written as before, for older programs to read.
  const QByteArray plain = Recovery::encode(RecoveredWork{QStringLiteral("/a.txt"), QByteArray(), {}, grid});
  // Only a record, the partial flag or ragged rows call for more than this header, so plain work
  // keeps the older form.
  EXPECT_TRUE(plain.startsWith("Glyphmill recovery 3\n"));
}

TEST_F(Sauce, RestoredWorkKeepsItsRecordForTheNextSave) {
  const QString nfo = write(QStringLiteral("r.nfo"), "A\r\n" + qbytes(saucebytes::trailer({})));
  ASSERT_TRUE(w->openFile(nfo));
  w.setCell(1, 1, std::uint8_t('B'));
  QTemporaryDir folder;
  Window second;
  second->document().recovery().setFolder(folder.path());
  w->document().recovery().setFolder(folder.path());
  // Writes the copy now, so that it exists for the check and the read that follow.
  w->document().recovery().flush();
  // The first window's copy, as a program that died would leave it.
  const QString copy = w->document().recovery().path();
  ASSERT_TRUE(QFile::exists(copy));
  const std::optional<RecoveredWork> work = Recovery::read(copy);
  ASSERT_TRUE(work && work->record);
  // The second window never opened the file: picture, name, form and record all come from the
  // copy. The save after it must write that record, not one read from disk.
  second->document().restore(*work->picture(), work->fileName, work->form, work->record);
  ASSERT_NE(second->document().record(), nullptr);
  ASSERT_TRUE(second->document().save(nfo, work->form, nullptr));
  // The record as it was, given the picture's width and rows.
  saucebytes::Fields sized;
  sized.width = 1;
  sized.rows = 1;
  EXPECT_EQ(read(nfo), "B\r\n" + qbytes(saucebytes::trailer(sized)));
}

TEST_F(Sauce, NoSelectionOutlivesThePictureItWasMadeIn) {
  QByteArray rows;
  for (int r = 0; r < 5; ++r) rows += "abcdefghij\r\n";
  struct Case {
    const char* what;
    // Returns nothing because the ASSERT and QTRY macros inside leave a function by a plain
    // return.
    std::function<void(Sauce&, const QString&)> replace;  // another picture, not modified
  };
  const Case cases[] = {
      {"an open", [](Sauce& t, const QString&) {
         ASSERT_TRUE(t.w->openFile(t.write(QStringLiteral("x.txt"), "X\r\n")));
       }},
      {"a reload", [](Sauce& t, const QString& file) {
         t.writeFromOutside(file, "X\r\n");
         QTRY_COMPARE_WITH_TIMEOUT(t.w.picture().rows(), 1, 3000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString txt = write(QStringLiteral("sel.txt"), rows);
    ASSERT_TRUE(w->openFile(txt));
    w.action("selectTool")->trigger();
    // Selects five rows by nine columns, far beyond the one-cell picture that replaces it. A
    // selection that survived would reach outside the new picture.
    w.drag({{1, 1}, {5, 9}});
    c.replace(*this, txt);
    // Taken after the replacement, so any cell that the delete erases shows up as a difference.
    const CellGrid replaced = w.picture().grid();
    // Nothing is left selected to erase.
    w.action("deleteAction")->trigger();
    EXPECT_EQ(w.picture().grid(), replaced);
    EXPECT_FALSE(w->document().isModified());
  }
}

TEST_F(Sauce, TheRealDialogEditsTheRecord) {
  ASSERT_TRUE(w->openFile(write(QStringLiteral("a.nfo"), "A\r\n" + qbytes(saucebytes::trailer({})))));
  // With no scripted editor set, the window shows its own modal dialog.
  w->setPropertiesEditor(nullptr);
  bool shown = false;
  // editProperties() does not return until the dialog closes, so the typing is scheduled
  // beforehand and runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&shown] {
    auto* dialog = qobject_cast<PropertiesDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("titleEdit"));
    // Selecting the old title first makes the typed text replace it instead of being added to it.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Typed"));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  // A dialog that never came up must fail the test, not hang it.
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  EXPECT_TRUE(w->editProperties());
  EXPECT_TRUE(shown);
  ASSERT_NE(record(), nullptr);
  EXPECT_EQ(record()->field(sauce::Field::Title), "Typed");
  EXPECT_EQ(record()->field(sauce::Field::Author), "nobody");
}
