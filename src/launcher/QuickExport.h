#pragma once
// The UTF-8 export of a code page 437 file, done before any of Qt is
// loaded, so the program converts a file as fast as a converter starts.
// It only ever does the whole job or nothing: anything unusual, and every
// failure, is left to the program proper, which does it again and says why.
namespace quick {

// Whether argv is a plain "--export-utf8 IN OUT [--crlf]" that is done:
// OUT written whole, nothing printed.
bool exportUtf8(int argc, char** argv);

}  // namespace quick
