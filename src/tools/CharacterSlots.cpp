/*
 * Maps mouse buttons to slots and keeps the two codes; each setter and the swap emit their signals
 * even when the value stays the same.
 */
#include "tools/CharacterSlots.h"

#include <utility>

std::optional<CharacterSlots::Slot> CharacterSlots::ofButton(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return Primary;
  if (button == Qt::RightButton) return Secondary;
  return std::nullopt;
}

CharacterSlots::Slot CharacterSlots::ofHeld(Qt::MouseButtons held, Slot started) {
  if (held == Qt::LeftButton) return Primary;
  if (held == Qt::RightButton) return Secondary;
  return started;
}

void CharacterSlots::setCode(Slot slot, CellChar code) {
  // Slots count from 1 and the array from 0, so Secondary (2) is codes_[1].
  codes_[slot - 1] = code;
  emit codeChanged(slot);
}

void CharacterSlots::swap() {
  std::swap(codes_[0], codes_[1]);
  emit codeChanged(Primary);
  emit codeChanged(Secondary);
}

void CharacterSlots::setActive(Slot slot) {
  active_ = slot;
  emit activeChanged(slot);
}
