#include "launcher/QtProgram.h"
#include "launcher/QuickExport.h"

// Loads no Qt: a plain UTF-8 export is done here, at a converter's speed;
// everything else is the program proper's.
int main(int argc, char** argv) {
  if (quick::exportUtf8(argc, argv)) return 0;
  return launcher::runProgram(argc, argv);
}
