// The About page and its credits roll.
#include "app/FMain.h"

void FMain::connectAbout() {}
