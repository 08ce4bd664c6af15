#pragma once
// The palette: a list of character codes in columns. Items run down each
// column and on into the next; a set number of columns shows at once and
// the rest scroll sideways. Each item is drawn with its code page 437 glyph.
#include "model/CellGrid.h"

#include <QListWidget>
#include <QString>
#include <array>
#include <cstdint>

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
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  void AddCode(std::uint8_t code);
  std::uint8_t CodeAt(int index) const;
  // The chosen item's character; empty when none is chosen.
  CellChar Text() const;
  const GlyphFont& glyphFont() const { return font_; }

 signals:
  // An item was chosen by the mouse or the keyboard.
  void Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void updateGrid();
  const GlyphFont& font_;
  int columns_ = 1;
};
