#pragma once
// The commands that run without a window (and without an X server):
//   --export-png IN OUT [--scale 2]   a code page 437 file as a PNG
//   --export-utf8 IN OUT [--crlf]     a code page 437 file as UTF-8 text
//   --import-utf8 IN OUT              UTF-8 text as a code page 437 file
// Each exits 0, or 1 with one line on standard error saying why.
class QCommandLineParser;

namespace headless {

// Adds the commands' options to a parser, so its --help lists them.
void addOptions(QCommandLineParser& parser);

// Whether the arguments name one of the commands; looked at before any
// application object exists, since the commands choose their own platform.
bool requested(int argc, char** argv);

// Runs the command the arguments name and returns the exit status. Makes
// its own application object on Qt's offscreen platform.
int run(int argc, char** argv);

}  // namespace headless
