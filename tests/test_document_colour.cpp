// Coloured art as a document: .ans, .bin and .xb files opened, reloaded and
// undone with their colours and look, the face their record names, the
// question before a save leaves their colours out, and the recovery copy of
// a coloured picture. Fixtures are laid out byte by byte.
#include "canvas/CanvasPane.h"
#include "core/ArtFont.h"
#include "core/ColourRead.h"
#include "core/Sauce.h"
#include "core/TerminalText.h"
#include "support/ColouredCells.h"
#include "document/Document.h"
#include "document/FileFollower.h"
#include "document/Recovery.h"
#include "qtmodel/TextForm.h"
#include "support/Fixtures.h"
#include "support/SauceBytes.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

// Runs coloured art through opening, reloading, undoing, saving, exporting and recovering, and
// compares the result with values worked out by hand. Small builders make SAUCE records and XBin
// headers as bytes, the tests write them into a scratch folder, and a bare Document or a whole
// window opens them. Scripted questions and file dialogs take the user's place: a test queues
// answers and paths before the call that needs them, then reads what was asked and told. Table
// tests share one document or window between their cases, so what was recorded is cleared before
// it is counted again. The printer here lets gtest show a QString as text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using glyph_tables::Face;

// Plays the user for a Document without a window. Answers are taken from the front of the queue in
// the order the questions come, and each question is kept as "title|text" beside the choice it
// offered.
struct ScriptedQuestions : DocumentQuestions {
  Answer ask(const QString& text, Choice choice, const QString& title) override {
    asked << (title + u'|' + text);
    choices.push_back(choice);
    // With the script run out, a question counts as dismissed. It is already in asked by then, so
    // a test that expects no question still sees it.
    if (answers.empty()) return Answer::None;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void tell(const QString& text) override { told << text; }

  std::deque<Answer> answers;
  QStringList asked;
  std::vector<Choice> choices;
  QStringList told;
};

// Built with the size and not as a C string: a SAUCE trailer may hold NUL bytes, which would end
// the copy early.
QByteArray qbytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// A SAUCE record for ANSI art (data type 1, file type 1) of a width, with
// its flags and font name.
QByteArray ansiRecord(std::uint16_t width, std::uint8_t flags = 0, const std::string& font = {}) {
  // Fields not set here, the data type among them, keep the defaults of saucebytes::Fields.
  saucebytes::Fields f;
  f.fileType = 1;
  f.width = width;
  f.flags = flags;
  f.font = font;
  return qbytes(saucebytes::trailer(f));
}

// Binary text's record: data type 5, its width in the file type (halved).
QByteArray binRecord(int width, std::uint8_t flags = 0, const std::string& font = {}) {
  saucebytes::Fields f;
  f.dataType = 5;
  // The width must be even and at most 510. 2 is stored as 1 and read as 2 again, but 3 would also
  // be stored as 1, and 512 gives 256, which no longer fits the byte.
  f.fileType = std::uint8_t(width / 2);
  f.flags = flags;
  f.font = font;
  return qbytes(saucebytes::trailer(f));
}

// An XBin's header: "XBIN", the end-of-file mark, width, height, font
// height and flags.
QByteArray xbinHeader(int width, int height, int fontHeight, std::uint8_t flags) {
  // The numbers follow low byte first, so a width of 2 is 02 00. With one byte each for font
  // height and flags the header is 11 bytes long, the figure on which the offsets in the expected
  // messages rest.
  QByteArray out("XBIN\x1A", 5);
  out += char(width & 0xFF);
  out += char(width >> 8);
  out += char(height & 0xFF);
  out += char(height >> 8);
  out += char(fontHeight);
  out += char(flags);
  return out;
}

// Bits of the XBin header's flags byte, joined with |. They are apart from the SAUCE flags below,
// where the same bit values mean other things.
enum : std::uint8_t { kXbPalette = 1, kXbFont = 2, kXbNonBlink = 8, kXb512 = 16 };
// SAUCE's flags: iCE colours, and 9-pixel letter spacing.
enum : std::uint8_t { kIce = 1, kNinePixels = 4 };

// A palette whose colour i is (i, 2i, 3i) in the XBin's six bits, as the
// picture's eight bits then read them.
QByteArray xbinPalette() {
  QByteArray out;
  // The largest value is 15 * 3 = 45, within the six bits' limit of 63. The three components of a
  // colour differ from colour 1 on, so a swapped channel or a shifted index shows up.
  for (int i = 0; i < 16; ++i)
    for (int k = 1; k <= 3; ++k) out += char(i * k);
  return out;
}
colour::Rgb sixBits(int r, int g, int b) {
  // The top two bits are repeated at the bottom, so that 63 becomes 255 and not 252. For colour
  // 15, (15, 30, 45) becomes (60, 121, 182).
  const auto eight = [](int v) { return std::uint8_t(v << 2 | v >> 4); };
  return {eight(r), eight(g), eight(b)};
}

// The recovery folder is declared before the document, so it is made first and removed after the
// document is gone.
struct Colours : ::testing::Test, ScratchFolder {
  // Set before a test opens anything, so recovery copies land in a temporary folder of this test
  // and not among a user's own.
  Colours() { document.recovery().setFolder(recoveryDir.path()); }
  QByteArray text() const { return textform::gridToText(document.picture().grid()); }
  const Picture& picture() const { return document.picture(); }

  QTemporaryDir recoveryDir;
  Document document;
  ScriptedQuestions questions;
};

}  // namespace

TEST_F(Colours, ArtOpensWithItsColoursAndLookAndKeepsItsRecord) {
  QByteArray font(256 * 8, '\0');
  // Row 0 of character 65 ('A') in a font of 8 bytes a character, at byte 520. This one byte that
  // is not zero shows later that the font was read at the right offset.
  font[65 * 8] = char(0x18);
  struct Case {
    const char* what;
    const char* name;
    QByteArray bytes;
    QByteArray text;  // the characters, as the Source page shows them
    // Row and column, both from 1, then the attribute: background in the high four bits,
    // foreground in the low four. Bright yellow (14) on blue (1) is 0x1E; blinking green (2) on
    // black is 0x82.
    std::vector<std::pair<std::pair<int, int>, std::uint8_t>> attributes;
    bool ice, nine;
    std::string fontName;
    bool record;
    QStringList told;  // %1: the file's name as shown
  };
  // String literals are split after a hex escape where the next character is itself a hex digit:
  // "\x1Fb" would be read as one escape. In the h.XB case the record gives a width of 2 and the
  // header 1, and the expected text "Z" shows that the header decides. In j.xb 11 + 6 bytes leave
  // the last cell without data, so it is expected as a space in 0x07.
  const Case cases[] = {
      {"ANSI art: bright yellow on blue, then reset", "a.ans",
       "\x1B[1;33;44mA\x1B[0mB" + ansiRecord(3, kIce, "IBM VGA"), "AB ", {{{1, 1}, 0x1E}, {{1, 2}, 0x07}}, true,
       false, "IBM VGA", true, {}},
      {"its name in capitals, 9-pixel cells", "B.ANS", "\x1B[31;47mx" + ansiRecord(2, kNinePixels, "IBM VGA50"),
       "x ", {{{1, 1}, 0x74}}, false, true, "IBM VGA50", true, {}},
      {"ANSI art without a record: 80 wide", "c.Ans", "\x1B[5;32mz", QByteArray("z") + QByteArray(79, ' '),
       {{{1, 1}, 0x82}}, false, false, "", false, {}},
      {"a font no face draws is named", "d.ans", "\x1B[36mq" + ansiRecord(1, 0, "Amiga Topaz 1"), "q",
       {{{1, 1}, 0x03}}, false, false, "Amiga Topaz 1", true,
       {QStringLiteral("%1 names the font \"Amiga Topaz 1\", which Glyphmill does not have: it is drawn in the font "
                       "chosen in View > Font.")}},
      {"binary text as wide as its record", "e.bin", QByteArray("A\x1F" "b\x4E" "c\x07" "d\xF0", 8) + binRecord(2, kIce),
       "Ab\r\ncd", {{{1, 1}, 0x1F}, {{1, 2}, 0x4E}, {{2, 1}, 0x07}, {{2, 2}, 0xF0}}, true, false, "", true, {}},
      {"binary text of odd length is cut", "f.BIN", QByteArray("A\x1F" "B", 3), QByteArray("A") + QByteArray(159, ' '),
       {{{1, 1}, 0x1F}, {{1, 2}, 0x07}}, false, false, "", false,
       {QStringLiteral("%1 could not be read whole:\nThe file's length is odd (3 bytes): its last byte, at offset 2, "
                       "is left out.")}},
      {"an XBin with its palette, non-blink", "g.xb",
       xbinHeader(2, 1, 16, kXbPalette | kXbNonBlink) + xbinPalette() + QByteArray("A\x9C" "B\x07", 4), "AB",
       {{{1, 1}, 0x9C}, {{1, 2}, 0x07}}, true, false, "", false, {}},
      {"an XBin's record names its font", "h.XB",
       xbinHeader(1, 1, 16, 0) + QByteArray("Z\x4F", 2) + binRecord(2, 0, "IBM EGA"), "Z", {{{1, 1}, 0x4F}}, false,
       false, "IBM EGA", true, {}},
      {"an XBin with its own font: no word on the record's", "i.xb",
       xbinHeader(1, 1, 8, kXbFont) + font + QByteArray("A\x07", 2) + binRecord(2, 0, "Amiga Topaz 1"), "A",
       {{{1, 1}, 0x07}}, false, false, "Amiga Topaz 1", true, {}},
      {"an XBin cut short", "j.xb", xbinHeader(2, 2, 16, 0) + QByteArray("A\x1E" "B\x2D" "C\x3C", 6), "AB\r\nC ",
       {{{1, 1}, 0x1E}, {{1, 2}, 0x2D}, {{2, 1}, 0x3C}, {{2, 2}, 0x07}}, false, false, "", false,
       {QStringLiteral("%1 could not be read whole:\nThis XBin's picture ends at byte 17, at row 2, column 2 of its 2 "
                       "rows: it is cut there.")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    questions.told.clear();
    const QString file = write(QString::fromLatin1(c.name), c.bytes);
    // The same document opens one case after another. Nothing is edited in between, so there is no
    // unsaved work to ask about.
    ASSERT_TRUE(document.openFile(file, questions));
    EXPECT_TRUE(questions.asked.isEmpty()) << "no question about its form";
    QStringList told;
    // The scratch path is known only at run time, so it is put into the expected message here, in
    // the platform's separators as the message shows it.
    for (const QString& t : c.told) told << t.arg(QDir::toNativeSeparators(file));
    EXPECT_EQ(questions.told, told);
    ASSERT_TRUE(picture().coloured());
    EXPECT_EQ(text(), c.text);
    for (const auto& [at, attribute] : c.attributes)
      EXPECT_EQ(int(picture().attributeAt(at.first, at.second)), int(attribute)) << at.first << "," << at.second;
    const colour::Look& look = picture().look();
    EXPECT_EQ(look.ice, c.ice);
    EXPECT_EQ(look.nineColumns, c.nine);
    EXPECT_EQ(look.fontName, c.fontName);
    EXPECT_EQ(document.record() != nullptr, c.record);
    // This holds for the two cut files as well: they are told as not read whole, yet the document
    // does not count as partial.
    EXPECT_FALSE(document.partial()) << "the picture holds what the file does";
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.filePath(), QFileInfo(file).absoluteFilePath());
    // Read a piece at a time, the file is known by the fingerprint of its bytes.
    EXPECT_EQ(document.follower().fingerprint(), FileFollower::fingerprintOf(c.bytes));
    EXPECT_FALSE(document.overwrites(file)) << "a save over it writes over what was read";
  }
  // The XBin's palette and font came with it.
  ASSERT_TRUE(document.openFile(path(QStringLiteral("g.xb")), questions));
  // The file's (5, 10, 15) is expected as (20, 40, 60), the six bits widened to eight.
  EXPECT_EQ(picture().look().palette[5], sixBits(5, 10, 15));
  EXPECT_EQ(picture().look().palette[15], sixBits(15, 30, 45));
  ASSERT_TRUE(document.openFile(path(QStringLiteral("i.xb")), questions));
  // Asserted before the font is indexed below, since a look without its own font may have no bytes
  // there.
  ASSERT_TRUE(picture().look().hasOwnFont());
  EXPECT_EQ(picture().look().fontHeight, 8);
  EXPECT_EQ(picture().look().font[65 * 8], 0x18);
}

TEST_F(Colours, ArtRefusedIsToldAndThePictureStays) {
  const QString plain = write(QStringLiteral("plain.txt"), "KEEP\r\n");
  ASSERT_TRUE(document.openFile(plain, questions));
  struct Case {
    const char* name;
    QByteArray bytes;
    QString why;
  };
  // The reasons have no full stop, as the message adds it. The offsets follow from the layout:
  // font.xb has 11 + 100 = 111 bytes, while its header calls for 11 + 256 * 16 = 4107 up to the
  // end of the font.
  const Case cases[] = {
      {"wide.xb", xbinHeader(2, 1, 16, kXb512) + QByteArray("A\x07" "B\x07", 4),
       QStringLiteral("This XBin has a font of 512 characters, which needs two attribute bits for the character: "
                      "pictures here have 256 characters and 16 colours a cell")},
      {"none.xb", QByteArray("XBIN", 4), QStringLiteral("This is no XBin: it does not start with \"XBIN\" and the end-of-file mark")},
      {"short.xb", QByteArray("XBIN\x1A\x02", 6), QStringLiteral("This XBin's header is cut short: 6 of its 11 bytes")},
      {"font.xb", xbinHeader(1, 1, 16, kXbFont) + QByteArray(100, '\0'),
       QStringLiteral("This XBin ends inside its font, at byte 111 of 4107")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    questions.told.clear();
    const QString file = write(QString::fromLatin1(c.name), c.bytes);
    EXPECT_FALSE(document.openFile(file, questions));
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // in the path is not taken for another place.
    EXPECT_EQ(questions.told,
              QStringList{QStringLiteral("Could not open %1:\n%2.").arg(QDir::toNativeSeparators(file), c.why)});
    // The refused file must leave characters, look and path as they were. The line end that closes
    // the file does not show up as a second row in the text.
    EXPECT_EQ(text(), QByteArray("KEEP"));
    EXPECT_FALSE(picture().coloured());
    EXPECT_EQ(document.filePath(), QFileInfo(plain).absoluteFilePath());
  }
}

TEST_F(Colours, PlainTextOpensPlainAndAnUndoBringsItBack) {
  const QString plain = write(QStringLiteral("plain.asc"), "AB\r\n");
  ASSERT_TRUE(document.openFile(plain, questions));
  EXPECT_FALSE(picture().coloured());
  EXPECT_EQ(picture().grid().attributeBytes(), 0u) << "no attribute plane";
  const QString art = write(QStringLiteral("art.ans"), "\x1B[1;31mAB\x1B[0m" + ansiRecord(2));
  ASSERT_TRUE(document.openFile(art, questions));
  ASSERT_TRUE(picture().coloured());
  // A copy and not a reference, because the undo below changes the picture it is later compared
  // with.
  const CellGrid coloured = picture().grid();
  // Opening the art was one step on the same history, so a single undo goes back across files:
  // characters, path, record and saved state return together.
  ASSERT_TRUE(document.picture().undo());
  EXPECT_FALSE(picture().coloured());
  EXPECT_EQ(text(), QByteArray("AB"));
  EXPECT_EQ(document.filePath(), QFileInfo(plain).absoluteFilePath());
  EXPECT_EQ(document.record(), nullptr);
  EXPECT_FALSE(document.isModified());
  ASSERT_TRUE(document.picture().redo());
  EXPECT_EQ(picture().grid(), coloured);
  EXPECT_EQ(document.filePath(), QFileInfo(art).absoluteFilePath());
  EXPECT_NE(document.record(), nullptr);
  EXPECT_FALSE(document.isModified()) << "the file still holds it";
  EXPECT_FALSE(document.hasDiskChange());
}

TEST_F(Colours, ArtChangedOnDiskIsReadAgainWithItsColours) {
  // Each change has another length, so the follower never takes it for
  // the bytes it knows.
  const QString art = write(QStringLiteral("art.xb"), xbinHeader(2, 1, 16, 0) + QByteArray("A\x1F" "B\x2E", 4));
  ASSERT_TRUE(document.openFile(art, questions));
  const CellGrid before = picture().grid();
  // Rewrites the file as another program would, and closes it so the bytes are on disk before the
  // check. Calling check() directly spares the test from waiting for a file system notice.
  const auto changeOutside = [&](const QByteArray& bytes) {
    QFile f(art);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    document.follower().check();
  };
  // 19 bytes in place of 15. The non-blink bit is expected back as the look's iCE flag, and the
  // new height as a second row.
  changeOutside(xbinHeader(2, 2, 16, kXbNonBlink) + QByteArray("C\x4C" "D\x5B" "E\x6A" "F\xF0", 8));
  ASSERT_TRUE(document.hasDiskChange());
  document.settleDiskChange(questions);
  EXPECT_TRUE(questions.asked.isEmpty()) << "nothing unsaved: reloaded unasked";
  EXPECT_TRUE(questions.told.isEmpty());
  EXPECT_EQ(text(), QByteArray("CD\r\nEF"));
  EXPECT_EQ(int(picture().attributeAt(1, 1)), 0x4C);
  EXPECT_EQ(int(picture().attributeAt(2, 2)), 0xF0);
  EXPECT_TRUE(picture().look().ice);
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(document.picture().undoName(), step_name::kReload);
  // Undone, the colours shown before, which the file no longer holds.
  ASSERT_TRUE(document.picture().undo());
  EXPECT_EQ(picture().grid(), before);
  EXPECT_TRUE(document.isModified());
  // Back to the reloaded picture, which the file still holds. Otherwise the unsaved state expected
  // at the end could come from the undo and not from the unreadable change.
  ASSERT_TRUE(document.picture().redo());

  // A change that cannot be read is told, and the picture kept over it.
  const CellGrid shown = picture().grid();
  changeOutside(QByteArray("XBIN"));
  ASSERT_TRUE(document.hasDiskChange());
  document.settleDiskChange(questions);
  // The list was empty after the first reload, so this comparison also proves that nothing else
  // was told in between.
  EXPECT_EQ(questions.told,
            QStringList{QStringLiteral("Could not read %1 again:\nThis is no XBin: it does not start with \"XBIN\" "
                                       "and the end-of-file mark.\nThe picture shown is kept.")
                            .arg(QDir::toNativeSeparators(art))});
  // Nothing on disk holds this picture any more, so it has to count as unsaved. The change itself
  // is settled by the telling and does not come up again.
  EXPECT_EQ(picture().grid(), shown);
  EXPECT_TRUE(document.isModified());
  EXPECT_FALSE(document.hasDiskChange());
}

TEST(ArtFont, SauceFontNamesMatchTheBundledFaces) {
  struct Case {
    const char* name;
    artfont::Match match;
  };
  // Case does not matter, and a trailing 437 is accepted as the same glyphs. An empty name is None
  // and not Unknown: with no font named there is nothing to tell the user about.
  const Case cases[] = {
      {"", artfont::Match::None},           {"IBM VGA", artfont::Match::Vga},
      {"IBM VGA50", artfont::Match::Vga},   {"IBM VGA25G", artfont::Match::Vga},
      {"IBM EGA", artfont::Match::Vga},     {"IBM EGA43", artfont::Match::Vga},
      {"IBM VGA 437", artfont::Match::Vga}, {"ibm vga50 437", artfont::Match::Vga},
      {"IBM VGA 850", artfont::Match::Unknown},  // another code page's glyphs
      {"Amiga Topaz 1", artfont::Match::Unknown}, {"IBM VGAX Y", artfont::Match::Unknown},
      {"IBM", artfont::Match::Unknown},     {"C64 PETSCII unshifted", artfont::Match::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(artfont::match(c.name), c.match) << c.name;
}

namespace {

// The same scratch setup around a whole window, for what the document alone cannot show: the face
// drawn, the file dialogs, the menu actions and the form readout.
struct ColourWindow : ::testing::Test, ScratchFolder {
  ColourWindow() {
    w->setFileDialogs(&dialogs);
    w->document().recovery().setFolder(recoveryDir.path());
  }
  // Members are destroyed in reverse order, so the scripted dialogs go before the window does.
  // Taking them away here keeps the window from holding a pointer to a destroyed object.
  ~ColourWindow() override { w->setFileDialogs(nullptr); }
  Face face() { return w->canvasPane().face(); }

  QTemporaryDir recoveryDir;
  Window w;
  ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(ColourWindow, TheRecordsFontChoosesTheFaceOfItsPictureAlone) {
  // The later steps tell the user's face and the record's face apart only if the window starts in
  // a face that none of these records names.
  ASSERT_EQ(face(), Face::Terminus);
  const QString plain = write(QStringLiteral("plain.txt"), "AB\r\n");
  const QString vga = write(QStringLiteral("vga.ans"), "\x1B[1mA" + ansiRecord(1, 0, "IBM VGA"));
  const QString nine = write(QStringLiteral("nine.ans"), "\x1B[1mA" + ansiRecord(1, kNinePixels, "IBM VGA25G"));
  const QString amiga = write(QStringLiteral("amiga.ans"), "\x1B[1mA" + ansiRecord(1, 0, "Amiga Topaz 1"));
  ASSERT_TRUE(w->openFile(plain));
  ASSERT_TRUE(w->openFile(vga));
  // "IBM VGA" and "IBM VGA25G" both match the VGA faces. The flag for 9-pixel spacing in the
  // record then chooses between the 8 and the 9 wide one.
  EXPECT_EQ(face(), Face::Vga8);
  ASSERT_TRUE(w->openFile(nine));
  EXPECT_EQ(face(), Face::Vga9);
  // The menu shows the face being drawn, while userFace() keeps the one chosen by hand, so the two
  // may differ as long as such art is shown.
  EXPECT_TRUE(w.action("vga9FontAction")->isChecked());
  EXPECT_EQ(w->userFace(), Face::Terminus) << "the user's choice stays theirs";
  // Undone, each picture in its own face.
  w->undo();
  EXPECT_EQ(face(), Face::Vga8);
  w->undo();
  EXPECT_EQ(face(), Face::Terminus);
  w->redo();
  EXPECT_EQ(face(), Face::Vga8);
  // A plain file afterwards is drawn in the user's face.
  ASSERT_TRUE(w->openFile(plain));
  EXPECT_EQ(face(), Face::Terminus);

  // A font chosen is the user's: an unknown name keeps it, a known one
  // draws its picture in its own, and the next plain picture is in theirs.
  w.action("vga9FontAction")->trigger();
  EXPECT_EQ(w->userFace(), Face::Vga9);
  // Cleared so that the count below covers the opening of this one file.
  w.prompts.told.clear();
  ASSERT_TRUE(w->openFile(amiga));
  EXPECT_EQ(face(), Face::Vga9);
  ASSERT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("\"Amiga Topaz 1\""))) << w.prompts.told[0].toStdString();
  // The user's face is Vga9 by now, so Vga8 can only come from the record.
  ASSERT_TRUE(w->openFile(vga));
  EXPECT_EQ(face(), Face::Vga8);
  // Chosen while the art shows, the user's face stays on it.
  w.action("terminusFontAction")->trigger();
  // An edit and its undo stay within the same picture. The face named by the record must not be
  // applied again on either, or the choice just made by hand would be lost.
  w.setCell(1, 1, std::uint8_t('Z'));
  EXPECT_EQ(face(), Face::Terminus);
  w->undo();
  EXPECT_EQ(face(), Face::Terminus);
  EXPECT_EQ(w->userFace(), Face::Terminus);
}

TEST_F(ColourWindow, SavingAColouredPictureAsTextAsksFirst) {
  const QByteArray artBytes = "\x1B[1;33;44mAB\x1B[0m" + ansiRecord(2);
  const QString art = write(QStringLiteral("art.ans"), artBytes);
  struct Case {
    const char* what;
    Answer answer;
    bool written;
  };
  const Case cases[] = {
      {"cancelled", Answer::Cancel, false},
      {"dismissed", Answer::None, false},
      {"the characters saved", Answer::SaveCharacters, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened anew for each case, so that every case starts from the art file, unmodified, whatever
    // the case before left.
    ASSERT_TRUE(w->openFile(art));
    // The answer's number in the name gives each case a target of its own, so a file written by
    // one case cannot pass for the output of another.
    const QString target = path(QStringLiteral("chars-%1.txt").arg(int(c.answer)));
    w.prompts.choices.clear();
    w.prompts.asked.clear();
    // Answers and path are queued before saveAs, which uses both: the path names the target, and
    // its .txt ending makes the save a text one.
    w.prompts.answers = {c.answer};
    dialogs.paths = {target};
    EXPECT_EQ(w->saveAs(), c.written);
    ASSERT_EQ(w.prompts.choices.size(), 1u);
    EXPECT_EQ(w.prompts.choices[0], Choice::SaveCharactersCancel);
    EXPECT_EQ(w.prompts.asked[0], QStringLiteral("Save File|Code page 437 text with CR LF line ends holds characters "
                                                 "only: the picture's colours are left out of it.\nSave the "
                                                 "characters?"));
    EXPECT_EQ(QFile::exists(target), c.written);
    if (c.written) {
      // The end-of-file mark comes straight after the characters, with no line end between them,
      // and the record follows it.
      EXPECT_TRUE(ScratchFolder::read(target).startsWith("AB\x1A")) << "its characters and its record";
      EXPECT_EQ(w->document().filePath(), QFileInfo(target).absoluteFilePath());
      EXPECT_FALSE(w->document().isModified());
      EXPECT_TRUE(w.picture().coloured()) << "the picture still holds its colours";
    } else {
      EXPECT_EQ(w->document().filePath(), QFileInfo(art).absoluteFilePath());
    }
    // Whichever way the question ends, the art file the picture came from keeps its bytes.
    EXPECT_EQ(ScratchFolder::read(art), artBytes);
  }
  // A plain picture saves as ever, unasked.
  ASSERT_TRUE(w->openFile(write(QStringLiteral("plain.txt"), "AB\r\n")));
  w.prompts.choices.clear();
  dialogs.paths = {path(QStringLiteral("plain2.txt"))};
  EXPECT_TRUE(w->saveAs());
  EXPECT_TRUE(w.prompts.choices.empty());
}

// The old question (coloured art saved as its characters only) went when
// the coloured forms came: the way out of unsaved art now writes the art.
TEST_F(ColourWindow, TheWayOutOfUnsavedArtSavesTheArtInItsForm) {
  const QString art = write(QStringLiteral("art.xb"), xbinHeader(2, 1, 16, 0) + QByteArray("A\x1E" "B\x1E", 4));
  ASSERT_TRUE(w->openFile(art));
  // An edit is needed first: without unsaved work there would be nothing to ask about.
  w.setCell(1, 1, std::uint8_t('Z'));
  w.prompts.answers = {Answer::Save};
  EXPECT_TRUE(w->mayDiscardWork());
  EXPECT_EQ(w.prompts.choices, std::vector<Choice>{Choice::SaveDiscardCancel});
  // The save goes to the file the picture already has, so no dialog is needed to name one.
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_FALSE(w->document().isModified());
  // Compared from the start only, so whatever follows the cells is not judged here. The changed
  // cell has a new character and keeps its attribute 0x1E.
  EXPECT_TRUE(ScratchFolder::read(art).startsWith(xbinHeader(2, 1, 16, 0) + QByteArray("Z\x1E" "B\x1E", 4)));
}

namespace {

QString formText(Window& w) { return w.formLabel()->text(); }

// The cells and colours of a grid, for a read-back that may differ in its look.
void expectCells(const CellGrid& got, const CellGrid& want) {
  // A failed ASSERT returns from this helper only, and the calling test goes on. The sizes are
  // checked first because the loops below index both grids by the size of one.
  ASSERT_EQ(got.rows(), want.rows());
  ASSERT_EQ(got.cols(), want.cols());
  for (int r = 1; r <= want.rows(); ++r)
    for (int c = 1; c <= want.cols(); ++c) {
      // An empty cell is written as a space.
      EXPECT_EQ(got.at(r, c).value_or(' '), want.at(r, c).value_or(' ')) << r << ',' << c;
      EXPECT_EQ(got.attributeAt(r, c), want.attributeAt(r, c)) << r << ',' << c;
    }
}

// Reads through colour::readArt and not through the window, so a saved file is judged apart from
// the document that wrote it.
colour::Read readBack(const QString& file) {
  const QByteArray bytes = ScratchFolder::read(file);
  // The length is passed along because an XBin header holds NUL bytes: a width of 2 alone brings
  // one.
  return colour::readArt(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                         QFile::encodeName(file).toStdString());
}

}  // namespace

TEST_F(ColourWindow, EachFormIsSavedFromTheWindowAndReadsBackWithItsColoursAndRecord) {
  saucebytes::Fields f;
  f.fileType = 1;
  f.width = 4;
  f.rows = 2;
  f.title = "Kept title";
  f.flags = kIce;
  // At a width of 4 the eight characters wrap into two rows, ABCD and EFGH. The second sequence
  // adds to the first, so C and D keep the bright yellow and get a red background with the high
  // bit set, 0xCE. The 0 in the third clears that, which leaves green on black, 0x02.
  const QString art = write(QStringLiteral("art.ans"), "\x1B[1;33;44mAB\x1B[5;41mCD\x1B[0;32mEFGH" +
                                                           qbytes(saucebytes::trailer(f)));
  struct Case {
    const char* name;
    QString readout;
    std::uint8_t dataType;
  };
  const Case cases[] = {{"out.ans", QStringLiteral("ANSI"), 1},
                        {"out.bin", QStringLiteral("BIN"), 5},
                        {"out.xb", QStringLiteral("XBin"), 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(w->openFile(art));
    EXPECT_EQ(formText(w), QStringLiteral("ANSI"));
    // Replaces the H. The saved file then differs from the one opened, and there is a step for the
    // undo at the end to take back.
    w.setCell(2, 4, std::uint8_t('Z'));
    const QString target = path(QString::fromLatin1(c.name));
    w.prompts.choices.clear();
    dialogs.paths = {target};
    ASSERT_TRUE(w->saveAs());
    EXPECT_TRUE(w.prompts.choices.empty()) << "each form keeps this look whole: nothing to ask";
    EXPECT_EQ(dialogs.selected.back(), 4) << "the dialog opens on the ANSI filter of the picture's file";
    const colour::Read back = readBack(target);
    ASSERT_TRUE(back.art) << back.message;
    // Compared with the picture in the window, which already has the edited cell, and not with the
    // file that was opened.
    expectCells(*back.art, w.picture().grid());
    EXPECT_TRUE(back.art->look().ice);
    const QByteArray bytes = ScratchFolder::read(target);
    const sauce::Split parts = sauce::split(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_TRUE(parts.record);
    EXPECT_EQ(parts.record->field(sauce::Field::Title), "Kept title");
    // The record's data type follows the form written, 1, 5 or 6, while the title set in the
    // original ANSI record is carried over into each.
    EXPECT_EQ(parts.record->dataType(), c.dataType);
    // Saved as after any save: its file, its readout, no change on disk,
    // no recovery copy, and an undo that leaves the saved state.
    EXPECT_EQ(w->document().filePath(), QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(formText(w), c.readout);
    EXPECT_FALSE(w->document().isModified());
    EXPECT_FALSE(w->document().changedOnDisk());
    // The follower has to know the bytes just written. With the old fingerprint, the program's own
    // save would look like a change from outside.
    EXPECT_EQ(w->document().follower().fingerprint(), FileFollower::fingerprintOf(bytes));
    EXPECT_FALSE(QFile::exists(w->document().recovery().path()));
    // Brings back the H, which the saved file does not hold. The redo returns to what was saved,
    // so the picture is unmodified again without another save.
    w->undo();
    EXPECT_TRUE(w->document().isModified());
    w->redo();
    EXPECT_FALSE(w->document().isModified());
  }
}

TEST_F(ColourWindow, AnAnsSavedOverItselfIsWrittenAsAnsiWithNoQuestion) {
  const QString art = write(QStringLiteral("art.ans"), "\x1B[1;33;44mAB\x1B[0m" + ansiRecord(2));
  ASSERT_TRUE(w->openFile(art));
  w.setCell(1, 2, std::uint8_t('Q'));
  w.prompts.choices.clear();
  ASSERT_TRUE(w->save());
  EXPECT_TRUE(w.prompts.choices.empty());
  EXPECT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'\n').toStdString();
  EXPECT_TRUE(dialogs.calls.empty());
  const colour::Read back = readBack(art);
  ASSERT_TRUE(back.art);
  expectCells(*back.art, w.picture().grid());
  EXPECT_EQ(back.art->at(1, 2), CellChar('Q'));
  // Setting a character leaves the cell's colours alone, so the Q is still in the yellow on blue
  // of the B it replaced.
  EXPECT_EQ(back.art->attributeAt(1, 2), 0x1E);
  EXPECT_FALSE(w->document().isModified());
}

TEST_F(ColourWindow, AFormThatCannotHoldThePictureIsToldAndTheFileStays) {
  const QByteArray old("old bytes");
  struct Case {
    const char* what;
    int cols;
    CellChar code;
    const char* target;
    const char* said;
  };
  // Binary text stores half its width in one byte of the record, which gives the limit of 255 * 2
  // = 510 and leaves no way to write an odd width. Code 27 is the escape character that starts an
  // ANSI sequence, so it cannot stand for a glyph in such a file.
  const Case cases[] = {
      {"an odd width as binary text", 3, 'A', "odd.bin", "needs an even width"},
      {"too wide for binary text", 512, 'A', "wide.bin", "510"},
      {"a control code as ANSI", 4, 27, "escape.ans", "(code 27)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new picture has no file of its own. The empty path expected at the end therefore shows
    // that the failed save did not take over the target.
    w->document().newPicture();
    ASSERT_TRUE(w->document().resize(2, c.cols, false));
    w.setCell(1, 1, c.code);
    // The target exists beforehand with known bytes, so a save that cleared or half wrote the file
    // before giving up would be noticed.
    const QString target = write(QString::fromLatin1(c.target), old);
    w.prompts.told.clear();
    dialogs.paths = {target};
    EXPECT_FALSE(w->saveAs());
    ASSERT_EQ(w.prompts.told.size(), 1);
    EXPECT_TRUE(w.prompts.told[0].startsWith(QStringLiteral("Could not save %1 as ").arg(QDir::toNativeSeparators(target))))
        << w.prompts.told[0].toStdString();
    EXPECT_TRUE(w.prompts.told[0].contains(QString::fromLatin1(c.said))) << w.prompts.told[0].toStdString();
    EXPECT_EQ(ScratchFolder::read(target), old);
    EXPECT_TRUE(w->document().filePath().isEmpty());
    EXPECT_TRUE(w->document().isModified());
  }
}

TEST_F(ColourWindow, SaveAsTakesTheFormByTheNamesEndingElseByTheFilter) {
  // A plain picture saved as art is its characters in 7 on 0, with a
  // record made for it; as text it saves as ever.
  ASSERT_TRUE(w->openFile(write(QStringLiteral("plain.txt"), "AB\r\nCD\r\n")));
  ASSERT_FALSE(w.picture().coloured());
  struct Case {
    const char* given;
    qsizetype filter;
    const char* written;
    const char* readout;
  };
  // The cases run one after another on the same picture without opening it again, so each save
  // starts from the file the last one made current. The text case comes last, after three saves as
  // art.
  const Case cases[] = {
      {"named.ans", 0, "named.ans", "ANSI"},   // the ending wins over a text filter
      {"NAMED.XB", 5, "NAMED.XB", "XBin"},     // in any case, over another art filter
      {"bare", 5, "bare.bin", "BIN"},          // a name with no ending takes the filter's
      {"text.txt", 0, "text.txt", "CP437, CR LF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    dialogs.paths = {path(QString::fromLatin1(c.given))};
    dialogs.filters = {c.filter};
    w.prompts.choices.clear();
    ASSERT_TRUE(w->saveAs());
    EXPECT_TRUE(w.prompts.choices.empty());
    const QString written = path(QString::fromLatin1(c.written));
    EXPECT_EQ(w->document().filePath(), QFileInfo(written).absoluteFilePath());
    EXPECT_EQ(formText(w), QString::fromLatin1(c.readout));
    if (QString::fromLatin1(c.written).endsWith(QStringLiteral(".txt"))) {
      // An exact match: the records made for the art files before it do not find their way into
      // the text file.
      EXPECT_EQ(ScratchFolder::read(written), "AB\r\nCD\r\n");
      continue;
    }
    const colour::Read back = readBack(written);
    ASSERT_TRUE(back.art) << back.message;
    EXPECT_EQ(back.art->at(2, 2), CellChar('D'));
    // Four cells, two rows of two, each with the default attribute, since the plain picture has no
    // colours to write.
    EXPECT_EQ(attributesOf(*back.art), std::vector<std::uint8_t>(4, colour::kDefaultAttribute));
    const QByteArray bytes = ScratchFolder::read(written);
    const sauce::Split parts = sauce::split(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_TRUE(parts.record);
    EXPECT_EQ(parts.record->field(sauce::Field::Date),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString());
  }
  EXPECT_FALSE(w.picture().coloured()) << "saving leaves the picture as it is";
}

TEST_F(ColourWindow, TheRecordOfThePropertiesDialogIsWrittenWithTheArt) {
  ScriptedPropertiesEditor editor;
  w->setPropertiesEditor(&editor);
  // The edit runs on the dialog's fields when the editor is called. Setting present asks for a
  // record, which this new picture does not have yet.
  editor.edits.push_back([](sauce::Fields& f) {
    f.present = true;
    f.title = QStringLiteral("Given title");
    f.author = QStringLiteral("Someone");
  });
  ASSERT_TRUE(w->editProperties());
  dialogs.paths = {path(QStringLiteral("titled.ans"))};
  ASSERT_TRUE(w->saveAs());
  // The editor is a local object and the window belongs to the fixture, which outlives it, so the
  // pointer is taken back before the test ends.
  w->setPropertiesEditor(nullptr);
  const QByteArray bytes = ScratchFolder::read(path(QStringLiteral("titled.ans")));
  const sauce::Split parts = sauce::split(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  ASSERT_TRUE(parts.record);
  EXPECT_EQ(parts.record->field(sauce::Field::Title), "Given title");
  EXPECT_EQ(parts.record->field(sauce::Field::Author), "Someone");
  // The dialog was given no width: this is the picture's own, filled in when the file is written.
  EXPECT_EQ(parts.record->width(), 80);
}

TEST_F(ColourWindow, WhatAFormLeavesOutOfTheLookIsAskedOnceForEachFile) {
  const QString art = write(QStringLiteral("art.xb"), xbinHeader(2, 1, 16, kXbPalette) + xbinPalette() +
                                                         QByteArray("A\x1E" "B\x1E", 4));
  ASSERT_TRUE(w->openFile(art));
  const QString target = path(QStringLiteral("out.ans"));
  // A refusal ends the save before anything is written. It does not count as an answer for the
  // file either: the next try is given a Yes to use.
  w.prompts.answers = {Answer::No};
  dialogs.paths = {target};
  EXPECT_FALSE(w->saveAs());
  ASSERT_EQ(w.prompts.asked.size(), 1);
  EXPECT_EQ(w.prompts.asked[0], QStringLiteral("Save File|ANSI art cannot keep all of this picture's look: the file is "
                                               "saved without its own palette.\nSave the picture as ANSI art?"));
  EXPECT_EQ(w.prompts.choices.back(), Choice::YesNo);
  EXPECT_FALSE(QFile::exists(target));
  w.prompts.answers = {Answer::Yes};
  dialogs.paths = {target};
  EXPECT_TRUE(w->saveAs());
  EXPECT_TRUE(QFile::exists(target));
  // Changes the picture, so that the plain save below has something new to write to the file just
  // agreed on.
  w.setCell(1, 1, std::uint8_t('Z'));
  // No answer is queued for the next saves, and the list is emptied, so any question they ask
  // shows up.
  w.prompts.asked.clear();
  EXPECT_TRUE(w->save());
  EXPECT_TRUE(w.prompts.asked.isEmpty()) << "asked once for the file";
  // Its own form keeps it all.
  dialogs.paths = {path(QStringLiteral("again.xb"))};
  // This save goes to another file, where the earlier Yes would not count. It stays unasked
  // because an XBin can hold the palette.
  EXPECT_TRUE(w->saveAs());
  EXPECT_TRUE(w.prompts.asked.isEmpty());
}

TEST_F(ColourWindow, ExportForTerminalWritesTheTerminalTextOfThePicture) {
  QAction* action = w.action("exportTerminalAction");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("Export for Terminal..."));
  EXPECT_TRUE(action->toolTip().contains(QStringLiteral("terminal")));
  // There is no record, so the picture is 80 columns wide. That matters for the line expected from
  // the export below.
  const QString art = write(QStringLiteral("art.ans"), "\x1B[1;33;44mAB\x1B[0m");
  ASSERT_TRUE(w->openFile(art));
  const QString target = path(QStringLiteral("shown.txt"));
  dialogs.paths = {target};
  action->trigger();
  ASSERT_EQ(dialogs.calls.size(), 1u);
  // The suggested name is built from the name of the open file, which keeps the export from being
  // offered over the art itself.
  EXPECT_EQ(QFileInfo(dialogs.calls[0].directory).fileName(), QStringLiteral("art-terminal.txt"));
  EXPECT_EQ(dialogs.calls[0].title, QStringLiteral("Export for Terminal"));
  EXPECT_EQ(ScratchFolder::read(target), QByteArray::fromStdString(colour::terminalText(w.picture().grid())));
  // Bold with 33 comes out as the bright colour 93. The line ends right after the B, so the 78
  // blank cells behind it are not written.
  EXPECT_TRUE(ScratchFolder::read(target).startsWith("\x1B[93;44mAB\x1B[0m\n"));
  EXPECT_EQ(w->document().filePath(), QFileInfo(art).absoluteFilePath()) << "an export is no save";

  // A plain picture: its UTF-8 text.
  ASSERT_TRUE(w->openFile(write(QStringLiteral("plain.txt"), "\xDB" "A\r\n")));
  dialogs.paths = {target};
  action->trigger();
  EXPECT_EQ(ScratchFolder::read(target), "\xE2\x96\x88" "A\n");
  // A failed write is told, naming the file.
  dialogs.paths = {path(QStringLiteral("no/such/folder/x.txt"))};
  w.prompts.told.clear();
  action->trigger();
  ASSERT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w.prompts.told[0].startsWith(QStringLiteral("Could not export "))) << w.prompts.told[0].toStdString();
}

TEST_F(ColourWindow, AColouredPicturesCopyBringsBackItsColoursAndLook) {
  const QString art = write(QStringLiteral("art.xb"), xbinHeader(2, 1, 16, kXbPalette | kXbNonBlink) +
                                                         xbinPalette() + QByteArray("A\x9C" "B\x07", 4));
  ASSERT_TRUE(w->openFile(art));
  // Makes the picture differ from its file, so that there is unsaved work for the recovery copy to
  // hold.
  w.setCell(1, 2, std::uint8_t('Q'));
  Recovery& recovery = w->document().recovery();
  // Writes the copy now, so the file can be looked at in the next line.
  recovery.flush();
  ASSERT_TRUE(QFile::exists(recovery.path()));
  const std::optional<RecoveredWork> work = Recovery::read(recovery.path());
  ASSERT_TRUE(work && work->grid);
  EXPECT_EQ(*work->grid, w.picture().grid());
  EXPECT_TRUE(work->grid->coloured());

  // Left behind by a program that died, it is restored with them.
  QDir().mkpath(recoveryDir.path());
  const QString left = QDir(recoveryDir.path()).filePath(QStringLiteral("dead.recovery"));
  QFile f(left);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Recovery::encode(*work));
  f.close();
  // A second window on the same folder plays the next start of the program. The Yes is queued
  // before offerRecovery, which asks whether to restore.
  Window other;
  other->document().recovery().setFolder(recoveryDir.path());
  other.prompts.answers = {Answer::Yes};
  other->offerRecovery();
  ASSERT_TRUE(other.picture().coloured());
  EXPECT_EQ(other.picture().grid(), *work->grid);
  EXPECT_EQ(other.picture().look().palette[5], sixBits(5, 10, 15));
  EXPECT_TRUE(other.picture().look().ice);
  // The restored work goes back to its file's path but stays unsaved, since the file lacks the
  // edited cell.
  EXPECT_TRUE(other->document().isModified());
  EXPECT_EQ(other->document().filePath(), QFileInfo(art).absoluteFilePath());
}

TEST(ColourRecovery, ACopyKeepsEveryColourAndTheLookAndIsRefusedWhenDamaged) {
  CellGrid grid(2, 3);
  grid.set(1, 1, std::uint8_t('A'));
  grid.set(2, 3, std::uint8_t(219));
  colour::Look look;
  // Each part of the look is moved off its default, so one that is dropped on the way out or back
  // makes the comparison fail.
  look.palette[3] = {1, 2, 3};
  look.ice = true;
  look.nineColumns = true;
  look.fontName = "IBM VGA 437";
  // 256 characters of 10 rows, one byte a row. The length and the height set below have to agree.
  look.font.assign(256 * 10, 0x55);
  look.fontHeight = 10;
  grid.setLook(look);
  // Gives six different attributes, from 0x03 for the first cell to 5 * 31 + 3 = 158 (0x9E) for
  // the last, so cells that change places are noticed.
  for (int i = 0; i < 6; ++i) grid.setAttributeAtIndex(std::size_t(i), std::uint8_t(0x1F * i + 3));
  saucebytes::Fields f;
  f.fileType = 1;
  // Kept as a named string so that its bytes live on while the record split from it is in use.
  const std::string trailer = saucebytes::trailer(f);
  std::optional<sauce::Record> record = sauce::split(trailer).record;
  ASSERT_TRUE(record);
  struct Case {
    const char* what;
    RecoveredWork work;
  };
  // Not const, because the second case gets its own grid a few lines further down. The first fills
  // the optional parts and the second leaves them out, so both ways through the format are
  // covered.
  Case cases[] = {
      {"with a file and a record", {QStringLiteral("/art/a.ans"), {}, {}, grid, record, false, QByteArray("\x01\x02", 2), true}},
      {"untitled, no word on its file", {QString(), {}, {}, grid}},
  };
  colour::Look plainLook;
  CellGrid noFont = grid;
  noFont.setLook(plainLook);
  // A default look without a font. The damaged copies at the end are made from this case, since
  // its look line holds just the zeros they replace.
  cases[1].work.grid = noFont;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray bytes = Recovery::encode(c.work);
    // Coloured pictures are written as version 6 and plain ones, further down, as version 5.
    EXPECT_TRUE(bytes.startsWith("Glyphmill recovery 6\n"));
    const std::optional<RecoveredWork> back = Recovery::decode(bytes);
    ASSERT_TRUE(back && back->grid);
    EXPECT_EQ(*back->grid, *c.work.grid);
    EXPECT_EQ(back->grid->look(), c.work.grid->look());
    EXPECT_EQ(back->fileName, c.work.fileName);
    EXPECT_EQ(back->fileFingerprint, c.work.fileFingerprint);
    EXPECT_EQ(back->record.has_value(), c.work.record.has_value());
    EXPECT_EQ(back->ragged, c.work.ragged);
    // Cut anywhere, or one byte of its plane short, it is no copy.
    for (qsizetype keep = 0; keep < bytes.size(); keep += 7)
      EXPECT_FALSE(Recovery::decode(bytes.first(keep))) << keep;
    EXPECT_FALSE(Recovery::decode(bytes.chopped(1)));
    EXPECT_FALSE(Recovery::decode(bytes + 'x'));
  }
  // A plain picture's copy is as it was, and the plane costs nothing in it.
  CellGrid plain(2, 3);
  plain.set(1, 1, std::uint8_t('A'));
  // The whole layout is fixed byte for byte, so a change to the plain format has to be a
  // deliberate one. The cell bytes need their length spelled out because they contain NULs.
  const QByteArray plainCopy = Recovery::encode({QStringLiteral("/a.txt"), {}, {}, plain, {}, false, QByteArray()});
  EXPECT_EQ(plainCopy, QByteArray("Glyphmill recovery 5\n/a.txt\ncp437 crlf\nfile none\nrecord 0 0 1 0\ncells\n2 3\n") +
                           QByteArray("A\0\0\0\0\0\x3E", 7));
  // Old copies still restore: a version 3 copy laid out by hand.
  const std::optional<RecoveredWork> old =
      Recovery::decode(QByteArray("Glyphmill recovery 3\n%2Fa.txt\ncp437 crlf\n1 2\nAB\0", 48));
  // The 48 given above counts the copy with its final NUL: 45 bytes of lines and 3 of cells. In
  // this version the path's slash is written as %2F, unlike in the version 5 copy.
  ASSERT_TRUE(old && old->grid);
  EXPECT_EQ(old->grid->at(1, 2), CellChar(std::uint8_t('B')));
  EXPECT_FALSE(old->grid->coloured());
  // Damaged looks: flags that are no flags, a font taller than any.
  QByteArray bad = Recovery::encode(cases[1].work);
  QByteArray flags = bad;
  // If the look line were laid out differently, the replacement would find nothing, the copy would
  // still decode and the test would fail. The search texts therefore have to follow the encoder.
  flags.replace("look 0 0 ", "look 2 0 ");
  EXPECT_FALSE(Recovery::decode(flags));
  QByteArray tall = bad;
  tall.replace("look 0 0 0 0\n", "look 0 0 0 33\n");
  EXPECT_FALSE(Recovery::decode(tall));
}
