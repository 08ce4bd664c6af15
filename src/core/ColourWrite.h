#pragma once
// Coloured art written as the files of the boards: ANSI (.ANS), binary
// text (.BIN) and XBin (.XB), each followed by its SAUCE record, so that
// the readers of ColourRead.h and the scene's viewers give back the cells,
// their colours and the look. The bytes are made whole before any file is
// touched: a form that cannot hold the picture is refused first. Needs no Qt.
#include "core/CellGrid.h"
#include "core/SafeFile.h"
#include "core/Sauce.h"

#include <optional>
#include <string>
#include <string_view>

namespace colour {

enum class ArtForm { Ansi, Bin, XBin };

// The form a file's name asks for by its ending (.ans, .bin, .xb, in any
// case); none for any other name.
std::optional<ArtForm> artFormOf(std::string_view fileName);

// The fields of the record made for art that has none, as code page 437
// bytes; a field longer than the record takes is cut to it.
struct NewRecord {
  std::string title, author, group, date;  // date as CCYYMMDD
};

struct Written {
  std::optional<std::string> bytes;  // the whole file; none when refused
  std::string message;               // why it was refused, in UTF-8
  // What of the look the form has no place for ("its own palette and
  // font"), to tell the user; empty when it keeps all of it.
  std::string leftOut;
};

// The art as a file of the form, its record after it: `record` (the
// picture's own) with its fields and comments kept and what the form says
// of the picture made true (type, width and rows, iCE and letter spacing,
// font name, file size), or, given none, one made from `made`.
//
// ANSI: the characters with the SGR colours ANSI.SYS knows (0, 1, 5,
// 30-37, 40-47), a sequence only where the attribute changes and the
// shortest that does it; the background's high bit is blink (5), which
// the record's iCE flag makes bright. Runs of blanks in the default
// colours become cursor moves where that is shorter, and a row that does
// not fill the width ends with CR LF. A full row ends with nothing: it
// wraps, and the next row starts with a character, so that it reads the
// same on screens that wrap at once and on those that wrap once the next
// character comes. Codes that ANSI reads as controls (tab, line feed,
// carriage return, end of file, escape) are refused, naming the first.
// Binary text: character and attribute pairs, refused for an odd width or
// one past 510 columns, which its record cannot give.
// XBin: the header, the palette when it is not the VGA one, the font when
// the look has its own, and the cells compressed when that is smaller.
// Empty cells are spaces in their colours.
Written writeArt(const CellGrid& art, ArtForm form, const sauce::Record* record, const NewRecord& made = {});

struct WrittenFile {
  bool whole = false;
  std::string why;     // when not whole: the form's refusal, or the system's words
  std::string damage;  // what became of the file when its write was given up; empty when nothing
  bool refused = false;  // nothing was written: the form or the target refused
  std::string leftOut;   // as Written's
  std::string bytes;     // what the file holds when whole
};

// writeArt into the file at path (the system's bytes) through safefile,
// which leaves a file already there as it was unless the new one is whole.
WrittenFile writeArtFile(const CellGrid& art, ArtForm form, const sauce::Record* record, const NewRecord& made,
                         const std::string& path, safefile::Options options = {});

}  // namespace colour
