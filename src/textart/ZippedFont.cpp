/*
 * Tells a zip archive by its first four bytes and unpacks its first file in memory. minizip does
 * its input through the callbacks here, which serve a Reader's view of the bytes instead of a file
 * on disk. firstZippedFile looks at the entry's header before opening it, then collects the data
 * piece by piece under the limit, and returns it only after closing the entry has confirmed the
 * checksum.
 */
#include "textart/ZippedFont.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <memory>

namespace textart {
namespace {

// The archive read from memory through minizip's file functions: the
// stream handed back by open is the reader itself.
struct Reader {
  // Only a view: the archive's bytes must outlive the reader.
  std::string_view bytes;
  // Stays within 0 to bytes.size(), since reads are cut to what is left and seeks past the end are
  // refused.
  ZPOS64_T at = 0;
};

// The opaque pointer is the Reader's address, given last in the function table; the file name is
// ignored.
voidpf ZCALLBACK openReader(voidpf opaque, const void*, int) { return opaque; }

// Gives fewer bytes near the end: asked for 64 with 10 left, it copies 10, and the next call
// returns 0.
uLong ZCALLBACK readReader(voidpf, voidpf stream, void* buf, uLong size) {
  auto* r = static_cast<Reader*>(stream);
  const ZPOS64_T left = r->bytes.size() - std::min<ZPOS64_T>(r->at, r->bytes.size());
  const uLong n = uLong(std::min<ZPOS64_T>(size, left));
  std::copy_n(r->bytes.data() + r->at, n, static_cast<char*>(buf));
  r->at += n;
  return n;
}

uLong ZCALLBACK writeReader(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tellReader(voidpf, voidpf stream) { return static_cast<Reader*>(stream)->at; }

// The offset is unsigned, so from the end only 0 is accepted. A refused seek leaves the position
// as it was.
long ZCALLBACK seekReader(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* r = static_cast<Reader*>(stream);
  ZPOS64_T from = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) from = r->at;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) from = r->bytes.size();
  else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
  // Compared by subtraction so that a huge offset cannot wrap the sum: in 100 bytes at position
  // 40, 60 is accepted and 61 refused.
  if (offset > r->bytes.size() - std::min<ZPOS64_T>(from, r->bytes.size())) return -1;
  r->at = from + offset;
  return 0;
}

int ZCALLBACK closeReader(voidpf, voidpf) { return 0; }
int ZCALLBACK errorReader(voidpf, voidpf) { return 0; }

struct CloseZip {
  void operator()(void* zip) const { unzClose(zip); }
};

}  // namespace

bool isZip(std::string_view bytes) {
  // A file's header first, or the end of an archive that holds none.
  return bytes.starts_with(std::string_view("PK\x03\x04", 4)) || bytes.starts_with(std::string_view("PK\x05\x06", 4));
}

std::optional<std::string> firstZippedFile(std::string_view zip, std::int64_t limit, std::string& why) {
  // minizip takes an archive that is its end record alone for a broken one.
  if (zip.starts_with(std::string_view("PK\x05\x06", 4))) {
    why = "it is a zip archive that holds no file";
    return std::nullopt;
  }
  // Declared before the archive and so destroyed after it, as unzClose still calls back into the
  // reader.
  Reader reader{zip};
  zlib_filefunc64_def functions{openReader, readReader, writeReader, tellReader, seekReader,
                                closeReader, errorReader, &reader};
  const std::unique_ptr<void, CloseZip> archive(unzOpen2_64("", &functions));
  if (!archive) {
    why = "it is a broken zip archive";
    return std::nullopt;
  }
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive.get(), &global) != UNZ_OK || global.number_entry == 0 ||
      unzGoToFirstFile(archive.get()) != UNZ_OK) {
    why = "it is a zip archive that holds no file";
    return std::nullopt;
  }
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(archive.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    why = "it is a broken zip archive";
    return std::nullopt;
  }
  // Bit 0 of a zip entry's flags marks it as encrypted.
  if (info.flag & 1) {
    why = "it is an encrypted zip archive";
    return std::nullopt;
  }
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
    why = "it is a zip archive packed by method " + std::to_string(info.compression_method) +
          " (only stored and deflated files are read)";
    return std::nullopt;
  }
  const std::string tooLarge =
      "it is a zip archive whose file unpacks to more than " + std::to_string(limit >> 20) + " MB";
  // Turns down a declared size over the limit before unpacking, which also bounds the reserve
  // below.
  if (info.uncompressed_size > ZPOS64_T(limit)) {
    why = tooLarge;
    return std::nullopt;
  }
  if (unzOpenCurrentFile(archive.get()) != UNZ_OK) {
    why = "it is a broken zip archive";
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(std::size_t(info.uncompressed_size));
  char piece[65536];
  for (;;) {
    const int n = unzReadCurrentFile(archive.get(), piece, sizeof piece);
    if (n < 0) {
      unzCloseCurrentFile(archive.get());
      why = "its zipped file is broken";
      return std::nullopt;
    }
    if (n == 0) break;
    // Tested before appending, so the result stays within limit even when the header declares too
    // small a size.
    if (std::int64_t(bytes.size()) + n > limit) {
      unzCloseCurrentFile(archive.get());
      why = tooLarge;
      return std::nullopt;
    }
    bytes.append(piece, std::size_t(n));
  }
  // minizip compares the checksum on closing an entry that was read to its end, so success is
  // known only here.
  if (unzCloseCurrentFile(archive.get()) != UNZ_OK) {
    why = "its zipped file is broken (its checksum does not match)";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace textart
