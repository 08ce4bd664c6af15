// The workspace's look of the canvas, the palette, the slots and the Source
// page, switched with the layout as a whole; in the classic layout the
// window looks as it always has.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "canvas/GlyphFont.h"
#include "tools/CharacterSlots.h"
#include "widgets/Anchors.h"
#include "widgets/CodeChart.h"
#include "widgets/PageTabs.h"
#include "widgets/PaletteList.h"
#include "widgets/SlotWidgets.h"
#include "widgets/SourceEdit.h"
#include "window/StartLayout.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

void MainWindow::connectLook() {
  rulersAction_ = makeAction(QStringLiteral("rulersAction"), QStringLiteral("Rulers"), {});
  rulersAction_->setCheckable(true);
  rulersAction_->setChecked(true);
  rulersAction_->setVisible(false);
  // Beside the other guides of the view.
  const QList<QAction*> items = viewMenu_->actions();
  const qsizetype grid = items.indexOf(gridAction_);
  viewMenu_->insertAction(grid >= 0 && grid + 1 < items.size() ? items[grid + 1] : nullptr, rulersAction_);
  connect(rulersAction_, &QAction::toggled, this,
          [this](bool on) { canvasPane_->setRulersShown(workspaceLook_ && on); });
  connect(pages_->tabBar(), &QTabBar::currentChanged, this, &MainWindow::showZoom);
  connect(sourceEdit_, &SourceEdit::zoomChanged, this, &MainWindow::showZoom);
  connect(canvasPane_, &CanvasPane::faceChanged, this, &MainWindow::showWorkspaceFace);
}

bool MainWindow::sourceZooms() const { return workspaceLook_ && currentPage() == Source; }

void MainWindow::setWorkspaceLook(bool on) {
  if (on == workspaceLook_) return;
  workspaceLook_ = on;
  if (on && !codeChart_) {
    // In the Characters panel, where the workspace's layout places it; it
    // scrolls where the panels share a short screen rather than spill over
    // the next panel.
    chartScroll_ = new QScrollArea(palettePlace_);
    chartScroll_->setObjectName(QStringLiteral("codeChartScroll"));
    chartScroll_->setFrameShape(QFrame::NoFrame);
    chartScroll_->setWidgetResizable(true);
    chartScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    codeChart_ = new CodeChart(chartScroll_, canvasPane_->face());
    codeChart_->setObjectName(QStringLiteral("codeChart"));
    chartScroll_->setWidget(codeChart_);
    fitChartScroll();
    connect(codeChart_, &CodeChart::codeChosen, this, [this](std::uint8_t code) { characters_->fillActive(code); });
    auto showChosen = [this] { codeChart_->setCurrentCode(characters_->code(characters_->active())); };
    connect(characters_.get(), &CharacterSlots::codeChanged, codeChart_, showChosen);
    connect(characters_.get(), &CharacterSlots::activeChanged, codeChart_, showChosen);
    showChosen();
    auto showCategory = [this] {
      for (const PaletteCategory& c : PaletteCategories())
        if (c.name == paletteCategory_->currentText()) codeChart_->setShownRange(c.firstCode, c.lastCode);
    };
    connect(paletteCategory_, &QComboBox::activated, codeChart_, showCategory);
    showCategory();
  }
  if (chartScroll_) chartScroll_->setVisible(on);
  palette_->setVisible(!on);
  canvasPane_->setCentred(on);
  canvasPane_->setRulersShown(on && rulersAction_->isChecked());
  rulersAction_->setVisible(on);
  showWorkspaceFace();
  showZoom();
}

// The chart's whole width always shows, with room kept for the bar that
// scrolls its rows.
void MainWindow::fitChartScroll() {
  chartScroll_->setMinimumWidth(codeChart_->minimumSizeHint().width() +
                                chartScroll_->verticalScrollBar()->sizeHint().width());
}

void MainWindow::showWorkspaceFace() {
  if (!workspaceLook_) {
    const GlyphFont& slotFont = GlyphFont::forPoints(13.5);
    for (GlyphLabel* glyph : slotGlyph_) glyph->setGlyphFont(slotFont);
    sourceEdit_->setFace(std::nullopt);
    return;
  }
  const glyph_tables::Face face = canvasPane_->face();
  codeChart_->setFace(face);
  fitChartScroll();
  for (GlyphLabel* glyph : slotGlyph_) glyph->setGlyphFont(GlyphFont::forFace(face));
  sourceEdit_->setFace(face);
  // A chart made just now takes the picture's colours.
  showColours();
}
