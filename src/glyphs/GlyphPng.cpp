#include "glyphs/GlyphPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace glyph_png {
namespace {

// The text screen's are the VGA's light grey on black.
constexpr ColourPair kPairs[] = {
    {Colours::Screen, "screen", "as on screen", {0xEF, 0xEF, 0xEF}, {0x00, 0x00, 0x00}},
    {Colours::BlackOnWhite, "black-on-white", "black on white", {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}},
    {Colours::GreyOnBlack, "grey-on-black", "light grey on black", {0x00, 0x00, 0x00}, {0xAA, 0xAA, 0xAA}},
};

struct Output {
  const Sink* sink;
  bool refused = false;
  std::string error;
};

void writeBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  if (!(*out->sink)(std::string_view(reinterpret_cast<const char*>(data), size))) {
    out->refused = true;
    png_error(png, "write failed");
  }
}

void flushBytes(png_structp) {}

void fail(png_structp png, png_const_charp message) {
  auto* out = static_cast<Output*>(png_get_error_ptr(png));
  if (!out->refused && out->error.empty()) out->error = message;
  std::longjmp(png_jmpbuf(png), 1);
}

void warn(png_structp, png_const_charp) {}

// Everything libpng may jump out of: no object here needs destroying, the
// buffers belong to the caller.
bool writeImage(png_structp png, png_infop info, int rows, int cols, const RowCodes& rowCodes,
                const glyph_tables::Strike& m, png_color* palette, std::uint8_t* line, std::uint8_t* codes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(cols * m.cellWidth), png_uint_32(rows * m.cellHeight), 1, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 2);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // Two-colour cells compress well at the fastest level; harder work
  // (or run-length matching) costs more time than it saves bytes.
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const std::size_t cellHeight = std::size_t(m.cellHeight);
  const std::uint32_t* masks = m.rows;
  for (int r = 1; r <= rows; ++r) {
    rowCodes(r, codes);
    for (std::size_t y = 0; y < cellHeight; ++y) {
      std::uint8_t* out = line;
      std::uint64_t acc = 0;
      int held = 0;
      const std::uint32_t* row = masks + y;
      for (int c = 0; c < cols; ++c) {
        acc = acc << m.cellWidth | row[std::size_t(codes[c]) * cellHeight];
        held += m.cellWidth;
        if (held >= 32) {
          // Four whole bytes at a time, the leftmost pixels first.
          held -= 32;
          const auto word = std::uint32_t(acc >> held);
          out[0] = std::uint8_t(word >> 24);
          out[1] = std::uint8_t(word >> 16);
          out[2] = std::uint8_t(word >> 8);
          out[3] = std::uint8_t(word);
          out += 4;
        }
      }
      for (; held >= 8; out++) {
        held -= 8;
        *out = std::uint8_t(acc >> held);
      }
      if (held > 0) *out = std::uint8_t(acc << (8 - held));
      png_write_row(png, line);
    }
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::span<const ColourPair> colourPairs() { return kPairs; }

const ColourPair& colourPair(Colours id) {
  return *std::find_if(std::begin(kPairs), std::end(kPairs), [id](const ColourPair& p) { return p.id == id; });
}

std::optional<Colours> coloursNamed(std::string_view name) {
  for (const ColourPair& p : kPairs)
    if (p.name == name) return p.id;
  return std::nullopt;
}

bool write(int rows, int cols, const RowCodes& rowCodes, const glyph_tables::Strike& strike, Rgb paper, Rgb ink,
           const Sink& sink, std::string* error) {
  Output out{&sink, false, std::string()};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, fail, warn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    if (error) *error = "out of memory";
    return false;
  }
  png_set_write_fn(png, &out, writeBytes, flushBytes);
  png_color palette[2] = {{paper.red, paper.green, paper.blue}, {ink.red, ink.green, ink.blue}};
  std::vector<std::uint8_t> line((std::size_t(cols) * std::size_t(strike.cellWidth) + 7) / 8 + 1);
  std::vector<std::uint8_t> codes(static_cast<std::size_t>(cols));
  const bool ok = writeImage(png, info, rows, cols, rowCodes, strike, palette, line.data(), codes.data());
  png_destroy_write_struct(&png, &info);
  if (!ok && error) *error = out.error;
  return ok;
}

}  // namespace glyph_png
