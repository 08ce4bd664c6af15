/*
 * Turns the argument vector into one Line that says what the program is to do, and builds the help
 * and version texts. The reading goes in two stages: a single loop gathers flags, values, files
 * and unknown names without judging how they fit together, then a chain of checks runs in a fixed
 * order and the first that fails returns a Fault with its message. Since that order decides which
 * message a line with several mistakes gets, and later checks lean on what earlier ones ruled out,
 * moving one needs care. The options that belong to one command are checked here, so that the code
 * which runs the commands need not do it again.
 */
#include "launcher/CommandLine.h"

#include "core/Version.h"
#include "glyphs/Thumbnail.h"
#include "textart/TextArt.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace cli {
namespace {

// Qt's own options, the only ones of one dash handed on to it: those that
// take the next argument as their value, those given one after "=", and
// those with none.
constexpr std::string_view kQtWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",   "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "title", "name", "visual"};
// style and stylesheet stand in kQtWithValue too, so both "-style NAME" and "-style=NAME" are
// handed on; qmljsdebugger is known only with "=", and without it is an unknown option.
constexpr std::string_view kQtWithEquals[] = {"style", "stylesheet", "qmljsdebugger"};
// Compared with the whole name, "=" included, so "-sync=1" is not taken for sync.
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The array is taken by reference so that its length N is deduced and a list can grow with no
// count to keep. The match is exact, case included.
template <std::size_t N>
bool among(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// An option of the PNG export with a value, as given.
struct Valued {
  // Tells an option that was given from one left at its default; an empty value cannot, since
  // "--nick=" gives one on purpose.
  bool set = false;
  std::string value;
};

// The names a value may take, for the message that refuses another.
std::string namesOf(const std::vector<std::string_view>& all) {
  std::string names;
  for (std::size_t i = 0; i < all.size(); ++i)
    names += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + std::string(all[i]);
  return names;
}

std::vector<std::string_view> faceNames() {
  std::vector<std::string_view> names;
  // Read from the table, so a face added there shows up in the refusal of a wrong --font with no
  // change here.
  for (const glyph_tables::Face f : glyph_tables::kFaces) names.push_back(glyph_tables::faceName(f));
  return names;
}

std::vector<std::string_view> colourNames() {
  std::vector<std::string_view> names;
  for (const glyph_png::ColourPair& p : glyph_png::colourPairs()) names.push_back(p.name);
  return names;
}

// The bundled fonts' names, a line of the help's second column each.
std::string fontList() {
  // Seventeen spaces, the column where the descriptions in helpText begin; the two must change
  // together.
  const std::string indent(17, ' ');
  std::string list, line;
  for (const std::string& name : textart::bundledNames()) {
    // The 2 is the ", " before the name. With 50 characters on the line, 67 with the indent, a
    // name of 9 makes 78 and still fits, while one of 10 starts a new line. The comma or full stop
    // put at the end may come one past that. An empty line takes a name of whatever length, so no
    // blank line is written before a long one.
    if (!line.empty() && indent.size() + line.size() + name.size() + 2 > 78) {
      list += indent + line + ",\n";
      line.clear();
    }
    line += (line.empty() ? "" : ", ") + name;
  }
  return list + indent + line + ".\n";
}

}  // namespace

// The caller looks at the action before the rest: a Line returned for Help, Version or Fault still
// carries the files and Qt options gathered so far, and its other fields may not have been
// checked.
Line parse(int argc, char** argv) {
  Line line;
  bool help = false;
  bool version = false;
  bool png = false;
  bool toUtf8 = false;
  bool fromUtf8 = false;
  bool toAnsi = false;
  bool convert = false;
  // The default is text like a given value, so the check of --scale further down passes it with no
  // case of its own.
  Valued scale{false, "1"};
  Valued font;
  Valued colours;
  bool textArt = false;
  bool thumbnail = false;
  Valued join, nick, group, passwordFile;
  bool password = false;
  bool boxSet = false;
  bool ice = false;
  bool noIce = false;
  // Unknown names are all kept, to be told in one message; of the value faults only the first is.
  std::vector<std::string> unknown;
  std::string valueFault;
  bool positionalOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An empty argument and a lone "-" count as files. Past this test the argument has at least
    // two characters, so a[1] can be read.
    if (positionalOnly || a.size() < 2 || a[0] != '-') {
      line.files.push_back(a);
      continue;
    }
    if (a == "--") {
      // Only the first "--" is dropped: a second one meets the test above and becomes a file.
      positionalOnly = true;
      continue;
    }
    if (a[1] != '-') {
      // Letters are not bundled: "-hv" is the one name "hv", and unknown.
      const std::string name = a.substr(1);
      // The part before "=" counts only for kQtWithEquals and for the message: "-platform=xcb"
      // matches no list and is reported as platform.
      const std::size_t eq = name.find('=');
      if (name == "h" || name == "?") help = true;
      else if (name == "v") version = true;
      else if (among(kQtFlags, name) || (eq != std::string::npos && among(kQtWithEquals, name.substr(0, eq))))
        line.qtOptions.push_back(a);
      else if (!among(kQtWithValue, name))
        unknown.push_back(eq == std::string::npos ? name : name.substr(0, eq));
      else if (i + 1 < argc) {
        // The option and its value go in as two neighbouring entries, and the loop steps over the
        // value. It is taken whatever it looks like, even with a dash in front.
        line.qtOptions.push_back(a);
        line.qtOptions.push_back(argv[++i]);
      } else if (valueFault.empty()) {
        valueFault = "Missing value after '" + a + "'.";
      }
      continue;
    }
    // The first "=" divides name from value: in "--scale=2" it is at 7, so the name is the 5
    // characters from 2 and the value starts at 8. A further "=" belongs to the value, as in
    // "--password-file=a=b".
    const std::size_t eq = a.find('=');
    const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const bool hasValue = eq != std::string::npos;
    Valued* valued = name == "scale"           ? &scale
                     : name == "font"          ? &font
                     : name == "colors"        ? &colours
                     : name == "join"          ? &join
                     : name == "nick"          ? &nick
                     : name == "group"         ? &group
                     : name == "password-file" ? &passwordFile
                                               : nullptr;
    if (name == "password") {
      // Never on the line, where every other user of the machine can read it; nor its value taken as a FILE.
      password = true;
      if (!hasValue && i + 1 < argc) ++i;
      continue;
    }
    if (valued) {
      // Set even when the value is missing or empty. A missing one is a value fault; an empty one,
      // from "--scale=" or "--join=", is left to that option's own check. Given twice, the later
      // value replaces the earlier.
      valued->set = true;
      if (hasValue) valued->value = a.substr(eq + 1);
      else if (i + 1 < argc) valued->value = argv[++i];
      else if (valueFault.empty()) valueFault = "Missing value after '" + a + "'.";
      continue;
    }
    if (name == "box") {
      // Kept apart from line.box, which starts as "single" and so cannot show whether --box was
      // given.
      boxSet = true;
      if (hasValue) line.box = a.substr(eq + 1);
      else if (i + 1 < argc) line.box = argv[++i];
      else if (valueFault.empty()) valueFault = "Missing value after '" + a + "'.";
      continue;
    }
    // Each known name leads to the variable it turns on; crlf is written straight into the Line,
    // the others wait for the checks below.
    bool* flag = name == "help" || name == "help-all" ? &help
                 : name == "version"                  ? &version
                 : name == "export-png"               ? &png
                 : name == "export-utf8"              ? &toUtf8
                 : name == "import-utf8"              ? &fromUtf8
                 : name == "export-ansi"              ? &toAnsi
                 : name == "convert"                  ? &convert
                 : name == "text-art"                 ? &textArt
                 : name == "thumbnail"                ? &thumbnail
                 : name == "crlf"                     ? &line.crlf
                 : name == "ice"                      ? &ice
                 : name == "no-ice"                   ? &noIce
                                                      : nullptr;
    if (!flag) unknown.push_back(name);
    else if (hasValue && valueFault.empty()) valueFault = "Unexpected value after '--" + name + "'.";
    else *flag = true;
  }
  // Help and version win over a fault elsewhere in the line.
  if (help) {
    // Tested only after the whole line is read, so a --help behind an unknown option is still
    // found. Given both, help comes before version.
    line.action = Line::Action::Help;
    return line;
  }
  if (version) {
    line.action = Line::Action::Version;
    return line;
  }
  // Options that only adjust a command, such as --crlf or --scale, do not count: alone they leave
  // a line for the window, and are refused as such.
  const bool command = png || toUtf8 || fromUtf8 || toAnsi || convert || textArt || thumbnail;
  // Works on the line itself and returns a copy of it, so each check can end the parse with a
  // single return. Whether the fault is the window's follows from command, which is settled by
  // now.
  auto fault = [&](std::string message) {
    line.action = Line::Action::Fault;
    line.fault = std::move(message);
    line.faultOfWindow = !command;
    return line;
  };
  // Comes before the value faults, as a mistyped name is often what upset the arguments after it.
  if (!unknown.empty()) {
    if (unknown.size() == 1) return fault("Unknown option " + quoted(unknown[0]) + ".");
    std::string names;
    for (const std::string& n : unknown) names += (names.empty() ? "" : ", ") + n;
    return fault("Unknown options: " + names + ".");
  }
  if (password)
    return fault("a password is never given on the command line: write it in a file and give --password-file FILE.");
  // Past this point an option that is set has a value, though perhaps an empty one.
  if (!valueFault.empty()) return fault(valueFault);
  // The first one set in this order, not in the order of the line. With --join present it is
  // always --join, so the second test below can only name one of the other three.
  const char* const joinOption = join.set           ? "--join"
                                 : nick.set         ? "--nick"
                                 : group.set        ? "--group"
                                 : passwordFile.set ? "--password-file"
                                                    : nullptr;
  if (joinOption && command) return fault(std::string(joinOption) + " goes only with the window, not a command.");
  if (!join.set && joinOption) return fault(std::string(joinOption) + " goes only with --join.");
  if (join.set) {
    // Only an empty address is refused here; the form of host, port and path is not checked.
    if (join.value.empty()) return fault("--join takes an address: host, host:port or host:port/path.");
    if (!line.files.empty()) return fault("give --join or a FILE to open, not both.");
    line.join = {join.value, nick.value, group.value, passwordFile.value};
  }
  if (ice && noIce) return fault("give --ice or --no-ice, not both.");
  // One name is enough for the messages below: with both --font and --scale given out of place,
  // --scale is the one named.
  const char* const pngOption = scale.set     ? "--scale"
                                : font.set    ? "--font"
                                : colours.set ? "--colors"
                                : ice         ? "--ice"
                                : noIce       ? "--no-ice"
                                              : nullptr;
  // A line for the window ends in this block, with its action still at the default and its Qt
  // options kept. All that follows may take it that a command was given.
  if (!command) {
    if (line.files.size() > 1) return fault("give at most one FILE to open.");
    if (pngOption) return fault(std::string(pngOption) + " goes only with --export-png.");
    if (line.crlf) return fault("--crlf goes only with --export-utf8.");
    if (boxSet) return fault("--box goes only with --text-art.");
    return line;
  }
  if (textArt && (png || toUtf8 || fromUtf8 || toAnsi || convert || thumbnail))
    return fault("--text-art goes with no other command.");
  if (thumbnail && (png || toUtf8 || fromUtf8 || toAnsi || convert))
    return fault("--thumbnail goes with no other command.");
  // At least one of the five is set here, since command is true and the other two are not, so a
  // sum other than 1 means two or more. The same flag twice counts once, being a bool.
  if (!textArt && !thumbnail && int(png) + int(toUtf8) + int(fromUtf8) + int(toAnsi) + int(convert) != 1)
    return fault("give one of --export-png, --export-utf8, --export-ansi, --import-utf8 and --convert.");
  // Qt options go only with the window. The name is cut from after the dash to before any "=":
  // "-style=x" has it at 6, giving 5 characters, "style". With none, find gives npos and substr
  // stops at the end of the text.
  if (!line.qtOptions.empty())
    return fault("Unknown option " + quoted(line.qtOptions[0].substr(1, line.qtOptions[0].find('=') - 1)) + ".");
  if (boxSet && !textArt) return fault("--box goes only with --text-art.");
  if (textArt) {
    if (line.files.size() != 3)
      return fault("--text-art takes FONT, TEXT and OUT; " + std::to_string(line.files.size()) + " given.");
    if (pngOption) return fault(std::string(pngOption) + " goes only with --export-png.");
    if (line.crlf) return fault("--crlf goes only with --export-utf8.");
    static constexpr std::string_view kBoxes[] = {"single", "double", "double-across", "double-up"};
    // Needed because boxStyle in the commands draws an unfamiliar name as single: without this a
    // misspelt style would pass unnoticed. The default is tested too, and passes.
    if (std::find(std::begin(kBoxes), std::end(kBoxes), line.box) == std::end(kBoxes))
      return fault("--box is single, double, double-across or double-up, not \"" + line.box + "\".");
    line.action = Line::Action::TextArt;
    return line;
  }
  if (thumbnail) {
    if (line.files.size() != 3)
      return fault("--thumbnail takes SIZE, IN and OUT; " + std::to_string(line.files.size()) + " given.");
    if (pngOption) return fault(std::string(pngOption) + " goes only with --export-png.");
    if (line.crlf) return fault("--crlf goes only with --export-utf8.");
    if (boxSet) return fault("--box goes only with --text-art.");
    // A reference into files, good only until the erase below, after which the first element is
    // IN; the message has to be made before that.
    const std::string& size = line.files[0];
    // At most four digits, so stoi can neither throw nor overflow. A sign or a space is refused;
    // "0256" is read as 256, but "00256" is too long.
    const bool digits = !size.empty() && size.size() <= 4 &&
                        std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Text that is no number becomes 0, which the range check refuses with the same message as a
    // size out of range.
    line.thumbnailSize = digits ? std::stoi(size) : 0;
    if (line.thumbnailSize < 1 || line.thumbnailSize > thumbnail::kMostSize)
      return fault("SIZE is a count of pixels from 1 to " + std::to_string(thumbnail::kMostSize) + ", not \"" + size +
                   "\".");
    // Leaves IN and OUT as the first two files, where run looks for them in every command but
    // --text-art.
    line.files.erase(line.files.begin());
    line.action = Line::Action::Thumbnail;
    return line;
  }
  if (line.files.size() != 2)
    return fault("the command takes two files, IN and OUT; " + std::to_string(line.files.size()) + " given.");
  // This holds for --convert as well, even to a .png name: it draws with the defaults of scale,
  // face and colours.
  if (pngOption && !png) return fault(std::string(pngOption) + " goes only with --export-png.");
  if (line.crlf && !toUtf8) return fault("--crlf goes only with --export-utf8.");
  // Compared as text, so "02" or "1.0" is refused rather than read as a number.
  if (scale.value != "1" && scale.value != "2") return fault("--scale is 1 or 2, not \"" + scale.value + "\".");
  line.scale = scale.value == "2" ? 2 : 1;
  // Left alone when --font is absent, so the Line keeps its default face; the colours below work
  // the same way.
  if (font.set) {
    const std::optional<glyph_tables::Face> face = glyph_tables::faceNamed(font.value);
    if (!face) return fault("--font is " + namesOf(faceNames()) + ", not \"" + font.value + "\".");
    line.face = *face;
  }
  if (colours.set) {
    const std::optional<glyph_png::Colours> pair = glyph_png::coloursNamed(colours.value);
    if (!pair) return fault("--colors is " + namesOf(colourNames()) + ", not \"" + colours.value + "\".");
    line.colours = *pair;
  }
  // Both together were refused above, so ice alone tells which was given: true for --ice, false
  // for --no-ice. With neither, the optional stays empty and the art's own record decides.
  if (ice || noIce) line.ice = ice;
  // Exactly one of the five is set by now, so the last branch can only be --import-utf8.
  line.action = png        ? Line::Action::ExportPng
                : toUtf8   ? Line::Action::ExportUtf8
                : toAnsi   ? Line::Action::ExportAnsi
                : convert  ? Line::Action::Convert
                           : Line::Action::ImportUtf8;
  return line;
}

std::string helpText(const std::string& program) {
  // The part after the last slash: "/usr/bin/glyphmill" gives "glyphmill". With no slash rfind
  // returns npos, and adding 1 wraps it to 0, which keeps the whole name.
  const std::string name = program.substr(program.rfind('/') + 1);
  // The faces, colours and box styles are written out by hand here, unlike the bundled fonts,
  // which fontList reads; a new one has to be added to this text too. fontList ends with its own
  // line end, so the text after it starts at the margin.
  return "Usage: " + name +
         " [options] [FILE]\n"
         "Glyphmill, an editor of code page 437 character pictures.\n"
         "\n"
         "Options:\n"
         "  -h, --help     Displays help on commandline options.\n"
         "  --help-all     Displays help including Qt specific options.\n"
         "  -v, --version  Displays version information.\n"
         "  --export-png   Write the code page 437 file IN as a PNG image OUT, drawn as\n"
         "                 the canvas draws it, without a window; ANSI, BIN and XBin\n"
         "                 art (.ans, .bin, .xb) in its own colours.\n"
         "  --export-utf8  Write the code page 437 file IN as UTF-8 text OUT with LF line\n"
         "                 ends.\n"
         "  --import-utf8  Write the UTF-8 text IN (any line ends) as a code page 437\n"
         "                 file OUT with CR LF line ends.\n"
         "  --export-ansi  Write the file IN as UTF-8 text OUT for a terminal: coloured\n"
         "                 art with its colours as SGR sequences, so that cat shows it.\n"
         "  --convert      Write the file IN in the form OUT's name asks for: ANSI, BIN\n"
         "                 or XBin art (.ans, .bin, .xb), a PNG image (.png) as\n"
         "                 --export-png draws it, or code page 437 text with CR LF\n"
         "                 line ends (.txt, .asc, .nfo, .diz).\n"
         "  --scale <N>    With --export-png: 1 for the font's own size (the default),\n"
         "                 2 for twice it.\n"
         "  --font <NAME>  With --export-png: terminus for Terminus, 6 by 12 pixels a\n"
         "                 cell (the default); vga8 or vga9 for the IBM VGA's 8 by 16\n"
         "                 or 9 by 16.\n"
         "  --colors <NAME>\n"
         "                 With --export-png: black-on-white (the default), screen for\n"
         "                 the canvas's own, grey-on-black for light grey on black.\n"
         "  --ice, --no-ice\n"
         "                 With --export-png of coloured art: bright backgrounds, or\n"
         "                 blinking ones, whatever its SAUCE record says.\n"
         "  --crlf         With --export-utf8: CR LF line ends instead of LF.\n"
         "  --text-art     Write TEXT lettered in FONT as a code page 437 file OUT with\n"
         "                 CR LF line ends: --text-art FONT TEXT OUT. FONT is a .flf,\n"
         "                 .tlf or TheDraw .tdf file (FILE:NAME for a TheDraw file's\n"
         "                 font by its name, else its first), or a bundled FIGlet font:\n" +
         fontList() +
         "  --box <STYLE>  With --text-art: the lines of an outline font, single (the\n"
         "                 default), double, double-across or double-up.\n"
         "  --thumbnail    Write a thumbnail of the picture IN as a PNG image OUT, at\n"
         "                 most SIZE pixels on its longer side: --thumbnail SIZE IN\n"
         "                 OUT. Drawn in the IBM VGA font, coloured art (.ans, .bin\n"
         "                 with a SAUCE record, .xb) in its colours, text light grey\n"
         "                 on black; a picture smaller than SIZE keeps its size. A file\n"
         "                 that is no picture is refused.\n"
         "  --join <ADDRESS>\n"
         "                 Open the window joined to a session of a collaboration\n"
         "                 server at host[:port][/path], port 8000 by default.\n"
         "  --nick <NAME>  With --join: the name the others see; none to watch only.\n"
         "  --group <NAME> With --join: the group shown beside it.\n"
         "  --password-file <FILE>\n"
         "                 With --join: the session's password, the file's first line.\n"
         "\n"
         "Arguments:\n"
         "  FILE           A picture to open at start.\n";
}

std::string versionText() {
  // The std::string comes first so that + joins text, and the line end is part of the result, as
  // in the help.
  return std::string("Glyphmill ") + glyphmill::version() + "\n";
}

}  // namespace cli
