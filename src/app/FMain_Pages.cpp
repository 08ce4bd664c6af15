// Page switching and the dimensions panel.
#include "app/FMain.h"

void FMain::connectPages() {}
