// The window's view of the canvas: the zoom by keys and buttons, and the
// readouts under the canvas.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "widgets/ActionStrip.h"
#include "widgets/CellReadout.h"
#include "widgets/Icons.h"
#include "widgets/Keys.h"
#include "widgets/CodeChart.h"
#include "widgets/ColourBar.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "widgets/PaletteList.h"
#include "widgets/Prompts.h"
#include "widgets/SlotWidgets.h"
#include "widgets/SourceEdit.h"

#include <QAction>
#include <QLabel>
#include <optional>

// Makes the zoom, guide, grid and blink actions, joins them to the canvas, and keeps the readouts
// and colour widgets in step with it. Control runs in a circle: an action changes the canvas, and
// the canvas's signals bring back showZoom, showPosition or showColours to update what the window
// shows. The guide, grid and blink toggles also emit settingsChanged, which has them saved.
// connectView must run before restoreSettings, which uses the actions made here, and after
// exportAction_, fileBar_ and zoomLabel_ exist.
void MainWindow::connectView() {
  // Ctrl+= is included because on many keyboards plus is that key with Shift.
  const QList<QKeySequence> inKeys = {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
  const QList<QKeySequence> outKeys = {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
  zoomInAction_ = makeAction(QStringLiteral("zoomInAction"), QStringLiteral("Zoom In"),
                             keys::standard(QKeySequence::ZoomIn, inKeys), inKeys);
  zoomOutAction_ = makeAction(QStringLiteral("zoomOutAction"), QStringLiteral("Zoom Out"),
                              keys::standard(QKeySequence::ZoomOut, outKeys), outKeys);
  zoomResetAction_ =
      makeAction(QStringLiteral("zoomResetAction"), QStringLiteral("Zoom 100%"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  zoomInAction_->setIcon(icons::zoomIn());
  zoomOutAction_->setIcon(icons::zoomOut());
  // sourceZooms() is asked at each trigger, not once here, so the same action serves the source
  // text or the canvas, whichever applies then.
  connect(zoomInAction_, &QAction::triggered, this,
          [this] { sourceZooms() ? sourceEdit_->zoomIn() : canvasPane_->zoomIn(); });
  connect(zoomOutAction_, &QAction::triggered, this,
          [this] { sourceZooms() ? sourceEdit_->zoomOut() : canvasPane_->zoomOut(); });
  connect(zoomResetAction_, &QAction::triggered, this,
          [this] { sourceZooms() ? sourceEdit_->setZoom(100) : canvasPane_->setZoom(100); });
  // buildWorkspace finds this action by its object name to join the Fit button to it, so the name
  // and the window as its parent must stay.
  QAction* fit =
      makeAction(QStringLiteral("fitAction"), QStringLiteral("Fit to Window"), {QKeySequence(Qt::CTRL | Qt::Key_9)});
  connect(fit, &QAction::triggered, canvasPane_, &CanvasPane::fitToWindow);
  // The guide marks the common width of a text screen, 80 columns, or any
  // other the user sets.
  columnGuideAction_ = makeAction(QStringLiteral("columnGuideAction"), QStringLiteral("Column Guide"), {});
  columnGuideAction_->setCheckable(true);
  // Reads guideColumn_ when toggled, so a column set while the guide was off is used once it comes
  // on. No value takes the guide away.
  connect(columnGuideAction_, &QAction::toggled, this, [this](bool on) {
    canvas().setColumnGuide(on ? std::optional<int>(guideColumn_) : std::nullopt);
    emit settingsChanged();
  });
  QAction* guideColumn =
      makeAction(QStringLiteral("guideColumnAction"), QStringLiteral("Guide Column..."), {});
  connect(guideColumn, &QAction::triggered, this, [this] {
    const std::optional<int> column = prompts().askNumber(this, QStringLiteral("Column Guide"),
                                                          QStringLiteral("The guide stands after column:"),
                                                          guideColumn_, 1, 32767);
    if (!column) return;
    // With the guide off, this only stores the column and the check below draws it. With the guide
    // on, this moves it and the check changes nothing, as toggled is not emitted for an unchanged
    // state.
    setGuideColumn(*column);
    columnGuideAction_->setChecked(true);
  });
  gridAction_ = makeAction(QStringLiteral("gridAction"), QStringLiteral("Cell Grid"), {});
  gridAction_->setCheckable(true);
  connect(gridAction_, &QAction::toggled, this, [this](bool on) {
    canvas().setGridShown(on);
    emit settingsChanged();
  });
  // Blinking cells of a coloured picture blink, as the PC showed them, unless turned off.
  blinkAction_ = makeAction(QStringLiteral("blinkAction"), QStringLiteral("Blink"), {});
  blinkAction_->setCheckable(true);
  // Checked before the connection is made, so this starting value does not emit settingsChanged.
  blinkAction_->setChecked(true);
  connect(blinkAction_, &QAction::toggled, this, [this](bool on) {
    canvas().setBlinkEnabled(on);
    emit settingsChanged();
  });
  connect(&canvas(), &CanvasView::lookChanged, this, &MainWindow::showColours);
  connect(canvasPane_, &CanvasPane::zoomChanged, this, &MainWindow::showZoom);
  // buildWorkspace fills the file tool bar from the buttons fileBar_ holds at that moment; one
  // added later would be missing there.
  fileBar_->addButton(exportAction_);
  fileBar_->addButton(zoomInAction_);
  fileBar_->addButton(zoomOutAction_);
  zoomLabel_->setToolTip(zoomResetAction_->toolTip());
  connect(&canvas(), &CanvasView::cellMoved, this,
          [this](drawing::Cell cell, Qt::MouseButtons, Qt::KeyboardModifiers) { showPosition(cell.row, cell.col); });
  connect(&canvas(), &CanvasView::cellPressed, this,
          [this](drawing::Cell cell, Qt::MouseButton, Qt::KeyboardModifiers) { showPosition(cell.row, cell.col); });
  connect(&canvas(), &CanvasView::cellReleased, this,
          [this](drawing::Cell cell, Qt::MouseButton, Qt::KeyboardModifiers) { showPosition(cell.row, cell.col); });
  // Sets the label and the enabled states once, before any zoomChanged has come.
  showZoom();
}

// The percentage is the canvas's in both cases, while the enabled states follow whichever of the
// two the actions would zoom. It therefore has to run again when the answer of sourceZooms()
// changes.
void MainWindow::showZoom() {
  zoomLabel_->setText(QStringLiteral("Zoom: %1%").arg(canvasPane_->zoom()));
  const bool source = sourceZooms();
  zoomInAction_->setEnabled(source ? sourceEdit_->canZoomIn() : canvasPane_->canZoomIn());
  zoomOutAction_->setEnabled(source ? sourceEdit_->canZoomOut() : canvasPane_->canZoomOut());
}

// Passes no character code, unlike showPointer, which fills the status bar's readout from the same
// canvas signals.
void MainWindow::showPosition(int row, int col) {
  positionLabel_->showCell(row, col, std::nullopt, CellReadout::coloursAt(document_->picture().grid(), row, col),
                           readoutHalf());
}

// Only the half block tool tells the two halves of a cell apart; for other tools there is no half
// to show. showPointer uses this too.
std::optional<halfblock::Half> MainWindow::readoutHalf() const {
  if (toolBox_->rowOf(toolBox_->current()).id != QLatin1String("halfBlock")) return std::nullopt;
  return canvasPane_->canvas()->pointerLowerHalf() ? halfblock::Half::Bottom : halfblock::Half::Top;
}

// Runs on each lookChanged. The widgets tested for null here may not exist, so the tests must
// stay.
void MainWindow::showColours() {
  const Picture& picture = document_->picture();
  positionLabel_->setColoured(picture.coloured());
  if (cellLabel_) cellLabel_->setColoured(picture.coloured());
  std::optional<ZoomedGlyphs::Shade> shade;
  const std::uint8_t pen = characters_->attribute();
  if (picture.coloured()) {
    const colour::Look& look = picture.look();
    auto rgb = [&](std::uint8_t i) { return qRgb(look.palette[i][0], look.palette[i][1], look.palette[i][2]); };
    // The background depends on the picture's ice setting as well as the pen, so both go into the
    // shade.
    shade = ZoomedGlyphs::Shade{rgb(colour::foreground(pen)), rgb(colour::shownBackground(pen, look.ice))};
  }
  if (colourBar_) {
    colourBar_->setEnabled(picture.coloured());
    colourBar_->setPalette(picture.look().palette);
    colourBar_->setPair(characters_->foreground(), characters_->background());
  }
  if (coloursAction_) {
    coloursAction_->setChecked(picture.coloured());
    iceAction_->setEnabled(picture.coloured());
    // An uncoloured picture shows the action unchecked and disabled, even if its look has ice set.
    iceAction_->setChecked(picture.coloured() && picture.look().ice);
  }
  // Handed on even when empty, so the glyphs also learn that a picture has no colours.
  for (GlyphLabel* glyph : slotGlyph_) glyph->setShade(shade);
  palette_->setShade(shade);
  if (codeChart_) codeChart_->setShade(shade);
}

// Does not check the range: the prompt and restoreSettings each keep to 1 to 32767 before calling.
// With the guide off the canvas is left alone and the column waits for the next toggle.
void MainWindow::setGuideColumn(int column) {
  guideColumn_ = column;
  if (columnGuideAction_->isChecked()) canvas().setColumnGuide(column);
  columnGuideAction_->setToolTip(QStringLiteral("A line after column %1").arg(column));
  emit settingsChanged();
}
