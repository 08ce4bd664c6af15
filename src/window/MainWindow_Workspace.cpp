// The window as a workspace of Qt's own parts: dock panels, tool bars and a
// status bar round the canvas; and the switch to the classic layout, whose
// controls stand where earlier versions put them.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "core/Version.h"
#include "document/Document.h"
#include "tools/BrushBar.h"
#include "tools/SelectTool.h"
#include "tools/Tool.h"
#include "tools/ToolBox.h"
#include "widgets/ColourBar.h"
#include "widgets/ActionStrip.h"
#include "widgets/Anchors.h"
#include "widgets/CellReadout.h"
#include "widgets/CodeChart.h"
#include "widgets/PageTabs.h"
#include "widgets/PaletteList.h"
#include "widgets/SlotWidgets.h"
#include "window/SessionSide.h"
#include "window/StartLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kZoomStepCount = int(std::size(CanvasPane::kZoomSteps));

// The largest step at or below a zoom: where the slider stands for it.
int stepAtOrBelow(int percent) {
  int index = 0;
  for (int i = 0; i < kZoomStepCount; ++i)
    if (CanvasPane::kZoomSteps[i] <= percent) index = i;
  return index;
}

// The bars' and panels' tools: every action of a strip's buttons, in order.
QList<QAction*> stripActions(const ActionStrip* strip) {
  QList<QAction*> actions;
  for (QToolButton* b : strip->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (b->defaultAction() && b != strip->moreButton()) actions << b->defaultAction();
  return actions;
}

// The workspace's layout of a widget goes; the widgets it placed stay.
void dropLayout(QWidget* w) { delete w->layout(); }

}  // namespace

QDockWidget* MainWindow::addPanel(const QString& title, const char* name, QWidget* contents,
                                  Qt::DockWidgetArea area) {
  auto* dock = new QDockWidget(title, this);
  dock->setObjectName(QLatin1String(name));
  dock->setWidget(contents);
  dock->toggleViewAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
  addDockWidget(area, dock);
  panels_ << dock;
  if (panelsMenu_) panelsMenu_->addAction(dock->toggleViewAction());
  dock->setVisible(layout_ == Layout::Workspace);
  return dock;
}

void MainWindow::moveToPanel(QWidget* w) {
  classicPlaces_.push_back({w, w->parentWidget(), w->geometry()});
  anchors_->setFollowing(w, false);
}

void MainWindow::buildWorkspace() {
  // The tool bars show the strips' own actions: one set of actions, two ways to reach them.
  fileToolBar_ = new QToolBar(QStringLiteral("File"), this);
  fileToolBar_->setObjectName(QStringLiteral("fileToolBar"));
  fileToolBar_->addActions(stripActions(fileBar_));
  addToolBar(Qt::TopToolBarArea, fileToolBar_);
  toolBar_ = new QToolBar(QStringLiteral("Tools"), this);
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  QAction* noTool = findChild<QAction*>(QStringLiteral("noToolAction"), Qt::FindDirectChildrenOnly);
  for (QAction* a : stripActions(toolStrip_))
    if (a != noTool) toolBar_->addAction(a);
  addToolBar(Qt::LeftToolBarArea, toolBar_);
  connect(toolBox_.get(), &ToolBox::added, this, [this](Tool& tool) { toolBar_->addAction(toolBox_->actionFor(tool)); });
  for (QToolBar* bar : {fileToolBar_, toolBar_}) {
    bar->toggleViewAction()->setObjectName(bar->objectName() + QStringLiteral("Action"));
    bar->hide();
  }

  // The Characters panel: the slots above the palette and its categories.
  auto* characters = new QWidget;
  auto* column = new QVBoxLayout(characters);
  slotsPlace_ = new QWidget;
  slotsPlace_->setObjectName(QStringLiteral("slotsPlace"));
  column->addWidget(slotsPlace_);
  // The palette's place: the palette widget and the category list above it.
  palettePlace_ = new QWidget;
  palettePlace_->setObjectName(QStringLiteral("palettePlace"));
  column->addWidget(palettePlace_, 1);
  charactersDock_ = addPanel(QStringLiteral("Characters"), "charactersPanel", characters, Qt::RightDockWidgetArea);

  // The Brush panel: the brush bar and the box style.
  auto* brush = new QWidget;
  auto* brushColumn = new QVBoxLayout(brush);
  brushPlace_ = new QWidget;
  brushColumn->addWidget(brushPlace_);
  auto* styleRow = new QHBoxLayout;
  auto* styleCaption = new QLabel(QStringLiteral("Box style:"));
  boxStyleBox_ = new QComboBox;
  boxStyleBox_->setObjectName(QStringLiteral("boxStyleBox"));
  boxStyleBox_->setFocusPolicy(Qt::NoFocus);
  for (int i = 0; i < drawing::kStyleCount; ++i) boxStyleBox_->addItem(QLatin1String(drawing::styleName(drawing::Style(i))));
  boxStyleBox_->setCurrentIndex(int(toolBox_->style()));
  boxStyleBox_->setToolTip(styleAction_->toolTip());
  connect(boxStyleBox_, &QComboBox::activated, this, [this](int i) { toolBox_->setStyle(drawing::Style(i)); });
  connect(toolBox_.get(), &ToolBox::styleChanged, boxStyleBox_, [this](drawing::Style s) {
    boxStyleBox_->setCurrentIndex(int(s));
    boxStyleBox_->setToolTip(styleAction_->toolTip());
  });
  styleRow->addWidget(styleCaption);
  styleRow->addWidget(boxStyleBox_, 1);
  brushColumn->addLayout(styleRow);
  auto* colourOnly = new QToolButton;
  colourOnly->setObjectName(QStringLiteral("colourOnlyButton"));
  colourOnly->setDefaultAction(colourOnlyAction_);
  colourOnly->setToolButtonStyle(Qt::ToolButtonTextOnly);
  colourOnly->setFocusPolicy(Qt::NoFocus);
  brushColumn->addWidget(colourOnly);
  // The Characters panel takes the height the others do not need.
  brush->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  brushDock_ = addPanel(QStringLiteral("Brush"), "brushPanel", brush, Qt::RightDockWidgetArea);

  // A panel of one place, which the layout switch fills and empties, no taller than its contents.
  const auto placePanel = [this](const QString& title, const char* name, QWidget*& place) {
    auto* panel = new QWidget;
    auto* placeColumn = new QVBoxLayout(panel);
    place = new QWidget;
    placeColumn->addWidget(place);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return addPanel(title, name, panel, Qt::RightDockWidgetArea);
  };
  dimensionsDock_ = placePanel(QStringLiteral("Dimensions"), "dimensionsPanel", dimensionsPlace_);
  // The colour bar, beside the Characters panel.
  coloursDock_ = placePanel(QStringLiteral("Colours"), "coloursPanel", coloursPlace_);
  // Above the Characters panel, its slots under the colours.
  splitDockWidget(charactersDock_, coloursDock_, Qt::Vertical);
  splitDockWidget(coloursDock_, charactersDock_, Qt::Vertical);

  // The status bar, in reading order: the cell under the pointer, the
  // selection's size, the form, the zoom.
  QStatusBar* status = statusBar();
  status->setObjectName(QStringLiteral("statusBar"));
  cellLabel_ = new CellReadout(status, GlyphFont::forPixels(12), canvas().frameClock());
  cellLabel_->setObjectName(QStringLiteral("cellLabel"));
  cellLabel_->setShowsCode(true);
  cellLabel_->setContentsMargins(4, 0, 0, 0);
  cellLabel_->setMinimumWidth(cellLabel_->sizeHint().width());
  selectionLabel_ = new QLabel(status);
  selectionLabel_->setObjectName(QStringLiteral("selectionLabel"));
  selectionLabel_->setToolTip(QStringLiteral("The selection's size: columns by rows"));
  statusFormLabel_ = new QLabel(status);
  statusFormLabel_->setObjectName(QStringLiteral("statusFormLabel"));
  zoomBox_ = new QSpinBox(status);
  zoomBox_->setObjectName(QStringLiteral("zoomBox"));
  zoomBox_->setRange(CanvasPane::kZoomSteps[0], CanvasPane::kZoomSteps[kZoomStepCount - 1]);
  zoomBox_->setSuffix(QStringLiteral("%"));
  zoomBox_->setKeyboardTracking(false);
  zoomBox_->setAccelerated(true);
  zoomBox_->setToolTip(QStringLiteral("The zoom, from %1% to %2%")
                           .arg(CanvasPane::kZoomSteps[0])
                           .arg(CanvasPane::kZoomSteps[kZoomStepCount - 1]));
  connect(zoomBox_, &QSpinBox::valueChanged, canvasPane_, &CanvasPane::setAnyZoom);
  fitButton_ = new QToolButton(status);
  fitButton_->setObjectName(QStringLiteral("fitButton"));
  fitButton_->setText(QStringLiteral("Fit"));
  fitButton_->setAutoRaise(true);
  fitButton_->setFocusPolicy(Qt::NoFocus);
  if (QAction* fit = findChild<QAction*>(QStringLiteral("fitAction"), Qt::FindDirectChildrenOnly)) {
    fitButton_->setToolTip(fit->toolTip());
    connect(fitButton_, &QToolButton::clicked, fit, &QAction::trigger);
  }
  zoomSlider_ = new QSlider(Qt::Horizontal, status);
  zoomSlider_->setObjectName(QStringLiteral("zoomSlider"));
  zoomSlider_->setRange(0, kZoomStepCount - 1);
  zoomSlider_->setPageStep(1);
  zoomSlider_->setFocusPolicy(Qt::NoFocus);
  zoomSlider_->setFixedWidth(16 * kZoomStepCount);
  zoomSlider_->setToolTip(QStringLiteral("The zoom steps"));
  connect(zoomSlider_, &QSlider::valueChanged, this, [this](int i) {
    // A zoom between the steps stands at the step below it until moved.
    if (stepAtOrBelow(canvasPane_->zoom()) != i) canvasPane_->setZoom(CanvasPane::kZoomSteps[i]);
  });
  statusVersionLabel_ = new QLabel(QStringLiteral("ver ") + QString::fromLatin1(glyphmill::version()), status);
  statusVersionLabel_->setObjectName(QStringLiteral("statusVersionLabel"));
  for (QWidget* part : std::initializer_list<QWidget*>{cellLabel_, selectionLabel_, statusFormLabel_, zoomBox_,
                                                       fitButton_, zoomSlider_})
    status->addWidget(part);
  status->addPermanentWidget(statusVersionLabel_);
  status->hide();
  connect(canvasPane_, &CanvasPane::zoomChanged, this, &MainWindow::showWorkspaceZoom);
  connect(&canvas(), &CanvasView::cellMoved, this,
          [this](drawing::Cell cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers) { showPointer(cell, buttons); });
  connect(&canvas(), &CanvasView::cellPressed, this,
          [this](drawing::Cell cell, Qt::MouseButton button, Qt::KeyboardModifiers) { showPointer(cell, button); });
  connect(&canvas(), &CanvasView::cellReleased, this,
          [this](drawing::Cell cell, Qt::MouseButton, Qt::KeyboardModifiers) { showPointer(cell, Qt::NoButton); });
  showWorkspaceZoom();
  showForm();

  buildSessionPanel();

  // View: the panels, the icons' size and the classic layout.
  viewMenu_->addSeparator();
  panelsMenu_ = viewMenu_->addMenu(QStringLiteral("&Panels"));
  panelsMenu_->setObjectName(QStringLiteral("panelsMenu"));
  for (QDockWidget* dock : std::as_const(panels_)) panelsMenu_->addAction(dock->toggleViewAction());
  panelsMenu_->addSeparator();
  panelsMenu_->addAction(fileToolBar_->toggleViewAction());
  panelsMenu_->addAction(toolBar_->toggleViewAction());
  iconSizeMenu_ = viewMenu_->addMenu(QStringLiteral("&Icon Size"));
  iconSizeMenu_->setObjectName(QStringLiteral("iconSizeMenu"));
  iconSizeActions_ = new QActionGroup(iconSizeMenu_);
  const char* const sizeNames[] = {"Small", "Medium", "Large"};
  for (int i = 0; i < int(std::size(kIconSizes)); ++i) {
    const int pixels = kIconSizes[i];
    QAction* a = iconSizeMenu_->addAction(QStringLiteral("%1 (%2 px)").arg(QLatin1String(sizeNames[i])).arg(pixels));
    a->setObjectName(QStringLiteral("iconSize%1Action").arg(pixels));
    a->setCheckable(true);
    iconSizeActions_->addAction(a);
    connect(a, &QAction::triggered, this, [this, pixels] { setToolIconSize(pixels); });
  }
  classicLayoutAction_ = makeAction(QStringLiteral("classicLayoutAction"), QStringLiteral("Classic Layout"), {});
  classicLayoutAction_->setCheckable(true);
  connect(classicLayoutAction_, &QAction::triggered, this, [this](bool classic) {
    setLayoutMode(classic ? Layout::Classic : Layout::Workspace);
    if (!isMaximized() && !isFullScreen()) {
      // About the same centre, so the grown workspace stays on the screen.
      const QPoint centre = frameGeometry().center();
      resize(classic ? minimumSize() : size().expandedTo(openingSize()));
      move(pos() + centre - frameGeometry().center());
    }
    emit settingsChanged();
  });
  viewMenu_->addAction(classicLayoutAction_);
  setToolIconSize(defaultIconSize());
}

int MainWindow::defaultIconSize() const {
  // A screen whose text is scaled up (more logical dots an inch than 96)
  // gets icons to match; Qt's own scale factor already scales every size.
  const QScreen* s = screen();
  const qreal scale = s ? s->logicalDotsPerInch() / 96.0 : 1.0;
  return scale >= 1.5 ? 32 : 24;
}

void MainWindow::setToolIconSize(int pixels) {
  if (std::find(std::begin(kIconSizes), std::end(kIconSizes), pixels) == std::end(kIconSizes)) return;
  toolIconSize_ = pixels;
  for (QToolBar* bar : {fileToolBar_, toolBar_}) bar->setIconSize(QSize(pixels, pixels));
  for (QAction* a : iconSizeActions_->actions())
    a->setChecked(a->objectName() == QStringLiteral("iconSize%1Action").arg(pixels));
}

QSize MainWindow::openingSize() const {
  if (layout_ == Layout::Classic) return minimumSize();
  const QScreen* s = screen();
  if (!s) return minimumSize();
  return (s->availableGeometry().size() * 3 / 4).expandedTo(minimumSize());
}

void MainWindow::setLayoutMode(Layout layout) {
  if (classicLayoutAction_) classicLayoutAction_->setChecked(layout == Layout::Classic);
  if (layout == layout_) return;
  layout_ = layout;
  const bool workspace = layout == Layout::Workspace;
  QWidget* editor = pages_->page(Editor);
  // The parts only the classic layout shows.
  for (QWidget* w : std::initializer_list<QWidget*>{fileBar_, toolStrip_, versionLabel_, positionLabel_, formLabel_,
                                                    zoomLabel_, paletteBox_, dimensionsBox_})
    w->setVisible(!workspace);
  panelsMenu_->setEnabled(workspace);
  iconSizeMenu_->setEnabled(workspace);
  if (workspace) {
    menuBar()->setMinimumHeight(0);
    menuBar()->setMaximumHeight(QWIDGETSIZE_MAX);
    // The pages fill the window's middle, the canvas its page below the tabs.
    anchors_->setFollowing(pages_, false);
    anchors_->setFollowing(canvasPane_, false);
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(pages_);
    auto* page = new QVBoxLayout(editor);
    page->setContentsMargins(0, pages_->tabBar()->sizeHint().height(), 0, 0);
    page->addWidget(canvasPane_);

    auto* brush = new QVBoxLayout(brushPlace_);
    brush->setContentsMargins(0, 0, 0, 0);
    moveToPanel(brushBar_);
    brush->addWidget(brushBar_);
    auto* coloursRow = new QVBoxLayout(coloursPlace_);
    coloursRow->setContentsMargins(0, 0, 0, 0);
    moveToPanel(colourBar_);
    coloursRow->addWidget(colourBar_);
    auto* slotRow = new QHBoxLayout(slotsPlace_);
    slotRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
      auto* slot = new QVBoxLayout;
      for (QWidget* w : std::initializer_list<QWidget*>{slotCaption_[i], slotBox_[i], slotCode_[i]}) {
        moveToPanel(w);
        slot->addWidget(w, 0, Qt::AlignHCenter);
      }
      slotBox_[i]->setMinimumSize(start_layout::kSlotBox[i].size());
      slotRow->addLayout(slot);
    }
    slotRow->addStretch(1);
    // The code chart in the panel; the classic palette list keeps its place.
    setWorkspaceLook(true);
    auto* palette = new QVBoxLayout(palettePlace_);
    palette->setContentsMargins(0, 0, 0, 0);
    moveToPanel(paletteCategory_);
    palette->addWidget(paletteCategory_);
    palette->addWidget(chartScroll_, 1);
    auto* grid = new QGridLayout(dimensionsPlace_);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* const names[] = {"rowsLabel", "columnsLabel"};
    for (int r = 0; r < 2; ++r) {
      QWidget* row[] = {dimensionsBox_->findChild<QLabel*>(QLatin1String(names[r])), r == 0 ? rowsEdit_ : columnsEdit_,
                        r == 0 ? cancelDimensionsButton_ : setDimensionsButton_};
      for (int c = 0; c < 3; ++c) {
        moveToPanel(row[c]);
        grid->addWidget(row[c], r, c);
      }
    }
    for (const ClassicPlace& p : classicPlaces_) p.widget->show();
    for (QToolBar* bar : {fileToolBar_, toolBar_}) bar->show();
    // The Session panel only once there is a session to show.
    for (QDockWidget* dock : std::as_const(panels_))
      if (dock != sessionDock_ || session_->phase != SessionSide::Phase::None) dock->show();
    statusBar()->show();
    if (!workspaceState_.isEmpty()) restoreState(workspaceState_);
    // Arranged now, not at the next turn of the event loop: a look at the
    // window right after the switch finds every control placed.
    QWidget::layout()->activate();
    return;
  }

  workspaceState_ = saveState();
  setWorkspaceLook(false);
  for (QToolBar* bar : {fileToolBar_, toolBar_}) bar->hide();
  for (QDockWidget* dock : std::as_const(panels_)) dock->hide();
  statusBar()->hide();
  dropLayout(slotsPlace_);
  dropLayout(palettePlace_);
  dropLayout(dimensionsPlace_);
  dropLayout(brushPlace_);
  dropLayout(coloursPlace_);
  dropLayout(editor);
  dropLayout(body_);
  // Each control back where it stood, in its classic parent.
  for (const ClassicPlace& p : classicPlaces_) {
    p.widget->setParent(p.parent);
    p.widget->setGeometry(p.geometry);
    p.widget->show();
    anchors_->setFollowing(p.widget, true);
  }
  classicPlaces_.clear();
  menuBar()->setFixedHeight(start_layout::kMenuBarHeight);
  QWidget::layout()->activate();
  anchors_->setFollowing(pages_, true);
  anchors_->setFollowing(canvasPane_, true);
}

void MainWindow::showWorkspaceZoom() {
  const int zoom = canvasPane_->zoom();
  {
    const QSignalBlocker blocker(zoomBox_);
    zoomBox_->setValue(zoom);
  }
  const QSignalBlocker blocker(zoomSlider_);
  zoomSlider_->setValue(stepAtOrBelow(zoom));
}

void MainWindow::showPointer(drawing::Cell cell, Qt::MouseButtons buttons) {
  const Picture& picture = document_->picture();
  const CellChar code = picture.contains(cell.row, cell.col) ? picture.at(cell.row, cell.col) : CellChar();
  cellLabel_->showCell(cell.row, cell.col, code ? std::optional<std::uint8_t>(*code) : std::nullopt,
                       CellReadout::coloursAt(picture.grid(), cell.row, cell.col), readoutHalf());
  // While the selection is dragged, its size.
  QString size;
  if (buttons != Qt::NoButton && &toolBox_->current() == &selectTool())
    if (const std::optional<drawing::Rect> r = selectTool().selection(toolBox_->context()))
      size = QStringLiteral("%1 x %2").arg(r->cols()).arg(r->rows());
  selectionLabel_->setText(size);
}
