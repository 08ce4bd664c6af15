/*
 * Turns a text-art file's bytes into a picture and a picture back into bytes. Reading splits the
 * SAUCE record off first, so the test for escape sequences and the reading itself see the text
 * alone; the record is handed back and lends its width. Writing goes the other way: text from the
 * grid, then the record with the grid's size put in it.
 */
#include "core/ArtFile.h"

#include "core/Ansi.h"
#include "core/Limits.h"

#include <algorithm>
#include <cctype>

namespace artfile {

bool ansiName(std::string_view path) {
  constexpr std::string_view kSuffix = ".ans";
  // A shorter path would make the subtraction below wrap around.
  if (path.size() < kSuffix.size()) return false;
  const std::string_view end = path.substr(path.size() - kSuffix.size());
  return std::equal(end.begin(), end.end(), kSuffix.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

Looks looks(std::string_view bytes, bool ansi) {
  const std::string_view text = sauce::split(bytes).text;
  Looks out;
  out.ansi = ansi && ansi::hasEscapes(text);
  // ANSI art skips the guess and keeps the form's default.
  if (!out.ansi) out.form = fileform::guess(text);
  return out;
}

Read read(std::string_view bytes, fileform::Form form, bool ansi) {
  const sauce::Split parts = sauce::split(bytes);
  Read out;
  out.record = parts.record;
  out.damage = parts.damage;
  // 0: none given.
  const int width = out.record ? out.record->width().value_or(0) : 0;
  if (ansi && ansi::hasEscapes(parts.text)) {
    // A width missing from the record, or 0, gives 80 columns.
    const int screen = width > 0 ? width : 80;
    ansi::Read art = ansi::read(parts.text, screen);
    out.ansi = true;
    out.attributes = art.attributes;
    out.picture.grid = std::move(art.grid);
    // Set even when the grid is none: rows then tells which row went past the limit.
    out.picture.size = {art.rows, screen};
    // Its rows end where the cursor last wrote, not at the screen's edge.
    out.picture.ragged = true;
    return out;
  }
  out.picture = fileform::readBytes(parts.text, form);
  // Rows shorter than the record's width end in empty cells; rows longer
  // than it are kept whole.
  if (out.picture.grid && width > out.picture.grid->cols() && limits::fits(out.picture.grid->rows(), width)) {
    // The cells read stay: rows of 60 columns under a record saying 80 gain 20 empty cells each.
    out.picture.grid->resize(out.picture.grid->rows(), width, true);
    out.picture.size.cols = width;
    // No row reaches the width: written whole, each would grow.
    out.picture.ragged = true;
  }
  return out;
}

std::string fileBytes(const CellGrid& grid, fileform::Form form, const sauce::Record* record, bool ragged) {
  std::string text = ragged ? fileform::raggedFileBytes(grid, form) : fileform::fileBytes(grid, form);
  if (!record) return sauce::alone(std::move(text));
  // The size goes into a copy, as the caller's record is const.
  sauce::Record written = *record;
  written.setSize(grid.cols(), grid.rows());
  return sauce::append(std::move(text), written, fileform::lineEndBytes(form));
}

std::optional<int> firstEndMark(const CellGrid& grid) {
  // Row by row from the top, so the first hit is in the topmost row; an empty cell equals no code.
  for (int r = 1; r <= grid.rows(); ++r)
    for (int c = 1; c <= grid.cols(); ++c)
      if (grid.at(r, c) == std::uint8_t(sauce::kEndOfFile)) return r;
  return std::nullopt;
}

std::string endMarkText(int row) {
  return "row " + std::to_string(row) +
         " holds \u2192 (code 26), the end-of-file mark: programs that stop reading there will cut the picture at it";
}

std::string ansiText(const Read& read) {
  if (!read.ansi) return std::string();
  return read.attributes > 0 ? "This file is ANSI art: its colours and attributes are left out, and only its "
                               "characters are read"
                             : "This file is ANSI art: its cursor moves are applied, and only its characters are read";
}

}  // namespace artfile
