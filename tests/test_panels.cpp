// The workspace's panels, bars and status bar, found by their object names;
// what the settings keep of them; and the classic layout, whose controls
// stand at their old places however often the layouts change.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "support/Fixtures.h"
#include "tools/ToolBox.h"
#include "widgets/ActionStrip.h"
#include "widgets/CellReadout.h"
#include "widgets/CodeChart.h"
#include "widgets/PageTabs.h"
#include "widgets/PaletteList.h"
#include "window/StartLayout.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Layout = MainWindow::Layout;
namespace layout = start_layout;

// Maps the widget's own top-left corner into the container's coordinates, so a control nested
// several parents deep can be compared with a rectangle given in the container's terms.
// QWidget::mapTo needs the container to be an ancestor of the widget.
QRect placeIn(const QWidget* widget, const QWidget* container) {
  return QRect(widget->mapTo(container, QPoint(0, 0)), widget->size());
}

// Climbs the chain of parents starting from the widget itself, so a widget counts as inside
// itself, and a null widget or null container gives false.
bool inside(const QWidget* widget, const QWidget* container) {
  for (const QWidget* p = widget; p; p = p->parentWidget())
    if (p == container) return true;
  return false;
}

// Object names, looked up with find. The classic check expects each of these hidden and the
// workspace check expects each one docked at the right, so a name added here comes under both.
const char* const kPanels[] = {"charactersPanel", "brushPanel", "dimensionsPanel"};

// Naming the file and the format keeps the tests on a scratch ini instead of the user's own
// settings. Each call makes a new QSettings on that path, and the unique_ptr hands it over to the
// window that will use it.
std::unique_ptr<QSettings> settingsAt(const QString& ini) {
  return std::make_unique<QSettings>(ini, QSettings::IniFormat);
}

// Every control of the classic layout and where it stands in the window's
// body, as the seed's window opens.
void expectClassicPlaces(Window& w) {
  QWidget* body = w.find<QWidget>("body");
  // The layout's rectangles are nested: most are relative to the pages, but those of the palette
  // and dimensions boxes are relative to their box. The palette list, for one, stands in the body
  // at its own corner plus the palette box's corner plus the pages' corner.
  const QPoint pages = layout::kPages.topLeft();
  const QPoint palette = pages + layout::kPalette.topLeft();
  const QPoint dimensions = pages + layout::kDimensions.topLeft();
  const struct {
    const char* name;
    QRect place;
  } controls[] = {
      {"fileBar", layout::kFileBar},
      {"pages", layout::kPages},
      {"toolStrip", layout::kToolStrip.translated(pages)},
      {"canvasPane", layout::kCanvasPane.translated(pages)},
      {"positionLabel", layout::kPosition.translated(pages)},
      {"formLabel", layout::kForm.translated(pages)},
      {"zoomLabel", layout::kZoom.translated(pages)},
      {"primaryCaption", layout::kSlotCaption[0].translated(pages)},
      {"primarySlot", layout::kSlotBox[0].translated(pages)},
      {"primaryCode", layout::kSlotCode[0].translated(pages)},
      {"secondaryCaption", layout::kSlotCaption[1].translated(pages)},
      {"secondarySlot", layout::kSlotBox[1].translated(pages)},
      {"secondaryCode", layout::kSlotCode[1].translated(pages)},
      {"brushBar", layout::kBrushBar.translated(pages)},
      {"paletteBox", layout::kPalette.translated(pages)},
      {"paletteCategory", layout::kPaletteCategory.translated(palette)},
      {"palette", layout::kPaletteList.translated(palette)},
      {"dimensionsBox", layout::kDimensions.translated(pages)},
      {"rowsLabel", layout::kRowsLabel.translated(dimensions)},
      {"rowsEdit", layout::kRowsEdit.translated(dimensions)},
      {"cancelDimensions", layout::kCancelDimensions.translated(dimensions)},
      {"columnsLabel", layout::kColumnsLabel.translated(dimensions)},
      {"columnsEdit", layout::kColumnsEdit.translated(dimensions)},
      {"setDimensions", layout::kSetDimensions.translated(dimensions)},
  };
  for (const auto& c : controls) {
    QWidget* widget = w.find<QWidget>(c.name);
    // An ASSERT returns from this helper only, not from the test that called it: the remaining
    // places go unchecked, but the caller carries on. It also guards the lines below against a
    // null widget.
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(placeIn(widget, body), c.place) << c.name;
    EXPECT_TRUE(widget->isVisible()) << c.name;
  }
  // The menu bar takes its height off the top of the window, so the body starts just below it at x
  // 0 and has exactly the size kWindow. The places above hold only at this window size, so callers
  // must bring the window to it first.
  EXPECT_EQ(w->size(), layout::kWindow + QSize(0, layout::kMenuBarHeight));
  EXPECT_EQ(w->menuBar()->height(), layout::kMenuBarHeight);
  EXPECT_EQ(body->geometry(), QRect(QPoint(0, layout::kMenuBarHeight), layout::kWindow));
  // The workspace's parts must still exist while the classic layout is up, hidden rather than
  // deleted, because they are used here without a null check and come back when the layout is
  // switched again.
  for (const char* name : kPanels) EXPECT_FALSE(w.find<QDockWidget>(name)->isVisible()) << name;
  for (const char* name : {"toolBar", "fileToolBar", "statusBar"}) EXPECT_FALSE(w.find<QWidget>(name)->isVisible()) << name;
}

}  // namespace

TEST(Panels, ANewWindowIsAWorkspaceOfPanelsBarsAndAStatusBar) {
  Window w(Layout::Workspace);
  EXPECT_EQ(w->layoutMode(), Layout::Workspace);
  for (const char* name : kPanels) {
    auto* dock = w.find<QDockWidget>(name);
    ASSERT_NE(dock, nullptr) << name;
    EXPECT_TRUE(dock->isVisible()) << name;
    EXPECT_EQ(w->dockWidgetArea(dock), Qt::RightDockWidgetArea) << name;
  }
  const struct {
    const char* control;
    const char* panel;
  } homes[] = {{"primarySlot", "charactersPanel"}, {"secondarySlot", "charactersPanel"},
               {"codeChart", "charactersPanel"},   {"paletteCategory", "charactersPanel"},
               {"brushBar", "brushPanel"},         {"boxStyleBox", "brushPanel"},
               {"rowsEdit", "dimensionsPanel"},    {"setDimensions", "dimensionsPanel"}};
  // Two separate checks: the parent chain shows that the control was moved into its panel, and
  // isVisible, which is true only when the ancestors are visible too, shows that the panel holding
  // it is open.
  for (const auto& h : homes) {
    QWidget* control = w.find<QWidget>(h.control);
    EXPECT_TRUE(inside(control, w.find<QDockWidget>(h.panel))) << h.control << " in " << h.panel;
    EXPECT_TRUE(control->isVisible()) << h.control;
  }
  for (const char* name : {"fileBar", "toolStrip", "positionLabel", "formLabel", "zoomLabel", "versionLabel"})
    EXPECT_FALSE(w.find<QWidget>(name)->isVisible()) << name;

  // The tools are on the tool bar, the same actions as their keys and the menu's.
  auto* tools = w.find<QToolBar>("toolBar");
  EXPECT_TRUE(tools->isVisible());
  // The comparison is of QAction pointers, so a copy of an action with the same text would fail.
  // The group also holds noToolAction, which is not asked to have a place on the bar.
  for (QAction* a : w->toolBox().group()->actions())
    if (a->objectName() != QStringLiteral("noToolAction")) {
      EXPECT_TRUE(tools->actions().contains(a)) << a->objectName().toStdString();
    }
  EXPECT_TRUE(w.find<QToolBar>("fileToolBar")->actions().contains(w.action("openAction")));
  // The canvas fills its page below the tabs.
  QWidget* editor = w.pages()->page(MainWindow::Editor);
  // The pane's geometry is in its parent's coordinates and the page's rect in the page's own, so
  // the two bottoms can be compared only while the pane is a direct child of the page.
  EXPECT_EQ(w->canvasPane().width(), editor->width());
  EXPECT_EQ(w->canvasPane().geometry().bottom(), editor->rect().bottom());
}

TEST(Panels, TheClassicLayoutPutsEveryControlBackInItsPlace) {
  Window w(Layout::Workspace);
  // Twice round, and with the panels moved on the way: nothing of the workspace stays.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // removeDockWidget takes the panel out of the window's layout and hides it without deleting
    // it, so it must be shown again after it is added at the left.
    w->removeDockWidget(w.find<QDockWidget>("brushPanel"));
    w->addDockWidget(Qt::LeftDockWidgetArea, w.find<QDockWidget>("brushPanel"));
    w.find<QDockWidget>("brushPanel")->show();
    w.action("classicLayoutAction")->trigger();
    EXPECT_EQ(w->layoutMode(), Layout::Classic);
    EXPECT_TRUE(w.action("classicLayoutAction")->isChecked());
    expectClassicPlaces(w);
    // The action is checkable, so the second trigger unchecks it and leaves the classic layout.
    // The chart must then be back under its panel, and the brush panel at the left where this test
    // moved it, not at the right where a new window has it.
    w.action("classicLayoutAction")->trigger();
    EXPECT_EQ(w->layoutMode(), Layout::Workspace);
    EXPECT_TRUE(inside(w.find<QWidget>("codeChart"), w.find<QDockWidget>("charactersPanel")));
    EXPECT_EQ(w->dockWidgetArea(w.find<QDockWidget>("brushPanel")), Qt::LeftDockWidgetArea);
  }
  // The classic window grows as it always has.
  w.action("classicLayoutAction")->trigger();
  w->resize(900, 700);
  QWidget* body = w.find<QWidget>("body");
  // The menu bar's height is fixed, so the body grows by as much as the window: from 606 x 439 to
  // 900 x 700 is 294 to the right and 261 down. The box's top right corner must move by the full
  // amount, which means it is held to the bottom right of the window.
  EXPECT_EQ(placeIn(w.find<QWidget>("dimensionsBox"), body).topRight(),
            layout::kDimensions.translated(layout::kPages.topLeft()).topRight() + QPoint(900 - 606, 700 - 439));
}

// A short window in the VGA face: the chart scrolls inside its panel rather
// than draw over the panel below it.
TEST(Panels, OnAShortWindowTheCodeChartScrollsInsideItsPanel) {
  Window w(Layout::Workspace);
  w->canvasPane().setFace(glyph_tables::Face::Vga8);
  w->resize(1200, 640);
  // Lets the pending layout requests run, so that the geometry read below is that of the new face
  // and size.
  QApplication::processEvents();
  auto* characters = w.find<QDockWidget>("charactersPanel");
  auto* brush = w.find<QDockWidget>("brushPanel");
  auto* scroll = w.find<QScrollArea>("codeChartScroll");
  ASSERT_NE(scroll, nullptr);
  // Docked panels are direct children of the window, so both geometries are in the window's
  // coordinates and can be intersected as they are.
  EXPECT_FALSE(characters->geometry().intersects(brush->geometry()));
  // The viewport, not the chart, is mapped: the chart itself is taller than what shows, and only
  // the part inside the viewport is drawn. The explicit operator call yields the plain window
  // pointer that placeIn needs.
  const QRect shown = placeIn(scroll->viewport(), w.operator->());
  EXPECT_TRUE(characters->geometry().contains(shown)) << "the chart's view stays in its panel";
  EXPECT_LT(shown.height(), w->codeChart()->height()) << "the window is too short for the whole chart";
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  // The viewport's width leaves out the vertical scroll bar, so this also shows that the bar takes
  // no room from the chart's columns.
  EXPECT_GE(scroll->viewport()->width(), w->codeChart()->minimumSizeHint().width()) << "every column shows";
}

TEST(Panels, TheSettingsKeepThePanelsMovedAndClosedAndTheIconSize) {
  ScratchFolder folder;
  const QString ini = folder.path(QStringLiteral("glyphmill.ini"));
  {
    // The first window lives in its own block, so it has been closed and destroyed, and its
    // settings object with it, before the file is read again.
    Window w(Layout::Workspace);
    w->useSettings(settingsAt(ini));
    w->resize(1200, 800);
    auto* brush = w.find<QDockWidget>("brushPanel");
    w->removeDockWidget(brush);
    w->addDockWidget(Qt::LeftDockWidgetArea, brush);
    brush->show();
    w.action("dimensionsPanelAction")->trigger();  // View > Panels > Dimensions: closed
    EXPECT_FALSE(w.find<QDockWidget>("dimensionsPanel")->isVisible());
    w.action("iconSize32Action")->trigger();
    EXPECT_TRUE(w->close());
  }
  // Only the classic layout is written down: a window closed in the workspace leaves no layout
  // key, and a file without one opens as the workspace.
  EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("window/layout")));
  Window w(Layout::Workspace);
  // The saved state must take effect in this call; nothing else is done to the window before the
  // checks.
  w->useSettings(settingsAt(ini));
  EXPECT_EQ(w->layoutMode(), Layout::Workspace);
  EXPECT_EQ(w->dockWidgetArea(w.find<QDockWidget>("brushPanel")), Qt::LeftDockWidgetArea);
  EXPECT_TRUE(w.find<QDockWidget>("brushPanel")->isVisible());
  EXPECT_TRUE(w.find<QDockWidget>("charactersPanel")->isVisible());
  EXPECT_FALSE(w.find<QDockWidget>("dimensionsPanel")->isVisible());
  // The menu's check mark has to follow the restored panel. If it stayed checked while the panel
  // was closed, the trigger below would not bring the panel back.
  EXPECT_FALSE(w.action("dimensionsPanelAction")->isChecked());
  EXPECT_EQ(w->toolIconSize(), 32);
  EXPECT_EQ(w.find<QToolBar>("toolBar")->iconSize(), QSize(32, 32));
  EXPECT_TRUE(w.action("iconSize32Action")->isChecked());
  // Brought back from the menu.
  w.action("dimensionsPanelAction")->trigger();
  EXPECT_TRUE(w.find<QDockWidget>("dimensionsPanel")->isVisible());
}

TEST(Panels, LayoutClassicInTheSettingsGivesTheClassicWindowAndKeepsThePanelsForLater) {
  ScratchFolder folder;
  const QString ini = folder.path(QStringLiteral("glyphmill.ini"));
  {
    Window w(Layout::Workspace);
    w->useSettings(settingsAt(ini));
    auto* brush = w.find<QDockWidget>("brushPanel");
    w->removeDockWidget(brush);
    w->addDockWidget(Qt::LeftDockWidgetArea, brush);
    brush->show();
    EXPECT_TRUE(w->close());
  }
  // The temporary writes the key to the file when it is destroyed at the end of the statement, as
  // if the user had edited the ini by hand while no window was open.
  QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("window/layout"), QStringLiteral("classic"));
  {
    Window w(Layout::Workspace);
    w->useSettings(settingsAt(ini));
    EXPECT_EQ(w->layoutMode(), Layout::Classic);
    // The classic places are checked at the exact classic size, which is the window's minimum, so
    // any other size the settings may have given is undone first.
    w->resize(w->minimumSize());
    expectClassicPlaces(w);
    EXPECT_TRUE(w->close());
  }
  EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("window/layout")).toString(),
            QStringLiteral("classic"));
  // Back to the workspace from the menu: the panels as they were left in it.
  Window w(Layout::Workspace);
  // The key still says classic, so the window opens in that layout and a single trigger leads back
  // to the workspace.
  w->useSettings(settingsAt(ini));
  w.action("classicLayoutAction")->trigger();
  EXPECT_EQ(w->layoutMode(), Layout::Workspace);
  // The brush panel was moved two windows ago, with a whole classic session closed in between.
  // Closing a classic window must therefore not overwrite the stored arrangement of the panels.
  EXPECT_EQ(w->dockWidgetArea(w.find<QDockWidget>("brushPanel")), Qt::LeftDockWidgetArea);
  EXPECT_TRUE(w->close());
  // Closing in the workspace takes the key away again, so the next window opens as a workspace.
  EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("window/layout")));
}

TEST(Panels, TheViewMenuOffersThePanelsTheIconSizesAndTheClassicLayout) {
  Window w(Layout::Workspace);
  auto* view = w.find<QMenu>("viewMenu");
  EXPECT_TRUE(view->actions().contains(w.action("classicLayoutAction")));
  auto* panels = w.find<QMenu>("panelsMenu");
  ASSERT_NE(panels, nullptr);
  for (const char* name : {"charactersPanelAction", "brushPanelAction", "dimensionsPanelAction", "toolBarAction",
                           "fileToolBarAction"})
    EXPECT_TRUE(panels->actions().contains(w.action(name))) << name;
  for (const int size : MainWindow::kIconSizes) {
    // The action's object name is built from the size, so 32 gives iconSize32Action; a size added
    // to kIconSizes needs an action named in the same way.
    w.action(QStringLiteral("iconSize%1Action").arg(size).toLatin1().constData())->trigger();
    EXPECT_EQ(w.find<QToolBar>("toolBar")->iconSize(), QSize(size, size));
    EXPECT_EQ(w.find<QToolBar>("fileToolBar")->iconSize(), QSize(size, size));
  }
  w->setToolIconSize(20);  // no size of the menu's: refused
  // The size left standing is that of the loop's last trigger, so the 32 expected here relies on
  // kIconSizes ending with 32.
  EXPECT_EQ(w->toolIconSize(), 32);
  // The workspace's menus do nothing in the classic layout.
  w.action("classicLayoutAction")->trigger();
  EXPECT_FALSE(panels->isEnabled());
  EXPECT_FALSE(w.find<QMenu>("iconSizeMenu")->isEnabled());
}

TEST(Panels, TheWindowOpensAtThreeQuartersOfTheScreenOrItsClassicSize) {
  Window w(Layout::Workspace);
  const QSize screen = w->screen()->availableGeometry().size();
  // A screen area of 1920 x 1040 gives 1440 x 780. expandedTo takes the larger value in each
  // direction by itself, so on a small screen the minimum size wins.
  EXPECT_EQ(w->openingSize(), (screen * 3 / 4).expandedTo(w->minimumSize()));
  EXPECT_EQ(w->minimumSize(), layout::kWindow + QSize(0, layout::kMenuBarHeight));
  w.action("classicLayoutAction")->trigger();
  EXPECT_EQ(w->openingSize(), QSize(606, 439));
}

TEST(StatusBar, ThePartsStandInReadingOrderEachAsWideAsItNeeds) {
  Window w(Layout::Workspace);
  w->resize(1280, 800);
  const char* const order[] = {"cellLabel", "selectionLabel", "statusFormLabel", "zoomBox", "fitButton", "zoomSlider"};
  QWidget* status = w.find<QWidget>("statusBar");
  // Starts at -1 so that the first part may stand at x 0.
  int right = -1;
  for (const char* name : order) {
    QWidget* part = w.find<QWidget>(name);
    ASSERT_NE(part, nullptr) << name;
    EXPECT_TRUE(inside(part, status)) << name;
    const QRect r = placeIn(part, status);
    EXPECT_GE(r.left(), right) << name << " after the one before";
    right = r.right();
  }
  // Packed at the left: the zoom is not pushed to the far edge.
  EXPECT_LT(right, status->width() / 2);
  EXPECT_GE(w.find<QWidget>("cellLabel")->width(), w.find<CellReadout>("cellLabel")->sizeHint().width());
}

TEST(StatusBar, TheCellUnderThePointerWithItsCodeAndCharacter) {
  Window w(Layout::Workspace);
  // Rows and columns count from 1. Code 219 is a full block in the PC character set, so the
  // readout has to show the Unicode character U+2588 for it, while the untouched cell at 1, 1
  // shows its place alone, with no code.
  w.setCell(3, 7, CellChar('A'));
  w.setCell(4, 2, CellChar(219));
  auto* cell = w.find<CellReadout>("cellLabel");
  EXPECT_EQ(cell->text(), QString());
  const struct {
    int row, col;
    QString text;
  } cases[] = {{3, 7, QStringLiteral("Row 3  Col 7  Code 65 A")},
               {4, 2, QStringLiteral("Row 4  Col 2  Code 219 \u2588")},
               {1, 1, QStringLiteral("Row 1  Col 1")}};
  for (const auto& c : cases) {
    // Moving with no button held is mere pointing, so no tool draws and the cells keep what was
    // set above.
    w.moveTo(c.row, c.col, Qt::NoButton);
    EXPECT_EQ(cell->text(), c.text);
  }
  // The classic readout keeps its own words.
  EXPECT_EQ(w.positionLabel()->text(), QStringLiteral("Pos: Row: 1 Col: 1 "));
}

TEST(StatusBar, TheSelectionsSizeShowsWhileSelecting) {
  Window w(Layout::Workspace);
  auto* size = w.find<QLabel>("selectionLabel");
  w.action("selectTool")->trigger();
  w.press(2, 3);
  w.moveTo(5, 10);
  // Both ends count and the width comes first: columns 3 to 10 are 8, rows 2 to 5 are 4.
  EXPECT_EQ(size->text(), QStringLiteral("8 x 4"));
  w.release(5, 10);
  EXPECT_EQ(size->text(), QString());
  // Another tool's drag is no selection.
  w.action("pointTool")->trigger();
  w.drag({{1, 1}, {2, 2}});
  EXPECT_EQ(size->text(), QString());
}

TEST(StatusBar, TheZoomBoxTheFitButtonAndTheSliderFollowAndSetTheZoom) {
  Window w(Layout::Workspace);
  w->resize(1280, 800);
  auto* box = w.find<QSpinBox>("zoomBox");
  auto* slider = w.find<QSlider>("zoomSlider");
  CanvasPane& pane = w->canvasPane();
  EXPECT_EQ(box->value(), 100);
  EXPECT_EQ((std::pair{box->minimum(), box->maximum()}), (std::pair{25, 800}));
  // Typed: any percent, beyond the ends the box's own.
  for (const int typed : {150, 25, 800, 333}) {
    box->setValue(typed);
    EXPECT_EQ(pane.zoom(), typed);
  }
  // A spin box limits setValue to its range, so the pane is handed 800 and not 5000. The value
  // before it was 333, so the box does change and report it.
  box->setValue(5000);
  EXPECT_EQ(pane.zoom(), 800);
  // The keys move the box and the slider, which stands at the step below a zoom between them.
  pane.setZoom(100);
  w.action("zoomInAction")->trigger();
  EXPECT_EQ(box->value(), 200);
  // The slider's value is an index into kZoomSteps, not a percentage, so it can stand only at the
  // steps. At 250, which is no step, it stays at the index of 200; its lowest position, 0, is 25
  // percent.
  EXPECT_EQ(CanvasPane::kZoomSteps[slider->value()], 200);
  box->setValue(250);
  EXPECT_EQ(CanvasPane::kZoomSteps[slider->value()], 200);
  slider->setValue(0);
  EXPECT_EQ(pane.zoom(), 25);
  EXPECT_EQ(box->value(), 25);
  // Fit: the same zoom as View > Fit to Window.
  w.action("fitAction")->trigger();
  const int fitted = pane.zoom();
  // Moves the zoom away from the fitted one first; otherwise the button's click could do nothing
  // and the check would still pass.
  pane.setZoom(800);
  w.find<QToolButton>("fitButton")->click();
  EXPECT_EQ(pane.zoom(), fitted);
  EXPECT_EQ(box->value(), fitted);
}

TEST(StatusBar, TheFormIsShownWhole) {
  Window w(Layout::Workspace);
  EXPECT_EQ(w.find<QLabel>("statusFormLabel")->text(), w.formLabel()->text());
  // Without this, two empty labels would pass as equal.
  EXPECT_FALSE(w.find<QLabel>("statusFormLabel")->text().isEmpty());
}
