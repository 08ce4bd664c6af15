/*
 * Two separate checks, each returning the first broken rule as text, or an empty string. One takes
 * the SAUCE record off the bytes and joins it back in two ways, both of which must give the input
 * exactly. The other runs the bytes through three reads and three saves in each form, comparing
 * the first two pictures by what they show and the last two saves byte for byte.
 */
#include "FileFormCheck.h"

#include "core/ArtFile.h"
#include "core/FileForm.h"
#include "core/Sauce.h"

#include <optional>

namespace {

std::string formName(fileform::Form form) {
  return std::string(form.encoding == fileform::Encoding::Utf8 ? "UTF-8" : "CP437") +
         (form.lineEnd == fileform::LineEnd::Lf ? " LF" : " CR LF");
}

// Whether two pictures show the same: an empty cell is written as a space,
// and in UTF-8 code 0 is one too.
bool sameShown(const CellGrid& a, const CellGrid& b, fileform::Form form) {
  if (a.rows() != b.rows() || a.cols() != b.cols()) return false;
  // In UTF-8 an empty cell, code 0 and code 32 all compare equal; in CP437 code 0 stays different
  // from a space.
  const auto shown = [form](CellChar c) {
    const std::uint8_t code = c.value_or(std::uint8_t(' '));
    return form.encoding == fileform::Encoding::Utf8 && code == 0 ? std::uint8_t(' ') : code;
  };
  for (int r = 1; r <= a.rows(); ++r)
    for (int c = 1; c <= a.cols(); ++c)
      if (shown(a.at(r, c)) != shown(b.at(r, c))) return false;
  return true;
}

// Dereferences the grid, so callers must first see that the read gave one.
std::string saved(const artfile::Read& read, fileform::Form form) {
  return artfile::fileBytes(*read.picture.grid, form, read.record ? &*read.record : nullptr, read.picture.ragged);
}

}  // namespace

std::string checkSauceSplit(std::string_view bytes) {
  const sauce::Split split = sauce::split(bytes);
  if (!split.record) return split.text == bytes ? "" : "no record, and the text is not the file";
  if (!split.damage.empty()) return "a record taken with damage: " + split.damage;
  const sauce::Record& record = *split.record;
  if (std::string(split.text) + record.bytes() != bytes) return "the text and the record are not the file";
  const std::string& r = record.bytes();
  // Counted from the end, because a record's comments come before its fixed-size part.
  if (r.compare(r.size() - sauce::kRecordSize, 7, "SAUCE00") != 0) return "a record with no SAUCE00";
  // One byte of slack: with 100 bytes of text a file size of 101 passes and 102 fails.
  if (record.fileSize() > split.text.size() + 1) return "a record whose file size runs past its text";
  // Written back unedited after the text a save writes, the same bytes.
  const std::string text = std::string(split.text) + (record.textEndsLine ? "" : "\r\n");
  // Where the text did not end its line, a CR LF was added above, so append must take it off again
  // to match.
  if (sauce::append(text, record, "\r\n") != bytes) return "an unedited record is written back otherwise";
  return "";
}

std::string checkFileForms(std::string_view bytes) {
  for (const fileform::Form form : fileform::kForms) {
    const std::string where = " in " + formName(form);
    const artfile::Read first = artfile::read(bytes, form, false);
    if (!first.picture.grid) continue;  // too large a picture, refused
    if (fileform::firstUnheld(*first.picture.grid, form)) return "a picture read that its form cannot write" + where;
    const std::string once = saved(first, form);
    const artfile::Read second = artfile::read(once, form, false);
    if (!second.picture.grid) return "a saved picture is refused" + where;
    if (!sameShown(*first.picture.grid, *second.picture.grid, form))
      return "a saved picture reads back otherwise" + where;
    // Checked one way only: a record that first appears in the second read is no failure here.
    if (first.record && !second.record) return "a saved record is lost" + where;
    if (first.record && second.record) {
      for (const sauce::Field f : {sauce::Field::Title, sauce::Field::Author, sauce::Field::Group, sauce::Field::Date})
        if (first.record->field(f) != second.record->field(f)) return "a saved record's fields changed" + where;
      if (first.record->comments() != second.record->comments()) return "a saved record's comments changed" + where;
    }
    // From the second save on, nothing moves.
    const std::string twice = saved(second, form);
    // The second save is the reference, since the first may still differ from it.
    const artfile::Read third = artfile::read(twice, form, false);
    if (!third.picture.grid || saved(third, form) != twice) return "a save of a saved picture differs" + where;
  }
  return "";
}
