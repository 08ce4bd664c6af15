#pragma once
// The two character slots: the primary one, laid by the left button, and
// the secondary one, laid by the right. One of them is active: the
// palette's choices fill it.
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

 signals:
  void codeChanged(CharacterSlots::Slot slot);
  void activeChanged(CharacterSlots::Slot slot);

 private:
  CellChar codes_[2] = {};
  Slot active_ = Primary;
};
