// The two character slots and the palette.
#include "app/FMain.h"
#include "app/Widgets.h"
#include "canvas/Units.h"
#include "paint/PaletteList.h"

#include <QComboBox>
#include <QLabel>

namespace {
// Keeps two character slots, one of them active, and fills the code list from the chosen category.
// A choice in the list reaches SetSlotChar with -1 and so lands in the active slot.
constexpr std::uint32_t kActiveSlotColor = 0x00FFFF00;  // cyan
}

void FMain::SelectCharSlot(std::int16_t slot) {
  if (slot != 1 && slot != 2) return;
  // 3 - slot is the other slot: 1 gives 2.
  pic_Char[3 - slot]->SetBackColor(units::kButtonFace);
  pic_Char[slot]->SetBackColor(kActiveSlotColor);
  iActiveSlot = slot;
}

void FMain::SetSlotChar(CellChar c, std::int16_t slot) {
  if (slot == -1) slot = iActiveSlot;
  if (slot != 1 && slot != 2) return;
  sSlotChar[slot] = c;
  lbl_Char[slot]->SetCaption(c ? QByteArray(1, char(*c)) : QByteArray());
  lbl_CharAsc[slot]->setText(QString::number(c ? int(*c) : 0));
}

void FMain::cbo_Palette_Click() {
  lst_Palette->clear();
  const QString text = cbo_Palette->currentText();
  for (const PaletteCategory& cat : PaletteCategories()) {
    if (text != cat.name) continue;
    lst_Palette->SetColumns(cat.columns);
    for (int code = cat.firstCode; code <= cat.lastCode; ++code) lst_Palette->AddCode(std::uint8_t(code));
    break;
  }
}

void FMain::lst_Palette_Click() {
  // With no row chosen, Text() is empty and would clear the slot.
  if (lst_Palette->currentRow() < 0) return;
  SetSlotChar(lst_Palette->Text(), -1);
}
