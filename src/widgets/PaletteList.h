#pragma once
// The palette: a list of character codes in columns. Items run down each
// column and on into the next; a set number of columns shows at once and
// the rest scroll sideways. Each item is drawn with its code page 437 glyph.
#include "canvas/ZoomedGlyphs.h"
#include "core/CellGrid.h"

#include <QListWidget>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class GlyphFont;

struct PaletteCategory {
  QString name;
  int firstCode;
  int lastCode;
  int columns;
};

// The categories of the palette, in the order the drop-down offers them.
const std::array<PaletteCategory, 3>& PaletteCategories();

class PaletteList : public QListWidget {
  Q_OBJECT
 public:
  explicit PaletteList(QWidget* parent);

  // Columns shown at once.
  int columns() const { return columns_; }
  void setColumns(int columns);
  // The codes listed, in order, replacing what was there.
  void showCodes(int first, int last);
  void addCode(std::uint8_t code);
  std::uint8_t codeAt(int index) const;
  // The chosen item's character; empty when none is chosen.
  CellChar currentCode() const;
  const GlyphFont& glyphFont() const { return font_; }
  // Each glyph's ink on its own background, as a coloured picture's cells;
  // none for the theme's colours.
  void setShade(std::optional<ZoomedGlyphs::Shade> shade);
  std::optional<ZoomedGlyphs::Shade> shade() const { return shade_; }

 signals:
  // An item was chosen by the mouse or the keyboard.
  void codeChosen();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void updateGrid();
  const GlyphFont& font_;
  int columns_ = 1;
  std::optional<ZoomedGlyphs::Shade> shade_;
};
