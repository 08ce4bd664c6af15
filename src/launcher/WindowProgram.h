#pragma once
// The window program: the window and all of Glyphmill that needs Qt, an
// executable of its own. This program loads no Qt, so a conversion starts
// as fast as a converter does.
#include <string>
#include <vector>

namespace launcher {

// The window program's line, which it reads with no parser: "--window",
// the FILE to open ("" for none), the session to join as pairs of
// "--join", "--nick", "--group", "--password-file" and their values (two
// dashes, which no Qt option has), then Qt's own options.
inline constexpr char kWindowMark[] = "--window";

// What either program says, on one line of standard error, when the window
// has no display to open on: this one before it starts the window program,
// the window program when Qt finds none.
inline constexpr char kNoDisplay[] =
    "glyphmill: no display to open the window on; the conversions run without one: glyphmill --help\n";

// Whether the window system Qt would use (given by -platform, else by the
// environment) is one that needs a display server, and none is named.
bool displayMissing(const std::vector<std::string>& qtOptions);
// Says so (kNoDisplay); returns the exit status, 1.
int noDisplay();

// Replaces this process with the window program, opening file: the same
// process, streams and exit status. It lies beside this program (in the
// build) or in the installed program folder; when it cannot be started,
// says why in one line on standard error and returns 1.
// join: the pairs of the session to join, empty for none.
int runWindow(const char* argv0, const std::string& file, const std::vector<std::string>& qtOptions,
              const std::vector<std::string>& join = {});

}  // namespace launcher
