// The file commands of the file bar.
#include "app/FMain.h"

void FMain::connectFiles() {}
