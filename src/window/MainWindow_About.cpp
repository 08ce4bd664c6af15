// The About page: the credits roll.
#include "window/MainWindow.h"

void MainWindow::connectAbout() {}

void MainWindow::startAboutRoll() {}
