#include "canvas/Units.h"

#include <QApplication>
#include <QPalette>

namespace units {
namespace {

double toTwips(double length, int mode) {
  switch (mode) {
    case kPixels: return pixelsToTwips(length);
    case kHimetric: return length * 1440.0 / 2540.0;
    default: return length;
  }
}

double fromTwips(double twips, int mode) {
  switch (mode) {
    case kPixels: return twips / kTwipsPerPixel;
    case kHimetric: return twips * 2540.0 / 1440.0;
    default: return twips;
  }
}

}  // namespace

double convert(double length, int fromMode, int toMode) { return fromTwips(toTwips(length, fromMode), toMode); }

QColor toQColor(std::uint32_t c) {
  if (c == kButtonFace) return QApplication::palette().color(QPalette::Button);
  if (c == kButtonText) return QApplication::palette().color(QPalette::ButtonText);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace units
