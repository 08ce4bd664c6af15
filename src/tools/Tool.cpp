#include "tools/Tool.h"

#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"

std::vector<std::uint8_t> rampCodes(const ToolContext& c) { return ink::ramp(c.ramp, c.canvas.font().table()); }
