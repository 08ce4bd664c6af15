#include "launcher/Commands.h"

#include "core/PlainFile.h"
#include "core/SafeFile.h"
#include "glyphs/GlyphPng.h"
#include "glyphs/GridPng.h"
#include "core/ArtFile.h"
#include "core/ColourRead.h"
#include "core/ColourWrite.h"
#include "core/TerminalText.h"
#include "glyphs/ColourPng.h"
#include "core/FileForm.h"
#include "core/Sauce.h"
#include "core/Limits.h"
#include "core/Utf8Decode.h"
#include "core/Utf8Encode.h"
#include "glyphs/Thumbnail.h"
#include "textart/TextArt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace commands {
namespace {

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
safefile::Options outOptions(const std::string& in, const std::string& out) {
  const bool overIn = safefile::sameFile(in.c_str(), out.c_str());
  return {.inPlace = !overIn, .sync = overIn, .straight = true};
}

// "could not write OUT: why." and what became of it.
std::string couldNotWrite(const std::string& out, const std::string& why, const std::string& damage) {
  std::string failure = "could not write " + out + ": " + why + ".";
  if (!damage.empty()) failure += ' ' + damage;
  return failure;
}

template <typename Body>
bool writeOut(const std::string& in, const std::string& out, Body writeBody, std::string& failure) {
  safefile::Writer file(out, outOptions(in, out));
  std::string why;
  if (file.open() && writeBody(file, why) && file.commit()) return true;
  file.cancel();
  if (file.error() != 0) why = file.why();
  failure = couldNotWrite(out, why, file.damage());
  return false;
}

// Code page 437 is one byte a cell: a file longer than any such picture's is
// refused before it is read, as the window refuses it.
bool fitsForm(const std::string& in, const std::string& bytes, fileform::Form form, std::string& failure) {
  const auto size = std::int64_t(bytes.size());
  if (form.encoding != fileform::Encoding::Cp437 || size <= limits::kMaxTextBytes) return true;
  failure = couldNot(plainfile::Bytes::Failure::Open, in, plainfile::tooLong(size, limits::kMaxTextBytes));
  return false;
}

// Coloured art as readArt reads the file at in, made as it is read: no
// copy of the file is held beside the picture.
std::optional<colour::FileRead> readArtIn(const std::string& in, std::string& failure) {
  // Two bytes a cell for binary text; escapes may make ANSI art longer
  // still: the window's longest text is the bound.
  colour::FileRead read = colour::readArtFile(in.c_str(), limits::kMaxUtf8Bytes, in);
  if (read.failure == plainfile::Bytes::Failure::None) return read;
  failure = couldNot(read.failure, in, read.why);
  return std::nullopt;
}

// Coloured art (.ans, .bin, .xb) in its own colours and font: the face the
// line names, its 9-pixel spacing when the art's record asks for it.
bool exportColourPng(const std::string& in, const std::string& out, const cli::Line& line, std::string& failure) {
  std::optional<colour::FileRead> file = readArtIn(in, failure);
  if (!file) return false;
  colour::Read& read = file->read;
  if (!read.art) {
    failure = couldNot(plainfile::Bytes::Failure::Read, in, read.message);
    return false;
  }
  // What was cut is said; the rest is drawn.
  if (!read.message.empty()) std::fprintf(stderr, "glyphmill: %s: %s.\n", in.c_str(), read.message.c_str());
  CellGrid& art = *read.art;
  if (line.ice && *line.ice != art.look().ice) {
    colour::Look look = art.look();
    look.ice = *line.ice;
    art.setLook(std::move(look));
  }
  glyph_tables::Face face = line.face;
  if (face == glyph_tables::Face::Vga8 && art.look().nineColumns) face = glyph_tables::Face::Vga9;
  const grid_png::Written written = grid_png::writeColourFile(art, face, out, outOptions(in, out));
  if (!written.whole) failure = couldNotWrite(out, written.why, written.damage);
  return written.whole;
}

bool exportPng(const std::string& in, const std::string& out, const cli::Line& line, std::string& failure) {
  if (colour::artName(in)) return exportColourPng(in, out, line, failure);
  std::optional<CellGrid> grid;
  {
    // The file's bytes go before the image is made: the grid is all it
    // needs. The picture as the window opens it: its record left off, ANSI
    // art as its characters.
    const std::optional<std::string> bytes = readIn(in, limits::kMaxUtf8Bytes, failure);
    if (!bytes) return false;
    const artfile::Looks looks = artfile::looks(*bytes, artfile::ansiName(in));
    if (!fitsForm(in, *bytes, looks.form, failure)) return false;
    artfile::Read read = artfile::read(*bytes, looks.form, looks.ansi);
    if (!read.picture.grid) {
      failure = limits::tooLargeText(read.picture.size.rows, read.picture.size.cols);
      return false;
    }
    grid = std::move(read.picture.grid);
  }
  // Every face has its strike of twice the size.
  const glyph_tables::Strike& strike = *glyph_tables::scaledStrike(line.face, line.scale);
  const glyph_png::ColourPair& colours = glyph_png::colourPair(line.colours);
  const grid_png::Written written = grid_png::writeFile(*grid, strike, colours.paper, colours.ink, out, outOptions(in, out));
  if (!written.whole) failure = couldNotWrite(out, written.why, written.damage);
  return written.whole;
}

bool exportUtf8(const std::string& in, const std::string& out, bool crlf, std::string& failure) {
  const std::optional<std::string> bytes = readIn(in, limits::kMaxUtf8Bytes, failure);
  if (!bytes) return false;
  // In the form the window would read it in. A SAUCE record at its end is
  // no part of the picture; nor are the colours of ANSI art.
  const artfile::Looks looks = artfile::looks(*bytes, false);
  if (!fitsForm(in, *bytes, looks.form, failure)) return false;
  if (looks.form != fileform::Form()) {
    const artfile::Read read = artfile::read(*bytes, looks.form, false);
    if (!read.picture.grid) {
      failure = limits::tooLargeText(read.picture.size.rows, read.picture.size.cols);
      return false;
    }
    const std::string text = utf8::encodeCells(*read.picture.grid, utf8::CellRect::whole(*read.picture.grid),
                                               crlf ? "\r\n" : "\n", true);
    return writeOut(in, out, [&](safefile::Writer& f, std::string&) { return f.write(text); }, failure);
  }
  // Code page 437 with CR LF: straight from the text, with no grid built, a
  // piece at a time.
  const utf8::FilePicture picture(sauce::split(*bytes).text);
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
            // The file's end, kept as it is written: one that would read as a
            // SAUCE record gets a record of its own after it.
            std::string end;
            std::uint64_t size = 0;
            const bool written = reader.writeCp437([&](std::string_view piece) {
              size += piece.size();
              end.append(piece.substr(piece.size() - std::min(piece.size(), sauce::kLongestEnd)));
              if (end.size() > 2 * sauce::kLongestEnd) end.erase(0, end.size() - sauce::kLongestEnd);
              return f.write(piece);
            });
            return written && f.write(sauce::recordToFollow(end, size));
          },
          failure))
    return false;
  if (const std::string changed = fileform::readText(reader.tally()); !changed.empty()) say(changed + '.');
  return true;
}

drawing::Style boxStyle(const std::string& name) {
  return name == "double"          ? drawing::Style::Double
         : name == "double-across" ? drawing::Style::DoubleHorizontal
         : name == "double-up"     ? drawing::Style::DoubleVertical
                                   : drawing::Style::Single;
}

std::string lowered(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A bundled font by its name (with or without .flf), else the first font
// of the file it names, or FILE:NAME, a TheDraw file's font by its name.
// Read for lettering text alone.
std::optional<textart::Font> fontNamed(const std::string& name, const std::u32string& text, std::string& failure) {
  const bool bare = name.find('/') == std::string::npos;
  if (bare)
    if (std::optional<textart::Font> font = textart::bundled(name, &text)) return font;
  std::string file = name, wanted;
  textart::FontFile read = textart::readFontFile(file, &text);
  if (const std::size_t colon = name.rfind(':');
      read.failure != plainfile::Bytes::Failure::None && colon != std::string::npos && colon > 0) {
    textart::FontFile named = textart::readFontFile(name.substr(0, colon), &text);
    if (named.failure == plainfile::Bytes::Failure::None) {
      read = std::move(named);
      file = name.substr(0, colon);
      wanted = name.substr(colon + 1);
    }
  }
  if (read.failure != plainfile::Bytes::Failure::None) {
    failure = couldNot(read.failure, name, read.why);
    if (bare && name.ends_with(".flf"))
      if (std::optional<textart::Font> font = textart::bundled(name.substr(0, name.size() - 4), &text)) return font;
    if (bare && name.find('.') == std::string::npos) failure = "no bundled font is called " + name + ", and " + failure;
    return std::nullopt;
  }
  std::optional<std::vector<textart::Font>>& fonts = read.fonts;
  if (!fonts) {
    failure = "could not read the font " + file + ": " + read.why + ".";
    return std::nullopt;
  }
  if (wanted.empty()) return std::move(fonts->front());
  std::string names;
  for (textart::Font& f : *fonts) {
    if (lowered(f.name) == lowered(wanted)) return std::move(f);
    names += (names.empty() ? "" : ", ") + f.name;
  }
  failure = file + " holds no font called " + wanted + "; it holds " + names + ".";
  return std::nullopt;
}

bool textArt(const cli::Line& line, std::string& failure) {
  const std::string& out = line.files[2];
  const std::u32string text = textart::fromUtf8(line.files[1]);
  const std::optional<textart::Font> font = fontNamed(line.files[0], text, failure);
  if (!font) return false;
  if (text.empty()) {
    failure = "give some TEXT to letter.";
    return false;
  }
  bool tooLarge = false;
  const std::optional<CellGrid> grid = textart::letter(*font, text, boxStyle(line.box), &tooLarge);
  if (!grid) {
    failure = tooLarge ? "the lettering would be larger than a picture may be: at most " +
                             limits::grouped(limits::kMaxCount) + " rows or columns, " +
                             limits::grouped(limits::kMaxCells) + " cells."
                       : "the font " + line.files[0] + " draws nothing of that TEXT.";
    return false;
  }
  // In the form of a saved picture; a font file given as OUT stays whole on a failure.
  const std::string file = artfile::fileBytes(*grid, fileform::Form(), nullptr, false);
  return writeOut(line.files[0], out, [&](safefile::Writer& f, std::string&) { return f.write(file); }, failure);
}

// A picture read from IN as the window opens it, with no question: coloured
// art by its name with its colours, else text in the form open would offer.
struct InPicture {
  std::optional<CellGrid> grid;
  std::optional<sauce::Record> record;
  bool ragged = false;
};

// Coloured art as read, what was cut said; no grid when nothing could be.
InPicture artPicture(const std::string& in, colour::Read read, std::optional<sauce::Record> record,
                     std::string& failure) {
  InPicture out;
  if (!read.art) {
    failure = couldNot(plainfile::Bytes::Failure::Read, in, read.message);
    return out;
  }
  if (!read.message.empty()) say(in + ": " + read.message + '.');
  out.record = std::move(record);
  out.ragged = artfile::ansiName(in);
  out.grid = std::move(read.art);
  return out;
}

InPicture pictureOf(const std::string& in, const std::string& bytes, std::string& failure) {
  if (colour::artName(in)) return artPicture(in, colour::readArt(bytes, in), sauce::split(bytes).record, failure);
  InPicture out;
  const artfile::Looks looks = artfile::looks(bytes, artfile::ansiName(in));
  if (!fitsForm(in, bytes, looks.form, failure)) return out;
  artfile::Read read = artfile::read(bytes, looks.form, looks.ansi);
  if (!read.picture.grid) {
    failure = limits::tooLargeText(read.picture.size.rows, read.picture.size.cols);
    return out;
  }
  out.record = std::move(read.record);
  out.ragged = read.picture.ragged;
  out.grid = std::move(read.picture.grid);
  return out;
}

InPicture readPicture(const std::string& in, std::string& failure) {
  if (colour::artName(in)) {
    // Made as the file is read: no copy of it held beside the picture.
    std::optional<colour::FileRead> file = readArtIn(in, failure);
    if (!file) return {};
    return artPicture(in, std::move(file->read), std::move(file->record), failure);
  }
  // Escapes may make ANSI art longer than its cells: the window's longest
  // text is the bound.
  const std::optional<std::string> bytes = readIn(in, limits::kMaxUtf8Bytes, failure);
  if (!bytes) return {};
  return pictureOf(in, *bytes, failure);
}

// An XBin's cells go from its data to the text a row at a time: nothing is
// made for the whole picture.
bool exportXBinAnsi(const std::string& in, const std::string& out, std::string& failure) {
  const std::optional<std::string> bytes = readIn(in, limits::kMaxUtf8Bytes, failure);
  if (!bytes) return false;
  colour::XBinCells xbin(sauce::split(*bytes).text);
  if (!xbin.refused().empty()) {
    failure = couldNot(plainfile::Bytes::Failure::Read, in, xbin.refused());
    return false;
  }
  const auto cols = std::size_t(xbin.width());
  std::vector<std::uint8_t> room(2 * cols);
  const bool written = writeOut(
      in, out,
      [&](safefile::Writer& f, std::string&) {
        colour::TerminalRows text(cols, xbin.look().ice, [&f](std::string_view piece) { return f.write(piece); });
        // Rows past where the data ends are left out, as the picture read has none.
        std::span<const std::uint8_t> row = xbin.take(cols, room.data());
        for (int r = 0; r < xbin.height() && (r == 0 || !row.empty()); ++r) {
          if (!text.row(row)) return false;
          row = xbin.take(cols, room.data());
        }
        return text.finish();
      },
      failure);
  // What was cut is said, as when the picture is read whole first; where,
  // the data tells to its end.
  while (!xbin.take(cols, room.data()).empty()) {
  }
  if (const std::string cut = xbin.cut(); !cut.empty()) say(in + ": " + cut + '.');
  return written;
}

bool exportAnsi(const std::string& in, const std::string& out, std::string& failure) {
  // Plain text is its UTF-8, as the UTF-8 export writes it.
  if (!colour::artName(in)) return exportUtf8(in, out, false, failure);
  if (lowered(in).ends_with(".xb")) return exportXBinAnsi(in, out, failure);
  const InPicture picture = readPicture(in, failure);
  if (!picture.grid) return false;
  // A piece at a time: the text of random colours is ten times the picture.
  return writeOut(
      in, out,
      [&](safefile::Writer& f, std::string&) {
        return colour::writeTerminal(*picture.grid, [&f](std::string_view piece) { return f.write(piece); });
      },
      failure);
}

// Today as SAUCE dates a record it makes: CCYYMMDD.
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  return std::strftime(date, sizeof date, "%Y%m%d", &local) == 8 ? std::string(date) : std::string();
}

const char* artFormName(colour::ArtForm form) {
  return form == colour::ArtForm::Ansi ? "ANSI art" : form == colour::ArtForm::Bin ? "binary text" : "XBin art";
}

bool endsWithText(const std::string& name) {
  const std::string lower = lowered(name);
  for (const char* ending : {".txt", ".asc", ".nfo", ".diz"})
    if (lower.ends_with(ending)) return true;
  return false;
}

bool convert(const std::string& in, const std::string& out, const cli::Line& line, std::string& failure) {
  const std::optional<colour::ArtForm> art = colour::artFormOf(out);
  if (!art && lowered(out).ends_with(".png")) return exportPng(in, out, line, failure);
  if (!art && !endsWithText(out)) {
    failure = "the name " + out +
              " asks for no form Glyphmill writes: end it in .ans, .bin, .xb, .png, .txt, .asc, .nfo or .diz.";
    return false;
  }
  std::string bytes;
  {
    const InPicture picture = readPicture(in, failure);
    if (!picture.grid) return false;
    const sauce::Record* record = picture.record ? &*picture.record : nullptr;
    if (art) {
      // A plain picture is written in the default colours.
      colour::Written written = colour::writeArt(*picture.grid, *art, record, {.title = {}, .author = {}, .group = {}, .date = today()});
      if (!written.bytes) {
        failure = "could not write " + out + " as " + artFormName(*art) + ": " + written.message + '.';
        return false;
      }
      if (!written.leftOut.empty())
        say(out + ": " + artFormName(*art) + " has no place for " + written.leftOut + ", which is left out.");
      bytes = std::move(*written.bytes);
    } else {
      // Glyphmill's own form, which open reads without a question.
      const fileform::Form form;
      if (const std::optional<fileform::Unheld> unheld = fileform::firstUnheld(*picture.grid, form)) {
        failure = in + " cannot be written as a code page 437 file: " + fileform::unheldText(*unheld, form) + ".";
        return false;
      }
      if (picture.grid->coloured()) say(out + " holds characters only: the colours of " + in + " are left out.");
      bytes = artfile::fileBytes(*picture.grid, form, record, picture.ragged);
    }
  }
  return writeOut(in, out, [&](safefile::Writer& f, std::string&) { return f.write(bytes); }, failure);
}

// Why the file of these bytes is no picture to show as one, where it is
// none: a file manager asks for the thumbnails of whatever bears a
// picture's name, and a binary file drawn as characters is noise.
std::string noPicture(const std::string& in, const std::string& bytes) {
  if (bytes.empty()) return in + " is empty: there is no picture to draw.";
  const sauce::Split split = sauce::split(bytes);
  if (split.text.empty() || split.text[0] == sauce::kEndOfFile)
    return in + " holds no picture, only its SAUCE record.";
  const std::string lower = lowered(in);
  // Any file may be called .bin: binary text is known by its record.
  if (lower.ends_with(".bin")) {
    if (!split.record) return in + " has no SAUCE record: a .bin without one is taken for a binary file, not binary text.";
    return {};
  }
  if (lower.ends_with(".xb")) return {};
  // Text and ANSI art end at the end-of-file mark; no picture of characters
  // holds a NUL before it, and nearly every binary file does.
  const std::string_view text = split.text.substr(0, split.text.find(sauce::kEndOfFile));
  if (text.find('\0') != std::string_view::npos) return in + " holds NUL bytes, as binary files do: it is no picture.";
  return {};
}

// An XBin's thumbnail from its data, a row at a time, as its ANSI export
// is made: the grid of the largest would hold as much again as its file.
// A first pass finds the rows its data reaches, as the picture read has.
bool xbinThumbnail(const std::string& in, std::string_view bytes, const std::string& out, int size,
                   std::string& failure) {
  const std::string_view text = sauce::split(bytes).text;
  colour::XBinCells reach(text);
  if (!reach.refused().empty()) {
    failure = couldNot(plainfile::Bytes::Failure::Read, in, reach.refused());
    return false;
  }
  const auto cols = std::size_t(reach.width());
  std::vector<std::uint8_t> room(reach.compressed() ? 2 * cols : 0);
  while (!reach.take(cols, room.data()).empty()) {
  }
  if (const std::string cut = reach.cut(); !cut.empty()) say(in + ": " + cut + '.');
  if (cols == 0) {
    failure = in + " holds no cells: there is no picture to draw.";
    return false;
  }
  colour::XBinCells xbin(text);
  const thumbnail::Cells cells{
      reach.rowsReached(), int(cols), &xbin.look(), [&](int, std::uint8_t* codes, std::uint8_t* attributes) {
        const std::span<const std::uint8_t> pairs = xbin.take(cols, room.data());
        std::size_t k = 0;
        for (; k < pairs.size() / 2; ++k) {
          codes[k] = pairs[2 * k];
          attributes[k] = pairs[2 * k + 1];
        }
        // A last row the data leaves short, as the picture read fills it.
        std::fill(codes + k, codes + cols, std::uint8_t(' '));
        std::fill(attributes + k, attributes + cols, colour::kDefaultAttribute);
      }};
  const grid_png::Written written = thumbnail::writeFile(cells, size, out, outOptions(in, out));
  if (!written.whole) failure = couldNotWrite(out, written.why, written.damage);
  return written.whole;
}

bool thumbnail(const std::string& in, const std::string& out, int size, std::string& failure) {
  InPicture picture;
  {
    const std::optional<std::string> bytes = readIn(in, limits::kMaxUtf8Bytes, failure);
    if (!bytes) return false;
    failure = noPicture(in, *bytes);
    if (!failure.empty()) return false;
    if (lowered(in).ends_with(".xb")) return xbinThumbnail(in, *bytes, out, size, failure);
    picture = pictureOf(in, *bytes, failure);
  }
  if (!picture.grid) return false;
  if (picture.grid->rows() < 1 || picture.grid->cols() < 1) {
    failure = in + " holds no cells: there is no picture to draw.";
    return false;
  }
  const grid_png::Written written =
      thumbnail::writeFile(thumbnail::cellsOf(*picture.grid), size, out, outOptions(in, out));
  if (!written.whole) failure = couldNotWrite(out, written.why, written.damage);
  return written.whole;
}

}  // namespace

void say(const std::string& text) {
  const std::string line = "glyphmill: " + text + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int run(const cli::Line& line) {
  std::string failure;
  if (line.action == cli::Line::Action::TextArt) {
    if (textArt(line, failure)) return 0;
    say(failure);
    return 1;
  }
  const std::string& in = line.files[0];
  const std::string& out = line.files[1];
  if (line.action == cli::Line::Action::Thumbnail) {
    if (thumbnail(in, out, line.thumbnailSize, failure)) return 0;
    say(failure);
    return 1;
  }
  const bool ok = line.action == cli::Line::Action::ExportPng    ? exportPng(in, out, line, failure)
                  : line.action == cli::Line::Action::ExportUtf8 ? exportUtf8(in, out, line.crlf, failure)
                  : line.action == cli::Line::Action::ExportAnsi ? exportAnsi(in, out, failure)
                  : line.action == cli::Line::Action::Convert    ? convert(in, out, line, failure)
                                                                 : importUtf8(in, out, failure);
  if (ok) return 0;
  say(failure);
  return 1;
}

}  // namespace commands
