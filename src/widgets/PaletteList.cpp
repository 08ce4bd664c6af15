/*
 * Shows character codes as glyphs in a grid that fits itself to the list's size. showCodes fills
 * the list with items that carry their code under kCodeRole; GlyphDelegate paints from that role,
 * and codeAt and currentCode read it back. updateGrid works out the cell size again whenever the
 * codes, the column count or the widget's size change. Clicks and key moves both end in
 * codeChosen, after which a listener can ask for currentCode.
 */
#include "widgets/PaletteList.h"

#include "core/Cp437.h"
#include "canvas/GlyphFont.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int kCodeRole = Qt::UserRole;

class GlyphDelegate : public QStyledItemDelegate {
 public:
  GlyphDelegate(PaletteList* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) p->fillRect(option.rect, option.palette.color(QPalette::Highlight));
    const GlyphFont& f = list_->glyphFont();
    const QPoint at(option.rect.left() + (option.rect.width() - f.cellWidth()) / 2,
                    option.rect.top() + (option.rect.height() - f.cellHeight()) / 2);
    if (const std::optional<ZoomedGlyphs::Shade> shade = list_->shade()) {
      // Covers the highlight within the glyph's cell, so a selected item shows it only in the
      // margin around the cell.
      p->fillRect(QRect(at, QSize(f.cellWidth(), f.cellHeight())), QColor(shade->back));
      p->setPen(QColor(shade->ink));
    } else {
      p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    }
    f.drawCode(*p, at, std::uint8_t(index.data(kCodeRole).toInt()));
  }

  // Follows the grid, so an item fills its cell and the glyph is centred in it.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return list_->gridSize(); }

 private:
  PaletteList* list_;
};

}  // namespace

// Both codes are inclusive, as showCodes takes them: 176 to 223 is 48 items, 12 in each of 4
// columns.
const std::array<PaletteCategory, 3>& PaletteCategories() {
  static const std::array<PaletteCategory, 3> categories = {{
      {QStringLiteral("All"), 0, 255, 18},
      {QStringLiteral("Normal Characters"), 33, 127, 8},
      {QStringLiteral("Blocks & Lines"), 176, 223, 4},
  }};
  return categories;
}

void PaletteList::setShade(std::optional<ZoomedGlyphs::Shade> shade) {
  if (shade == shade_) return;
  shade_ = shade;
  viewport()->update();
}

PaletteList::PaletteList(QWidget* parent) : QListWidget(parent), font_(GlyphFont::forPoints(9)) {
  setViewMode(QListView::ListMode);
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  setSpacing(0);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setItemDelegate(new GlyphDelegate(this));
  // A click on the item already current emits again, while keyPressEvent needs the row to change.
  connect(this, &QListWidget::itemClicked, this, [this] { emit codeChosen(); });
  updateGrid();
}

void PaletteList::setColumns(int columns) {
  columns_ = qMax(1, columns);
  updateGrid();
}

void PaletteList::showCodes(int first, int last) {
  clear();
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never pass a last of
  // 255.
  for (int code = first; code <= last; ++code) addCode(std::uint8_t(code));
  updateGrid();
}

void PaletteList::addCode(std::uint8_t code) {
  // Code 0 has no glyph: its item is blank.
  auto* item = new QListWidgetItem(code == 0 ? QString() : QString(QChar(cp437::toUnicode(code))));
  // The delegate draws from this code and not from the item's text.
  item->setData(kCodeRole, int(code));
  addItem(item);
}

// index must name an existing item, as item() returns null for any other; currentCode checks for
// that first.
std::uint8_t PaletteList::codeAt(int index) const { return std::uint8_t(item(index)->data(kCodeRole).toInt()); }

CellChar PaletteList::currentCode() const {
  if (currentRow() < 0) return std::nullopt;
  return codeAt(currentRow());
}

void PaletteList::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  updateGrid();
}

void PaletteList::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before && currentRow() >= 0) emit codeChosen();
}

void PaletteList::updateGrid() {
  // Rows are a glyph high, and taller (up to twice) where the list is tall
  // enough to show every code in its columns with room between them; the
  // columns then needed share the width, never more than columns_ of them.
  const int items = qMax(1, count());
  // Rounded up: 256 codes in 18 columns need 15 rows.
  const int perColumn = (items + columns_ - 1) / columns_;
  // The height left beside a horizontal scroll bar, shown or not, so the
  // bar coming and going cannot change the rows and so itself again.
  const int viewHeight = qMax(1, contentsRect().height() - horizontalScrollBar()->sizeHint().height());
  // With those 15 rows and a glyph 16 high, a view of 300 gives rows of 20. A view of 600 would
  // give 40, held to 32.
  const int height = qBound(font_.cellHeight(), viewHeight / perColumn, 2 * font_.cellHeight());
  const int rowsShown = qMax(1, viewHeight / height);
  // In that view of 600, 18 rows of 32 fit, so 15 columns are enough and each gets wider. In a
  // view of 160, 10 rows would need 26 columns; 18 show and the rest scroll.
  const int columns = qBound(1, (items + rowsShown - 1) / rowsShown, columns_);
  const QSize grid(qMax(1, viewport()->width() / columns), height);
  // A new grid can lay the list out again and resize the viewport, which leads back here; skipping
  // an equal size ends the round.
  if (grid != gridSize()) setGridSize(grid);
}
