#include "core/HalfBlock.h"

#include "core/ColourLook.h"

namespace halfblock {

Pixels pixelsOf(CellChar code, std::uint8_t attribute, bool ice) {
  const int fore = colour::foreground(attribute);
  const int back = colour::shownBackground(attribute, ice);
  if (code == kUpper) return {fore, back};
  if (code == kLower) return {back, fore};
  if (code == kFull) return {fore, fore};
  return {back, back};
}

namespace {

bool fitsBackground(int colour, bool ice) { return ice || colour < 8; }
std::uint8_t pair(int fore, int back) { return std::uint8_t((back << 4) | fore); }

}  // namespace

Painted paint(CellChar code, std::uint8_t attribute, Half half, int colour, bool ice) {
  Pixels p = pixelsOf(code, attribute, ice);
  (half == Half::Top ? p.top : p.bottom) = colour;
  if (p.top == p.bottom) {
    // A full block; the background kept where it may stay, so a later
    // half painted over it starts from the cell's own.
    const int back = colour::shownBackground(attribute, ice);
    return {kFull, pair(p.top, fitsBackground(back, ice) ? back : 0)};
  }
  if (fitsBackground(p.bottom, ice)) return {kUpper, pair(p.top, p.bottom)};
  if (fitsBackground(p.top, ice)) return {kLower, pair(p.bottom, p.top)};
  // Both bright without iCE: the painted half keeps its colour.
  if (half == Half::Top) return {kUpper, pair(p.top, p.bottom & 7)};
  return {kLower, pair(p.bottom, p.top & 7)};
}

}  // namespace halfblock
