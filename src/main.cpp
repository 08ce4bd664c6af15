#include "app/MMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphmill"));
  MMain::Main();
  return QApplication::exec();
}
