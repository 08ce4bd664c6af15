#pragma once
// Opening a file that may hold a picture, refusing before reading anything
// that cannot be one. Needs no Qt, so the program and its library judge alike.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace plainfile {

struct Opened {
  enum class Refusal { None, Open, NotPlain, TooLarge };
  int fd = -1;  // open for reading (blocking) when refusal is None; the caller closes it
  Refusal refusal = Refusal::None;
  int error = 0;         // errno, when it could not be opened
  struct stat info {};  // what it is and how long, once opened
};

// Opens path for reading if it is a plain file of at most maxBytes bytes.
// Opened without waiting, so a pipe with no writer cannot hold the program;
// what it is and how long are asked of what was opened.
Opened open(const char* path, std::int64_t maxBytes);
// Why opened is refused, as read says it; empty when it is not.
std::string refusal(const Opened& opened, std::int64_t maxBytes);

struct Bytes {
  enum class Failure { None, Open, Read };
  std::string bytes;
  Failure failure = Failure::None;
  std::string why;  // "it is a folder, not a file"; empty when read
};

// The file's bytes, if it is a plain file of at most maxBytes bytes; why
// not, in the system's words (UTF-8, as the program's messages are) or
// the program's.
Bytes read(const char* path, std::int64_t maxBytes);

// read, a piece at a time: the file's length as it was opened to expect,
// then each piece in turn to take, none kept. Whatever was taken before a
// failure is to be thrown away.
struct Pieces {
  Bytes::Failure failure = Bytes::Failure::None;
  std::string why;
};
Pieces stream(const char* path, std::int64_t maxBytes, const std::function<void(std::int64_t size)>& expect,
              const std::function<void(std::string_view piece)>& take);

// Why a file of size bytes is refused: "it is 20,000,000 bytes long, and
// the largest picture takes at most 16,842,750 bytes".
std::string tooLong(std::int64_t size, std::int64_t maxBytes);

}  // namespace plainfile
