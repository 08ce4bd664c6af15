// Brush strokes, the brush bar, the character slots and the palette.
#include "app/FMain.h"
#include "app/KeyedToolbar.h"
#include "app/Widgets.h"
#include "canvas/CanvasView.h"
#include "canvas/Units.h"
#include "paint/PaletteList.h"

#include <QComboBox>
#include <QLabel>

void FMain::connectPaint() {
  // The readout changes with nearly every move. Drawn opaque in the button
  // face, as a label is by default, it repaints without the tab pane under it.
  QPalette pal = lbl_Pos->palette();
  pal.setColor(QPalette::Window, units::toQColor(units::kButtonFace));
  lbl_Pos->setPalette(pal);
  lbl_Pos->setAutoFillBackground(true);

  connect(pic_Image, &CanvasView::mouse, this, [this](int kind, int button, float x, float y) {
    HandleImageMouse(kind, std::int16_t(button), x, y);
  });
  connect(tlb_Editor, &KeyedToolbar::ButtonClick, this,
          [this](int, const QString& key) { tlb_Editor_ButtonClick(key); });
  connect(cbo_Palette, &QComboBox::activated, this, [this] { cbo_Palette_Click(); });
  connect(lst_Palette, &PaletteList::Click, this, [this] { lst_Palette_Click(); });
  for (std::int16_t i = 1; i <= 2; ++i) {
    connect(pic_Char[i], &ColorBox::clicked, this, [this, i] { SelectCharSlot(i); });
    connect(lbl_Char[i], &GlyphLabel::clicked, this, [this, i] { SelectCharSlot(i); });
  }
}
