#pragma once
// The font a SAUCE record names, as the bundled faces can draw it. The
// names are SAUCE's own ("IBM VGA", "IBM VGA50", "IBM EGA43 437"...); the
// bundled VGA faces draw every one of the IBM PC's code page 437 fonts, as
// the text modes' 8 or 9 pixel cells. Needs no Qt.
#include <string_view>

namespace artfont {

enum class Match {
  None,     // no name given
  Vga,      // an IBM PC font of code page 437: a bundled VGA face
  Unknown,  // a font no bundled face draws (another code page, an Amiga's)
};

Match match(std::string_view fontName);

}  // namespace artfont
