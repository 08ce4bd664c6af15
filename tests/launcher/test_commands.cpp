// The UTF-8 export done with no Qt loaded: the same bytes as the window's
// open and save as UTF-8, or OUT left as it was.
#include "launcher/CommandLine.h"
#include "launcher/Commands.h"
#include "core/ArtFile.h"
#include "core/ColourRead.h"
#include "core/Sauce.h"
#include "core/TerminalText.h"
#include "glyphs/ColourPng.h"
#include "qtmodel/FileFormQt.h"
#include "support/FileSizeLimit.h"
#include "support/SauceBytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Commands : ::testing::Test {
  bool run(const std::vector<std::string>& args) {
    std::vector<std::string> all{"glyphmill"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const cli::Line line = cli::parse(int(all.size()), argv.data());
    const bool conversion = line.action == cli::Line::Action::ExportUtf8 ||
                            line.action == cli::Line::Action::ExportPng || line.action == cli::Line::Action::ImportUtf8 ||
                            line.action == cli::Line::Action::ExportAnsi || line.action == cli::Line::Action::Convert;
    return conversion && commands::run(line) == 0;
  }
  std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  std::string write(const char* name, const QByteArray& bytes) const {
    QFile f(QString::fromStdString(path(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path(name);
  }
  static QByteArray read(const std::string& p) {
    QFile f(QString::fromStdString(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  static bool exists(const std::string& p) { return QFile::exists(QString::fromStdString(p)); }
  QTemporaryDir dir;
};

// What the window makes of a file's bytes: opened in the form it looks
// like and saved as UTF-8.
QByteArray expected(const QByteArray& bytes, fileform::LineEnd lineEnd) {
  const fileform::Read read = fileform::fromFile(bytes, fileform::guess(bytes));
  return read.grid ? fileform::toFile(*read.grid, {fileform::Encoding::Utf8, lineEnd}) : QByteArray("<too large>");
}

}  // namespace

TEST_F(Commands, WritesTheBytesTheProgramsOwnConversionWrites) {
  QByteArray every;
  for (int code = 0; code < 256; ++code) every.append(char(code));
  QByteArray longLines(20000, '\xB0');  // longer than one piece of the encoder
  longLines += "\r\nx\r\n" + QByteArray(9000, 'a') + '\xDB';
  // Short lines as they are, with no padding; a tab is code 9.
  const QByteArray files[] = {"", "\r\n", "x", "ab\r\ncdef\r\n", "\r\n\r\n", "a\rb\nc", every, longLines,
                              "\xC9\xCD\xBB\r\n\xC8\xCD\xBC", "  \r\nx \t\r\n\r\n"};
  for (const QByteArray& bytes : files) {
    SCOPED_TRACE(bytes.left(40).toHex().toStdString());
    const std::string in = write("in.txt", bytes);
    ASSERT_TRUE(run({"--export-utf8", in, path("lf.txt")}));
    EXPECT_EQ(read(path("lf.txt")), expected(bytes, fileform::LineEnd::Lf));
    // The options in any order, as the program's parser takes them.
    ASSERT_TRUE(run({"--crlf", in, "--export-utf8", path("crlf.txt")}));
    EXPECT_EQ(read(path("crlf.txt")), expected(bytes, fileform::LineEnd::CrLf));
    // An option given twice, and the files after "--", as Qt's parser took them.
    ASSERT_TRUE(run({"--export-utf8", "--crlf", "--export-utf8", "--crlf", "--", in, path("twice.txt")}));
    EXPECT_EQ(read(path("twice.txt")), expected(bytes, fileform::LineEnd::CrLf));
  }
}

TEST_F(Commands, RefusesAnyOtherLineOrFileWritingNothing) {
  const std::string good = write("good.txt", "ab\r\ncd\r\n");
  const std::string wide = write("wide.txt", QByteArray(40000, 'x'));
  const std::string tall = write("tall.txt", QByteArray(32768 * 2, '\n').replace("\n\n", "\r\n"));
  const std::string out = path("out.txt");
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  const std::vector<std::string> cases[] = {
      {"--export-utf8", good},                               // one file
      {"--export-utf8", good, out, path("third.txt")},       // three
      {good, out},                                           // no command
      {"--export-utf8", good, out, "--scale", "2"},
      {"--export-utf8", "-", out},
      {"--export-utf8", "", out},
      {"--export-utf8", good, out, "--help"},
      {"--export-utf8", path("missing.txt"), out},
      {"--export-utf8", dir.path().toStdString(), out},      // a folder
      {"--export-utf8", path("pipe"), out},                  // not waited on
      {"--export-utf8", wide, out},                          // too large a picture
      {"--export-utf8", tall, out},
      {"--export-utf8", good, path("no/folder/out.txt")},
  };
  for (const std::vector<std::string>& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += a + ' ';
    SCOPED_TRACE(shown);
    EXPECT_FALSE(run(args));
    EXPECT_FALSE(exists(out));
  }
}

TEST_F(Commands, AWriteThatRunsOutOfRoomLeavesOutAsItWas) {
  // Past the limit every write fails part way, as on a full disk.
  const QByteArray picture = QByteArray(80, '\xDB').append("\r\n").repeated(50);
  const std::string in = write("in.txt", picture);
  const std::string old = write("old.txt", "the old output");
  for (const std::string& out : {path("absent.txt"), old, in}) {
    SCOPED_TRACE(out);
    {
      const FileSizeLimit limit(1000);
      ASSERT_TRUE(limit.set());
      EXPECT_FALSE(run({"--export-utf8", in, out}));
    }
    EXPECT_EQ(read(in), picture);
    EXPECT_EQ(read(old), QByteArray("the old output"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("in.txt"), QStringLiteral("old.txt")}));
  }
  // And with room, IN becomes its own UTF-8.
  EXPECT_TRUE(run({"--export-utf8", in, in}));
  EXPECT_EQ(read(in), expected(picture, fileform::LineEnd::Lf));
}

TEST_F(Commands, ConvertsAFileInPlaceAndNeverRemovesWhatItWasNotWriting) {
  const std::string in = write("in.txt", "\xC4\xC4\r\n");
  EXPECT_TRUE(run({"--export-utf8", in, in}));
  EXPECT_EQ(read(in), QByteArray("\xE2\x94\x80\xE2\x94\x80\n"));

  // A device that takes no bytes fails the export, and stays.
  struct stat full {};
  if (::stat("/dev/full", &full) != 0) GTEST_SKIP() << "no /dev/full here";
  EXPECT_FALSE(run({"--export-utf8", in, "/dev/full"}));
  EXPECT_EQ(::stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode));
}

TEST_F(Commands, ASauceFileExportsItsRowsAlone) {
  saucebytes::Fields f;
  f.comments = {"a comment"};
  f.width = 44;
  const QByteArray text = "\xB0\xB1\r\nab\r\n";
  const std::string record = saucebytes::trailer(f);
  const std::string in = write("art.nfo", text + QByteArray(record.data(), qsizetype(record.size())));
  ASSERT_TRUE(run({"--export-utf8", in, path("art.txt")}));
  EXPECT_EQ(read(path("art.txt")), expected(text, fileform::LineEnd::Lf));
  // The PNG too: the same image as of the text alone, as wide as the record says.
  ASSERT_TRUE(run({"--export-png", in, path("art.png")}));
  const std::string wide = write("wide.txt", "\xB0\xB1" + QByteArray(42, ' ') + "\r\nab\r\n");
  ASSERT_TRUE(run({"--export-png", wide, path("wide.png")}));
  EXPECT_EQ(read(path("art.png")), read(path("wide.png")));
  // A damaged record is bytes of the picture, as the window reads it.
  const std::string cut = write("cut.nfo", text + QByteArray(record.data(), 100));
  ASSERT_TRUE(run({"--export-utf8", cut, path("cut.txt")}));
  EXPECT_EQ(read(path("cut.txt")), expected(text + QByteArray(record.data(), 100), fileform::LineEnd::Lf));
}

TEST_F(Commands, ExportsReadTheFormTheWindowReads) {
  // tree --charset=IBM437: code page 437 with LF line ends.
  const QByteArray tree = ".\n\xC3\xC4\xC4 src\n\xB3   \xC0\xC4\xC4 main.cpp\n\xC0\xC4\xC4 README\n";
  // Two rows of 63 whose end has "SAUCE" 128 bytes back and a NUL at 104: a picture, no record.
  QByteArray plain = QByteArray(63, '-') + "\r\n" + QByteArray(63, '=') + "\r\n";
  plain.replace(2, 5, "SAUCE");
  plain[65 + 41] = '\0';
  struct Case {
    const char* what;
    QByteArray in;
    QByteArray utf8;  // what --export-utf8 writes
  };
  const Case cases[] = {
      {"code page 437 with LF", tree,
       ".\n\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80 src\n\xE2\x94\x82   \xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 "
       "main.cpp\n\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 README\n"},
      {"UTF-8", "caf\xC3\xA9\nab\n", "caf\xC3\xA9\nab\n"},
      {"a plain picture's end", plain, expected(plain, fileform::LineEnd::Lf)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = write("in.txt", c.in);
    ASSERT_TRUE(run({"--export-utf8", in, path("out.txt")}));
    EXPECT_EQ(read(path("out.txt")), c.utf8);
    EXPECT_EQ(read(path("out.txt")).count('\n'), c.in.count('\n'));
    // The PNG of the file is the PNG of its picture written as code page 437 with CR LF.
    const fileform::Read picture = fileform::fromFile(c.in, fileform::guess(c.in));
    ASSERT_TRUE(picture.grid);
    const std::string same = write("same.txt", fileform::toFile(*picture.grid, fileform::Form()));
    ASSERT_TRUE(run({"--export-png", in, path("in.png")}));
    ASSERT_TRUE(run({"--export-png", same, path("same.png")}));
    EXPECT_EQ(read(path("in.png")), read(path("same.png")));
  }
}

TEST_F(Commands, AnImportWhoseEndReadsAsARecordReopensAsItsPicture) {
  // One row ending in a record's first 126 bytes: written with its CR LF, the
  // file's last 128 bytes are a whole record.
  const std::string record = saucebytes::trailer({}, false);
  const QByteArray row = "abc" + QByteArray(record.data(), 126);
  struct Case {
    const char* what;
    QByteArray utf8;
    bool recordAfter;
  };
  const Case cases[] = {
      {"an end laid out as a record", row + "\n", true},
      {"another version", QByteArray(row).replace("SAUCE00", "SAUCE01") + "\n", false},
      {"two rows, the last short", row + "\nx\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = write("in.txt", c.utf8);
    ASSERT_TRUE(run({"--import-utf8", in, path("out.txt")}));
    const QByteArray out = read(path("out.txt"));
    const std::string_view bytes(out.constData(), std::size_t(out.size()));
    const artfile::Read back = artfile::read(bytes, fileform::Form(), false);
    const fileform::Read wanted = fileform::fromFile(c.utf8, {fileform::Encoding::Utf8, fileform::LineEnd::Lf});
    ASSERT_TRUE(back.picture.grid && wanted.grid);
    // The same picture, its empty cells written as the spaces an import pads with.
    EXPECT_EQ(fileform::fileBytes(*back.picture.grid, fileform::Form()),
              fileform::fileBytes(*wanted.grid, fileform::Form()));
    EXPECT_EQ(back.record.has_value(), c.recordAfter);
  }
}

// Coloured art by its name: the image its reader and the coloured writer
// make, in the face the line names, iCE colours as the line says.
TEST_F(Commands, ColouredArtExportsInItsColours) {
  // Four cells of binary text: a blinking background, a bright one.
  const QByteArray pairs("\xDB\x1F" "A\x9E" "B\x07" "C\xC4", 8);
  struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<std::string> extra;
    glyph_tables::Face face;
    std::optional<bool> ice;
  };
  const Case cases[] = {
      {"art.bin", pairs, {"--font", "vga8"}, glyph_tables::Face::Vga8, std::nullopt},
      {"art.BIN", pairs, {"--font", "vga9", "--ice"}, glyph_tables::Face::Vga9, true},
      {"art.ans", "\x1b[1;33;44mHi\x1b[0m!", {"--font", "vga8", "--no-ice"}, glyph_tables::Face::Vga8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = write(c.name, c.bytes);
    std::vector<std::string> args{"--export-png", in, path("out.png")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_TRUE(run(args));
    colour::Read art = colour::readArt(std::string_view(c.bytes.constData(), std::size_t(c.bytes.size())), c.name);
    ASSERT_TRUE(art.art);
    if (c.ice) {
      colour::Look look = art.art->look();
      look.ice = *c.ice;
      art.art->setLook(std::move(look));
    }
    std::string image;
    ASSERT_TRUE(grid_png::writeColour(*art.art, c.face, [&](std::string_view b) { return image.append(b), true; }, nullptr));
    EXPECT_EQ(read(path("out.png")), QByteArray(image.data(), qsizetype(image.size())));
  }
  // A plain text file keeps its two colours.
  const std::string plain = write("art.txt", "Hi");
  ASSERT_TRUE(run({"--export-png", plain, path("plain.png")}));
  EXPECT_NE(read(path("plain.png")), read(path("out.png")));
}

TEST_F(Commands, ColouredArtThatCannotBeReadWritesNothing) {
  // An XBin asking for a font of 512 characters.
  const std::string in = write("big.xb", QByteArray("XBIN\x1a\x02\x00\x01\x00\x10\x10", 11));
  EXPECT_FALSE(run({"--export-png", in, path("big.png")}));
  EXPECT_FALSE(exists(path("big.png")));
}

namespace {

colour::Read artOf(const QByteArray& bytes, const std::string& name) {
  return colour::readArt(std::string_view(bytes.constData(), std::size_t(bytes.size())), name);
}

std::optional<sauce::Record> recordOf(const QByteArray& bytes) {
  return sauce::split(std::string_view(bytes.constData(), std::size_t(bytes.size()))).record;
}

}  // namespace

// Each ending its form: the art read back gives IN's cells, colours and
// record; the PNG is --export-png's; text is the characters as a save writes them.
TEST_F(Commands, ConvertWritesTheFormOutsNameAsksFor) {
  saucebytes::Fields f;
  f.fileType = 1;
  f.width = 4;
  f.title = "Converted";
  const QByteArray ans = "\x1B[1;33;44mAB\x1B[5;41mCD\x1B[0;32mEF\x1B[0m" + QByteArray::fromStdString(saucebytes::trailer(f));
  const std::string in = write("in.ans", ans);
  const colour::Read source = artOf(ans, "in.ans");
  ASSERT_TRUE(source.art);
  for (const char* name : {"out.ans", "out.BIN", "out.xb"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(run({"--convert", in, path(name)}));
    const QByteArray bytes = read(path(name));
    const colour::Read back = artOf(bytes, name);
    ASSERT_TRUE(back.art) << back.message;
    ASSERT_EQ(back.art->rows(), source.art->rows());
    ASSERT_EQ(back.art->cols(), 4);
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(back.art->at(r, c).value_or(' '), source.art->at(r, c).value_or(' ')) << r << ',' << c;
        EXPECT_EQ(back.art->attributeAt(r, c), source.art->attributeAt(r, c)) << r << ',' << c;
      }
    const std::optional<sauce::Record> record = recordOf(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->field(sauce::Field::Title), "Converted");
  }
  ASSERT_TRUE(run({"--convert", in, path("out.png")}));
  ASSERT_TRUE(run({"--export-png", in, path("exported.png")}));
  EXPECT_EQ(read(path("out.png")), read(path("exported.png")));
  ASSERT_TRUE(run({"--convert", in, path("out.nfo")}));
  EXPECT_TRUE(read(path("out.nfo")).startsWith("ABCD\r\nEF\x1A")) << read(path("out.nfo")).toStdString();

  // Plain text as art: its characters in light grey on black, a record made for it.
  const std::string text = write("plain.txt", "Hi\r\n");
  ASSERT_TRUE(run({"--convert", text, path("plain.xb")}));
  const QByteArray xb = read(path("plain.xb"));
  const colour::Read plain = artOf(xb, "plain.xb");
  ASSERT_TRUE(plain.art);
  EXPECT_EQ(plain.art->at(1, 2), CellChar('i'));
  EXPECT_EQ(plain.art->attributeAt(1, 1), colour::kDefaultAttribute);
  ASSERT_TRUE(recordOf(xb));
  EXPECT_EQ(recordOf(xb)->field(sauce::Field::Date).size(), 8u);
}

TEST_F(Commands, ConvertRefusesWhatTheFormCannotHoldWritingNothing) {
  saucebytes::Fields odd;
  odd.fileType = 1;
  odd.width = 3;
  const std::string narrow = write("odd.ans", "ABC" + QByteArray::fromStdString(saucebytes::trailer(odd)));
  const std::string escape = write("escape.txt", "A\x1B" "B\r\n");
  struct Case {
    const char* what;
    std::string in;
    const char* out;
    std::string said;
  };
  const Case cases[] = {
      {"an ending that names no form", narrow, "out.doc",
       "the name " + path("out.doc") + " asks for no form Glyphmill writes: end it in .ans, .bin, .xb, .png, .txt, "
                                       ".asc, .nfo or .diz."},
      {"an odd width as binary text", narrow, "out.bin", "could not write " + path("out.bin") + " as binary text: "},
      {"a control code as ANSI", escape, "out.ans", "could not write " + path("out.ans") + " as ANSI art: Row 1, "},
      {"an IN that is not there", path("missing.ans"), "out.xb", "could not open " + path("missing.ans")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = write(c.out, "kept");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(run({"--convert", c.in, out}));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("glyphmill: " + c.said, 0), 0u) << said;
    EXPECT_EQ(read(out), "kept");
  }
}

TEST_F(Commands, ExportAnsiWritesTerminalTextAndPlainTextAsItsUtf8) {
  const QByteArray ans("\x1B[1;33;44mAB\x1B[0m\r\n\x1B[5;41mC");
  const std::string in = write("art.ans", ans);
  ASSERT_TRUE(run({"--export-ansi", in, path("art.term")}));
  const colour::Read art = artOf(ans, "art.ans");
  ASSERT_TRUE(art.art);
  EXPECT_EQ(read(path("art.term")).toStdString(), colour::terminalText(*art.art));
  EXPECT_TRUE(read(path("art.term")).startsWith("\x1B[93;44mAB\x1B[0m\n"));
  const std::string plain = write("plain.txt", "\xDB" "A\r\nB\r\n");
  ASSERT_TRUE(run({"--export-ansi", plain, path("plain.term")}));
  ASSERT_TRUE(run({"--export-utf8", plain, path("plain.utf8")}));
  EXPECT_EQ(read(path("plain.term")), read(path("plain.utf8")));
  EXPECT_EQ(read(path("plain.term")), "\xE2\x96\x88" "A\nB\n");
}

// An XBin goes to terminal text straight from its data: the same bytes as
// the text of the picture read whole, and the same word of a picture cut short.
TEST_F(Commands, ExportAnsiOfAnXBinIsTheTextOfThePictureReadWhole) {
  const auto header = [](int width, int height, std::uint8_t flags) {
    return QByteArray("XBIN\x1a", 5) + char(width) + char(0) + char(height) + char(0) + char(16) + char(flags);
  };
  // Runs that cross rows, of each kind: both bytes each cell, one character,
  // one attribute, one of both.
  const QByteArray runs = QByteArray("\x04" "A\x1E" "B\x1E" "C\x17" "D\x9E" "E\x9E", 11) +
                          QByteArray("\x42" "\xDB" "\x01\x4F\x70", 5) + QByteArray("\x81\x2F" "xy", 4) +
                          QByteArray("\xC5" " \x07", 3);
  const QByteArray pairs("A\x1E" "B\x1E" "C\x47" " \x07" "\x00\x07" "\xFF\x07" "D\xCF", 14);
  struct Case {
    const char* what;
    QByteArray bytes;
    bool cut;
  };
  const Case cases[] = {
      {"compressed, runs across rows, default blanks at the end", header(3, 5, 4) + runs, false},
      {"compressed with iCE", header(3, 5, 4 | 8) + runs, false},
      {"compressed, the data ending inside a run", header(3, 6, 4) + runs + QByteArray("\x05" "ab", 3), true},
      {"compressed, the data ending at a row's end", header(3, 7, 4) + runs, true},
      {"compressed, no cells at all", header(3, 2, 4), true},
      {"stored as they are", header(2, 3, 0) + pairs.left(12), false},
      {"stored as they are, cut inside a row", header(3, 4, 0) + pairs, true},
      {"with a palette and a record", header(2, 2, 1) + QByteArray(48, '\x11') + pairs.left(8) +
                                          QByteArray::fromStdString(saucebytes::trailer({})), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = write("art.xb", c.bytes);
    const colour::Read art = artOf(c.bytes, "art.xb");
    ASSERT_TRUE(art.art);
    ASSERT_EQ(!art.message.empty(), c.cut) << art.message;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(run({"--export-ansi", in, path("art.term")}));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(path("art.term")).toStdString(), colour::terminalText(*art.art));
    EXPECT_EQ(said, c.cut ? "glyphmill: " + in + ": " + art.message + ".\n" : std::string());
  }
  // Refused as the picture read whole is, writing nothing.
  const std::string refused = write("refused.xb", header(0, 2, 0));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(run({"--export-ansi", refused, path("refused.term")}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "glyphmill: could not read " + refused + ": " + artOf(read(refused), "refused.xb").message + ".\n");
  EXPECT_FALSE(exists(path("refused.term")));
}
