#pragma once
// Lengths of the window layout and the canvas are in twips (1/1440 inch);
// one logical pixel is 15 twips, as on the screens the layout was drawn for.
#include <QColor>
#include <QRect>
#include <cmath>
#include <cstdint>

namespace units {

inline constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest integer, a half to the even neighbour.
inline double roundHalfEven(double v) { return std::nearbyint(v); }

inline int twipsToPixels(double twips) { return static_cast<int>(roundHalfEven(twips / kTwipsPerPixel)); }
inline double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
// Colours are 0x00BBGGRR; 0x8000000F is the button face, 0x80000012 the button text.
inline constexpr std::uint32_t kButtonFace = 0x8000000F;
inline constexpr std::uint32_t kButtonText = 0x80000012;
QColor toQColor(std::uint32_t vbColor);

}  // namespace units
