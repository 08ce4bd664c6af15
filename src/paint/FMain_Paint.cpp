// Brush strokes, the brush bar, the character slots and the palette.
#include "app/FMain.h"
#include "app/KeyedToolbar.h"
#include "app/Widgets.h"
#include "canvas/CanvasView.h"
#include "paint/PaletteList.h"

#include <QComboBox>

// Wires the widgets to their handlers: canvas mouse events go to HandleImageMouse, bar clicks to
// tlb_Editor_ButtonClick, and palette and slot clicks to the slot code.
void FMain::connectPaint() {
  connect(pic_Image, &CanvasView::mouse, this, [this](int kind, int button, float x, float y) {
    HandleImageMouse(kind, std::int16_t(button), x, y);
  });
  connect(tlb_Editor, &KeyedToolbar::ButtonClick, this,
          [this](int, const QString& key) { tlb_Editor_ButtonClick(key); });
  connect(cbo_Palette, &QComboBox::activated, this, [this] { cbo_Palette_Click(); });
  connect(lst_Palette, &PaletteList::Click, this, [this] { lst_Palette_Click(); });
  // Slots count from 1; i is captured by value, so each connection keeps its own number.
  for (std::int16_t i = 1; i <= 2; ++i) {
    connect(pic_Char[i], &ColorBox::clicked, this, [this, i] { SelectCharSlot(i); });
    connect(lbl_Char[i], &GlyphLabel::clicked, this, [this, i] { SelectCharSlot(i); });
  }
}
