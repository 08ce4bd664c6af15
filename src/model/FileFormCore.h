#pragma once
// The form a picture's file has (its encoding and its line ends), and the
// reading and writing of a file's bytes in a form. A file's bytes are read
// in a form straight into the picture's grid, and the grid written straight
// from its cells, so no code is taken for a line end on the way. Needs no
// Qt: the program converts files with it before Qt is loaded; the window's
// forms (model/FileForm.h) wrap it.
#include "model/CellGrid.h"
#include "model/TextSize.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fileform {

enum class Encoding { Cp437, Utf8 };
enum class LineEnd { CrLf, Lf };

struct Form {
  Encoding encoding = Encoding::Cp437;
  LineEnd lineEnd = LineEnd::CrLf;
  bool operator==(const Form&) const = default;
};

// Code page 437 with CR LF first: the form save as offers first.
inline constexpr Form kForms[] = {{Encoding::Cp437, LineEnd::CrLf},
                                  {Encoding::Utf8, LineEnd::Lf},
                                  {Encoding::Utf8, LineEnd::CrLf},
                                  {Encoding::Cp437, LineEnd::Lf}};

inline std::string_view lineEndBytes(Form form) { return form.lineEnd == LineEnd::Lf ? "\n" : "\r\n"; }

struct Read {
  std::optional<CellGrid> grid;  // at least 1 by 1; none when too large a picture
  textform::Size size;           // the rows and columns the file describes
  std::int64_t unmapped = 0;     // characters with no glyph, now "?"
  std::int64_t nearest = 0;      // characters drawn with the nearest glyph
  std::int64_t tabs = 0;         // tabs filled out with spaces
};
// A file's bytes read in a form. Rows end at the form's line ends: CR LF,
// or LF, in code page 437; any of CR LF, LF and a lone CR in UTF-8. The
// last line end, which a save adds, ends no row. Every other character is
// one cell, ♪ (13) and ◙ (10) among them; a row shorter than the longest
// ends in empty cells. In UTF-8 and with LF, the forms of text from other
// programs, a tab fills its row with spaces to the next multiple of 8
// columns; in code page 437 with CR LF it is code 9, ○. UTF-8 characters
// become codes through cp437::map; a byte order mark at the start is none,
// and each byte that is not UTF-8 is a "?".
Read readBytes(std::string_view bytes, Form form);

// The grid as a file of the form, every row followed by a line end. Code
// page 437 with CR LF keeps its rows whole, empty cells as spaces; the
// other forms end each row at its last cell that is not empty, so a file
// from another program comes back byte for byte.
std::string fileBytes(const CellGrid& grid, Form form);
// As fileBytes, but every row ends at its last cell that is not empty in
// code page 437 with CR LF too: the rows of a file from the text-art world,
// ragged as they were read, come back byte for byte.
std::string raggedFileBytes(const CellGrid& grid, Form form);

// A cell of the grid that the form would not give back.
struct Unheld {
  int row = 0;  // 1-based
  std::uint8_t code = 0;
};
// The first row holding one: code page 437 with LF writes code 10 as its
// line end and reads code 9 back as a tab; with CR LF, a 13 then a 10 is
// its line end. UTF-8 holds every code (code 0 is a space in any text).
std::optional<Unheld> firstUnheld(const CellGrid& grid, Form form);
// "row 3 holds ◙ (code 10), which that form writes as a line break", to
// follow the name of the form; in UTF-8.
std::string unheldText(Unheld unheld, Form form);

// What a read made of characters the picture has no cell for, as one
// sentence without its full stop, in UTF-8; empty when there are none.
std::string readText(const Read& read);

}  // namespace fileform
