#pragma once
// The program's version as "major.minor.patch", from the project's version
// in CMakeLists.txt: the window's label, Qt's application version and
// --version all read it here.
namespace glyphmill {

const char* version();

}  // namespace glyphmill
