// The brush kind and the brush bar.
#include "app/FMain.h"
#include "app/KeyedToolbar.h"

void FMain::SetBrush(std::int32_t kind) {
  lBrush = kind;
  static const char* const keys[] = {"BRUSH_POINT", "BRUSH_SQUARE", "BRUSH_CIRCLE", "BRUSH_PICKER"};
  if (kind >= 0 && kind <= 3) tlb_Editor->SetCheckByKey(QLatin1String(keys[kind]));
  tlb_Editor->Update();
}

void FMain::tlb_Editor_ButtonClick(const QString& key) {
  if (!sCheckedBrushKey.isEmpty())
    if (KeyedToolbar::Button* b = tlb_Editor->ButtonByKey(sCheckedBrushKey)) b->SetChecked(false);
  tlb_Editor->SetCheckByKey(key);
  sCheckedBrushKey = key;
  // Exact comparison: the bar reports keys as they were made.
  static const char* const keys[] = {"Brush_Point", "Brush_Square", "Brush_Circle", "Brush_Picker"};
  for (std::int32_t kind = 0; kind < 4; ++kind) {
    if (key == QLatin1String(keys[kind])) {
      lBrush = kind;
      break;
    }
  }
  tlb_Editor->Update();
}
