// The program's library's main: the window and every command.
#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/MMain.h"
#include "launcher/ProgramLibrary.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int glyphmill_program_main(int argc, char** argv) {
  // A command that needs no window runs before any window system is asked for.
  if (headless::requested(argc, argv)) return headless::run(argc, argv);
  CommandLine line;
  headless::addOptions(line.parser());  // so that --help lists them
  // --help and --version need no window system.
  if (const std::optional<int> end = line.parseEarly(CommandLine::arguments(argc, argv))) return *end;
  QApplication app(argc, argv);
  if (const std::optional<int> end = line.parse(QApplication::arguments())) return *end;
  MMain::Main(line.file());
  return QApplication::exec();
}
