// Brush strokes, the brush bar, the character slots and the palette.
#include "app/FMain.h"

void FMain::connectPaint() {}
