#include "launcher/Commands.h"

#include "files/PlainFile.h"
#include "files/SafeFile.h"
#include "glyphs/GlyphPng.h"
#include "model/FileFormCore.h"
#include "model/Limits.h"
#include "model/Utf8Decode.h"
#include "model/Utf8Encode.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace commands {
namespace {

// The colours of the window's canvas in its default style: the PNG looks
// as the picture does on screen.
constexpr glyph_png::Rgb kPaper{0xEF, 0xEF, 0xEF};
constexpr glyph_png::Rgb kInk{0x00, 0x00, 0x00};

// "could not open IN: why."
std::string couldNot(plainfile::Bytes::Failure f, const std::string& path, const std::string& why) {
  return std::string("could not ") + (f == plainfile::Bytes::Failure::Open ? "open " : "read ") + path + ": " + why +
         ".";
}

std::optional<std::string> readIn(const std::string& path, std::int64_t maxBytes, std::string& failure) {
  plainfile::Bytes in = plainfile::read(path.c_str(), maxBytes);
  if (in.failure == plainfile::Bytes::Failure::None) return std::move(in.bytes);
  failure = couldNot(in.failure, path, in.why);
  return std::nullopt;
}

// Writes OUT from IN: beside it, then in its place once whole, so that a
// failure leaves it as it was (and IN, which it may be, whole). Synced
// only over IN, the one file that may hold the user's only copy.
template <typename Body>
bool writeOut(const std::string& in, const std::string& out, Body writeBody, std::string& failure) {
  const bool overIn = safefile::sameFile(in.c_str(), out.c_str());
  safefile::Writer file(out, {.inPlace = !overIn, .sync = overIn});
  std::string why;
  if (file.open() && writeBody(file, why) && file.commit()) return true;
  if (file.error() != 0) why = safefile::reason(file.error());
  failure = "could not write " + out + ": " + why + ".";
  return false;
}

std::optional<CellGrid> gridOf(std::string_view bytes, fileform::Form form, fileform::Read& read,
                               std::string& failure) {
  read = fileform::readBytes(bytes, form);
  if (!read.grid) failure = limits::tooLargeText(read.size.rows, read.size.cols);
  return std::move(read.grid);
}

bool exportPng(const std::string& in, const std::string& out, int scale, std::string& failure) {
  std::optional<CellGrid> grid;
  {
    // The file's bytes go before the image is made: the grid is all it needs.
    const std::optional<std::string> bytes = readIn(in, limits::kMaxTextBytes, failure);
    if (!bytes) return false;
    fileform::Read read;
    grid = gridOf(*bytes, fileform::Form(), read, failure);
  }
  if (!grid) return false;
  return writeOut(
      in, out,
      [&](safefile::Writer& f, std::string& why) {
        return glyph_png::write(
            grid->rows(), grid->cols(),
            [&grid](int row, std::uint8_t* codes) { grid->copyRow(row, 1, grid->cols(), codes); },
            *glyph_tables::strike(scale == 2 ? 24 : 12), kPaper, kInk, [&f](std::string_view b) { return f.write(b); },
            &why);
      },
      failure);
}

bool exportUtf8(const std::string& in, const std::string& out, bool crlf, std::string& failure) {
  const std::optional<std::string> bytes = readIn(in, limits::kMaxTextBytes, failure);
  if (!bytes) return false;
  // Straight from the text, with no grid built, a piece at a time.
  const utf8::FilePicture picture(*bytes);
  if (!picture.fits()) {
    failure = limits::tooLargeText(picture.size.rows, picture.size.cols);
    return false;
  }
  return writeOut(
      in, out,
      [&](safefile::Writer& f, std::string&) {
        return picture.write(crlf ? "\r\n" : "\n", [&f](std::string_view piece) { return f.write(piece); });
      },
      failure);
}

bool importUtf8(const std::string& in, const std::string& out, std::string& failure) {
  // Read in one pass, a piece at a time, into rows of codes; nothing after
  // the first byte that is no UTF-8 matters.
  fileform::Utf8Reader reader;
  const plainfile::Pieces read = plainfile::stream(
      in.c_str(), limits::kMaxUtf8Bytes, [&reader](std::int64_t size) { reader.expect(size); },
      [&reader](std::string_view piece) {
        if (!reader.firstInvalid()) reader.feed(piece);
      });
  if (read.failure != plainfile::Bytes::Failure::None) {
    failure = couldNot(read.failure, in, read.why);
    return false;
  }
  reader.finish();
  if (const std::optional<std::int64_t> at = reader.firstInvalid()) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", unsigned(reader.firstInvalidByte()));
    failure = in + " is not UTF-8 text: the bytes from byte offset " + std::to_string(*at) + " (0x" + hex +
              ") are no UTF-8 character.";
    return false;
  }
  if (!reader.fits()) {
    failure = limits::tooLargeText(reader.size().rows, reader.size().cols);
    return false;
  }
  // Written anyway, the file would open as another picture.
  const fileform::Form cp437;
  if (const std::optional<fileform::Unheld> unheld = reader.firstUnheld(cp437)) {
    failure = in + " cannot be written as a code page 437 file: " + fileform::unheldText(*unheld, cp437) + ".";
    return false;
  }
  if (!writeOut(
          in, out,
          [&reader](safefile::Writer& f, std::string&) {
            return reader.writeCp437([&f](std::string_view piece) { return f.write(piece); });
          },
          failure))
    return false;
  if (const std::string changed = fileform::readText(reader.tally()); !changed.empty()) say(changed + '.');
  return true;
}

}  // namespace

void say(const std::string& text) {
  const std::string line = "glyphmill: " + text + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int run(const cli::Line& line) {
  const std::string& in = line.files[0];
  const std::string& out = line.files[1];
  std::string failure;
  const bool ok = line.action == cli::Line::Action::ExportPng    ? exportPng(in, out, line.scale, failure)
                  : line.action == cli::Line::Action::ExportUtf8 ? exportUtf8(in, out, line.crlf, failure)
                                                                 : importUtf8(in, out, failure);
  if (ok) return 0;
  say(failure);
  return 1;
}

}  // namespace commands
