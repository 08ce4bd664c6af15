// The About page and its credits roll.
#include "app/FMain.h"

void FMain::connectAbout() {}

// Filled in by the credits roll; entering the About page calls it.
void FMain::StartAboutScroller() {}
