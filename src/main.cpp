#include "app/CommandLine.h"
#include "app/MMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  CommandLine line;
  // --help and --version need no window system.
  if (const std::optional<int> end = line.parseEarly(CommandLine::arguments(argc, argv))) return *end;
  QApplication app(argc, argv);
  if (const std::optional<int> end = line.parse(QApplication::arguments())) return *end;
  MMain::Main(line.file());
  return QApplication::exec();
}
