#pragma once
// A picture's file as the text-art world writes it: the text, perhaps
// drawn with ANSI escape sequences, and perhaps a SAUCE record at its end.
// Needs no Qt.
#include "model/FileFormCore.h"
#include "model/Sauce.h"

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

// The picture of a file's bytes: the record taken off its end; read as
// ANSI art (at the record's width, else 80) when ansi and the text holds
// escape sequences, else in the form; as wide as the record says where it
// gives a width the rows do not reach.
Read read(std::string_view bytes, fileform::Form form, bool ansi);

// The sentence an ANSI read is told with, without its full stop.
std::string ansiText(const Read& read);

}  // namespace artfile
