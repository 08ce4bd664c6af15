// The half-block brush: each cell of a coloured picture is two stacked
// pixels. The left button paints the pen's foreground into the half under
// the pointer, the right its background, the other half keeping its own
// colour (core/HalfBlock.h chooses the character and attribute). A drag
// paints every pixel on its way, one step a stroke; in line mode a drag
// draws a line of pixels from its press to its release. A plain picture has
// no colours to paint: the brush does nothing there.
#include "core/HalfBlock.h"
#include "core/Picture.h"
#include "tools/CharacterSlots.h"
#include "tools/Tool.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>

namespace {

// A pixel: its row counts half cells from 1 at the picture's top.
drawing::Cell pixelOf(const CellEvent& e) { return {e.cell.row * 2 - (e.lowerHalf ? 0 : 1), e.cell.col}; }

class HalfBlockTool : public Tool {
 public:
  bool holdsButton() const override { return button_ != Qt::NoButton; }

  QWidget* options(ToolContext&, QWidget* parent) override {
    panel_ = new QFrame(parent);
    panel_->setObjectName(QStringLiteral("halfBlockPanel"));
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(3, 3, 3, 3);
    line_ = new QCheckBox(QStringLiteral("Line"), panel_);
    line_->setObjectName(QStringLiteral("halfBlockLineBox"));
    line_->setToolTip(QStringLiteral("A drag draws a straight line of half-block pixels"));
    line_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(line_);
    panel_->adjustSize();
    return panel_;
  }

  void press(ToolContext& c, const CellEvent& e) override {
    if (button_ != Qt::NoButton || !c.picture.coloured()) return;
    if (e.button != Qt::LeftButton && e.button != Qt::RightButton) return;
    button_ = e.button;
    from_ = last_ = pixelOf(e);
    if (lineMode()) return;
    c.picture.beginStep();
    paintPixel(c, last_);
  }

  void move(ToolContext& c, const CellEvent& e) override {
    if (button_ == Qt::NoButton || lineMode()) return;
    const drawing::Cell to = pixelOf(e);
    const std::vector<drawing::Cell> path = drawing::pathCells(last_, to);
    last_ = to;
    for (std::size_t i = 1; i < path.size(); ++i) paintPixel(c, path[i]);
  }

  void release(ToolContext& c, const CellEvent& e) override {
    if (button_ == Qt::NoButton || e.button != button_) return;
    if (lineMode()) {
      c.picture.beginStep();
      for (const drawing::Cell& p : drawing::pathCells(from_, pixelOf(e))) paintPixel(c, p);
    }
    if (c.picture.inStep()) c.picture.endStep();
    button_ = Qt::NoButton;
  }

  void cancel(ToolContext& c) override { leave(c); }
  void leave(ToolContext& c) override {
    if (button_ != Qt::NoButton && c.picture.inStep()) c.picture.endStep();
    button_ = Qt::NoButton;
  }

 private:
  bool lineMode() const { return line_ && line_->isChecked(); }

  void paintPixel(ToolContext& c, drawing::Cell pixel) {
    const int row = (pixel.row + 1) / 2;
    if (!c.picture.contains(row, pixel.col)) return;
    const halfblock::Half half = pixel.row % 2 ? halfblock::Half::Top : halfblock::Half::Bottom;
    const int colour = button_ == Qt::LeftButton ? c.characters.foreground() : c.characters.background();
    const halfblock::Painted p = halfblock::paint(c.picture.at(row, pixel.col), c.picture.attributeAt(row, pixel.col),
                                                  half, colour, c.picture.look().ice);
    c.picture.setCell(row, pixel.col, p.code, p.attribute);
  }

  Qt::MouseButton button_ = Qt::NoButton;
  drawing::Cell from_, last_;
  QPointer<QFrame> panel_;
  QCheckBox* line_ = nullptr;
};

}  // namespace

std::unique_ptr<Tool> makeHalfBlockTool() { return std::make_unique<HalfBlockTool>(); }
