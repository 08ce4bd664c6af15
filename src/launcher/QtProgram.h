#pragma once
// The program proper: all of Glyphmill that needs Qt (the window, the
// commands, --help and --version), an executable of its own. This program
// loads no Qt, so a conversion it can do alone starts as fast as a
// converter does.

namespace launcher {

// Replaces this process with the program proper, given the same arguments:
// the same process, streams and exit status. It lies beside this program
// (in the build) or in the installed program folder; when it cannot be
// started, says why in one line on standard error and returns 1.
int runProgram(int argc, char** argv);

}  // namespace launcher
