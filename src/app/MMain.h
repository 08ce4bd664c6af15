#pragma once
class FMain;

namespace MMain {
// Creates the main window, runs its load handler, shows it centred and
// returns; the program then runs on window events until the window closes.
FMain& Main();
}  // namespace MMain
