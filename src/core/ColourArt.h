#pragma once
// Coloured character art as PC text mode shows it: a coloured grid (see
// CellGrid) whose cells hold a character and an attribute, and what ANSI's
// colours are in PC order. Needs no Qt.
#include "core/CellGrid.h"
#include "core/ColourLook.h"

#include <array>
#include <cstdint>

namespace colour {

// ANSI's colours 0-7 (SGR 30-37, 40-47) as PC attribute colours.
inline constexpr std::array<std::uint8_t, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace colour
