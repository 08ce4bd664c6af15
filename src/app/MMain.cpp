/*
 * Builds the main window, loads it, centres its frame on the primary screen if there is one, and
 * shows it; a static pointer keeps ownership.
 */
#include "app/MMain.h"

#include "app/FMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace MMain {

FMain& Main() {
  static std::unique_ptr<FMain> window;
  window = std::make_unique<FMain>();
  window->Form_Load();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = window->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    window->move(r.topLeft());
  }
  window->show();
  return *window;
}

}  // namespace MMain
