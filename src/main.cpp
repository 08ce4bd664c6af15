#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/MMain.h"

#include <QApplication>

int main(int argc, char** argv) {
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
