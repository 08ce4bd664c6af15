#include "glyphs/PngStrips.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>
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

std::size_t lineBytesOf(const Image& image) {
  return 1 + (std::size_t(image.cols) * std::size_t(image.cellWidth) * std::size_t(image.bitDepth) + 7) / 8;
}

std::size_t threadCount(const Image& image) {
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(image.mostThreads, 1u));
}

// Where a stream of one dynamic Huffman block ends, read off the block's
// own codes rather than by decoding it: the padding bits after its end of
// block code, or none when that code gives no mark to find it by (all its
// bits 0) or the header is not one deflate makes. The last bit set in the
// stream is the code's last 1 bit; its trailing 0 bits and the padding
// follow.
std::optional<int> paddingBits(const std::uint8_t* data, std::size_t n) {
  std::size_t bit = 0;
  const auto take = [&](int count) -> std::optional<std::uint32_t> {
    if (bit + std::size_t(count) > 8 * n) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++bit) v |= std::uint32_t(data[bit / 8] >> (bit % 8) & 1) << i;
    return v;
  };
  const auto head = take(3);
  if (!head || (*head >> 1) != 2) return std::nullopt;
  const auto hlit = take(5), hdist = take(5), hclen = take(4);
  if (!hlit || !hdist || !hclen) return std::nullopt;
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  std::array<int, 19> lengthLengths{};
  for (std::uint32_t i = 0; i < *hclen + 4; ++i) {
    const auto v = take(3);
    if (!v) return std::nullopt;
    lengthLengths[std::size_t(kOrder[i])] = int(*v);
  }
  // A canonical code's first code and first symbol for each length.
  struct Code {
    std::array<int, 16> count{};
    std::array<int, 16> first{};
    std::array<int, 16> index{};
    std::vector<int> symbols;
  };
  const auto codeOf = [](std::span<const int> lengths) {
    Code c;
    for (const int l : lengths) ++c.count[std::size_t(l)];
    c.count[0] = 0;
    int code = 0, index = 0;
    for (std::size_t l = 1; l < 16; ++l) {
      code = (code + c.count[l - 1]) << 1;
      c.first[l] = code;
      c.index[l] = index;
      index += c.count[l];
    }
    c.symbols.resize(std::size_t(index));
    std::array<int, 16> at = c.index;
    for (std::size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s] > 0) c.symbols[std::size_t(at[std::size_t(lengths[s])]++)] = int(s);
    return c;
  };
  const Code lengthCode = codeOf(lengthLengths);
  const auto decode = [&](const Code& c) -> std::optional<int> {
    int code = 0;
    for (std::size_t l = 1; l < 16; ++l) {
      const auto b = take(1);
      if (!b) return std::nullopt;
      code = code << 1 | int(*b);
      if (code >= c.first[l] && code - c.first[l] < c.count[l]) return c.symbols[std::size_t(c.index[l] + code - c.first[l])];
    }
    return std::nullopt;
  };
  const std::size_t litlens = *hlit + 257, total = litlens + *hdist + 1;
  std::vector<int> lengths;
  lengths.reserve(total);
  while (lengths.size() < total) {
    const auto sym = decode(lengthCode);
    if (!sym) return std::nullopt;
    if (*sym < 16) {
      lengths.push_back(*sym);
      continue;
    }
    int value = 0;
    std::optional<std::uint32_t> extra;
    if (*sym == 16) {
      if (lengths.empty()) return std::nullopt;
      value = lengths.back();
      extra = take(2);
      if (extra) *extra += 3;
    } else {
      extra = *sym == 17 ? take(3) : take(7);
      if (extra) *extra += *sym == 17 ? 3 : 11;
    }
    if (!extra || lengths.size() + *extra > total) return std::nullopt;
    lengths.insert(lengths.end(), *extra, value);
  }
  const int eobLength = lengths[256];
  if (eobLength == 0) return std::nullopt;
  const Code literals = codeOf(std::span<const int>(lengths.data(), litlens));
  // The end of block code's value: the first of its length, plus the
  // symbols of that length before it.
  int eob = literals.first[std::size_t(eobLength)];
  for (std::size_t s = 0; s < 256; ++s) eob += lengths[s] == eobLength;
  if (eob == 0) return std::nullopt;
  // Written first bit first: its last bit is the value's lowest.
  const int trailing = std::countr_zero(unsigned(eob));
  std::size_t last = n;
  while (last > 0 && data[last - 1] == 0) --last;
  if (last == 0) return std::nullopt;
  const std::size_t end = 8 * (last - 1) + std::size_t(std::bit_width(unsigned(data[last - 1]))) + std::size_t(trailing);
  if (end > 8 * n || 8 * n - end > 7 || end < std::size_t(eobLength)) return std::nullopt;
  // The code itself stands just before the end, first bit first.
  for (int i = 0; i < eobLength; ++i) {
    const std::size_t at = end - std::size_t(eobLength) + std::size_t(i);
    if ((data[at / 8] >> (at % 8) & 1) != (eob >> (eobLength - 1 - i) & 1)) return std::nullopt;
  }
  return int(8 * n - end);
}

// Bytes a strip's work writes before reading them, so that none is zeroed
// first: a page is touched only when a byte lands in it.
struct Buffer {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  std::size_t room = 0;

  std::uint8_t* data() { return bytes.get(); }
  const std::uint8_t* data() const { return bytes.get(); }
  void resize(std::size_t n) {
    if (n > room) {
      bytes = std::make_unique_for_overwrite<std::uint8_t[]>(n);
      room = n;
    }
    size = n;
  }
};

// A worker's compressor and its pixels, kept from strip to strip.
struct Worker {
  std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor{libdeflate_alloc_compressor(kLevel)};
  std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor{libdeflate_alloc_decompressor()};
  Buffer pixels;
  Buffer check;
};

// Image rows of a batch of cell rows, deflated on their own. The
// compressor ends its stream with a final block padded to a byte; strips
// join into one stream when that block is no longer final and an empty
// stored block with no final flag follows (the sync mark other deflaters
// make). Its header fits the padding or not by bits the compressor does not
// tell, so the join is decoded and kept only when it gives the strip back
// exactly; else, or when the compressor made more blocks than one, the
// strip is stored. A strip keeps its deflated bytes and its pixels'
// Adler-32 alone; the pixels are its worker's.
struct Strip {
  int firstLine = 0;  // in the batch
  int lines = 0;
  std::size_t pixelBytes = 0;
  std::uint32_t adler = 1;
  Buffer deflated;

  void make(const Line& makeLine, std::size_t lineBytes, Worker& w) {
    w.pixels.resize(std::size_t(lines) * lineBytes);
    std::uint8_t* out = w.pixels.data();
    for (int line = firstLine; line < firstLine + lines; ++line, out += lineBytes) makeLine(line, out);
    pixelBytes = w.pixels.size;
    adler = std::uint32_t(libdeflate_adler32(1, w.pixels.data(), w.pixels.size));
    deflate(w);
  }

  void deflate(Worker& w) {
    const Buffer& pixels = w.pixels;
    const std::size_t bound = libdeflate_deflate_compress_bound(w.compressor.get(), pixels.size);
    // Room for the longer mark, and for the final block the check decodes up to.
    deflated.resize(bound + 10);
    const std::size_t n =
        libdeflate_deflate_compress(w.compressor.get(), pixels.data(), pixels.size, deflated.data(), bound);
    // One block only: its final flag is the stream's first bit.
    const bool single = n > 0 && (deflated.data()[0] & 1) != 0;
    if (single) deflated.data()[0] &= 0xFE;
    if (!single) {
      store(pixels);
      return;
    }
    // The stored block's header fits the padding when three bits are left.
    if (const std::optional<int> padding = paddingBits(deflated.data(), n)) {
      static constexpr std::uint8_t kShort[] = {0x00, 0x00, 0xFF, 0xFF}, kLong[] = {0x00, 0x00, 0x00, 0xFF, 0xFF};
      const std::span<const std::uint8_t> mark =
          *padding >= 3 ? std::span<const std::uint8_t>(kShort) : std::span<const std::uint8_t>(kLong);
      std::copy(mark.begin(), mark.end(), deflated.data() + n);
      deflated.size = n + mark.size();
      return;
    }
    if (!(joins(w, n, {0x00, 0x00, 0xFF, 0xFF}) || joins(w, n, {0x00, 0x00, 0x00, 0xFF, 0xFF}))) store(pixels);
  }

  bool joins(Worker& w, std::size_t n, std::initializer_list<std::uint8_t> mark) {
    static constexpr std::uint8_t kFinal[] = {0x01, 0x00, 0x00, 0xFF, 0xFF};
    std::copy(mark.begin(), mark.end(), deflated.data() + n);
    const std::size_t joined = n + mark.size();
    std::copy(std::begin(kFinal), std::end(kFinal), deflated.data() + joined);
    const Buffer& pixels = w.pixels;
    w.check.resize(pixels.size);
    std::size_t in = 0;
    std::size_t out = 0;
    const bool same =
        libdeflate_deflate_decompress_ex(w.decompressor.get(), deflated.data(), joined + sizeof kFinal,
                                         w.check.data(), w.check.size, &in, &out) == LIBDEFLATE_SUCCESS &&
        in == joined + sizeof kFinal && out == pixels.size &&
        std::memcmp(w.check.data(), pixels.data(), pixels.size) == 0;
    if (same) deflated.size = joined;
    return same;
  }

  // Stored blocks of at most 65535 bytes, none final.
  void store(const Buffer& pixels) {
    deflated.resize(pixels.size + 5 * (pixels.size / 0xFFFF + 1));
    std::uint8_t* to = deflated.data();
    for (std::size_t at = 0; at < pixels.size;) {
      const auto len = std::uint16_t(std::min<std::size_t>(0xFFFF, pixels.size - at));
      const std::uint8_t head[] = {0x00, std::uint8_t(len), std::uint8_t(len >> 8), std::uint8_t(~len),
                                   std::uint8_t(~len >> 8)};
      to = std::copy(std::begin(head), std::end(head), to);
      to = std::copy(pixels.data() + at, pixels.data() + at + len, to);
      at += len;
    }
    deflated.size = std::size_t(to - deflated.data());
  }
};

}  // namespace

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

  // Strips are numbered across the whole image; those of a batch can be
  // made once its cells are in (published), and a strip's place in the
  // batch is its number less the batch's first (base). The helpers live
  // through every batch: one that takes a strip of the next waits for it.
  const auto batchOf = [&](int top) {
    const int lines = std::min(batchRows, rows - top) * image.cellHeight;
    return std::size_t((lines + stripLines - 1) / stripLines);
  };
  std::size_t total = 0;
  for (int top = 0; top < rows; top += batchRows) total += batchOf(top);
  std::atomic<std::size_t> next = 0;
  std::atomic<std::size_t> published = 0;
  std::size_t base = 0;
  std::atomic<bool> stop = false;
  auto make = [&](std::size_t number, Worker& w) {
    const std::size_t i = number - base;
    strips[i].make(line, lineBytes, w);
    done[i].store(true, std::memory_order_release);
    done[i].notify_one();
  };
  // Each helper takes the next strip no one has, so one held up by the
  // system holds up no other's share.
  auto help = [&](Worker& w) {
    for (;;) {
      const std::size_t number = next++;
      if (number >= total) return;
      for (std::size_t p = published.load(std::memory_order_acquire); p <= number;
           p = published.load(std::memory_order_acquire))
        published.wait(p, std::memory_order_acquire);
      if (stop.load(std::memory_order_acquire)) return;
      make(number, w);
    }
  };
  // This thread takes only strips whose cells are in.
  auto takeHere = [&] {
    std::size_t number = next.load();
    while (number < published.load(std::memory_order_acquire))
      if (next.compare_exchange_weak(number, number + 1)) {
        make(number, workers[0]);
        return true;
      }
    return false;
  };
  std::vector<std::jthread> helpers;
  // Told to end when this thread ends early, before they are joined.
  struct Ending {
    std::atomic<bool>& stop;
    std::atomic<std::size_t>& next;
    std::atomic<std::size_t>& published;
    std::size_t total;
    ~Ending() {
      stop.store(true, std::memory_order_release);
      next.store(total);
      published.store(total + 1, std::memory_order_release);
      published.notify_all();
    }
  };
  try {
    for (std::size_t k = 1; k < std::min(workers.size(), total); ++k)
      helpers.emplace_back([&help, &w = workers[k]] { help(w); });
  } catch (const std::system_error&) {
    // No more threads to be had: this one does the rest.
  }
  const Ending ending{stop, next, published, total};

  std::uint32_t adler = 1;
  std::string chunk;
  for (int top = 0; top < rows; top += batchRows) {
    const int cellRows = std::min(batchRows, rows - top);
    // The caller's rows are asked for in order, on this thread alone, when
    // every strip of the batch before is written.
    batch(top, cellRows);
    const int lines = cellRows * image.cellHeight;
    const std::size_t count = batchOf(top);
    for (std::size_t i = 0; i < count; ++i) {
      strips[i].firstLine = int(i) * stripLines;
      strips[i].lines = std::min(stripLines, lines - strips[i].firstLine);
      done[i].store(false, std::memory_order_relaxed);
    }
    published.store(base + count, std::memory_order_release);
    published.notify_all();
    // This thread writes the strips out in order as they are done: the
    // writes are the one part that cannot go wide, so with helpers it does
    // no other work and keeps up with them; alone, it deflates them too.
    for (std::size_t i = 0; i < count; ++i) {
      while (!done[i].load(std::memory_order_acquire))
        if (!helpers.empty() || !takeHere()) done[i].wait(false, std::memory_order_acquire);
      const Strip& s = strips[i];
      adler = std::uint32_t(adler32_combine(adler, s.adler, z_off_t(s.pixelBytes)));
      chunk.clear();
      appendChunk(chunk, "IDAT", s.deflated.data(), s.deflated.size);
      if (!sink(chunk)) return refused();
    }
    base += count;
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
