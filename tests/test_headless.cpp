// The commands that need no window, run as a user runs them: the real
// program, with no display and no platform named in its environment.
#include "canvas/PngExport.h"
#include "qtmodel/FileFormQt.h"
#include "core/FileForm.h"
#include "glyphs/GlyphTables.h"
#include "qtmodel/TextForm.h"
#include "textart/TextArt.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

// gtest looks this up through the argument's type, so it has to stand beside QString in the global
// namespace; inside the unnamed namespace below it would not be found. Failed comparisons then
// print the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The status stays -1 unless the program ended by itself. An exit code here is 0 to 255, so a
// crash can't pass for an expected 1.
struct Outcome {
  int status = -1;
  QByteArray out;
  QByteArray err;
};

struct Headless : ::testing::Test, ScratchFolder {
  // fileSizeLimit: past so many bytes every write of the program fails, as
  // on a full disk; 0 for none.
  Outcome run(const QStringList& args, rlim_t fileSizeLimit = 0) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variables are taken out even when the tests run on a desktop, or under a platform set
    // for the other tests. The rest of the environment is handed on unchanged.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    // The modifier runs in the child between fork and exec, so the limit binds the program alone
    // and the test can go on writing its own files.
    if (fileSizeLimit > 0)
      p.setChildProcessModifier([fileSizeLimit] {
        // By default the signal for passing the limit kills the process. Ignored, and that
        // survives the exec, it lets the write fail with EFBIG instead, which the program can
        // report. The limit holds for files and not for pipes, so the message on standard error
        // still comes through.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      });
    p.start(QStringLiteral(GLYPHMILL_PROGRAM), args);
    // False also when the program could not be started at all, not just when the minute runs out.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
  }
};

// Three rows of four cells, each ended by CR LF. The literal is broken before "ab" because a hex
// escape takes every hex digit after it, and a and b are such digits.
const QByteArray kBox = "\xC9\xCD\xCD\xBB\r\n\xBA" "ab\xBA\r\n\xC8\xCD\xCD\xBC\r\n";

}  // namespace

// Each cell of the box as its strike's glyph, ink on paper.
QImage drawnFromTheTables(const CellGrid& grid, const glyph_tables::Strike& s, QRgb paper, QRgb ink) {
  QImage image(grid.cols() * s.cellWidth, grid.rows() * s.cellHeight, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Pixels count from 0 and cells from 1. With 6 by 12 cells the pixel x 7, y 13 is in row 2,
      // column 2, at x 1, y 1 of its glyph. An empty cell is drawn as a space.
      const std::uint8_t code = grid.at(y / s.cellHeight + 1, x / s.cellWidth + 1).value_or(std::uint8_t(' '));
      image.setPixel(x, y, s.inked(code, x % s.cellWidth, y % s.cellHeight) ? ink : paper);
    }
  return image;
}

// The expected image is built here from the grid and the strike, pixel by pixel, and compared with
// the file the program wrote. Size, font, scale and both colours are thus checked at once.
TEST_F(Headless, ExportPngDrawsThePictureInEachFontScaleAndColours) {
  using glyph_tables::Face;
  const QString in = write(QStringLiteral("box.txt"), kBox);
  // The last CR LF is cut off, so line breaks stand only between the rows and the grid is the
  // box's 3 by 4.
  const CellGrid grid = *textform::textToGrid(kBox.chopped(2));
  const QRgb screenPaper = qRgb(0xEF, 0xEF, 0xEF);  // the canvas's in the window's default style
  struct Case {
    QStringList extra;
    Face face;
    int pixels;  // of the strike drawn
    QSize cell;
    QRgb paper, ink;
  };
  const QString font = QStringLiteral("--font"), colors = QStringLiteral("--colors"), scale = QStringLiteral("--scale");
  // The strike's pixels are the face's height times the scale: 12 or 24 for Terminus, 16 or 32 for
  // the VGA faces, with the cell's width doubled alike. The options come in both spellings,
  // "--font vga8" and "--font=vga8", and in changing order, as neither may matter.
  const Case cases[] = {
      {{}, Face::Terminus, 12, {6, 12}, qRgb(255, 255, 255), qRgb(0, 0, 0)},  // black on white by default
      {{scale, QStringLiteral("1")}, Face::Terminus, 12, {6, 12}, qRgb(255, 255, 255), qRgb(0, 0, 0)},
      {{scale, QStringLiteral("2"), colors, QStringLiteral("screen")}, Face::Terminus, 24, {12, 24}, screenPaper,
       qRgb(0, 0, 0)},
      {{font, QStringLiteral("terminus"), colors, QStringLiteral("grey-on-black")}, Face::Terminus, 12, {6, 12},
       qRgb(0, 0, 0), qRgb(0xAA, 0xAA, 0xAA)},
      {{font, QStringLiteral("vga8")}, Face::Vga8, 16, {8, 16}, qRgb(255, 255, 255), qRgb(0, 0, 0)},
      {{QStringLiteral("--font=vga8"), QStringLiteral("--colors=black-on-white"), QStringLiteral("--scale=2")},
       Face::Vga8, 32, {16, 32}, qRgb(255, 255, 255), qRgb(0, 0, 0)},
      {{colors, QStringLiteral("grey-on-black"), font, QStringLiteral("vga9")}, Face::Vga9, 16, {9, 16}, qRgb(0, 0, 0),
       qRgb(0xAA, 0xAA, 0xAA)},
      {{font, QStringLiteral("vga9"), scale, QStringLiteral("2"), colors, QStringLiteral("screen")}, Face::Vga9, 32,
       {18, 32}, screenPaper, qRgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra.join(u' ').toStdString());
    // Every case writes to the same name, so from the second on the export also has to replace an
    // existing file.
    const QString out = path(QStringLiteral("box.png"));
    const Outcome r = run((QStringList{QStringLiteral("--export-png"), in, out} << c.extra));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_EQ(r.err, QByteArray());  // nothing else is written
    const QImage png = QImage(out).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    // The box is 4 columns by 3 rows: 24 by 36 pixels with 6 by 12 cells, 72 by 96 with 18 by 32.
    EXPECT_EQ(png.size(), QSize(4 * c.cell.width(), 3 * c.cell.height()));
    const glyph_tables::Strike* strike = glyph_tables::strike(c.face, c.pixels);
    ASSERT_NE(strike, nullptr);
    EXPECT_TRUE(png == drawnFromTheTables(grid, *strike, c.paper, c.ink));
    // ═ ═ join edge to edge in two lines of ink; ╚'s bottom left is paper.
    int inkRows = 0;
    // Looks only at the top row's second and third cells, x 6 to 17 when a cell is 6 wide. A pixel
    // row counts only if all of it is ink, so a gap where the two cells meet fails here even if
    // the strike itself had it, which the comparison above could not show.
    for (int y = 0; y < c.cell.height(); ++y) {
      bool whole = true;
      for (int x = c.cell.width(); x < 3 * c.cell.width(); ++x) whole = whole && png.pixel(x, y) == c.ink;
      inkRows += whole;
    }
    EXPECT_GE(inkRows, 2);
    EXPECT_EQ(png.pixel(0, png.height() - 1), c.paper);
  }
}

TEST_F(Headless, ExportUtf8WritesTheGlyphsWithLfOrCrLf) {
  const QString in = write(QStringLiteral("box.txt"), kBox);
  // Each box character takes three bytes in UTF-8. The literal is broken before "ab" for the same
  // reason as in kBox.
  const QByteArray utf8Lf = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97\n\xE2\x95\x91" "ab\xE2\x95\x91\n"
                            "\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x90\xE2\x95\x9D\n";
  Outcome r = run({QStringLiteral("--export-utf8"), in, path(QStringLiteral("lf.txt"))});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, QByteArray());
  EXPECT_EQ(read(path(QStringLiteral("lf.txt"))), utf8Lf);
  r = run({QStringLiteral("--export-utf8"), in, path(QStringLiteral("crlf.txt")), QStringLiteral("--crlf")});
  EXPECT_EQ(r.status, 0);
  // replace() changes the array it is called on, so it works on a copy of the expected bytes.
  EXPECT_EQ(read(path(QStringLiteral("crlf.txt"))), QByteArray(utf8Lf).replace("\n", "\r\n"));

  // And back: the same code page 437 file, whatever its line ends.
  for (const char* name : {"lf.txt", "crlf.txt"}) {
    r = run({QStringLiteral("--import-utf8"), path(QString::fromLatin1(name)), path(QStringLiteral("back.txt"))});
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.err, QByteArray()) << name;
    EXPECT_EQ(read(path(QStringLiteral("back.txt"))), kBox) << name;
  }
}

// Characters that can't be kept are no failure: the file is written, the status is 0 and standard
// error carries only the count.
TEST_F(Headless, ImportUtf8TurnsCharactersWithoutAGlyphIntoQuestionMarksAndSaysHowMany) {
  const QString in = write(QStringLiteral("in.txt"), "\xE2\x82\xAC\xE2\x94\x80\xF0\x9F\x98\x80\nx\r");
  const Outcome r = run({QStringLiteral("--import-utf8"), in, path(QStringLiteral("out.txt"))});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, QByteArray("glyphmill: 2 characters have no code page 437 glyph and became ?.\n"));
  // The euro sign and the emoji become one ? each, though the emoji is four bytes long. The lone
  // CR after x adds no cell, and x is padded with two spaces to the first row's three columns.
  EXPECT_EQ(read(path(QStringLiteral("out.txt"))), QByteArray("?\xC4?\r\nx  \r\n"));
}

TEST_F(Headless, ImportUtf8DrawsTheNearestGlyphsExpandsTabsAndSaysSoInOneLine) {
  // toilet's heavy lines and a tab; the rows of the code page 437 file stay rectangular.
  const QString in = write(QStringLiteral("in.txt"), "\xE2\x94\x8F\xE2\x94\x81\xE2\x95\xB8\n\t\xE2\x94\x83\n");
  const Outcome r = run({QStringLiteral("--import-utf8"), in, path(QStringLiteral("out.txt"))});
  EXPECT_EQ(r.status, 0);
  // The four are the three heavy characters of the first row and the one after the tab. The tab is
  // counted apart from them.
  EXPECT_EQ(r.err, QByteArray("glyphmill: 4 characters have no code page 437 glyph and are drawn with the nearest "
                              "one; 1 tab became spaces up to the next multiple of 8 columns.\n"));
  // The tab fills columns 1 to 8, so the upright lands in column 9. The first row's three glyphs
  // get six spaces to reach the same width.
  EXPECT_EQ(read(path(QStringLiteral("out.txt"))), QByteArray("\xDA\xC4\xC4      \r\n        \xB3\r\n"));
}

TEST_F(Headless, ImportUtf8RefusesTextACodePage437FileWouldReadBackOtherwise) {
  // ♪◙ side by side would be the file's own line end: the row is named, nothing written.
  const QString in = write(QStringLiteral("in.txt"), "ok\nX\xE2\x99\xAA\xE2\x97\x99\n");
  const QString out = path(QStringLiteral("out.txt"));
  const Outcome r = run({QStringLiteral("--import-utf8"), in, out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(QString::fromUtf8(r.err),
            QStringLiteral("glyphmill: %1 cannot be written as a code page 437 file: row 2 holds \u266A\u25D9 (codes 13 "
                           "and 10), which that form writes as a line break.\n")
                .arg(in));
  EXPECT_FALSE(QFile::exists(out));
  // Apart, or the other way round, they are cells like any other.
  write(QStringLiteral("in.txt"), "\xE2\x97\x99\xE2\x99\xAA \xE2\x97\x99\n");
  // Only 13 followed by 10 reads as a line break. Here the codes are 10, 13, a space and 10, so
  // the row can be written; its last 10 comes before the line's own CR LF and stays a cell.
  EXPECT_EQ(run({QStringLiteral("--import-utf8"), in, out}).status, 0);
  EXPECT_EQ(read(out), QByteArray("\n\r \n\r\n"));
}

TEST_F(Headless, ImportUtf8ReadsCharactersAndLineEndsThatStraddleThePiecesItReads) {
  // Rows of 999 x, and where the program's pieces of 256 KiB meet: a
  // character cut in two, and a CR LF.
  constexpr qsizetype kPiece = 1 << 18;
  // 786,432 bytes, exactly three pieces. The changes below swap as many bytes as they put in, so
  // the size and the places of the other line ends hold.
  QByteArray file(3 * kPiece, 'x');
  for (qsizetype at = 999; at < file.size(); at += 1000) file[at] = '\n';
  // Kept before the two changes, so that each bad file below has one fault only.
  const QByteArray rows = file;
  // The character's first byte is the last of the first piece, at offset 262143, and its other two
  // open the second piece.
  file.replace(kPiece - 1, 3, "\xE2\x94\x80");
  // CR is the last byte of the second piece and LF the first of the third. Taken as two line ends
  // they would add an empty row.
  file.replace(2 * kPiece - 1, 2, "\r\n");
  const QString in = write(QStringLiteral("in.txt"), file);
  const QString out = path(QStringLiteral("out.txt"));
  const Outcome r = run({QStringLiteral("--import-utf8"), in, out});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, QByteArray());
  // The same bytes read in one go, in this process, are the measure for what the program made of
  // them in pieces.
  const fileform::Read whole = fileform::fromFile(file, {fileform::Encoding::Utf8, fileform::LineEnd::Lf});
  ASSERT_TRUE(whole.grid.has_value());
  // Offset 262143 is 262 whole rows of 1000 bytes and 143 more, which counted from 1 is row 263,
  // column 144.
  EXPECT_EQ(whole.grid->at(263, 144), CellChar(0xC4));
  EXPECT_EQ(read(out), fileform::toFile(*whole.grid, fileform::Form()));

  // A byte that is no UTF-8 named at its place in the file, wherever the pieces fall.
  struct Case {
    qsizetype at;
    QByteArray bytes;
    const char* named;
  };
  // The first fault opens the second piece. The other two are characters begun at the end of the
  // first piece and broken off by the x that follows, so the fault shows only in the next piece
  // while the message has to name the byte where the character began.
  for (const Case& c : {Case{kPiece, "\xFF", "262144 (0xff)"}, Case{kPiece - 1, "\xE2\x94", "262143 (0xe2)"},
                        Case{kPiece - 1, "\xE2", "262143 (0xe2)"}}) {
    QByteArray bad = rows;
    bad.replace(c.at, c.bytes.size(), c.bytes);
    write(QStringLiteral("bad.txt"), bad);
    const Outcome refused = run({QStringLiteral("--import-utf8"), path(QStringLiteral("bad.txt")), out});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(QString::fromUtf8(refused.err),
              QStringLiteral("glyphmill: %1 is not UTF-8 text: the bytes from byte offset %2 are no UTF-8 character.\n")
                  .arg(path(QStringLiteral("bad.txt")), QString::fromLatin1(c.named)));
  }
}

TEST_F(Headless, ExportUtf8WritesEachLineAsItIsWithNoPadding) {
  const QString in = write(QStringLiteral("ragged.txt"), "ab\r\n\xC4\xC4\xC4\xC4\r\n\r\n  \r\n");
  const Outcome r = run({QStringLiteral("--export-utf8"), in, path(QStringLiteral("out.txt"))});
  EXPECT_EQ(r.status, 0);
  // The lines are 2, 4, 0 and 2 cells long and stay so: nothing is padded to the longest, and the
  // two spaces that were in the file are not trimmed either.
  EXPECT_EQ(read(path(QStringLiteral("out.txt"))),
            QByteArray("ab\n\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\n\n  \n"));
}

TEST_F(Headless, FailuresExitWithOneAndSayWhyWritingNothing) {
  const QString good = write(QStringLiteral("good.txt"), kBox);
  const QString wide = write(QStringLiteral("wide.txt"), QByteArray(40000, 'x'));
  // The offset counts bytes, not characters: 2 for "ok", 3 for the line character and 6 for " then
  // " put 0xC3 at 11. It opens a two-byte character that "(" can't complete.
  const QString invalid = write(QStringLiteral("bad.txt"), "ok\xE2\x94\x80 then \xC3(");
  const QString out = path(QStringLiteral("out"));
  struct Case { QStringList args; QString message; };
  const Case cases[] = {
      {{QStringLiteral("--export-png"), path(QStringLiteral("missing.txt")), out},
       QStringLiteral("could not open %1: No such file or directory.").arg(path(QStringLiteral("missing.txt")))},
      {{QStringLiteral("--export-utf8"), dir.path(), out},
       QStringLiteral("could not open %1: it is a folder, not a file.").arg(dir.path())},
      {{QStringLiteral("--export-png"), wide, out},
       QStringLiteral("A picture of 1 row by 40000 columns (40,000 cells) is too large.")},
      {{QStringLiteral("--import-utf8"), invalid, out},
       QStringLiteral("%1 is not UTF-8 text: the bytes from byte offset 11 (0xc3) are no UTF-8 character.")
           .arg(invalid)},
      {{QStringLiteral("--export-png"), good, path(QStringLiteral("no/folder/out.png"))},
       QStringLiteral("could not write %1: ").arg(path(QStringLiteral("no/folder/out.png")))},
      {{QStringLiteral("--export-png"), good, out, QStringLiteral("--scale"), QStringLiteral("3")},
       QStringLiteral("--scale is 1 or 2, not \"3\".")},
      {{QStringLiteral("--export-utf8"), good, out, QStringLiteral("--scale"), QStringLiteral("2")},
       QStringLiteral("--scale goes only with --export-png.")},
      {{QStringLiteral("--import-utf8"), good, out, QStringLiteral("--crlf")},
       QStringLiteral("--crlf goes only with --export-utf8.")},
      {{QStringLiteral("--export-png"), good}, QStringLiteral("the command takes two files, IN and OUT; 1 given.")},
      {{QStringLiteral("--export-png"), QStringLiteral("--export-utf8"), good, out},
       QStringLiteral("give one of --export-png, --export-utf8, --export-ansi, --import-utf8 and --convert.")},
      {{QStringLiteral("--export-png"), good, out, QStringLiteral("--colour")},
       QStringLiteral("Unknown option 'colour'.")},
      {{QStringLiteral("--export-png"), good, out, QStringLiteral("--font"), QStringLiteral("VGA9")},
       QStringLiteral("--font is terminus, vga8 or vga9, not \"VGA9\".")},
      {{QStringLiteral("--export-png"), good, out, QStringLiteral("--colors=white-on-black")},
       QStringLiteral("--colors is screen, black-on-white or grey-on-black, not \"white-on-black\".")},
      {{QStringLiteral("--export-png"), good, out, QStringLiteral("--colors")},
       QStringLiteral("Missing value after '--colors'.")},
      {{QStringLiteral("--export-utf8"), good, out, QStringLiteral("--font"), QStringLiteral("vga8")},
       QStringLiteral("--font goes only with --export-png.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QByteArray());
    const QString err = QString::fromLocal8Bit(r.err);
    // Only the start is compared, since some messages go on, as the one for the missing folder
    // does with the system's reason. The count of line ends below still holds the whole to one
    // line.
    EXPECT_TRUE(err.startsWith(QStringLiteral("glyphmill: ") + c.message)) << err.toStdString();
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    // No case may create this file, so one left by any of them fails here, faults in the options
    // included.
    EXPECT_FALSE(QFile::exists(out));
  }
}

TEST_F(Headless, AnOutputThatIsNoPlainFileIsWrittenButNeverRemoved) {
  const QString cp437 = write(QStringLiteral("good.txt"), kBox);
  const QString utf8 = write(QStringLiteral("utf8.txt"), "\xE2\x94\x80\n");
  // /dev/full can be opened, but every write to it fails for want of room. Skipping leaves the
  // whole test, the check of one file as IN and OUT included.
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
  const std::pair<const char*, QString> cases[] = {
      {"--export-utf8", cp437}, {"--export-png", cp437}, {"--import-utf8", utf8}};
  for (const auto& [command, in] : cases) {
    SCOPED_TRACE(command);
    const Outcome r = run({QString::fromLatin1(command), in, QStringLiteral("/dev/full")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("glyphmill: could not write /dev/full: ")) << r.err.toStdString();
    // Clearing away a failed output must not extend to a device, which a run with enough rights
    // could really delete.
    EXPECT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
  }
  // A plain file named as both IN and OUT is read whole, then written.
  const QString in = write(QStringLiteral("in.txt"), "\xC4\r\n");
  // Emptying OUT before IN has been read to its end would lose the text and leave nothing to
  // convert.
  EXPECT_EQ(run({QStringLiteral("--export-utf8"), in, in}).status, 0);
  EXPECT_EQ(read(in), QByteArray("\xE2\x94\x80\n"));
}

TEST_F(Headless, TheWindowWithNoDisplayEndsWithOneLineNotAnAbort) {
  const QString pic = write(QStringLiteral("pic.txt"), "AB\r\n");
  const QByteArray line =
      "glyphmill: no display to open the window on; the conversions run without one: glyphmill --help\n";
  // A picture, an unknown option and no argument at all get the same line: without a display, even
  // the wrong option is not what is reported.
  for (const QStringList& args : {QStringList{pic}, QStringList{QStringLiteral("--bogus")}, QStringList{}}) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, line);
  }
  // A platform in the line that needs no display is Qt's option: the line's
  // own fault is told, in the program's name however it was run.
  for (const char* option : {"--bogus", "-bogus"}) {
    SCOPED_TRACE(option);
    const Outcome bogus =
        run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QString::fromLatin1(option)});
    EXPECT_EQ(bogus.status, 1);
    EXPECT_EQ(bogus.err, QByteArray("glyphmill: Unknown option 'bogus'.\n"));
  }
  // A display named that is not there is the same.
  QProcess p;
  // run() takes DISPLAY away every time, so this case starts the program itself. QT_QPA_PLATFORM
  // goes, as it could choose a platform that never tries the display.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97.3"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(GLYPHMILL_PROGRAM), {pic});
  ASSERT_TRUE(p.waitForFinished(60000));
  // An abort would be a crash exit. run() folds that into its status, but here it has to be
  // checked by itself.
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(p.readAllStandardError(), line);
}

TEST_F(Headless, AWriteThatRunsOutOfRoomLeavesOutAsItWasAndNeverHarmsIn) {
  // A picture whose every output is larger than the limit the program runs under.
  QByteArray cp437;
  for (int r = 0; r < 50; ++r) {
    // The codes run from 0xB0 to 0xDF, so no cell can be taken for a line end. The 50 rows of 80
    // come to 4100 bytes with their CR LF.
    for (int c = 0; c < 80; ++c) cp437 += char(0xB0 + (r + c) % 48);
    cp437 += "\r\n";
  }
  const QByteArray utf8 = "\xE2\x94\x80 a line\n" + QByteArray(3000, 'x') + '\n';
  struct Case {
    const char* command;
    QByteArray in;
    const char* out;  // "" for IN itself
  };
  const Case cases[] = {
      {"--export-utf8", cp437, "absent"}, {"--export-utf8", cp437, "there"}, {"--export-utf8", cp437, ""},
      {"--export-png", cp437, "absent"},  {"--export-png", cp437, "there"},  {"--export-png", cp437, ""},
      {"--import-utf8", utf8, "absent"},  {"--import-utf8", utf8, "there"},  {"--import-utf8", utf8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " to " + (*c.out ? c.out : "IN"));
    // The folder is emptied for each case, so that the listings at the end show what this run
    // alone left behind.
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    const QString in = write(QStringLiteral("art.txt"), c.in);
    QString out = in;
    if (*c.out) {
      out = path(QStringLiteral("out"));
      if (std::string_view(c.out) == "there") write(QStringLiteral("out"), "the old output");
    }
    // 100 bytes is far below any of the outputs, so the write breaks off partway. The input was
    // written by the test itself, which has no limit.
    const Outcome r = run({QString::fromLatin1(c.command), in, out}, 100);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("glyphmill: could not write %1: File too large.\n").arg(out).toLocal8Bit());
    // This matters most where OUT is IN: the only copy of the picture has to outlive the failed
    // write.
    EXPECT_EQ(read(in), c.in);
    const QString folder = QFileInfo(in).absolutePath();
    if (std::string_view(c.out) == "there") {
      EXPECT_EQ(read(out), QByteArray("the old output"));
      // Hidden files are listed too, so a partial or temporary file left under a dotted name would
      // fail the comparison. The list comes sorted by name.
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                (QStringList{QStringLiteral("art.txt"), QStringLiteral("out")}));
    } else {
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("art.txt")});
    }
  }
}

TEST_F(Headless, TheProgramAloneConvertsAndSaysInOneLineWhatElseIsMissing) {
  // The program copied away from the program proper it starts for the rest.
  const QString alone = path(QStringLiteral("glyphmill"));
  // The copy keeps the file's permissions, so it can be run, and the folder holds nothing else of
  // the program.
  ASSERT_TRUE(QFile::copy(QStringLiteral(GLYPHMILL_PROGRAM), alone));
  const QString in = write(QStringLiteral("box.txt"), kBox);
  // The window is the window program's; the version and the help are not.
  QProcess p;
  p.start(alone, {QStringLiteral("--version")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.readAllStandardOutput(), QByteArray("Glyphmill 1.0.0\n"));
  p.start(alone, {in});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(p.readAllStandardOutput(), QByteArray());
  const QByteArray err = p.readAllStandardError();
  // The path between the two ends is not compared, as it depends on where the scratch folder is.
  EXPECT_TRUE(err.startsWith("glyphmill: cannot start ")) << err.toStdString();
  EXPECT_TRUE(err.endsWith("glyphmill_program: No such file or directory\n")) << err.toStdString();
  EXPECT_EQ(err.count('\n'), 1);
  const QString out = path(QStringLiteral("box.utf8"));
  p.start(alone, {QStringLiteral("--export-utf8"), in, out});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << "a plain UTF-8 export needs nothing else";
  EXPECT_EQ(read(out), QByteArray("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97\n\xE2\x95\x91" "ab"
                                  "\xE2\x95\x91\n\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x90\xE2\x95\x9D\n"));
}

TEST_F(Headless, TextArtLettersWithNoDisplayAndAFailureSaysWhy) {
  // The bundled font's lettering of the core, in the form of a saved picture.
  const std::optional<CellGrid> expected = textart::letter(*textart::bundled("shadow"), U"Hi!");
  ASSERT_TRUE(expected);
  const QString out = path(QStringLiteral("art.txt"));
  Outcome r = run({QStringLiteral("--text-art"), QStringLiteral("shadow"), QStringLiteral("Hi!"), out});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty());
  const std::string bytes = fileform::fileBytes(*expected, fileform::Form());
  // The length is given, so the comparison covers all the bytes even if one of them were zero.
  EXPECT_EQ(read(out), QByteArray(bytes.data(), qsizetype(bytes.size())));
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
  r = run({QStringLiteral("--text-art"), QStringLiteral("shadow"), QStringLiteral("Hi!"), QStringLiteral("/dev/full")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.startsWith("glyphmill: could not write /dev/full: ")) << r.err.toStdString();
}
