#pragma once
// The two character slots: the primary one, laid by the left button, and
// the secondary one, laid by the right. One of them is active: the
// palette's choices fill it. With them, the pen's colours: the foreground
// and background (each 0-15) every tool paints in a coloured picture.
#include "core/CellGrid.h"

#include <QObject>

class CharacterSlots : public QObject {
  Q_OBJECT
 public:
  enum Slot { Primary = 1, Secondary = 2 };
  using QObject::QObject;

  CellChar code(Slot slot) const { return codes_[slot - 1]; }
  // The slot a mouse button lays: left the primary, right the secondary.
  static std::optional<Slot> ofButton(Qt::MouseButton button);
  // The slot of the one button held; with both (or none) held, the one a
  // drag started with.
  static Slot ofHeld(Qt::MouseButtons held, Slot started);
  void setCode(Slot slot, CellChar code);

  Slot active() const { return active_; }
  void setActive(Slot slot);
  // The active slot takes the code.
  void fillActive(CellChar code) { setCode(active_, code); }
  // Each slot takes the other's code; the active one stays.
  void swap();

  // The pen's pair as a cell's attribute: foreground in the low four bits,
  // background in the high four (without iCE colours, 8-15 blinks).
  std::uint8_t attribute() const { return attribute_; }
  int foreground() const { return attribute_ & 0x0F; }
  int background() const { return attribute_ >> 4; }
  void setAttribute(std::uint8_t attribute);
  // Each kept within 0-15.
  void setForeground(int colour);
  void setBackground(int colour);
  // One colour up or down, round from 15 to 0 and back.
  void stepForeground(int by);
  void stepBackground(int by);
  void swapColours();

 signals:
  void codeChanged(CharacterSlots::Slot slot);
  void activeChanged(CharacterSlots::Slot slot);
  void attributeChanged(std::uint8_t attribute);

 private:
  CellChar codes_[2] = {};
  Slot active_ = Primary;
  std::uint8_t attribute_ = colour::kDefaultAttribute;
};
