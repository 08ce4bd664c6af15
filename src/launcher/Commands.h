#pragma once
// The conversions, with no Qt and no window: each exits 0, or 1 with one
// line on standard error saying why; a failure leaves OUT as it was.
#include "launcher/CommandLine.h"

namespace commands {

// Runs the conversion the line names; returns the exit status.
int run(const cli::Line& line);

// Writes "glyphmill: text" and a line end on standard error.
void say(const std::string& text);

}  // namespace commands
