// The brush kind and the brush bar.
#include "app/FMain.h"
#include "app/KeyedToolbar.h"

namespace {
// The bar's exclusive group, in the order of lBrush.
const char* const kToolKeys[] = {"Brush_Point", "Brush_Square", "Brush_Circle", "Brush_Picker", "Tool_Line",
                                 "Tool_Box",    "Tool_Fill",    "Tool_Select",  "Tool_Text"};
constexpr std::int32_t kToolCount = std::int32_t(std::size(kToolKeys));
}  // namespace

void FMain::SetBrush(std::int32_t kind) {
  lBrush = kind;
  if (kind >= 0 && kind < kToolCount) tlb_Editor->SetCheckByKey(QLatin1String(kToolKeys[kind]));
  tlb_Editor->Update();
}

void FMain::tlb_Editor_ButtonClick(const QString& key) {
  // The box style is a choice of its own, outside the group.
  if (key == QLatin1String("Tool_Style")) {
    CycleBoxStyle();
    return;
  }
  if (!sCheckedBrushKey.isEmpty())
    if (KeyedToolbar::Button* b = tlb_Editor->ButtonByKey(sCheckedBrushKey)) b->SetChecked(false);
  tlb_Editor->SetCheckByKey(key);
  sCheckedBrushKey = key;
  // Exact comparison: the bar reports keys as they were made.
  for (std::int32_t kind = 0; kind < kToolCount; ++kind) {
    if (key == QLatin1String(kToolKeys[kind])) {
      if (kind != lBrush) LeaveTool();
      lBrush = kind;
      break;
    }
  }
  tlb_Editor->Update();
}
