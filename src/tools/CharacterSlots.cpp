/*
 * Keeps what the tools draw with: two characters, the active slot and one packed colour byte.
 * Every colour change ends in setAttribute, which stays silent when the byte is unchanged; the
 * slot setters signal even then.
 */
#include "tools/CharacterSlots.h"

#include <algorithm>
#include <utility>

std::optional<CharacterSlots::Slot> CharacterSlots::ofButton(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return Primary;
  if (button == Qt::RightButton) return Secondary;
  return std::nullopt;
}

CharacterSlots::Slot CharacterSlots::ofHeld(Qt::MouseButtons held, Slot started) {
  // Compares the whole set, so left plus middle also falls through to started.
  if (held == Qt::LeftButton) return Primary;
  if (held == Qt::RightButton) return Secondary;
  return started;
}

void CharacterSlots::setCode(Slot slot, CellChar code) {
  // Slots count from 1, the array from 0: Secondary is codes_[1].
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

void CharacterSlots::setAttribute(std::uint8_t attribute) {
  if (attribute == attribute_) return;
  attribute_ = attribute;
  emit attributeChanged(attribute);
}

void CharacterSlots::setForeground(int colour) {
  // From 0x17, colour 20 is clamped to 15 and gives 0x1F.
  setAttribute(std::uint8_t((attribute_ & 0xF0) | (std::clamp(colour, 0, 15))));
}

void CharacterSlots::setBackground(int colour) {
  setAttribute(std::uint8_t((attribute_ & 0x0F) | (std::clamp(colour, 0, 15) << 4)));
}

// The remainder keeps its sign, hence the second 16: 0 stepped by -1 gives -1, then 15.
void CharacterSlots::stepForeground(int by) { setForeground(((foreground() + by) % 16 + 16) % 16); }
void CharacterSlots::stepBackground(int by) { setBackground(((background() + by) % 16 + 16) % 16); }

void CharacterSlots::swapColours() { setAttribute(std::uint8_t((foreground() << 4) | background())); }
