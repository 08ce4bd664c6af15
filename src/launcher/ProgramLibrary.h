#pragma once
// The program's library: all of Glyphmill that needs Qt (the window, the
// commands, --help and --version). The program itself loads no Qt, so a
// conversion it can do alone starts as fast as a converter does.

// The one function the library exports: the program's main.
extern "C" int glyphmill_program_main(int argc, char** argv);

namespace launcher {

inline constexpr const char* kEntry = "glyphmill_program_main";

// Loads the library and runs its main. The library lies beside the program
// (in the build) or in the installed library folder; when it cannot be
// loaded, says why in one line on standard error and returns 1.
int runProgram(int argc, char** argv);

}  // namespace launcher
