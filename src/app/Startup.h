#pragma once
#include <QString>
#include <memory>

class MainWindow;

// Makes the main window, shows it centred, offers any work a program left
// unsaved, opens file (when not "") and returns it; the program then runs on
// window events until the window closes.
std::unique_ptr<MainWindow> startWindow(const QString& file = QString());
