#pragma once
// The form a picture's file has (its encoding and its line ends), and the
// reading and writing of a file's bytes in a form. A file's bytes are read
// in a form straight into the picture's grid, and the grid written straight
// from its cells, so no code is taken for a line end on the way. Needs no
// Qt: the program converts files with it before Qt is loaded; the window's
// forms (qtmodel/FileFormQt.h) wrap it.
#include "core/CellGrid.h"
#include "core/TextSize.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The rows were not all one length (tabs filled out): a save then ends
  // each row at its last cell that is not empty, as the file did.
  bool ragged = false;
};
// The form a file's bytes look like: UTF-8 when they are valid UTF-8 with a
// character of more than one byte (or a byte order mark); LF line ends when
// they have an LF and no CR LF anywhere, and are text: no NUL, and not
// mostly control codes. Otherwise code page 437 with CR LF.
Form guess(std::string_view bytes);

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
// code page 437 with CR LF too: the rows of a file read ragged (Read::ragged)
// come back byte for byte.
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

// A UTF-8 file read as readBytes reads it, in one pass over pieces of any
// size in turn: a character, or a CR LF, split across pieces reads as if
// whole. The rows are kept as codes, one byte a cell, so nothing is held
// at full size before the whole file is known to fit.
class Utf8Reader {
 public:
  // At most how many bytes the file has, when known: room for the cells
  // once, which the system gives only as they are written.
  void expect(std::int64_t bytes);
  // The next bytes of the file.
  void feed(std::string_view piece);
  // The end of the file: what the last piece left undecided is read.
  void finish();

  // Once finished: the rows and columns the file describes.
  const textform::Size& size() const { return size_; }
  bool fits() const;
  // Where the first byte that is no UTF-8 character is, counted from the
  // start of the file, and that byte.
  std::optional<std::int64_t> firstInvalid() const { return firstInvalid_; }
  std::uint8_t firstInvalidByte() const { return firstInvalidByte_; }
  // Once finished and if it fits: the grid readBytes gives, with its counts.
  Read read() const;
  // read() without its grid: the size and the counts, for readText.
  Read tally() const;
  // If it fits: the first row holding a cell that form (code page 437) would
  // not give back; as firstUnheld over read()'s grid.
  std::optional<Unheld> firstUnheld(Form form) const;
  // If it fits: fileBytes of read()'s grid in code page 437 with CR LF,
  // handed to out a piece at a time; false as soon as out is.
  template <typename Out>
  bool writeCp437(Out out) const;

 private:
  std::size_t step(const std::uint8_t* s, std::size_t n, bool last);
  void code(std::uint8_t c);
  void endRow();
  void drop();

  std::vector<std::uint8_t> codes_;  // the rows' cells end to end
  std::vector<std::size_t> rowEnds_;
  std::int64_t cols_ = 0;            // of the row being read
  std::int64_t firstCols_ = -1;      // of the first row; -1 before it ends
  bool ragged_ = false;
  bool lastRowEmpty_ = false;
  std::int64_t offset_ = 0;          // of the next byte step reads
  bool lineEnded_ = false;           // the last thing read was a line end
  bool overflow_ = false;
  std::uint8_t carry_[8] = {};       // the end of a piece, undecided
  std::size_t carried_ = 0;
  textform::Size size_;
  std::int64_t unmapped_ = 0;
  std::int64_t nearest_ = 0;
  std::int64_t tabs_ = 0;
  std::optional<std::int64_t> firstInvalid_;
  std::uint8_t firstInvalidByte_ = 0;
};

template <typename Out>
bool Utf8Reader::writeCp437(Out out) const {
  // Rows in pieces of about this many bytes, each row padded with spaces.
  constexpr std::size_t kPiece = std::size_t(1) << 18;
  const std::size_t cols = std::size_t(std::max<std::int64_t>(size_.cols, 1));
  const std::size_t rows = std::max<std::size_t>(rowEnds_.size(), 1);
  std::string piece;
  piece.reserve(kPiece + cols + 2);
  std::size_t from = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t to = r < rowEnds_.size() ? rowEnds_[r] : from;
    piece.append(reinterpret_cast<const char*>(codes_.data()) + from, to - from);
    piece.append(cols - (to - from), ' ');
    piece.append("\r\n", 2);
    from = to;
    if (piece.size() >= kPiece) {
      if (!out(std::string_view(piece))) return false;
      piece.clear();
    }
  }
  return piece.empty() || out(std::string_view(piece));
}

}  // namespace fileform
