#include "glyphs/GlyphTables.h"

namespace glyph_tables {

const Strike* strike(int pixels) {
  for (const Strike& s : strikes())
    if (s.pixels == pixels) return &s;
  return nullptr;
}

}  // namespace glyph_tables
