// glyphmill --text-art FONT TEXT OUT, read and run with no Qt.
#include "launcher/CommandLine.h"
#include "launcher/ParseLine.h"
#include "launcher/Commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = cli::Line::Action;

TEST(TextArtCommand, ReadsItsLine) {
  const struct {
    std::vector<std::string> args;
    Action action;
    // Expected on faulty lines too: `box` keeps the value as written, even the refused "round",
    // and is "single" when the line gives none.
    std::string box;
    std::string fault;
  } cases[] = {
      {{"--text-art", "standard", "Hi", "out.txt"}, Action::TextArt, "single", ""},
      {{"--text-art", "f.tdf", "Hi", "out.txt", "--box=double"}, Action::TextArt, "double", ""},
      {{"--box", "double-up", "--text-art", "f.tdf", "--", "-x", "out.txt"}, Action::TextArt, "double-up", ""},
      {{"--text-art", "standard", "out.txt"}, Action::Fault, "single", "--text-art takes FONT, TEXT and OUT; 2 given."},
      {{"--text-art", "f", "t", "o", "--box", "round"}, Action::Fault, "round",
       "--box is single, double, double-across or double-up, not \"round\"."},
      {{"--text-art", "f", "t", "o", "--scale", "2"}, Action::Fault, "single", "--scale goes only with --export-png."},
      {{"--export-png", "a", "b", "--box", "double"}, Action::Fault, "double", "--box goes only with --text-art."},
      {{"pic.txt", "--box", "double"}, Action::Fault, "double", "--box goes only with --text-art."},
      {{"--text-art", "f", "t", "o", "--import-utf8"}, Action::Fault, "single",
       "--text-art goes with no other command."},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + ' ';
    SCOPED_TRACE(shown);
    const cli::Line line = parse(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.box, c.box);
    EXPECT_EQ(line.fault, c.fault);
  }
  // After `--` a word with a dash is plain text. The three words stay in the order FONT, TEXT,
  // OUT.
  EXPECT_EQ(parse({"--text-art", "f.tdf", "--", "-x", "out.txt"}).files, (std::vector<std::string>{"f.tdf", "-x", "out.txt"}));
}

struct Run : ::testing::Test {
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs an array it can change and not a
    // pointer to a literal.
    char name[] = "/tmp/glyphmill-textart-XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    folder = name;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  // -1 marks a line that was not read as a text art command, so it can't be mistaken for the
  // command's own result, which these tests expect to be 0 or 1.
  int run(std::vector<std::string> args) {
    const cli::Line line = parse(std::move(args));
    return line.action == Action::TextArt ? commands::run(line) : -1;
  }
  std::string path(const std::string& name) const { return folder + "/" + name; }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // A file that can't be opened leaves `in` failed. An empty one fails only the insertion into
    // `s`, so it still comes back as an empty string.
    return in ? s.str() : "<unreadable>";
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before a command reads it.
  static void write(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  std::string folder;
};

TEST_F(Run, ABundledFontWritesWhatFigletPrintsAsCodePage437) {
  const std::string out = path("hello.txt");
  ASSERT_EQ(run({"--text-art", "slant", "Hi, you!", out}), 0);
  if (std::system("figlet -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "figlet is not installed";
  // The great width keeps figlet from breaking the text into several lines of letters.
  ASSERT_EQ(std::system(("figlet -w 100000 -f slant 'Hi, you!' > '" + path("figlet.txt") + "'").c_str()), 0);
  // figlet's rows, every one as wide as the widest, with CR LF.
  std::vector<std::string> rows;
  std::size_t width = 0;
  std::istringstream printed(read(path("figlet.txt")));
  for (std::string row; std::getline(printed, row);) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    // Trailing spaces are already gone, so the width is that of the longest row as drawn. Rows of
    // 5 and 8 characters give 8, and the first is then padded with three spaces.
    width = std::max(width, row.size());
    rows.push_back(row);
  }
  std::string expected;
  for (std::string& row : rows) expected += row.append(width - row.size(), ' ') + "\r\n";
  EXPECT_EQ(read(out), expected);
}

TEST_F(Run, ATheDrawFileLettersInItsFirstFontAndTheBoxChosen) {
  // One outline font: an O as a box two columns wide.
  std::string font = "\x13TheDraw FONTS file\x1A";
  // The lengths are spelled out because the text holds zero bytes, at which a plain literal would
  // end. The one-letter name is filled up with 11 zeros to 12 bytes.
  font += std::string("\x55\xAA\x00\xFF\x01O", 6) + std::string(11 + 4, '\0') + std::string("\x00\x01", 2);
  const std::string glyph = std::string("\x02\x02", 2) + "CD\rEF" + std::string(1, '\0');
  font += char(glyph.size());
  font += '\0';
  // One two-byte entry for each of the 94 codes from '!' to '~': 'O' points to offset 0 of the
  // glyph data, and 0xFFFF stands for a code with no glyph.
  for (int c = '!'; c <= '~'; ++c) font += c == 'O' ? std::string(2, '\0') : std::string("\xFF\xFF", 2);
  font += glyph;
  write(path("box.tdf"), font);
  // The font has no 'o', so the letter falls back on the capital.
  ASSERT_EQ(run({"--text-art", path("box.tdf"), "o", path("o.txt"), "--box", "double"}), 0);
  EXPECT_EQ(read(path("o.txt")), "\xC9\xBB\r\n\xC8\xBC\r\n");
  ASSERT_EQ(run({"--text-art", path("box.tdf"), "O O", path("o.txt")}), 0);
  EXPECT_EQ(read(path("o.txt")), "\xDA\xBF   \xDA\xBF\r\n\xC0\xD9   \xC0\xD9\r\n");
}

TEST_F(Run, AFontOfAFileByItsNameAndABundledOneByItsFileName) {
  // Two block fonts, each a one-cell glyph for A.
  auto font = [](const std::string& name, char cell) {
    // "First" has 5 letters and is followed by 12 - 5 + 4 = 11 zeros, so the name and its filler
    // take 16 bytes at any length up to 12.
    std::string b = std::string("\x55\xAA\x00\xFF", 4) + char(name.size()) + name + std::string(12 - name.size() + 4, '\0');
    b += std::string("\x01\x01\x04\x00", 4);
    for (int c = '!'; c <= '~'; ++c) b += c == 'A' ? std::string(2, '\0') : std::string("\xFF\xFF", 2);
    return b + std::string("\x01\x01", 2) + cell + '\0';
  };
  write(path("two.tdf"), "\x13TheDraw FONTS file\x1A" + font("First", 'f') + font("Second", 's'));
  // The path alone takes the file's first font; a name after the colon picks one, with no regard
  // to capitals.
  const struct {
    std::string font;
    std::string written;
  } cases[] = {
      {path("two.tdf"), "f\r\n"},
      {path("two.tdf") + ":second", "s\r\n"},
      {path("two.tdf") + ":First", "f\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run({"--text-art", c.font, "A", path("a.txt")}), 0) << c.font;
    EXPECT_EQ(read(path("a.txt")), c.written) << c.font;
  }
  // The line itself is well formed, so the fault shows only when the command runs: 1, not -1.
  EXPECT_EQ(run({"--text-art", path("two.tdf") + ":Third", "A", path("a.txt")}), 1);
  // A bare name.flf that is no file here is the bundled font of that name.
  ASSERT_EQ(run({"--text-art", "term.flf", "Hi", path("term.txt")}), 0);
  EXPECT_EQ(read(path("term.txt")), "Hi\r\n");
}

TEST_F(Run, AFailureLeavesOutAsItWas) {
  const std::string out = path("kept.txt");
  write(out, "kept");
  write(path("notes.txt"), "no font here");
  const struct {
    std::vector<std::string> args;
  } failing[] = {
      {{"--text-art", "nosuch", "Hi", out}},
      {{"--text-art", path("notes.txt"), "Hi", out}},
      {{"--text-art", path("missing.flf"), "Hi", out}},
      {{"--text-art", "standard", "", out}},
      {{"--text-art", "standard", "\x01\x02", out}},
      {{"--text-art", "standard", std::string(20000, 'W'), out}},
  };
  for (const auto& f : failing) {
    EXPECT_EQ(run(f.args), 1) << f.args[1];
    // Checked after every case, as they all share one OUT.
    EXPECT_EQ(read(out), "kept") << f.args[1];
  }
  EXPECT_EQ(run({"--text-art", "standard", "Hi", path("no/such/folder/out.txt")}), 1);
}

}  // namespace
