#pragma once
// Opening a file that may hold a picture, refusing before reading anything
// that cannot be one. Needs no Qt, so the program and its library judge alike.
#include <cstdint>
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

}  // namespace plainfile
