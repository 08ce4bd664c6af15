/*
 * Looks up a face's names and its glyph strikes. Names come from one small table, while every
 * strike lookup goes through strikes(Face), which picks the span made at build time. The
 * references and pointers returned point into those tables, so nothing is copied or owned by the
 * caller.
 */
#include "glyphs/GlyphTables.h"

#include <algorithm>

namespace glyph_tables {

// The tables made at build time, one source a face.
std::span<const Strike> terminusStrikes();
std::span<const Strike> vga8Strikes();
std::span<const Strike> vga9Strikes();

namespace {

struct Named {
  Face face;
  std::string_view name;
  std::string_view caption;
};

constexpr Named kNamed[] = {
    {Face::Terminus, "terminus", "Terminus 6 x 12"},
    {Face::Vga8, "vga8", "IBM VGA 8 x 16"},
    {Face::Vga9, "vga9", "IBM VGA 9 x 16"},
};

// The search result is dereferenced unchecked, so each Face needs its entry in kNamed.
const Named& named(Face face) {
  return *std::find_if(std::begin(kNamed), std::end(kNamed), [face](const Named& n) { return n.face == face; });
}

}  // namespace

std::string_view faceName(Face face) { return named(face).name; }
std::string_view faceCaption(Face face) { return named(face).caption; }

std::optional<Face> faceNamed(std::string_view name) {
  for (const Named& n : kNamed)
    if (n.name == name) return n.face;
  return std::nullopt;
}

std::span<const Strike> strikes(Face face) {
  switch (face) {
    case Face::Vga8:
      return vga8Strikes();
    case Face::Vga9:
      return vga9Strikes();
    case Face::Terminus:
      break;
  }
  return terminusStrikes();
}

// Relies on the span being non-empty and on its smallest strike coming first.
const Strike& screenStrike(Face face) { return strikes(face).front(); }

const Strike* strike(Face face, int pixels) {
  for (const Strike& s : strikes(face))
    if (s.pixels == pixels) return &s;
  return nullptr;
}

// Both sides must match: from a 6 by 12 screen strike, times 2 finds only a 12 by 24 cell.
const Strike* scaledStrike(Face face, int times) {
  const Strike& base = screenStrike(face);
  for (const Strike& s : strikes(face))
    if (s.cellWidth == base.cellWidth * times && s.cellHeight == base.cellHeight * times) return &s;
  return nullptr;
}

std::span<const Strike> strikes() { return strikes(Face::Terminus); }
const Strike* strike(int pixels) { return strike(Face::Terminus, pixels); }

}  // namespace glyph_tables
