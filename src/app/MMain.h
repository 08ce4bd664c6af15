#pragma once
#include "app/FMain.h"

#include <QString>
#include <memory>

namespace MMain {
// Creates the main window, runs its load handler, shows it centred, offers
// any work a program left unsaved, opens file (when not "") and returns it;
// the program then runs on window events until the window closes. The
// caller owns the window and destroys it before the application.
std::unique_ptr<FMain> Main(const QString& file = QString());
}  // namespace MMain
