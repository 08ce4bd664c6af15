/*
 * Joins three version macros into one string literal at compile time.
 */
#include "core/Version.h"

#define GLYPHMILL_TEXT(x) #x
// Expands x first; # alone would quote the macro's name.
#define GLYPHMILL_NUMBER(x) GLYPHMILL_TEXT(x)

namespace glyphmill {

const char* version() {
  return GLYPHMILL_NUMBER(GLYPHMILL_VERSION_MAJOR) "." GLYPHMILL_NUMBER(GLYPHMILL_VERSION_MINOR) "." GLYPHMILL_NUMBER(
      GLYPHMILL_VERSION_PATCH);
}

}  // namespace glyphmill
