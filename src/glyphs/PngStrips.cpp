#include "glyphs/PngStrips.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace png_strips {
namespace {

// At most this many bytes of pixels a strip: the compressor makes a strip
// this short into a single block, which the strips' join needs; and a
// strip's own Huffman codes still cost next to nothing.
constexpr std::size_t kStripBytes = 60000;
// Cells of a few colours compress well at the fastest level; harder work
// costs more time than it saves bytes.
constexpr int kLevel = 1;

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct FreeDecompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

void put32(std::uint8_t* at, std::uint32_t v) {
  at[0] = std::uint8_t(v >> 24);
  at[1] = std::uint8_t(v >> 16);
  at[2] = std::uint8_t(v >> 8);
  at[3] = std::uint8_t(v);
}

std::string_view view(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A chunk of the given type around data, appended to out.
void appendChunk(std::string& out, const char* type, const std::uint8_t* data, std::size_t size) {
  std::uint8_t head[8];
  put32(head, std::uint32_t(size));
  std::memcpy(head + 4, type, 4);
  out.append(view(head, 8));
  out.append(view(data, size));
  std::uint8_t crc[4];
  put32(crc, libdeflate_crc32(libdeflate_crc32(0, head + 4, 4), data, size));
  out.append(view(crc, 4));
}

std::size_t lineBytesOf(const Image& image) {
  return 1 + (std::size_t(image.cols) * std::size_t(image.cellWidth) * std::size_t(image.bitDepth) + 7) / 8;
}

std::size_t threadCount(const Image& image) {
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(image.mostThreads, 1u));
}

// Image rows of a batch of cell rows, deflated on their own. The
// compressor ends its stream with a final block padded to a byte; strips
// join into one stream when that block is no longer final and an empty
// stored block with no final flag follows (the sync mark other deflaters
// make). Its header fits the padding or not by bits the compressor does not
// tell, so the join is decoded and kept only when it gives the strip back
// exactly; else, or when the compressor made more blocks than one, the
// strip is stored.
struct Strip {
  int firstLine = 0;  // in the batch
  int lines = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> deflated;
  std::vector<std::uint8_t> check;

  void make(const Line& makeLine, std::size_t lineBytes) {
    pixels.resize(std::size_t(lines) * lineBytes);
    std::uint8_t* out = pixels.data();
    for (int line = firstLine; line < firstLine + lines; ++line, out += lineBytes) makeLine(line, out);
  }

  void deflate(libdeflate_compressor* c, libdeflate_decompressor* d) {
    const std::size_t bound = libdeflate_deflate_compress_bound(c, pixels.size());
    // Room for the longer mark, and for the final block the check decodes up to.
    deflated.resize(bound + 10);
    const std::size_t n = libdeflate_deflate_compress(c, pixels.data(), pixels.size(), deflated.data(), bound);
    // One block only: its final flag is the stream's first bit.
    const bool single = n > 0 && (deflated[0] & 1) != 0;
    if (single) deflated[0] &= 0xFE;
    if (!single || !(joins(d, n, {0x00, 0x00, 0xFF, 0xFF}) || joins(d, n, {0x00, 0x00, 0x00, 0xFF, 0xFF}))) store();
  }

  bool joins(libdeflate_decompressor* d, std::size_t n, std::initializer_list<std::uint8_t> mark) {
    static constexpr std::uint8_t kFinal[] = {0x01, 0x00, 0x00, 0xFF, 0xFF};
    std::copy(mark.begin(), mark.end(), deflated.begin() + std::ptrdiff_t(n));
    const std::size_t joined = n + mark.size();
    std::copy(std::begin(kFinal), std::end(kFinal), deflated.begin() + std::ptrdiff_t(joined));
    check.resize(pixels.size());
    std::size_t in = 0;
    std::size_t out = 0;
    const bool same =
        libdeflate_deflate_decompress_ex(d, deflated.data(), joined + sizeof kFinal, check.data(), check.size(), &in,
                                         &out) == LIBDEFLATE_SUCCESS &&
        in == joined + sizeof kFinal && out == pixels.size() && check == pixels;
    if (same) deflated.resize(joined);
    return same;
  }

  // Stored blocks of at most 65535 bytes, none final.
  void store() {
    deflated.clear();
    for (std::size_t at = 0; at < pixels.size();) {
      const auto len = std::uint16_t(std::min<std::size_t>(0xFFFF, pixels.size() - at));
      const std::uint8_t head[] = {0x00, std::uint8_t(len), std::uint8_t(len >> 8), std::uint8_t(~len),
                                   std::uint8_t(~len >> 8)};
      deflated.insert(deflated.end(), std::begin(head), std::end(head));
      deflated.insert(deflated.end(), pixels.begin() + std::ptrdiff_t(at), pixels.begin() + std::ptrdiff_t(at + len));
      at += len;
    }
  }
};

struct Worker {
  std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor{libdeflate_alloc_compressor(kLevel)};
  std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor{libdeflate_alloc_decompressor()};
};

}  // namespace

bool write(const Image& image, const Batch& batch, const Line& line, const glyph_png::Sink& sink, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  // The sink knows why it refused.
  auto refused = [&fail] { return fail(""); };
  const int rows = image.rows;
  const std::int64_t width = std::int64_t(image.cols) * image.cellWidth;
  const std::int64_t height = std::int64_t(rows) * image.cellHeight;
  if (rows < 1 || image.cols < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return fail("no image has that size");
  const std::size_t lineBytes = lineBytesOf(image);
  const int stripLines = int(std::max<std::size_t>(kStripBytes / lineBytes, 1));
  const std::size_t threads = threadCount(image);
  const int batchRows = png_strips::batchRows(image);
  const std::size_t batchLines = std::size_t(batchRows) * std::size_t(image.cellHeight);
  const std::size_t batchStrips = (batchLines + std::size_t(stripLines) - 1) / std::size_t(stripLines);
  std::vector<Worker> workers(std::min(threads, batchStrips));
  for (const Worker& w : workers)
    if (!w.compressor || !w.decompressor) return fail("out of memory");
  std::vector<Strip> strips(batchStrips);
  std::vector<std::atomic<bool>> done(batchStrips);

  // The signature, the header (indexed, no interlace) and the colours.
  std::string head("\x89PNG\r\n\x1A\n", 8);
  std::uint8_t ihdr[13] = {};
  put32(ihdr, std::uint32_t(width));
  put32(ihdr + 4, std::uint32_t(height));
  ihdr[8] = std::uint8_t(image.bitDepth);
  ihdr[9] = 3;
  appendChunk(head, "IHDR", ihdr, sizeof ihdr);
  std::vector<std::uint8_t> plte;
  for (const glyph_png::Rgb& c : image.palette) plte.insert(plte.end(), {c.red, c.green, c.blue});
  appendChunk(head, "PLTE", plte.data(), plte.size());
  // The zlib header of the one stream the IDAT chunks hold: deflate, 32K window, fastest.
  const std::uint8_t zlibHead[] = {0x78, 0x01};
  appendChunk(head, "IDAT", zlibHead, sizeof zlibHead);
  if (!sink(head)) return refused();

  std::uint32_t adler = 1;
  std::string chunk;
  for (int top = 0; top < rows; top += batchRows) {
    const int cellRows = std::min(batchRows, rows - top);
    // The caller's rows are asked for in order, on this thread alone.
    batch(top, cellRows);
    const int lines = cellRows * image.cellHeight;
    const std::size_t count = std::size_t((lines + stripLines - 1) / stripLines);
    for (std::size_t i = 0; i < count; ++i) {
      strips[i].firstLine = int(i) * stripLines;
      strips[i].lines = std::min(stripLines, lines - strips[i].firstLine);
    }
    // Each worker takes the next strip no one has, so one held up by the
    // system holds up no other's share.
    std::atomic<std::size_t> next = 0;
    for (std::size_t i = 0; i < count; ++i) done[i].store(false, std::memory_order_relaxed);
    auto take = [&](Worker& w) {
      const std::size_t i = next++;
      if (i >= count) return false;
      strips[i].make(line, lineBytes);
      strips[i].deflate(w.compressor.get(), w.decompressor.get());
      done[i].store(true, std::memory_order_release);
      done[i].notify_one();
      return true;
    };
    std::vector<std::jthread> helpers;
    try {
      for (std::size_t k = 1; k < std::min(workers.size(), count); ++k)
        helpers.emplace_back([&take, &w = workers[k]] {
          while (take(w)) {
          }
        });
    } catch (const std::system_error&) {
      // No more threads to be had: this one does the rest.
    }
    // This thread writes the strips out in order as they are done, and
    // while the one due is not, deflates the next itself.
    for (std::size_t i = 0; i < count; ++i) {
      while (!done[i].load(std::memory_order_acquire))
        if (!take(workers[0])) done[i].wait(false, std::memory_order_acquire);
      const Strip& s = strips[i];
      adler = libdeflate_adler32(adler, s.pixels.data(), s.pixels.size());
      chunk.clear();
      appendChunk(chunk, "IDAT", s.deflated.data(), s.deflated.size());
      if (!sink(chunk)) {
        next = count;
        return refused();
      }
    }
  }

  // The final, empty block ends the stream; its check is the Adler-32 of every row.
  std::uint8_t tail[9] = {0x01, 0x00, 0x00, 0xFF, 0xFF};
  put32(tail + 5, adler);
  std::string end;
  appendChunk(end, "IDAT", tail, sizeof tail);
  // Not null: the checksum of a null buffer is the checksum's start.
  appendChunk(end, "IEND", tail, 0);
  return sink(end) || refused();
}

int batchRows(const Image& image) {
  const std::size_t cellBytes = lineBytesOf(image) * std::size_t(image.cellHeight);
  const std::size_t strips = threadCount(image) * std::size_t(std::max(image.stripsPerThread, 1));
  return int(std::clamp<std::size_t>(strips * kStripBytes / std::max<std::size_t>(cellBytes, 1), 1,
                                     std::size_t(std::max(image.rows, 1))));
}

}  // namespace png_strips
