#include "app/Headless.h"
#include "app/MMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  // A command that needs no window runs before any window system is asked for.
  if (headless::requested(argc, argv)) return headless::run(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphmill"));
  MMain::Main();
  return QApplication::exec();
}
