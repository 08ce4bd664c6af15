// The one reading of the command line, with no Qt.
#include "launcher/CommandLine.h"
#include "launcher/ParseLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Action = cli::Line::Action;

TEST(CommandLine, AFileHelpVersionAndFaults) {
  // Files are picked out wherever they stand among the options, as in "a --import-utf8 b", and
  // keep their order. Two files suit a command but not the window, so "a b" alone is a fault. Help
  // and version are answered even when the rest of the line asks for something else or is wrong.
  const struct {
    // Without the program's name, which parse() puts in front.
    std::vector<std::string> args;
    Action action;
    std::vector<std::string> files;
  } cases[] = {
      {{}, Action::Window, {}},
      {{"pic.txt"}, Action::Window, {"pic.txt"}},
      {{"--", "-pic.txt"}, Action::Window, {"-pic.txt"}},
      {{"--help"}, Action::Help, {}},
      {{"-h", "a", "b"}, Action::Help, {"a", "b"}},
      {{"--bogus", "--help"}, Action::Help, {}},  // help wins over a fault
      {{"--export-png", "a", "b", "--version"}, Action::Version, {"a", "b"}},
      {{"a", "b"}, Action::Fault, {"a", "b"}},
      {{"--no-such-option"}, Action::Fault, {}},
      {{"--export-utf8", "a", "b", "--crlf"}, Action::ExportUtf8, {"a", "b"}},
      {{"a", "--import-utf8", "b"}, Action::ImportUtf8, {"a", "b"}},
      {{"--export-png", "a", "b", "--scale=2"}, Action::ExportPng, {"a", "b"}},
      {{"--export-ansi", "a", "b"}, Action::ExportAnsi, {"a", "b"}},
      {{"a.ans", "--convert", "b.xb"}, Action::Convert, {"a.ans", "b.xb"}},
      {{"--convert", "a", "b", "--crlf"}, Action::Fault, {"a", "b"}},
      {{"--convert", "--export-ansi", "a", "b"}, Action::Fault, {"a", "b"}},
  };
  for (const auto& c : cases) {
    // Names the failing case by its arguments. For the empty line the trace is blank.
    std::string shown;
    for (const std::string& a : c.args) shown += a + ' ';
    SCOPED_TRACE(shown);
    const cli::Line line = parse(c.args);
    EXPECT_EQ(line.action, c.action);
    // The files are compared whatever the action, so they must be filled in for help, version and
    // faults too.
    EXPECT_EQ(line.files, c.files);
  }
}

TEST(CommandLine, QtsOwnOptionsGoToTheWindowWithTheirValues) {
  // -platform and -style take the next word as their value, while -reverse takes none. Were
  // "offscreen" or "fusion" read as a file, there would be more than one and the line would be a
  // fault.
  const cli::Line line = parse({"-platform", "offscreen", "pic.txt", "-reverse", "-style", "fusion"});
  EXPECT_EQ(line.action, Action::Window);
  EXPECT_EQ(line.files, std::vector<std::string>{"pic.txt"});
  // Options and values keep the order they were given in, with the file between them taken out.
  EXPECT_EQ(line.qtOptions, (std::vector<std::string>{"-platform", "offscreen", "-reverse", "-style", "fusion"}));
}

// Only Qt's own options reach it; a file is never read as one, nor a value
// taken for an option.
TEST(CommandLine, AFileThatLooksLikeAnOptionIsAFile) {
  // After "--" each word is a file, whatever it looks like, and the "--" itself lands in neither
  // list. A lone "-" is a file as well. An option that needs a value takes the next word even if
  // it starts with a dash, so "-style -reverse" is one option with its value. One written with "="
  // is passed on as a single word.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> files;
    std::vector<std::string> qt;
  } cases[] = {
      {{"--", "-reverse"}, {"-reverse"}, {}},
      {{"-reverse", "--", "-style"}, {"-style"}, {"-reverse"}},
      {{"--", "--help"}, {"--help"}, {}},
      {{"-style", "-reverse"}, {}, {"-style", "-reverse"}},  // the style's name
      {{"-style=fusion", "-", "-qmljsdebugger=port:1"}, {"-"}, {"-style=fusion", "-qmljsdebugger=port:1"}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + ' ';
    SCOPED_TRACE(shown);
    const cli::Line line = parse(c.args);
    // Prints the parser's own complaint if the line was refused.
    EXPECT_EQ(line.action, Action::Window) << line.fault;
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.qtOptions, c.qt);
  }
}

TEST(CommandLine, FaultsSayWhatIsWrongFirst) {
  // Unknown options are named without their dashes or value, so "-reverse=yes" is reported as
  // 'reverse', and several are gathered into one message in the order given. Qt's options are
  // known to the window alone: beside a command, -platform is as unknown as -bogus. "--font" with
  // nothing after it lacks a value, while "--font=" has an empty one, which is then refused as a
  // name. Values are matched by case, so "Screen" is not "screen".
  const struct {
    std::vector<std::string> args;
    // The whole message, compared to the letter. For --password it does not repeat the word that
    // was given.
    std::string fault;
    // True where the line names no command, so the fault belongs to opening the window; false once
    // an export or import is asked for, even if the faulty option is --join.
    bool ofWindow;
  } cases[] = {
      {{"a", "b"}, "give at most one FILE to open.", true},
      {{"--colour"}, "Unknown option 'colour'.", true},
      {{"--a", "--b"}, "Unknown options: a, b.", true},
      {{"-bogus"}, "Unknown option 'bogus'.", true},
      {{"pic.txt", "-x"}, "Unknown option 'x'.", true},
      {{"-platform", "offscreen", "-reverse=yes"}, "Unknown option 'reverse'.", true},
      {{"-bogus", "--colour"}, "Unknown options: bogus, colour.", true},
      {{"-style"}, "Missing value after '-style'.", true},
      {{"--export-png", "a", "b", "--colour"}, "Unknown option 'colour'.", false},
      {{"--export-png", "a", "b", "--scale"}, "Missing value after '--scale'.", false},
      {{"--export-utf8", "a", "b", "--crlf=yes"}, "Unexpected value after '--crlf'.", false},
      {{"--export-png", "--export-utf8", "a", "b"}, "give one of --export-png, --export-utf8, --export-ansi, --import-utf8 and --convert.", false},
      {{"--export-png", "a"}, "the command takes two files, IN and OUT; 1 given.", false},
      {{"--export-utf8", "a", "b", "--scale", "2"}, "--scale goes only with --export-png.", false},
      {{"--import-utf8", "a", "b", "--crlf"}, "--crlf goes only with --export-utf8.", false},
      {{"--export-png", "a", "b", "--scale", "3"}, "--scale is 1 or 2, not \"3\".", false},
      {{"--export-png", "a", "b", "-platform", "xcb"}, "Unknown option 'platform'.", false},
      {{"--export-png", "a", "b", "-style=fusion"}, "Unknown option 'style'.", false},
      {{"--export-png", "a", "b", "-bogus"}, "Unknown option 'bogus'.", false},
      {{"--export-png", "a", "b", "--font", "ega"}, "--font is terminus, vga8 or vga9, not \"ega\".", false},
      {{"--export-png", "a", "b", "--font="}, "--font is terminus, vga8 or vga9, not \"\".", false},
      {{"--export-png", "a", "b", "--colors", "Screen"},
       "--colors is screen, black-on-white or grey-on-black, not \"Screen\".", false},
      {{"--export-png", "a", "b", "--font"}, "Missing value after '--font'.", false},
      {{"--export-utf8", "a", "b", "--colors", "screen"}, "--colors goes only with --export-png.", false},
      {{"pic.txt", "--font", "vga8"}, "--font goes only with --export-png.", true},
      {{"--export-utf8", "a", "b", "--ice"}, "--ice goes only with --export-png.", false},
      {{"--export-png", "a", "b", "--ice", "--no-ice"}, "give --ice or --no-ice, not both.", false},
      {{"--export-png", "a", "b", "--no-ice=1"}, "Unexpected value after '--no-ice'.", false},
      {{"--join", "host", "--password", "secret"},
       "a password is never given on the command line: write it in a file and give --password-file FILE.", true},
      {{"--join", "host", "--password=secret"},
       "a password is never given on the command line: write it in a file and give --password-file FILE.", true},
      {{"--nick", "mill"}, "--nick goes only with --join.", true},
      {{"--password-file", "f"}, "--password-file goes only with --join.", true},
      {{"--join", "host", "pic.txt"}, "give --join or a FILE to open, not both.", true},
      {{"--join="}, "--join takes an address: host, host:port or host:port/path.", true},
      {{"--join"}, "Missing value after '--join'.", true},
      {{"--export-png", "a", "b", "--join", "host"}, "--join goes only with the window, not a command.", false},
  };
  for (const auto& c : cases) {
    // The expected message serves as the name of the case.
    SCOPED_TRACE(c.fault);
    const cli::Line line = parse(c.args);
    EXPECT_EQ(line.action, Action::Fault);
    EXPECT_EQ(line.fault, c.fault);
    EXPECT_EQ(line.faultOfWindow, c.ofWindow);
  }
}

TEST(CommandLine, AJoinOpensTheWindowWithItsNameGroupAndPasswordFile) {
  // Mixes the two ways of giving a value, "--nick=mill" and "--group Glyph", which must read
  // alike.
  const cli::Line line =
      parse({"--join", "art.example:8001/group", "--nick=mill", "--group", "Glyph", "--password-file", "/k/pass"});
  EXPECT_EQ(line.action, Action::Window);
  // The values of the join options must not be counted as files, since --join and a FILE exclude
  // each other.
  EXPECT_TRUE(line.files.empty());
  // The address is kept as written, with its port and path still in it.
  EXPECT_EQ(line.join.address, "art.example:8001/group");
  EXPECT_EQ(line.join.nick, "mill");
  EXPECT_EQ(line.join.group, "Glyph");
  EXPECT_EQ(line.join.passwordFile, "/k/pass");
  // An empty address means that no join was asked for. It cannot come from "--join=", which is a
  // fault.
  EXPECT_TRUE(parse({"pic.txt"}).join.address.empty());
}

TEST(CommandLine, ThePngTakesAFontAndColoursBlackOnWhiteTerminusByDefault) {
  using glyph_png::Colours;
  using glyph_tables::Face;
  const struct {
    // Added after "--export-png a b"; the other fields are what the line must then hold, defaults
    // included. The first case adds nothing and so pins the defaults, and the ones after it show
    // that setting one option leaves the others at theirs.
    std::vector<std::string> extra;
    Face face;
    Colours colours;
    int scale;
  } cases[] = {
      {{}, Face::Terminus, Colours::BlackOnWhite, 1},
      {{"--font", "vga8"}, Face::Vga8, Colours::BlackOnWhite, 1},
      {{"--font=vga9", "--colors=grey-on-black", "--scale=2"}, Face::Vga9, Colours::GreyOnBlack, 2},
      {{"--colors", "screen", "--font", "terminus"}, Face::Terminus, Colours::Screen, 1},
      // Given twice, the last wins.
      {{"--colors", "screen", "--colors", "black-on-white"}, Face::Terminus, Colours::BlackOnWhite, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--export-png", "a", "b"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const cli::Line line = parse(args);
    // The fields below are worth comparing only if the line was accepted; otherwise the fault is
    // printed and the test stops.
    ASSERT_EQ(line.action, Action::ExportPng) << line.fault;
    EXPECT_EQ(line.face, c.face);
    EXPECT_EQ(line.colours, c.colours);
    EXPECT_EQ(line.scale, c.scale);
    // Values such as "vga8" must stay with their option and not turn up as a third file.
    EXPECT_EQ(line.files, (std::vector<std::string>{"a", "b"}));
  }
}

TEST(CommandLine, TheHelpNamesTheProgramAsRun) {
  // The directory is dropped from the path the program was run by, and the usage line must open
  // the text.
  EXPECT_TRUE(cli::helpText("/usr/bin/glyphmill").starts_with("Usage: glyphmill [options] [FILE]\n"));
  // These look for the option names alone, so the wording around them can change freely.
  EXPECT_NE(cli::helpText("gm").find("--import-utf8"), std::string::npos);
  EXPECT_NE(cli::helpText("gm").find("--export-ansi"), std::string::npos);
  EXPECT_NE(cli::helpText("gm").find("--convert"), std::string::npos);
  for (const char* word : {"--font <NAME>", "vga9", "--colors <NAME>", "grey-on-black"})
    EXPECT_NE(cli::helpText("gm").find(word), std::string::npos) << word;
}

}  // namespace

TEST(CommandLine, IceColoursFollowTheRecordUnlessTold) {
  const struct {
    std::vector<std::string> extra;
    // Three states: empty when neither option was given, otherwise what the user asked for.
    std::optional<bool> ice;
  } cases[] = {{{}, std::nullopt}, {{"--ice"}, true}, {{"--no-ice"}, false}};
  for (const auto& c : cases) {
    std::vector<std::string> args{"--export-png", "a.ans", "b.png"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const cli::Line line = parse(args);
    EXPECT_EQ(line.action, Action::ExportPng);
    // An empty optional is not equal to one holding false, so this tells "--no-ice" from no option
    // at all. A plain bool would lose that difference.
    EXPECT_EQ(line.ice, c.ice);
  }
}
