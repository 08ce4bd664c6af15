#pragma once
#include <QString>

class FMain;

namespace MMain {
// Creates the main window, runs its load handler, shows it centred, offers
// any work a program left unsaved, opens file (when not "") and returns; the
// program then runs on window events until the window closes.
FMain& Main(const QString& file = QString());
}  // namespace MMain
