#pragma once
// The program's command line, read once, with no Qt:
//   [FILE]                            the window, with a picture to open
//   --export-png IN OUT [--scale 2] [--font NAME] [--colors NAME] [--ice | --no-ice]
//                                     a code page 437 file as a PNG, coloured
//                                     art (.ans, .bin, .xb) in its colours
//   --export-utf8 IN OUT [--crlf]     a code page 437 file as UTF-8 text
//   --import-utf8 IN OUT              UTF-8 text as a code page 437 file
//   --export-ansi IN OUT              a picture as UTF-8 text with SGR colours,
//                                     for a terminal
//   --convert IN OUT                  a picture in the form OUT's name asks for
//   --text-art FONT TEXT OUT [--box STYLE]  TEXT lettered in a FIGlet or
//                                     TheDraw font, as a code page 437 file
//   --thumbnail SIZE IN OUT           a picture as a PNG of at most SIZE pixels
//                                     on its longer side, for a file manager
//   --join ADDRESS [--nick NAME] [--group NAME] [--password-file FILE]
//                                     the window, joined to a shared session;
//                                     the password only ever from a file
//   --help, --version
// Qt's own options (one dash: -platform NAME, -style NAME, -reverse...) are
// the window's, handed on as they are; any other option is a fault, and a
// FILE (after "--" too) is never taken for one.
#include <optional>
#include <string>
#include <vector>

#include "glyphs/GlyphPng.h"
#include "glyphs/GlyphTables.h"

namespace cli {

struct Line {
  enum class Action { Window, Help, Version, ExportPng, ExportUtf8, ImportUtf8, ExportAnsi, Convert, TextArt, Thumbnail, Fault };
  Action action = Action::Window;
  std::string fault;               // the message of a Fault, without the program's name
  bool faultOfWindow = false;      // a fault in a line that would open the window
  // IN and OUT; FONT, TEXT and OUT; SIZE, IN and OUT; or the FILE to open
  std::vector<std::string> files;
  int thumbnailSize = 0;  // a thumbnail's SIZE, read
  int scale = 1;
  glyph_tables::Face face = glyph_tables::kDefaultFace;
  glyph_png::Colours colours = glyph_png::kDefaultColours;
  bool crlf = false;
  // Coloured art's bright backgrounds (iCE colours) against its record's
  // flag; none keeps the record's.
  std::optional<bool> ice;
  std::string box = "single";  // the box style of an outline font's lettering
  std::vector<std::string> qtOptions;  // with their values, in order
  // The session the window joins at start (join empty: none).
  struct Join {
    std::string address, nick, group, passwordFile;
  } join;
};

Line parse(int argc, char** argv);

// The help, for a program run under the name given.
std::string helpText(const std::string& program);
std::string versionText();

}  // namespace cli
