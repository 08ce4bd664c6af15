#pragma once
// Half-block pixels: a coloured cell as two stacked pixels, drawn with the
// upper half block (223), the lower (220), the full block (219) and a
// space. Painting one half keeps the colour the other shows and picks the
// character and attribute that show both. Needs no Qt.
#include "core/CellGrid.h"

#include <cstdint>

namespace halfblock {

inline constexpr std::uint8_t kUpper = 0xDF;
inline constexpr std::uint8_t kLower = 0xDC;
inline constexpr std::uint8_t kFull = 0xDB;

enum class Half { Top, Bottom };

struct Pixels {
  int top = 0;
  int bottom = 0;
  bool operator==(const Pixels&) const = default;
};

struct Painted {
  std::uint8_t code = ' ';
  std::uint8_t attribute = 0;
  bool operator==(const Painted&) const = default;
};

// The colours a cell shows in its two halves. Any character but the three
// blocks shows its shown background in both.
Pixels pixelsOf(CellChar code, std::uint8_t attribute, bool ice);

// The cell with one half painted in a colour (0-15), the other keeping its
// own. Without iCE colours the background has only 0-7 (its high bit
// blinks), so a bright colour is put in the foreground; two bright halves
// of different colours cannot both show, and the half not painted takes its
// colour's dark twin.
Painted paint(CellChar code, std::uint8_t attribute, Half half, int colour, bool ice);

}  // namespace halfblock
