#pragma once
// A picture's file as the text-art world writes it: the text, perhaps
// drawn with ANSI escape sequences, and perhaps a SAUCE record at its end.
// Needs no Qt.
#include "core/FileForm.h"
#include "core/Sauce.h"

#include <optional>
#include <string>
#include <string_view>

namespace artfile {

// Whether a file of this name is taken for ANSI art when it holds escape
// sequences: a name ending in ".ans", in any case.
bool ansiName(std::string_view path);

struct Read {
  fileform::Read picture;  // its grid none when too large
  std::optional<sauce::Record> record;
  std::string damage;          // why a record-like end stayed in the picture (sauce::Split)
  bool ansi = false;           // read as ANSI art: its characters only
  std::int64_t attributes = 0; // colour and attribute sequences left out
};

// How a file's bytes are to be read, judged by its text alone (the record
// at its end is no guide): as ANSI art when ansi and the text holds escape
// sequences, else in the form they look like (fileform::guess), which the
// window offers and the commands take.
struct Looks {
  bool ansi = false;
  fileform::Form form;  // code page 437 with CR LF for ANSI art
};
Looks looks(std::string_view bytes, bool ansi);

// The picture of a file's bytes: the record taken off its end; read as
// ANSI art (at the record's width, else 80) when ansi and the text holds
// escape sequences, else in the form; as wide as the record says where it
// gives a width the rows do not reach.
Read read(std::string_view bytes, fileform::Form form, bool ansi);

// The bytes of a picture's file: the grid in the form, every row ended at
// its last cell that is not empty when ragged (as fileform::raggedFileBytes),
// then the record if any, given the picture's width and rows where its type
// has them. Read back, they give the picture again, a record included: an
// end that would be taken for a record has one of its own after it.
std::string fileBytes(const CellGrid& grid, fileform::Form form, const sauce::Record* record, bool ragged);

// The first row holding code 26, the end-of-file mark of DOS, which readers
// that stop at it take for the end of the picture; none for none.
std::optional<int> firstEndMark(const CellGrid& grid);
// "row 4 holds → (code 26): ...", as one sentence without its full stop.
std::string endMarkText(int row);

// The sentence an ANSI read is told with, without its full stop.
std::string ansiText(const Read& read);

}  // namespace artfile
