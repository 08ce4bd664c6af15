// FIGlet layouts, rule by rule, on small fonts made here; the expected rows
// are the rules worked by hand, and the figlet program, where installed,
// is held to the same rows.
#include "textart/FigletFont.h"
#include "textart/TextArt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A font of the given header numbers in which every printable character is
// itself twice, in every row, unless given; a space is two blanks.
std::string makeFont(const std::string& numbers, int height, const std::map<char, Lines>& given,
                     const std::string& tail = "") {
  std::string f = "flf2a$ " + numbers + "\n";
  for (int c = 32; c <= 126; ++c) {
    Lines rows = given.count(char(c)) ? given.at(char(c)) : Lines(std::size_t(height), c == ' ' ? "  " : std::string(2, char(c)));
    for (std::size_t r = 0; r < rows.size(); ++r) f += rows[r] + (r + 1 == rows.size() ? "@@\n" : "@\n");
  }
  return f + tail;
}

std::string oneRowFont(int layout, const std::map<char, Lines>& given) {
  return makeFont("1 1 10 0 0 0 " + std::to_string(layout) + " 0", 1, given);
}

std::string narrow(const std::u32string& row) {
  std::string s;
  for (char32_t c : row) s.push_back(c < 0x80 ? char(c) : '?');
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

Lines lettered(const std::string& font, const std::string& text) {
  std::string why;
  const std::optional<figlet::Font> f = figlet::read(font, why);
  EXPECT_TRUE(f) << why;
  if (!f) return {};
  Lines rows;
  std::u32string latin1;
  for (unsigned char c : text) latin1.push_back(c);
  for (const std::u32string& row : figlet::letter(*f, latin1)) rows.push_back(narrow(row));
  return rows;
}

struct Case {
  const char* what;
  std::string font;
  std::string text;
  Lines rows;
};

std::vector<Case> cases() {
  using figlet::Layout;
  const int s = figlet::kSmushing;
  return {
      {"full width keeps every column", oneRowFont(0, {{'a', {"x "}}, {'b', {" y"}}}), "ab", {"x  y"}},
      {"fitting closes blanks up", oneRowFont(figlet::kFitting, {{'a', {"x "}}, {'b', {" y"}}}), "ab", {"xy"}},
      {"fitting stops at touching", oneRowFont(figlet::kFitting, {{'a', {"x|"}}, {'b', {"|y"}}}), "ab", {"x||y"}},
      {"equal characters become one", oneRowFont(s | figlet::kEqual, {{'a', {"x|"}}, {'b', {"|y"}}}), "ab", {"x|y"}},
      {"unequal ones only touch", oneRowFont(s | figlet::kEqual, {{'a', {"x/"}}, {'b', {"|y"}}}), "ab", {"x/|y"}},
      {"an underscore gives way to a bar", oneRowFont(s | figlet::kUnderscore, {{'a', {"x_"}}, {'b', {"|y"}}}), "ab",
       {"x|y"}},
      {"an underscore gives way from the right", oneRowFont(s | figlet::kUnderscore, {{'a', {"x/"}}, {'b', {"_y"}}}),
       "ab", {"x/y"}},
      {"an underscore keeps a letter", oneRowFont(s | figlet::kUnderscore, {{'a', {"x_"}}, {'b', {"ky"}}}), "ab",
       {"x_ky"}},
      {"a bar gives way to a slash", oneRowFont(s | figlet::kHierarchy, {{'a', {"x|"}}, {'b', {"/y"}}}), "ab", {"x/y"}},
      {"a bracket gives way to a brace", oneRowFont(s | figlet::kHierarchy, {{'a', {"x]"}}, {'b', {"{y"}}}), "ab",
       {"x{y"}},
      {"the later class wins from the left", oneRowFont(s | figlet::kHierarchy, {{'a', {"x<"}}, {'b', {"(y"}}}), "ab",
       {"x<y"}},
      {"one class does not smush", oneRowFont(s | figlet::kHierarchy, {{'a', {"x/"}}, {'b', {"\\y"}}}), "ab",
       {"x/\\y"}},
      {"opposite brackets become a bar", oneRowFont(s | figlet::kOppositePair, {{'a', {"x]"}}, {'b', {"[y"}}}), "ab",
       {"x|y"}},
      {"opposite parentheses become a bar", oneRowFont(s | figlet::kOppositePair, {{'a', {"x("}}, {'b', {")y"}}}), "ab",
       {"x|y"}},
      {"a pair facing one way only touches", oneRowFont(s | figlet::kOppositePair, {{'a', {"x("}}, {'b', {"(y"}}}),
       "ab", {"x((y"}},
      {"slash and backslash become a bar", oneRowFont(s | figlet::kBigX, {{'a', {"x/"}}, {'b', {"\\y"}}}), "ab",
       {"x|y"}},
      {"backslash and slash become Y", oneRowFont(s | figlet::kBigX, {{'a', {"x\\"}}, {'b', {"/y"}}}), "ab", {"xYy"}},
      {"> and < become X", oneRowFont(s | figlet::kBigX, {{'a', {"x>"}}, {'b', {"<y"}}}), "ab", {"xXy"}},
      {"< and > only touch", oneRowFont(s | figlet::kBigX, {{'a', {"x<"}}, {'b', {">y"}}}), "ab", {"x<>y"}},
      {"two hardblanks become one", oneRowFont(s | figlet::kHardblank, {{'a', {"x$"}}, {'b', {"$y"}}}), "ab", {"x y"}},
      {"hardblanks take no other rule", oneRowFont(s | figlet::kEqual, {{'a', {"x$"}}, {'b', {"$y"}}}), "ab",
       {"x  y"}},
      {"universal smushing takes the later character", oneRowFont(s, {{'a', {"x/"}}, {'b', {"|y"}}}), "ab", {"x|y"}},
      {"universal smushing passes over a hardblank", oneRowFont(s, {{'a', {"x|"}}, {'b', {"$y"}}}), "ab", {"x|y"}},
      {"a character one column wide never overlaps", oneRowFont(s | figlet::kEqual, {{'a', {"|"}}, {'b', {"|y"}}}),
       "ab", {"||y"}},
      {"the row that allows least decides",
       makeFont("2 2 10 0 0 0 " + std::to_string(figlet::kFitting) + " 0", 2, {{'a', {"x ", "xx"}}, {'b', {" y", "yy"}}}),
       "ab", {"x  y", "xxyy"}},
      {"blanks before the first character are lost", oneRowFont(figlet::kFitting, {{'a', {" x"}}}), "a", {"x"}},
      {"fitting closes a character's own blanks up", oneRowFont(figlet::kFitting, {{'a', {" x"}}}), "aa", {"xx"}},
      {"an old layout of -1 is full width", makeFont("1 1 10 -1 0", 1, {{'a', {"x|"}}, {'b', {"|y"}}}), "ab", {"x||y"}},
      {"an old layout of 0 is fitting", makeFont("1 1 10 0 0", 1, {{'a', {"x "}}, {'b', {"|y"}}}), "ab", {"x|y"}},
      {"an old layout's rules smush", makeFont("1 1 10 1 0", 1, {{'a', {"x|"}}, {'b', {"|y"}}}), "ab", {"x|y"}},
      {"right to left puts the later character first",
       makeFont("1 1 10 0 0 1 " + std::to_string(figlet::kFitting) + " 0", 1, {{'a', {"a "}}, {'b', {"b "}}}), "ab",
       {"ba"}},
      {"a code-tagged character is drawn",
       makeFont("1 1 10 0 0 0 0 1", 1, {}, "@\n@\n@\n@\n@\n@\n@\n0xE9  E ACUTE\n:)@@\n"), "a\xE9", {"aa:)"}},
      {"a German character is drawn", makeFont("1 1 10 0 0 0 0 0", 1, {}, "Ae@@\n@\n@\n@\n@\n@\n@\n"), "a\xC4",
       {"aaAe"}},
      {"a character the font lacks is its code 0",
       makeFont("1 1 10 0 0 0 0 1", 1, {}, "@\n@\n@\n@\n@\n@\n@\n0 MISSING\n??@@\n"), "a\xA9", {"aa??"}},
  };
}

TEST(FigletLayout, EachRuleLaysOutItsRows) {
  for (const Case& c : cases()) EXPECT_EQ(lettered(c.font, c.text), c.rows) << c.what;
}

// The figlet program's rows for a font file and a text; none when it cannot be run.
std::optional<Lines> figletRows(const std::string& folder, const std::string& font, const std::string& text,
                                bool leftToRight = false) {
  const std::string out = folder + "/out.txt";
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* f = std::freopen(out.c_str(), "w", stdout);
    if (!f) _exit(126);
    if (leftToRight) execlp("figlet", "figlet", "-l", "-w", "100000", "-d", folder.c_str(), "-f", font.c_str(), "--", text.c_str(), nullptr);
    execlp("figlet", "figlet", "-w", "100000", "-d", folder.c_str(), "-f", font.c_str(), "--", text.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::ifstream in(out, std::ios::binary);
  Lines rows;
  for (std::string row; std::getline(in, row);) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

bool haveFiglet() { return std::system("figlet -v >/dev/null 2>&1") == 0; }

std::string scratch() {
  char folder[] = "/tmp/glyphmill-figlet-XXXXXX";
  return mkdtemp(folder) ? std::string(folder) : std::string();
}

TEST(FigletLayout, TheFigletProgramLaysOutTheSameRows) {
  if (!haveFiglet()) GTEST_SKIP() << "figlet is not installed";
  const std::string folder = scratch();
  ASSERT_FALSE(folder.empty());
  for (const Case& c : cases()) {
    std::ofstream(folder + "/case.flf", std::ios::binary) << c.font;
    const std::optional<Lines> rows = figletRows(folder, "case", c.text, true);
    ASSERT_TRUE(rows) << c.what;
    EXPECT_EQ(*rows, c.rows) << c.what;
  }
  std::system(("rm -rf " + folder).c_str());
}

std::string narrow(const CellGrid& grid, int row) {
  std::string s;
  for (int c = 1; c <= grid.cols(); ++c) s.push_back(char(grid.at(row, c).value_or(' ')));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every bundled font against figlet, on text that meets most rules; the
// right-to-left font set flush left, as the lettering is.
TEST(FigletLayout, BundledFontsLetterAsFigletPrints) {
  if (!haveFiglet() || std::system("test -r /usr/share/figlet/standard.flf") != 0)
    GTEST_SKIP() << "figlet or its fonts are not installed";
  const std::string folder = scratch();
  ASSERT_FALSE(folder.empty());
  const std::string texts[] = {"Hello, World!", "[x] {y} (z) <w> /\\ \\/ >< _|_", "AVAWAY Tj", "0123456789 ~@#$%^&*",
                               "\nTwo\n\nlines\n"};
  const std::vector<std::string> names = textart::bundledNames();
  ASSERT_EQ(names.size(), 18u);
  for (const std::string& name : names) {
    const std::optional<textart::Font> font = textart::bundled(name);
    ASSERT_TRUE(font) << name;
    for (const std::string& text : texts) {
      const std::optional<Lines> expected = figletRows("/usr/share/figlet", name, text, name == "ivrit");
      ASSERT_TRUE(expected) << name;
      const std::optional<CellGrid> grid = textart::letter(*font, textart::fromUtf8(text));
      ASSERT_TRUE(grid) << name;
      Lines rows;
      for (int r = 1; r <= grid->rows(); ++r) rows.push_back(narrow(*grid, r));
      EXPECT_EQ(rows, *expected) << name << ": " << text;
    }
  }
  std::system(("rm -rf " + folder).c_str());
}

TEST(FigletFont, ReadsHeaderAndCharacterSet) {
  std::string why;
  // Two rows, hardblank #, full layout 24463 (smushing by every rule and
  // vertical bits to be ignored), then the German seven, one tagged in
  // octal, one in hex, and a negative one that is never typed.
  std::string bytes = makeFont("2 1 10 15 2 0 24463 3", 2, {{'a', {" a#", "aa#"}}});
  bytes.replace(5, 1, "#");
  bytes.insert(bytes.find('\n') + 1, "a comment\nand another\n");
  for (int g = 0; g < 7; ++g) bytes += "G" + std::to_string(g) + "@\nG" + std::to_string(g) + "@@\n";
  bytes += "0101 octal A\nOA@\nOA@@\n0x100 hex\nHX@\nHX@@\n-2 negative\nNG@\nNG@@\n";
  const std::optional<figlet::Font> f = figlet::read(bytes, why);
  ASSERT_TRUE(f) << why;
  EXPECT_EQ(f->hardblank, U'#');
  EXPECT_EQ(f->height, 2);
  EXPECT_EQ(f->baseline, 1);
  EXPECT_EQ(f->layout, 24463 & 255);
  ASSERT_TRUE(f->characters.count('a'));
  EXPECT_EQ(f->characters.at('a'), (figlet::Rows{U" a#", U"aa#"}));
  EXPECT_EQ(f->characters.at(196)[0], U"G0");
  EXPECT_EQ(f->characters.at(223)[0], U"G6");
  EXPECT_EQ(f->characters.at(65)[0], U"OA");  // the tag replaces the ASCII A
  EXPECT_EQ(f->characters.at(0x100)[0], U"HX");
  EXPECT_FALSE(f->characters.count(-2));
  // The hardblank prints as a space; an untagged character the font lacks
  // (no code 0 here) is nothing.
  EXPECT_EQ(figlet::letter(*f, U"a\u0101a"), (figlet::Rows{U" a  a ", U"aa aa "}));
}

TEST(FigletFont, EndMarksAndRowWidths) {
  std::string why;
  // Trailing blanks go before the end marks; a mark may be any character;
  // a short row is filled out with blanks to the widest.
  std::string bytes = makeFont("2 2 10 -1 0", 2, {{'b', {"b", "bbb"}}});
  bytes.replace(bytes.find("aa@\naa@@\n"), 9, "ab##  \t\r\na##\n");
  const std::optional<figlet::Font> f = figlet::read(bytes, why);
  ASSERT_TRUE(f) << why;
  EXPECT_EQ(f->characters.at('a'), (figlet::Rows{U"ab", U"a "}));
  // A NUL ends a row, its marks with it; the last character before it
  // is then the mark, as in figlet.
  std::string nul = makeFont("1 1 10 -1 0", 1, {});
  nul.replace(nul.find("cc@@"), 4, std::string("cx\0c@@", 6));
  EXPECT_EQ(figlet::read(nul, why)->characters.at('c'), (figlet::Rows{U"c"}));
  // "b@" and "bbb@@" lose their marks: b is one column, then three.
  EXPECT_EQ(f->characters.at('b'), (figlet::Rows{U"b  ", U"bbb"}));
}

TEST(FigletFont, CodePagesOfTheBytes) {
  std::string why;
  // Latin-1 in a .flf that is not UTF-8; UTF-8 in one that is, and in a .tlf.
  const std::string latin1 = makeFont("1 1 10 -1 0", 1, {{'a', {"\xC4\xE9"}}});
  const std::string utf8 = makeFont("1 1 10 -1 0", 1, {{'a', {"\xE2\x96\x88\xE2\x96\x91"}}});
  std::string toilet = utf8;
  toilet[0] = 't';
  ASSERT_TRUE(figlet::read(latin1, why));
  EXPECT_EQ(figlet::read(latin1, why)->characters.at('a')[0], U"\u00C4\u00E9");
  EXPECT_EQ(figlet::read(utf8, why)->characters.at('a')[0], U"\u2588\u2591");
  EXPECT_EQ(figlet::read(toilet, why)->characters.at('a')[0], U"\u2588\u2591");
  // Lettered, the glyphs are the code page's.
  const std::optional<CellGrid> grid = textart::letter({"t", *figlet::read(utf8, why)}, U"a");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->at(1, 1), CellChar(0xDB));
  EXPECT_EQ(grid->at(1, 2), CellChar(0xB0));
}

TEST(FigletFont, CharactersOutsideTheCodePageAreOneQuestionMarkEach) {
  // As toilet's circle, smbraille and wideterm fonts draw: a circled
  // letter, braille, a full-width letter, one beyond U+FFFF. Each takes
  // one cell as "?", as the UTF-8 import reads it.
  const struct {
    const char* what;
    std::string row;
    std::string cells;
  } cases[] = {
      {"circled", "\xE2\x93\x90", "?"},
      {"braille", "\xE2\xA0\x81\xE2\xA0\x83", "??"},
      {"full width", "\xEF\xBC\xA1", "?"},
      {"beyond U+FFFF", "\xF0\x9D\x90\x80", "?"},
      {"mixed with the code page", "\xE2\x96\x88\xE2\x82\xAC", "\xDB?"},
  };
  for (const auto& c : cases) {
    std::string why;
    std::string font = makeFont("1 1 10 -1 0", 1, {{'a', {c.row}}});
    font[0] = 't';
    const std::optional<figlet::Font> f = figlet::read(font, why);
    ASSERT_TRUE(f) << c.what << ": " << why;
    const std::optional<CellGrid> grid = textart::letter({"t", *f}, U"bab");
    ASSERT_TRUE(grid) << c.what;
    EXPECT_EQ(narrow(*grid, 1), "bb" + c.cells + "bb") << c.what;
  }
}

TEST(FigletFont, AFontThatEndsEarlyLettersWhatIsThere) {
  // Two rows a character; the file ends in C's rows, or at a line end, or
  // in a code-tagged one. What is there letters, the rest of a character
  // cut short is blank and a character past the end is empty, as in
  // figlet.
  std::string full = "flf2a$ 2 2 10 -1 0\n";
  for (char c = ' '; c <= 'B'; ++c) {
    const std::string s = c == ' ' ? "  " : std::string(2, c);
    full += s + "@\n" + s + "@@\n";
  }
  const struct {
    const char* what;
    std::string font;
    std::string text;
    Lines rows;
  } cases[] = {
      {"in a character's rows", full + "CC@\n", "ABCDA", {"AABBCCAA", "AABB  AA"}},
      {"in a character's row with no line end", full + "CC@", "ACA", {"AACCAA", "AA  AA"}},
      {"after a character", full, "ABCA", {"AABBAA", "AABBAA"}},
      {"in the header's comments", "flf2a$ 2 2 10 -1 3\na comment\n", "AB", {}},
      {"in a tagged character", makeFont("2 1 10 -1 0", 2, {}, std::string(14, '\n') + "192\nQQ@\n"), "a\xC0",
       {"aaQQ", "aa"}},
  };
  for (const auto& c : cases) {
    std::string why;
    const std::optional<figlet::Font> f = figlet::read(c.font, why);
    ASSERT_TRUE(f) << c.what << ": " << why;
    Lines rows;
    std::u32string latin1;
    for (unsigned char ch : c.text) latin1.push_back(ch);
    for (const std::u32string& row : figlet::letter(*f, latin1))
      if (!narrow(row).empty()) rows.push_back(narrow(row));
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST(FigletFont, RefusesWhatIsNoFont) {
  const struct {
    std::string bytes;
    const char* why;
  } refused[] = {
      {"", "does not start with flf2a"},
      {"flf2b$ 1 1 10 0 0\n", "does not start with flf2a"},
      {"flf2a", "ends before the font's hardblank"},
      {"flf2a$ 1 1\n", "lacks the height"},
      {"flf2a$ 0 1 10 0 0\n", "a height of 0"},
      {"flf2a$ 1 1 10 0 -1\n", "-1 lines of comment"},
  };
  for (const auto& r : refused) {
    std::string why;
    EXPECT_FALSE(figlet::read(r.bytes, why)) << r.why;
    EXPECT_NE(why.find(r.why), std::string::npos) << why;
  }
  // The German seven and the tagged ones may be missing.
  std::string why;
  EXPECT_TRUE(figlet::read(makeFont("1 1 10 0 0", 1, {}), why)) << why;
}

TEST(FigletFont, LinesOfTextStack) {
  std::string why;
  const std::optional<figlet::Font> f = figlet::read(makeFont("1 1 10 -1 0", 1, {}), why);
  ASSERT_TRUE(f);
  const textart::Font font{"t", *f};
  const std::optional<CellGrid> grid = textart::letter(font, U"ab\n\ncde\tf\n");
  ASSERT_TRUE(grid);
  // An empty line is the font's height of empty rows, as figlet prints
  // it, but for an empty last line; a tab is a space; a shorter line
  // ends in empty cells.
  ASSERT_EQ(grid->rows(), 3);
  ASSERT_EQ(grid->cols(), 10);
  EXPECT_EQ(narrow(*grid, 1), "aabb");
  EXPECT_FALSE(grid->at(1, 5));
  EXPECT_FALSE(grid->at(2, 1));
  EXPECT_EQ(narrow(*grid, 3), "ccddee  ff");
  EXPECT_FALSE(textart::letter(font, U"\n\x01"));
  bool tooLarge = false;
  EXPECT_FALSE(textart::letter(font, std::u32string(20000, U'a'), drawing::Style::Single, &tooLarge));
  EXPECT_TRUE(tooLarge);
}

}  // namespace

// A font file as the command line and the text-art tool open it: read
// within the fonts' limit, then its fonts read; a file that cannot be read
// says so as a failure of reading, one that holds no font as none.
TEST(FontFile, IsReadWithinTheLimitThenParsed) {
  char folder[] = "/tmp/glyphmill-fontfile-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string dir = folder;
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    return dir + "/" + name;
  };
  const std::string font = write("twice.flf", oneRowFont(0, {}));
  const std::string junk = write("junk.flf", "not a font\n");
  const std::string large = dir + "/large.flf";
  ASSERT_EQ(::truncate(write("large.flf", "").c_str(), textart::kMaxFontBytes + 1), 0);

  const textart::FontFile good = textart::readFontFile(font);
  EXPECT_EQ(good.failure, plainfile::Bytes::Failure::None);
  ASSERT_TRUE(good.fonts);
  ASSERT_EQ(good.fonts->size(), 1u);
  EXPECT_EQ(good.fonts->front().name, "twice");

  struct Case {
    const char* what;
    std::string path;
    plainfile::Bytes::Failure failure;
  };
  const Case cases[] = {
      {"missing", dir + "/missing.flf", plainfile::Bytes::Failure::Open},
      {"a folder", dir, plainfile::Bytes::Failure::Open},
      {"past the limit", large, plainfile::Bytes::Failure::Open},
      {"no font", junk, plainfile::Bytes::Failure::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const textart::FontFile f = textart::readFontFile(c.path);
    EXPECT_EQ(f.failure, c.failure);
    EXPECT_FALSE(f.fonts);
    EXPECT_FALSE(f.why.empty());
  }
  for (const char* name : {"twice.flf", "junk.flf", "large.flf"}) std::remove((dir + "/" + name).c_str());
  ::rmdir(folder);
}
