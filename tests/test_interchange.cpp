#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "document/Document.h"
#include "qtmodel/LimitsQt.h"
#include "support/FileSizeLimit.h"
#include "support/Fixtures.h"
#include "widgets/ActionStrip.h"
#include "widgets/SourceEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

// Kept outside the unnamed namespace because googletest finds it by argument-dependent lookup,
// which searches the namespace QString lives in. With it a failed comparison prints readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Answers every file dialog with a path and the filter it was chosen under.
class FilteredDialogs : public FileDialogs {
 public:
  struct Call {
    QStringList filters;
    qsizetype selected;
    QString suffix;
    QString title;
    QString directory;
  };
  // Takes from the same queue as the filtered dialog but records nothing, so calls counts filtered
  // dialogs only.
  QString choose(Kind, QWidget*, Prompts&, const QStringList&, const QString&, const QString&) override {
    return next().path;
  }
  Chosen chooseFiltered(Kind, QWidget*, Prompts&, const QStringList& filters, qsizetype selected,
                        const QString& suffix, const QString& title, const QString& directory) override {
    // Recorded before an answer is taken, so a cancelled dialog leaves its entry too.
    calls.push_back({filters, selected, suffix, title, directory});
    Chosen c = next();
    // A negative filter means the user left the choice alone, so the dialog's opening filter is
    // handed back: opened on 1 and answered with -1, it returns 1.
    if (c.filter < 0) c.filter = selected;
    return c;
  }
  Chosen next() {
    // With no answer queued the result is a default Chosen, which the tests use as a cancelled
    // dialog.
    if (answers.empty()) return {};
    const Chosen c = answers.front();
    answers.pop_front();
    return c;
  }
  std::deque<Chosen> answers;  // a filter of -1 keeps the one the dialog opened on
  std::vector<Call> calls;
};

constexpr MainWindow::Page Editor = MainWindow::Editor, Source = MainWindow::Source;

struct Interchange : ::testing::Test, ScratchFolder {
  Interchange() { w->setFileDialogs(&dialogs); }
  ~Interchange() override { w->setFileDialogs(nullptr); }

  void click(const char* action) { QTest::mouseClick(w.button(action), Qt::LeftButton); }
  void open(const QString& p) {
    dialogs.answers = {{p, 0}};
    click("openAction");
  }
  // The file bar's save button, which asks for a name and a form.
  void save(const QString& p, qsizetype filter = -1) {
    dialogs.answers = {{p, filter}};
    click("saveAsAction");
  }
  void exportPng(const QString& p, qsizetype filter) {
    dialogs.answers = {{p, filter}};
    click("exportAction");
  }
  fileform::Form form() { return w->document().form(); }
  QString formShown() { return w.formLabel()->text(); }
  // Every code in 16 rows of 16, then a box of single lines, an empty cell inside.
  void drawFixture() {
    w->document().resize(19, 16, false);
    // The row comes from the code's high four bits and the column from its low four, each counted
    // from 1: code 0xC9 is 201, so it goes to row 13, column 10.
    for (int code = 0; code < 256; ++code) w.setCell(code / 16 + 1, code % 16 + 1, std::uint8_t(code));
    // A dot marks a cell to leave alone, here (18, 2). The box fills rows 17 to 19 and columns 1
    // to 4, below the 16 rows of codes.
    const char* box[] = {"\xDA\xC4\xC4\xBF", "\xB3.\xDB\xB3", "\xC0\xC4\xC4\xD9"};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        if (box[r][c] != '.') w.setCell(17 + r, 1 + c, std::uint8_t(box[r][c]));
  }

  Window w;
  FilteredDialogs dialogs;
};

// QImage's comparison also takes the pixel format into account, so a one-bit PNG and a grabbed
// widget have to be brought to one format before they can be equal.
QImage rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }

// The export dialog's filters: each scale's three colour pairs, black on
// white, light grey on black, as on screen.
constexpr qsizetype kAsOnScreen[2] = {2, 5};

}  // namespace

TEST_F(Interchange, ThePngIsTheCanvasPixelForPixelAtBothScales) {
  drawFixture();
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const QString out = path(QStringLiteral("picture%1.png").arg(scale));
    exportPng(out, kAsOnScreen[scale - 1]);
    ASSERT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'\n').toStdString();
    const QImage png(out);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.depth(), 1);  // two colours, one bit a pixel
    EXPECT_EQ(png.colorCount(), 2);
    // Sixteen columns of 6 pixels and 19 rows of 12 make 96 by 228, and 192 by 456 at double
    // scale.
    EXPECT_EQ(png.size(), QSize(16 * 6 * scale, 19 * 12 * scale));
    // A canvas drawing with the strike of that scale shows the same pixels.
    CanvasView view(w.main.get(), w.picture(), GlyphFont::forPixels(12 * scale));
    // Sized to exactly the picture's cells, so the grab has no margin that the PNG lacks.
    view.resize(16 * view.cellWidth(), 19 * view.cellHeight());
    EXPECT_TRUE(rgb(png) == rgb(view.grab().toImage()));
    if (scale == 1) {
      EXPECT_TRUE(rgb(png) == rgb(w.canvas()->grab().toImage()));  // the window's own canvas
    }
  }
}

TEST_F(Interchange, ThePngIsInTheFaceTheCanvasShows) {
  drawFixture();
  // The face is set once, before the exports, and must show in the dialog's filter texts as well
  // as in the pixels.
  w->canvasPane().setFace(glyph_tables::Face::Vga9);
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const QString out = path(QStringLiteral("vga%1.png").arg(scale));
    exportPng(out, kAsOnScreen[scale - 1]);
    ASSERT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'\n').toStdString();
    // The dialog names the face's cells and the colour pairs, black on white first.
    EXPECT_EQ(dialogs.calls.back().filters,
              (QStringList{QStringLiteral("PNG image, 9 by 16 pixels a cell, black on white (*.png)"),
                           QStringLiteral("PNG image, 9 by 16 pixels a cell, light grey on black (*.png)"),
                           QStringLiteral("PNG image, 9 by 16 pixels a cell, as on screen (*.png)"),
                           QStringLiteral("PNG image, 18 by 32 pixels a cell, black on white (*.png)"),
                           QStringLiteral("PNG image, 18 by 32 pixels a cell, light grey on black (*.png)"),
                           QStringLiteral("PNG image, 18 by 32 pixels a cell, as on screen (*.png)")}));
    // This holds on the second pass too, although the export before it chose filter 2: the dialog
    // does not open on the last choice.
    EXPECT_EQ(dialogs.calls.back().selected, 0);
    const QImage png(out);
    // Cells of 9 by 16 give 144 by 304 pixels, then 288 by 608.
    ASSERT_EQ(png.size(), QSize(16 * 9 * scale, 19 * 16 * scale));
    // The canvas at that scale shows the same pixels: the VGA faces double
    // their own.
    w->canvasPane().setZoom(100 * scale);
    EXPECT_TRUE(rgb(png) == rgb(w.canvas()->grab().toImage()));
  }
}

TEST_F(Interchange, ThePngIsInTheColourPairChosenBlackOnWhiteFirst) {
  // A full block inks its whole cell, while the rest of the 50 by 80 picture stays blank. One
  // pixel near the top left and one in the last corner are then enough to tell ink from paper.
  w.setCell(1, 1, std::uint8_t(219));
  const struct {
    qsizetype filter;
    QRgb paper, ink;
  } cases[] = {{0, qRgb(255, 255, 255), qRgb(0, 0, 0)},
               {1, qRgb(0, 0, 0), qRgb(0xAA, 0xAA, 0xAA)},
               {3, qRgb(255, 255, 255), qRgb(0, 0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const QString out = path(QStringLiteral("pair%1.png").arg(c.filter));
    exportPng(out, c.filter);
    const QImage png = rgb(QImage(out));
    ASSERT_FALSE(png.isNull());
    // Filters from 3 up are the double scale, so filter 3 gives 960 pixels where the others give
    // 480.
    EXPECT_EQ(png.width(), 80 * 6 * (c.filter >= 3 ? 2 : 1));
    EXPECT_EQ(png.pixel(2, 2), c.ink);                          // inside the full block
    EXPECT_EQ(png.pixel(png.width() - 1, png.height() - 1), c.paper);  // a blank cell
  }
}

TEST_F(Interchange, ThePngOfADoubleRuleHasTwoUnbrokenLines) {
  w->document().resize(3, 30, false);
  for (int c = 1; c <= 30; ++c) w.setCell(2, c, std::uint8_t(0xCD));
  // The as-on-screen filters draw in the window's own palette, so the ink is looked up there and
  // not written as a constant.
  const QRgb ink = w->palette().color(QPalette::ButtonText).rgb();
  for (const int scale : {1, 2}) {
    exportPng(path(QStringLiteral("line.png")), kAsOnScreen[scale - 1]);
    const QImage png = rgb(QImage(path(QStringLiteral("line.png"))));
    ASSERT_EQ(png.width(), 30 * 6 * scale);
    // Counts the pixel rows that are ink from edge to edge; a gap between two cells would drop a
    // row from the count. Two are expected at both scales, whereas doubling the small glyph's
    // pixels would give four, so the large strike has lines one pixel thick.
    int unbroken = 0;
    for (int y = 0; y < png.height(); ++y) {
      bool all = true;
      for (int x = 0; x < png.width(); ++x) all = all && png.pixel(x, y) == ink;
      unbroken += all;
    }
    EXPECT_EQ(unbroken, 2) << scale;  // from the first column to the last
  }
}

TEST_F(Interchange, ExportAsksForAPngNameAndWritesNothingWhenCancelled) {
  // No answer is queued, so the dialog comes back cancelled. It must have been asked once, and
  // neither a file nor a message may follow.
  click("exportAction");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].filters.size(), 6);
  EXPECT_EQ(dialogs.calls[0].filters.first(), QStringLiteral("PNG image, 6 by 12 pixels a cell, black on white (*.png)"));
  EXPECT_EQ(dialogs.calls[0].selected, 0);
  EXPECT_EQ(dialogs.calls[0].suffix, QStringLiteral("png"));
  EXPECT_EQ(dialogs.calls[0].title, QStringLiteral("Export Picture"));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(w.prompts.told.isEmpty());
}

// The dialog starts on the picture's own name made .png, in the folder the
// other dialogs start in.
TEST_F(Interchange, ExportOffersThePicturesNameAsAPng) {
  click("exportAction");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].directory,
            QDir(MainWindow::dialogFolderFor(QString(), QString())).filePath(QStringLiteral("Untitled.png")));
  // Only the last suffix is replaced, so notes.v2.asc keeps its v2. A name without a dot gets .png
  // added, and so does .nfo, whose leading dot does not start a suffix.
  const struct {
    const char* file;
    const char* offered;
  } cases[] = {{"pic.txt", "pic.png"}, {"notes.v2.asc", "notes.v2.png"}, {"README", "README.png"}, {".nfo", ".nfo.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    open(write(QString::fromLatin1(c.file), "x\r\n"));
    // Shows that the open took effect; otherwise the offered name would be judged against the
    // wrong file.
    ASSERT_EQ(w->document().filePath(), path(QString::fromLatin1(c.file)));
    click("exportAction");
    EXPECT_EQ(dialogs.calls.back().directory, path(QString::fromLatin1(c.offered)));
  }
}

TEST_F(Interchange, AnExportThatCannotBeWrittenSaysWhy) {
  const QString out = path(QStringLiteral("no/such/folder/p.png"));
  exportPng(out, 0);
  ASSERT_EQ(w.prompts.told.size(), 1);
  // Only the start of the message is compared, since the reason after it is not fixed by this
  // test.
  EXPECT_TRUE(w.prompts.told[0].startsWith(QStringLiteral("Could not export %1:\n").arg(QDir::toNativeSeparators(out))))
      << w.prompts.told[0].toStdString();
}

TEST_F(Interchange, AnExportThatRunsOutOfRoomLeavesNoPngAndKeepsAnOldOne) {
  // A file size limit stops the writes part way, as a full disk does; the
  // 50 by 80 picture's PNG is small, written whole only at the end.
  w.setCell(1, 1, std::uint8_t(219));
  const QString old = write(QStringLiteral("old.png"), "an old image");
  const QString fresh = path(QStringLiteral("new.png"));
  for (const QString& p : {old, fresh}) {
    SCOPED_TRACE(p.toStdString());
    w.prompts.told.clear();
    {
      // The inner scope keeps the limit to the export alone; the successful export further down
      // needs it gone.
      const FileSizeLimit limit(100);
      ASSERT_TRUE(limit.set());
      exportPng(p, 0);
    }
    EXPECT_EQ(w.prompts.told,
              QStringList{QStringLiteral("Could not export %1:\nFile too large.").arg(QDir::toNativeSeparators(p))});
  }
  EXPECT_EQ(read(old), QByteArray("an old image"));
  EXPECT_FALSE(QFile::exists(fresh));
  // Hidden files are listed as well, so a temporary file left behind by the failed writes would
  // show up here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.png")});
  // With room, the same export is the picture.
  w.prompts.told.clear();
  exportPng(fresh, 0);
  EXPECT_TRUE(w.prompts.told.isEmpty());
  EXPECT_EQ(QImage(fresh).size(), QSize(80 * 6, 50 * 12));
}

TEST_F(Interchange, CtrlEExportsAndCtrlShiftCCopiesOnTheEditorPage) {
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  // No answer is queued, so this export is cancelled; the recorded call is proof enough that the
  // key reached the command.
  QTest::keyClick(w.main.get(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(dialogs.calls.size(), 1u);

  w->document().resize(2, 3, false);
  w.setCell(1, 1, std::uint8_t(0xC9));
  w.setCell(1, 2, std::uint8_t('a'));
  // Row 1 ends at its second cell, so the empty third adds nothing to the text. In row 2 the two
  // empty cells come before a filled one and have to become spaces to keep its column.
  w.setCell(2, 3, std::uint8_t(1));
  // A marker that shows whether the key copied: on the Source page it must survive, on the Editor
  // page it must be replaced.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  w->showPage(Source);
  QTest::keyClick(w.main.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
  w->showPage(Editor);
  QTest::keyClick(w.main.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  // Each row up to its last cell that is not empty, as other programs' text is.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\u2554a\n  \u263A"));
}

TEST_F(Interchange, ACopyOfASelectionIsTheTextOfItsRectangle) {
  w->document().resize(3, 3, false);
  // Fills the cells with a to i, row by row: row 2, column 2 gives 'a' + 3 + 1, which is e. The
  // selected corner is then ef over hi.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) w.setCell(r, c, std::uint8_t('a' + (r - 1) * 3 + c - 1));
  // With the select tool active the drag marks a rectangle and draws nothing, so the letters stay
  // as they were.
  w.action("selectTool")->trigger();
  w.drag({{2, 2}, {3, 3}});
  w.action("copyAction")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ef\nhi"));
}

TEST_F(Interchange, OpenAsksAboutTextFromAnotherSystemAndReadsItAsAnswered) {
  using fileform::Encoding;
  using fileform::LineEnd;
  // The source field holds the page's text after the open as code page 437 codes, with CR LF
  // between rows whatever line ends the file had. The line end that closes the last row does not
  // start another, so it is absent there.
  struct Case {
    QByteArray content;
    Answer answer;
    const char* question;  // nullptr: none asked
    QByteArray source;
    fileform::Form form;
  };
  w->showPage(Source);  // whose text follows each open
  const QByteArray box = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n\xE2\x94\x94\xE2\x94\x80\xE2\x94\x98\n";
  const QByteArray boxCrLf = "\xE2\x94\x8C\xE2\x94\x90\r\n\xE2\x94\x94\xE2\x94\x98\r\n";
  // Answered No, the UTF-8 bytes are taken as code page 437 codes one by one; their lone LFs end
  // no row in the CR LF form and stay in the text as codes. The last case already has the default
  // form, so its queued answer goes unused.
  const Case cases[] = {
      {box, Answer::Yes, "This file looks like UTF-8 text with LF line ends. Read it as such?",
       "\xDA\xC4\xBF\r\n\xC0\xC4\xD9", {Encoding::Utf8, LineEnd::Lf}},
      {box, Answer::No, "This file looks like UTF-8 text with LF line ends. Read it as such?", box,
       {Encoding::Cp437, LineEnd::CrLf}},
      {boxCrLf, Answer::Yes, "This file looks like UTF-8 text. Read it as such?", "\xDA\xBF\r\n\xC0\xD9",
       {Encoding::Utf8, LineEnd::CrLf}},
      {"ab\ncd\n", Answer::Yes, "This file looks like text with LF line ends. Read it as such?", "ab\r\ncd",
       {Encoding::Cp437, LineEnd::Lf}},
      {"\xDA\xBF\r\n\xC0\xD9\r\n", Answer::Yes, nullptr, "\xDA\xBF\r\n\xC0\xD9", {Encoding::Cp437, LineEnd::CrLf}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.toHex(' ').toStdString());
    w.prompts.asked.clear();
    w.prompts.answers = {c.answer};
    open(write(QStringLiteral("in.txt"), c.content));
    if (c.question) {
      EXPECT_EQ(w.prompts.asked, QStringList{QStringLiteral("Open File|") + QString::fromLatin1(c.question)});
    } else {
      EXPECT_TRUE(w.prompts.asked.isEmpty());
    }
    EXPECT_EQ(w.sourceEdit()->codes(), c.source);
    EXPECT_TRUE(form() == c.form);
    EXPECT_EQ(formShown(), fileform::shortName(c.form));
    EXPECT_TRUE(w.prompts.told.isEmpty());
  }
}

TEST_F(Interchange, ADismissedQuestionOpensNothing) {
  w->showPage(Source);
  w.setCell(1, 1, std::uint8_t('A'));
  // This text has not gone into the picture yet. It must outlive the abandoned open just as the
  // drawn cell does.
  w.sourceEdit()->setCodes("kept");
  // The unsaved work may go; the question about the file's form is dismissed.
  w.prompts.answers = {Answer::Discard};
  open(write(QStringLiteral("in.txt"), "ab\ncd\n"));
  ASSERT_EQ(w.prompts.asked.size(), 2);
  EXPECT_EQ(w.prompts.asked.back(),
            QStringLiteral("Open File|This file looks like text with LF line ends. Read it as such?"));
  EXPECT_EQ(w.sourceEdit()->codes(), QByteArray("kept"));
  EXPECT_TRUE(w->document().isModified());
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(std::uint8_t('A')));
  EXPECT_TRUE(form() == fileform::Form());
}

TEST_F(Interchange, SaveWritesTheFormItWasOpenedInAndSaveAsChangesIt) {
  w.prompts.answers = {Answer::Yes};
  open(write(QStringLiteral("in.txt"), "\xE2\x94\x8C\xE2\x94\x90\n\xE2\x94\x94\xE2\x94\x98\n"));
  // Edited after the open, so the save has to encode a new cell and cannot just copy the file's
  // bytes: code 0xC9 becomes E2 95 94.
  w.setCell(1, 1, std::uint8_t(0xC9));
  // The dialog opens on the picture's form; kept, it writes UTF-8 with LF.
  save(path(QStringLiteral("out.txt")));
  ASSERT_EQ(dialogs.calls.size(), 1u);
  // The filters run CP437 with CR LF, UTF-8 with LF, UTF-8 with CR LF, then CP437 with LF, so 1 is
  // the form the file was opened in.
  EXPECT_EQ(dialogs.calls[0].selected, 1);
  EXPECT_EQ(read(path(QStringLiteral("out.txt"))), QByteArray("\xE2\x95\x94\xE2\x94\x90\n\xE2\x94\x94\xE2\x94\x98\n"));
  // Chosen otherwise, the file takes that form and the picture remembers it.
  struct Case { qsizetype filter; QByteArray bytes; const char* shown; };
  const Case cases[] = {
      {0, "\xC9\xBF\r\n\xC0\xD9\r\n", "CP437, CR LF"},
      {2, "\xE2\x95\x94\xE2\x94\x90\r\n\xE2\x94\x94\xE2\x94\x98\r\n", "UTF-8, CR LF"},
      {3, "\xC9\xBF\n\xC0\xD9\n", "CP437, LF"},
  };
  for (const Case& c : cases) {
    save(path(QStringLiteral("out.txt")), c.filter);
    EXPECT_EQ(read(path(QStringLiteral("out.txt"))), c.bytes) << c.filter;
    EXPECT_EQ(formShown(), QString::fromLatin1(c.shown));
    // Each dialog must open on the form saved just before. The first save above made call 1, so
    // the loop's first pass is call 2 and expects 1; call 3 expects the filter of cases[0], which
    // is 0, and call 4 that of cases[1], which is 2.
    EXPECT_EQ(dialogs.calls.back().selected, dialogs.calls.size() == 2 ? 1 : cases[dialogs.calls.size() - 3].filter);
  }
  // A save that fails keeps the form the picture had.
  save(path(QStringLiteral("no/such/out.txt")), 0);
  EXPECT_EQ(w.prompts.told.size(), 1);
  EXPECT_EQ(formShown(), QStringLiteral("CP437, LF"));
  // A new picture has no file yet: the form is the default again.
  click("newAction");
  EXPECT_EQ(formShown(), QStringLiteral("CP437, CR LF"));
}

TEST_F(Interchange, TheExportButtonFollowsRedoAndTheFormShowsBesideThePosition) {
  // The file bar's buttons from the top.
  QList<QToolButton*> buttons = w.fileBar()->findChildren<QToolButton*>();
  // findChildren follows the object tree and not the layout, so the buttons are sorted by height
  // before they are picked by position.
  std::sort(buttons.begin(), buttons.end(),
            [](const QToolButton* a, const QToolButton* b) { return a->y() < b->y(); });
  // Stops the test here if there are too few buttons, as the lines below index up to 5.
  ASSERT_GE(buttons.size(), 6);
  EXPECT_EQ(buttons[4], w.button("redoAction"));
  EXPECT_EQ(buttons[5], w.button("exportAction"));
  EXPECT_EQ(formShown(), QStringLiteral("CP437, CR LF"));
  EXPECT_EQ(w.formLabel()->toolTip(), QStringLiteral("The picture's file: Code page 437 text with CR LF line ends"));
  EXPECT_EQ(w.formLabel()->parentWidget(), w.positionLabel()->parentWidget());
  EXPECT_EQ(w.formLabel()->geometry().top(), w.positionLabel()->geometry().top());
  EXPECT_GE(w.formLabel()->geometry().left(), w.positionLabel()->geometry().right());
}

TEST_F(Interchange, TextFromAnotherProgramOpenedAndSavedUnchangedComesBackByteForByte) {
  using fileform::Encoding;
  using fileform::LineEnd;
  // tree's output: rows of every length, one with a space at its end.
  const QByteArray tree = ".\n\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80 src\n\xE2\x94\x82\xC2\xA0\xC2\xA0 "
                          "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 main.cpp \n\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 "
                          "README.md\n\n3 files\n";
  // The columns are those of the longest row. In tree's output that is the main.cpp row: one bar,
  // two no-break spaces, a space, three line cells, a space, eight letters and the space at its
  // end make 17.
  struct Case { QByteArray bytes; fileform::Form form; int rows, cols; };
  const Case cases[] = {
      {tree, {Encoding::Utf8, LineEnd::Lf}, 6, 17},
      {QByteArray(tree).replace("\n", "\r\n"), {Encoding::Utf8, LineEnd::CrLf}, 6, 17},
      {"\xE2\x99\xAA\xE2\x97\x99X\n", {Encoding::Utf8, LineEnd::Lf}, 1, 3},  // ♪◙ are cells, not a line break
      {"short\nlonger line\n\n  \n", {Encoding::Cp437, LineEnd::Lf}, 4, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
    w.prompts.answers = {Answer::Yes};
    const QString p = write(QStringLiteral("in.txt"), c.bytes);
    open(p);
    EXPECT_TRUE(form() == c.form);
    EXPECT_EQ(w.picture().rows(), c.rows);
    EXPECT_EQ(w.picture().cols(), c.cols);
    // Saves straight back to the opened file without a dialog, so the form remembered from the
    // open decides the encoding and line ends.
    ASSERT_TRUE(w->save());
    EXPECT_EQ(read(p), c.bytes);
    EXPECT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'\n').toStdString();
  }
  // The picture is now the last case. Its fourth row held two spaces and its third nothing;
  // telling a space from an empty cell is what lets each row be written back at its own length.
  EXPECT_EQ(w.picture().at(4, 1), CellChar(' '));  // a space the file holds is a cell like any other
  EXPECT_EQ(w.picture().at(4, 3), CellChar());
  EXPECT_EQ(w.picture().at(3, 1), CellChar());
}

TEST_F(Interchange, OpenTellsInOneMessageWhatCharactersWithoutAGlyphAndTabsBecame) {
  // toilet's heavy lines, chafa's blocks, a euro sign and a tab.
  w.prompts.answers = {Answer::Yes};
  open(write(QStringLiteral("in.txt"), "\xE2\x94\x8F\xE2\x94\x81\xE2\x95\xB8\n\xE2\x96\x9C\xE2\x96\x81\t\xE2\x82\xAC\n"));
  EXPECT_EQ(w.prompts.told,
            QStringList{QStringLiteral("1 character has no code page 437 glyph and became ?; 5 characters have no "
                                       "code page 437 glyph and are drawn with the nearest one; 1 tab became spaces up "
                                       "to the next multiple of 8 columns.")});
  EXPECT_EQ(w.picture().rows(), 2);
  EXPECT_EQ(w.picture().cols(), 9);
  // The three heavy lines become light ones, and the fourth cell shows that the shorter row is
  // filled out with empty cells, not spaces.
  const CellChar row1[] = {0xDA, 0xC4, 0xC4, std::nullopt};
  // Two blocks stand before the tab, so it becomes six spaces, up to column 8, and the euro sign
  // lands in column 9 as a question mark. With row 1's three lines the two blocks make the five
  // nearest glyphs of the message.
  const CellChar row2[] = {0xDB, 0xDC, ' ', ' ', ' ', ' ', ' ', ' ', '?'};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(w.picture().at(1, c + 1), row1[c]) << c;
  for (int c = 0; c < 9; ++c) EXPECT_EQ(w.picture().at(2, c + 1), row2[c]) << c;
}

TEST_F(Interchange, ASaveThatWouldSplitARowAsksToSaveAsUtf8InsteadOrWritesNothing) {
  struct Case {
    qsizetype filter;
    CellChar first, second;  // cells (3, 2) and (3, 3)
    const char* question;
    Answer answer;
    QByteArray written;  // empty: nothing written
    const char* form;
  };
  const char* lf = "Code page 437 text with LF line ends cannot hold this picture: row 3 holds \u25D9 (code 10), which "
                   "that form writes as a line break.\nSave it as UTF-8 text with LF line ends instead?";
  const char* crLf = "Code page 437 text with CR LF line ends cannot hold this picture: row 3 holds \u266A\u25D9 "
                     "(codes 13 and 10), which that form writes as a line break.\nSave it as UTF-8 text with CR LF "
                     "line ends instead?";
  const char* tab = "Code page 437 text with LF line ends cannot hold this picture: row 3 holds \u25CB (code 9), which "
                    "that form reads back as a tab.\nSave it as UTF-8 text with LF line ends instead?";
  // Which codes clash depends on the form: a lone 10 ends a row only with LF line ends, and with
  // CR LF it takes a 13 directly before a 10. The expected bytes also differ in padding: CP437
  // with CR LF writes rows at full width, as in "a  ", while the other forms stop at the last cell
  // that is not empty.
  const Case cases[] = {
      {3, 10, std::nullopt, lf, Answer::Yes, "a\n\n \xE2\x97\x99\n", "UTF-8, LF"},
      {3, 10, std::nullopt, lf, Answer::No, {}, "CP437, CR LF"},
      {3, 10, std::nullopt, lf, Answer::None, {}, "CP437, CR LF"},  // dismissed
      {0, 13, 10, crLf, Answer::Yes, "a\r\n\r\n \xE2\x99\xAA\xE2\x97\x99\r\n", "UTF-8, CR LF"},
      {0, 13, 10, crLf, Answer::No, {}, "CP437, CR LF"},
      {3, 9, std::nullopt, tab, Answer::Yes, "a\n\n \xE2\x97\x8B\n", "UTF-8, LF"},
      {0, 10, 13, nullptr, Answer::None, "a  \r\n   \r\n \n\r\r\n", "CP437, CR LF"},  // a 10 then a 13 is no line end
      {3, 13, std::nullopt, nullptr, Answer::None, "a\n\n \r\n", "CP437, LF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question ? c.question : "no question");
    // A declined save leaves the picture modified, so New will ask before the next case; after a
    // written one it has nothing to ask.
    if (w->document().isModified()) w.prompts.answers = {Answer::Discard};
    click("newAction");
    w->document().resize(3, 3, false);
    w.setCell(1, 1, std::uint8_t('a'));
    w.setCell(3, 2, c.first);
    w.setCell(3, 3, c.second);
    w.prompts.asked.clear();
    w.prompts.answers.clear();
    // None leaves the queue empty, so a question that does come up is dismissed.
    if (c.answer != Answer::None) w.prompts.answers = {c.answer};
    const QString out = path(QStringLiteral("out.txt"));
    // Removes the previous case's output, so a file found after the save was written by this case.
    QFile::remove(out);
    save(out, c.filter);
    if (c.question) {
      EXPECT_EQ(w.prompts.asked, QStringList{QStringLiteral("Save File|") + QString::fromUtf8(c.question)});
      EXPECT_EQ(w.prompts.choices.back(), Choice::YesNo);
    } else {
      EXPECT_TRUE(w.prompts.asked.isEmpty());
    }
    EXPECT_EQ(QFile::exists(out) ? read(out) : QByteArray(), c.written);
    EXPECT_EQ(formShown(), QString::fromLatin1(c.form));
    // The picture was new, so it gains a path and loses its modified mark only when something was
    // written. A declined save must change neither, nor the form shown above.
    EXPECT_EQ(w->document().filePath().isEmpty(), c.written.isEmpty());
    EXPECT_EQ(w->document().isModified(), c.written.isEmpty());
  }
  EXPECT_TRUE(w.prompts.told.isEmpty());
}

TEST_F(Interchange, AUtf8FileIsLimitedByTheCellsItHoldsNotByItsBytes) {
  // 1500 rows of 4096 box lines: 6.1 MB in code page 437, 18.4 MB as UTF-8.
  const QByteArray box = (QByteArray("\xE2\x94\x80").repeated(4096) + '\n').repeated(1500);
  // Without this the file would fit the byte limit and the open would prove nothing.
  ASSERT_GT(box.size(), limits::kMaxTextBytes);
  w.prompts.answers = {Answer::Yes};
  const QString p = write(QStringLiteral("box.txt"), box);
  open(p);
  EXPECT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'\n').toStdString();
  EXPECT_EQ(w.picture().rows(), 1500);
  EXPECT_EQ(w.picture().cols(), 4096);
  EXPECT_EQ(w.picture().at(1500, 4096), CellChar(0xC4));
  EXPECT_EQ(w->document().filePath(), QFileInfo(p).absoluteFilePath());

  // Read as code page 437 it is longer than any picture: refused, the picture kept.
  w.prompts.answers = {Answer::No};
  // Taken as code page 437, each byte would be a cell or part of a line end, so the byte limit
  // applies: 4096 characters of 3 bytes and an LF are 12,289 bytes a row, times 1500 is
  // 18,433,500.
  open(p);
  EXPECT_EQ(w.prompts.told, QStringList{QStringLiteral("Could not open %1:\nit is 18,433,500 bytes long, and the "
                                                       "largest picture takes at most 16,842,750 bytes.")
                                            .arg(QDir::toNativeSeparators(p))});
  EXPECT_EQ(w.picture().rows(), 1500);

  // A short UTF-8 file of too many cells is refused by its cells.
  w.prompts.told.clear();
  w.prompts.answers = {Answer::Yes};
  // At 120,000 bytes this is far below the byte limit, so only the count of 40,000 cells in its
  // single row can refuse it.
  open(write(QStringLiteral("wide.txt"), QByteArray("\xE2\x94\x80").repeated(40000)));
  EXPECT_EQ(w.prompts.told, QStringList{limits::tooLargeMessage(1, 40000)});
  EXPECT_EQ(w.picture().rows(), 1500);
}

TEST_F(Interchange, ABinaryFileIsNotOfferedAsText) {
  // The literal is split because a hex escape takes in all the hex digits that follow, and the E
  // would become part of it. The length is given outright and covers the eight bytes up to the LF.
  QByteArray binary("\x7F" "ELF\x02\x01\x01\n", 8);
  binary += QByteArray(40, '\0') + "\n\x01\x02\n";
  open(write(QStringLiteral("ls"), binary));
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_TRUE(form() == fileform::Form());
  EXPECT_EQ(w.picture().rows(), 1);
  // The lone LFs are kept as cells under the default CR LF form, so all 52 bytes stand in one row:
  // 8, then 40 zeros, then 4.
  EXPECT_EQ(w.picture().cols(), binary.size());
}
