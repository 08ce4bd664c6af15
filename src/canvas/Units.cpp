/*
 * Turns a packed colour number into a QColor, taking two system colours from the application
 * palette.
 */
#include "canvas/Units.h"

#include <QApplication>
#include <QPalette>

namespace units {

QColor toQColor(std::uint32_t c) {
  // Tested before unpacking, which would read 0x8000000F as a near-black with red 15.
  if (c == kButtonFace) return QApplication::palette().color(QPalette::Button);
  if (c == kButtonText) return QApplication::palette().color(QPalette::ButtonText);
  // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace units
