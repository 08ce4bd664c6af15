#include "tools/CharacterSlots.h"

std::optional<CharacterSlots::Slot> CharacterSlots::ofButton(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return Primary;
  if (button == Qt::RightButton) return Secondary;
  return std::nullopt;
}

void CharacterSlots::setCode(Slot slot, CellChar code) {
  codes_[slot - 1] = code;
  emit codeChanged(slot);
}

void CharacterSlots::setActive(Slot slot) {
  active_ = slot;
  emit activeChanged(slot);
}
