// The window as a workspace: it grows, its menus hold the shared actions,
// undo names its step, and what it keeps between runs comes back.
#include "window/SettingsFile.h"
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "core/Drawing.h"
#include "support/Fixtures.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "widgets/ActionStrip.h"
#include "widgets/Anchors.h"
#include "widgets/KeysDialog.h"
#include "widgets/PageTabs.h"
#include "widgets/SourceEdit.h"
#include "window/StartLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>
#include <random>

namespace {

// The position is mapped up to the container instead of taken from geometry(), which is relative
// to the direct parent, so widgets nested at different depths can be compared in one set of
// coordinates. mapTo needs the container to be an ancestor of the widget.
QRect placeIn(const QWidget* widget, const QWidget* container) {
  return QRect(widget->mapTo(container, QPoint(0, 0)), widget->size());
}

QMenu* menuNamed(Window& w, const char* name) { return w.find<QMenu>(name); }

// Separators are skipped and a submenu is listed by the menu's own object name, which is how
// "recentMenu" comes to stand among the File actions. The menu's order is kept, so comparing with
// a list checks the order too.
QStringList actionNames(const QMenu* menu) {
  QStringList names;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) names << (a->menu() ? a->menu()->objectName() : a->objectName());
  return names;
}

}  // namespace

TEST(Anchors, AWidgetFollowsTheEdgesItIsTiedTo) {
  const QRect start(10, 20, 30, 40);
  const QSize from(100, 100), to(150, 130);
  struct Case {
    Qt::Edges edges;
    QRect expected;
  };
  // The container grows by 50 across and 30 down. A widget tied to the right edge alone moves, x
  // from 10 to 60; tied to both left and right it stretches, width from 30 to 80. The last case
  // mixes the two: it moves 50 across and its height goes from 40 to 70.
  const Case cases[] = {
      {Qt::LeftEdge | Qt::TopEdge, QRect(10, 20, 30, 40)},
      {Qt::RightEdge | Qt::TopEdge, QRect(60, 20, 30, 40)},
      {Qt::LeftEdge | Qt::BottomEdge, QRect(10, 50, 30, 40)},
      {Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge, QRect(10, 20, 80, 70)},
      {Qt::TopEdge | Qt::BottomEdge | Qt::RightEdge, QRect(60, 20, 30, 70)},
  };
  for (const Case& c : cases) EXPECT_EQ(Anchors::place(start, c.edges, from, to), c.expected) << int(c.edges);
  // Shrunk past its size, a growing widget is empty, never negative.
  EXPECT_EQ(Anchors::place(start, Qt::LeftEdge | Qt::RightEdge, from, QSize(50, 100)).width(), 0);
}

// Each place is recorded before the window grows, then compared with the place after. In the
// checks, translated() means the widget moved and kept its size, while adjusted(0, 0, dx, dy)
// means its top-left corner stayed and it grew.
TEST(Workspace, TheCanvasTakesTheNewRoomAndTheRightHandControlsKeepToTheEdge) {
  Window w;
  QWidget* editor = w.pages()->page(MainWindow::Editor);
  QWidget* body = w.find<QWidget>("body");
  QWidget* slot = w.find<QWidget>("primarySlot");
  QWidget* paletteBox = w.find<QGroupBox>("paletteBox");
  QWidget* dimensions = w.find<QGroupBox>("dimensionsBox");
  QWidget* ramp = w.find<QWidget>("rampBox");
  const QRect ramp0 = placeIn(ramp, editor);
  const QRect frame0 = placeIn(w.canvasFrame(), editor);
  const QRect slot0 = placeIn(slot, editor), palette0 = placeIn(paletteBox, editor);
  const QRect dimensions0 = placeIn(dimensions, editor), source0 = w.sourceEdit()->geometry();
  const QRect roll0 = w.find<QWidget>("rollView")->geometry(), tools0 = placeIn(w.toolStrip(), editor);
  // The picture must stay larger than the grown frame, or the bars would stop at zero instead of
  // falling by the full growth. At 6 by 12 pixels a cell, 200 columns and 100 rows make 1200 by
  // 1200 pixels; the usual 80 columns leave the horizontal bar a range of only 191, less than the
  // 500 added.
  w->document().resize(100, 200, false);
  const int hMax0 = w.horizontalBar()->maximum(), vMax0 = w.verticalBar()->maximum();
  const int dx = 500, dy = 300;
  w->resize(w->size() + QSize(dx, dy));
  // Pending layout and resize events are delivered first, so that the places read below are the
  // new ones.
  QCoreApplication::processEvents();
  EXPECT_EQ(body->size(), start_layout::kWindow + QSize(dx, dy));
  EXPECT_EQ(placeIn(w.canvasFrame(), editor), frame0.adjusted(0, 0, dx, dy));
  EXPECT_EQ(placeIn(slot, editor), slot0.translated(dx, 0));
  EXPECT_EQ(placeIn(ramp, editor), ramp0.translated(dx, 0));
  // Adding dx to both left and right moves the box without widening it; only its bottom takes dy,
  // so it becomes 300 pixels taller.
  EXPECT_EQ(placeIn(paletteBox, editor), palette0.adjusted(dx, 0, dx, dy));
  EXPECT_EQ(placeIn(dimensions, editor), dimensions0.translated(dx, dy));
  // Just the corner is compared, which leaves the strip free to change its size.
  EXPECT_EQ(placeIn(w.toolStrip(), editor).topLeft(), tools0.topLeft());
  // The hidden pages grow as well.
  EXPECT_EQ(w.sourceEdit()->geometry(), source0.adjusted(0, 0, dx, dy));
  EXPECT_EQ(w.find<QWidget>("rollView")->geometry(), roll0.adjusted(0, 0, dx, dy));
  // The wider frame shows that much more of a wide picture.
  EXPECT_EQ(w.horizontalBar()->maximum(), hMax0 - dx);
  EXPECT_EQ(w.verticalBar()->maximum(), vMax0 - dy);

  // And back: the seed's layout exactly, and no smaller.
  w->resize(100, 100);
  // The size asked for is far below the starting one, so finding the body at kWindow again shows
  // that the window has a lower limit.
  QCoreApplication::processEvents();
  EXPECT_EQ(body->size(), start_layout::kWindow);
  EXPECT_EQ(placeIn(w.canvasFrame(), editor), frame0);
  EXPECT_EQ(placeIn(paletteBox, editor), palette0);
}

TEST(Workspace, EachMenuOpensByAltAndHoldsTheActionsTheBarsShow) {
  Window w;
  QStringList titles;
  for (QAction* a : w->menuBar()->actions()) titles << a->text();
  // The letter after each ampersand is the one that opens the menu with Alt. F, E, V, I, T and H
  // all differ; a new title that reused one would make that key ambiguous.
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Image", "&Tools", "&Help"}));

  // The whole list is compared, so an action added, removed or moved in this menu has to be
  // changed here as well.
  EXPECT_EQ(actionNames(menuNamed(w, "fileMenu")),
            (QStringList{"newAction", "openAction", "recentMenu", "saveAction", "saveAsAction", "exportAction",
                         "exportTerminalAction", "propertiesAction", "joinSessionAction", "reconnectAction",
                         "leaveSessionAction", "quitAction"}));
  EXPECT_EQ(actionNames(menuNamed(w, "editMenu")),
            (QStringList{"undoAction", "redoAction", "cutAction", "copyAction", "copyTextAction", "pasteAction",
                         "deleteAction", "selectAllAction", "flipLeftRightAction", "flipTopBottomAction",
                         "gradientAction"}));
  // Unlike the other menus, this one is checked for the presence of the names below, in whatever
  // order and beside whatever else it holds.
  const QStringList view = actionNames(menuNamed(w, "viewMenu"));
  EXPECT_EQ(actionNames(menuNamed(w, "fontMenu")),
            (QStringList{"terminusFontAction", "vga8FontAction", "vga9FontAction"}));
  for (const char* name : {"zoomInAction", "zoomOutAction", "zoomResetAction", "fitAction", "columnGuideAction",
                           "guideColumnAction", "gridAction", "blinkAction", "fullScreenAction"})
    EXPECT_TRUE(view.contains(QLatin1String(name))) << name;
  EXPECT_EQ(actionNames(menuNamed(w, "helpMenu")), (QStringList{"keysAction", "aboutAction"}));
  EXPECT_EQ(actionNames(menuNamed(w, "imageMenu")),
            (QStringList{"coloursAction", "iceAction", "nextForegroundAction", "previousForegroundAction",
                         "nextBackgroundAction", "previousBackgroundAction", "swapColoursAction",
                         "colourOnlyAction"}));

  // The bar's buttons show the very actions the menus hold.
  QMenu* file = menuNamed(w, "fileMenu");
  // Pointers are compared, not texts: a button sharing the menu's own QAction takes its enabled
  // state, text and shortcut from one place.
  for (const char* name : {"newAction", "openAction", "saveAsAction", "exportAction"})
    EXPECT_TRUE(file->actions().contains(w.button(name)->defaultAction())) << name;

  // Every tool, checkable with its key, the checked one the current tool.
  QMenu* tools = menuNamed(w, "toolsMenu");
  for (const auto& t : w->toolBox().tools()) {
    QAction* a = w->toolBox().actionFor(*t);
    EXPECT_TRUE(tools->actions().contains(a)) << w->toolBox().rowOf(*t).id.toStdString();
    EXPECT_TRUE(a->isCheckable());
    EXPECT_FALSE(a->shortcut().isEmpty()) << w->toolBox().rowOf(*t).id.toStdString();
  }
  w.action("lineTool")->trigger();
  EXPECT_EQ(w.currentTool(), QStringLiteral("Line"));
  // The box style's items follow the style, whoever changes it.
  auto styleItem = [&](drawing::Style s) {
    // The item's name is built from the style's number, so a style of value 2 is looked up as
    // "style2Action" and renumbering the enum renames the items. The Latin-1 bytes are a temporary
    // that lives until the end of this statement, long enough for the lookup but not for a pointer
    // kept in a variable.
    return w.find<QAction>(QStringLiteral("style%1Action").arg(int(s)).toLatin1().constData());
  };
  EXPECT_TRUE(styleItem(w->toolBox().style())->isChecked());
  // The style is read again after the trigger, so the check holds whichever style the action moves
  // to.
  w.action("styleAction")->trigger();
  EXPECT_TRUE(styleItem(w->toolBox().style())->isChecked());
  // This goes the other way: choosing the item must change the tool box's style.
  styleItem(drawing::Style::DoubleVertical)->trigger();
  EXPECT_EQ(w->toolBox().style(), drawing::Style::DoubleVertical);
}

TEST(Workspace, UndoAndRedoNameTheStepTheyWouldTake) {
  Window w;
  QAction* undo = w.action("undoAction");
  QAction* redo = w.action("redoAction");
  // With nothing to undo, the text is the bare word.
  EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
  w.action("lineTool")->trigger();
  w.drag({{2, 2}, {2, 6}});
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Line"));
  EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo Line (Ctrl+Z)"));
  // The resize is a step of its own on top of the line. Each undo below then moves one name
  // across: Resize becomes the redo text first, then Line, while the undo text falls back to Line
  // and then to none.
  w->document().resize(10, 10, true);
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Resize"));
  w->undo();
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Line"));
  EXPECT_EQ(redo->text(), QStringLiteral("Redo Resize"));
  w->undo();
  EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
  EXPECT_EQ(redo->text(), QStringLiteral("Redo Line"));
  // A paste is named for itself, whatever tool is current.
  w->redo();
  w.action("selectTool")->trigger();
  w.drag({{2, 2}, {2, 4}});
  w.action("copyAction")->trigger();
  // Another tool is made current between the copy and the paste, so the name "Paste" cannot have
  // come from the tool.
  w.action("pointTool")->trigger();
  w.moveTo(5, 5);
  w.action("pasteAction")->trigger();
  // The paste is named as a step after this click at the pointer's cell, not straight after the
  // action.
  w.press(5, 5);
  w.release(5, 5);
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Paste"));
  w.action("pointTool")->trigger();
  w.drag({{8, 8}});
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Point"));
}

TEST(Workspace, OpenRecentListsTheLastTenFilesNewestFirstAndReopensThem) {
  Window w;
  ScratchFolder folder;
  QStringList paths;
  // Twelve files are two more than the list holds, each with one letter of its own, "a" to "l".
  for (int i = 0; i < 12; ++i) paths << folder.write(QStringLiteral("p%1.txt").arg(i), QByteArray(1, char('a' + i)));
  for (const QString& p : paths) ASSERT_TRUE(w->openFile(p));
  ASSERT_EQ(w->recentFiles().size(), MainWindow::kRecentFiles);
  EXPECT_EQ(w->recentFiles().first(), paths[11]);
  // Newest first, the list runs from p11 down to p2; p0 and p1, opened first, have dropped off.
  EXPECT_EQ(w->recentFiles().last(), paths[2]);
  // Opening one again moves it to the top, once.
  ASSERT_TRUE(w->openFile(paths[5]));
  // p5 stood seventh. It is moved, not added again, so its old entry must be gone.
  EXPECT_EQ(w->recentFiles().first(), paths[5]);
  EXPECT_EQ(w->recentFiles().count(paths[5]), 1);

  // The actions are numbered from 1 and the list from 0, so this one stands for recentFiles()[2].
  // With p5 moved to the top the order is p5, p11, p10, which makes it p10.
  QAction* third = w.find<QAction>("recentFile3Action");
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->text().endsWith(QDir::toNativeSeparators(w->recentFiles()[2])));
  // The path is copied before the trigger because opening the file reorders the list: afterwards
  // index 2 would hold p11.
  const QString expected = w->recentFiles()[2];
  third->trigger();
  EXPECT_EQ(w->document().filePath(), expected);

  w.find<QAction>("clearRecentAction")->trigger();
  EXPECT_TRUE(w->recentFiles().isEmpty());
  // Clearing removes the file actions altogether, while the clear action itself stays in place and
  // is disabled.
  EXPECT_EQ(w.find<QAction>("recentFile1Action"), nullptr);
  EXPECT_FALSE(w.find<QAction>("clearRecentAction")->isEnabled());
}

TEST(Workspace, TheSettingsBringBackWhatTheLastRunLeft) {
  ScratchFolder folder;
  const QString ini = folder.path(QStringLiteral("glyphmill.ini"));
  const QString picture = folder.write(QStringLiteral("cat.txt"), "cat");
  {
    // The inner scope destroys the first window and its QSettings before the second window reads
    // the same file.
    Window w;
    // The settings are handed over before anything is changed, so that what they load cannot
    // overwrite the changes made below.
    w->useSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
    w->resize(900, 700);
    w->canvasPane().setZoom(300);
    w.action("vga9FontAction")->trigger();
    w.action("boxTool")->trigger();
    w->toolBox().setStyle(drawing::Style::Double);
    w->characters().setCode(CharacterSlots::Primary, CellChar(177));
    w->characters().setCode(CharacterSlots::Secondary, std::nullopt);
    w->characters().setAttribute(0x9E);
    // View > Guide Column... asks for the column, and shows the guide there.
    w.prompts.numbers = {100};
    // The action asks for its number while it is being triggered, so the answer has to be queued
    // beforehand.
    w.action("guideColumnAction")->trigger();
    EXPECT_TRUE(w.action("columnGuideAction")->isChecked());
    w.action("gridAction")->trigger();
    // Blink and the rulers are on at first; turned off, they stay off.
    EXPECT_TRUE(w.action("blinkAction")->isChecked());
    // A trigger toggles, so the check before it matters: had blink begun off, this would turn it
    // on.
    w.action("blinkAction")->trigger();
    EXPECT_TRUE(w.action("rulersAction")->isChecked());
    w.action("rulersAction")->trigger();
    ASSERT_TRUE(w->openFile(picture));
    EXPECT_TRUE(w->close());
  }
  Window w;
  w->useSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
  EXPECT_EQ(w->size(), QSize(900, 700));
  EXPECT_EQ(w->canvasPane().zoom(), 300);
  EXPECT_EQ(w->canvasPane().face(), glyph_tables::Face::Vga9);
  EXPECT_TRUE(w.action("vga9FontAction")->isChecked());
  EXPECT_EQ(w.currentTool(), QStringLiteral("Box"));
  EXPECT_EQ(w->toolBox().style(), drawing::Style::Double);
  EXPECT_EQ(w->characters().code(CharacterSlots::Primary), CellChar(177));
  // The secondary slot was emptied with std::nullopt, and an empty slot reads as a default
  // CellChar. Emptiness is thus a value that has to be kept, too.
  EXPECT_EQ(w->characters().code(CharacterSlots::Secondary), CellChar());
  EXPECT_EQ(w->characters().attribute(), 0x9E) << "the pen's colours";
  EXPECT_EQ(w->recentFiles(), QStringList{picture});
  EXPECT_TRUE(w.action("columnGuideAction")->isChecked());
  EXPECT_TRUE(w.action("gridAction")->isChecked());
  EXPECT_FALSE(w.action("rulersAction")->isChecked());
  EXPECT_FALSE(w.action("blinkAction")->isChecked());
  EXPECT_FALSE(w.canvas()->blinkEnabled());
  EXPECT_EQ(w.canvas()->columnGuide(), 100);
  EXPECT_TRUE(w.canvas()->gridShown());
  // With no file yet, the dialogs start where that one was opened.
  EXPECT_EQ(MainWindow::dialogFolderFor(QString(), QFileInfo(w->recentFiles().first()).absolutePath()),
            folder.dir.path());
  EXPECT_TRUE(w.prompts.told.isEmpty());
}

// Random bytes, damaged text and a folder in the file's place are each
// replaced by the defaults, said once; QSettings itself reads most of them
// without a word.
TEST(Workspace, ASettingsFileThatCannotBeReadIsReplacedByTheDefaultsWithOneMessage) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(27);
  auto bytes = [&](int n) {
    QByteArray b(n, '\0');
    for (char& c : b) c = char(random());
    return b;
  };
  // The cases draw from one generator in order, so a new random case changes the bytes of those
  // after it. Several hold a good zoom=300 line, to show that it is dropped with the rest. In the
  // control code case the split literal ends the \x00 escape before the digits, and the length of
  // 17 carries the text past its zero byte.
  const struct {
    const char* what;
    QByteArray content;  // a folder when null
  } cases[] = {
      {"random bytes", bytes(4096)},
      {"a few random bytes", bytes(100)},
      {"random bytes after good lines", QByteArray("[view]\nzoom=300\n") + bytes(64)},
      {"not UTF-8", "[view]\nzoom=300\n[\xff\xfe\x01 broken\n=\n"},
      {"a section never closed", "[view\nzoom=300\n"},
      {"a line without a value", "[view]\nzoom=300\ngrid\n"},
      {"a control code", QByteArray("[view]\nzoom=3\x00" "00\n", 17)},
      {"a folder", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const QString ini = folder.path(QStringLiteral("glyphmill.ini"));
    // A null array, which is distinct from an empty one, marks the case where a folder takes the
    // file's place.
    if (c.content.isNull()) {
      ASSERT_TRUE(QDir().mkdir(ini));
    } else {
      // The file object ends with this block, which flushes and closes the file before it is read.
      QFile f(ini);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    // This has to come before useSettings, which puts a readable file in the damaged one's place.
    EXPECT_FALSE(settingsFileReadable(ini));
    Window w;
    w->useSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
    // The assertion stops the test here if nothing was said, since first() may not be called on an
    // empty list.
    ASSERT_EQ(w.prompts.told.size(), 1);
    EXPECT_TRUE(w.prompts.told.first().contains(QStringLiteral("could not be read")));
    EXPECT_TRUE(w.prompts.told.first().contains(QDir::toNativeSeparators(ini)));
    EXPECT_EQ(w->canvasPane().zoom(), 100);
    if (c.content.isNull()) continue;  // a folder is the user's: it is left be
    EXPECT_TRUE(settingsFileReadable(ini));
    // The window is still open at this point, so the defaults must have been stored at the
    // replacement and not left until closing.
    QSettings again(ini, QSettings::IniFormat);
    EXPECT_EQ(again.status(), QSettings::NoError);
    EXPECT_TRUE(again.contains(QStringLiteral("window/geometry")));
  }
}

// What Qt writes, names of any script included, reads back without a message.
TEST(Workspace, ASettingsFileAsQtWritesItIsReadable) {
  ScratchFolder folder;
  const QString ini = folder.path(QStringLiteral("glyphmill.ini"));
  // A missing file counts as readable; otherwise a first start would report an error.
  EXPECT_TRUE(settingsFileReadable(ini));  // none yet
  {
    QSettings s(ini, QSettings::IniFormat);
    // The names hold an equals sign and a semicolon, which have a meaning in INI syntax, besides
    // letters outside ASCII.
    s.setValue(QStringLiteral("files/recent"), QStringList{QStringLiteral("/tmp/caf\u00e9 \u263A.txt"), QStringLiteral("/a=b;c")});
    s.setValue(QStringLiteral("files/lastFolder"), QStringLiteral("/tmp/\u65e5\u672c"));
    // The length is given because the data begins with a zero byte, which would otherwise end it
    // at once. Written raw, the newline and "[x]" would look like a new section, so they test the
    // reader against Qt's escaping.
    s.setValue(QStringLiteral("window/geometry"), QByteArray("\0\x01\xff\n[x]", 7));
    s.setValue(QStringLiteral("view/zoom"), 300);
  }
  EXPECT_TRUE(settingsFileReadable(ini));
  Window w;
  w->useSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
  EXPECT_TRUE(w.prompts.told.isEmpty()) << w.prompts.told.join(u'\n').toStdString();
  EXPECT_EQ(w->canvasPane().zoom(), 300);
}

// Full screen lasts for the run only: the next start opens in the window it
// was begun from, maximised or not.
TEST(Workspace, FullScreenIsNotKeptTheWindowBeforeItIs) {
  for (const bool maximised : {false, true}) {
    SCOPED_TRACE(maximised);
    ScratchFolder folder;
    const QString ini = folder.path(QStringLiteral("glyphmill.ini"));
    {
      Window w;
      w->useSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
      w->resize(900, 700);
      // Maximising comes before full screen, so that the window has that state to go back to. It
      // is then closed while still full screen, the moment at which the wrong state could be
      // stored.
      if (maximised) w->showMaximized();
      w.action("fullScreenAction")->trigger();
      ASSERT_TRUE(w->isFullScreen());
      EXPECT_TRUE(w->close());
    }
    Window w;
    w->useSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
    EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(bool(w->windowState() & Qt::WindowMaximized), maximised);
    // A maximised window takes its size from the screen, so 900 by 700 can be expected only in the
    // other case.
    if (!maximised) {
      EXPECT_EQ(w->size(), QSize(900, 700));
    }
  }
}

TEST(Workspace, TheKeysListNamesEveryMenuCommandWithItsKeys) {
  Window w;
  w.action("keysAction")->trigger();
  auto* dialog = w.find<KeysDialog>("keysDialog");
  ASSERT_NE(dialog, nullptr);
  // The dialog is still showing after the trigger has returned, so it does not block the window.
  EXPECT_TRUE(dialog->isVisible());
  // The command has to match in full, but the keys need only be contained, since a row can hold
  // more than one.
  auto has = [&](const QString& command, const QString& keys) {
    for (const KeysDialog::Row& r : dialog->rows())
      if (r.command == command && r.keys.contains(keys)) return true;
    return false;
  };
  EXPECT_TRUE(has(QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")));
  EXPECT_TRUE(has(QStringLiteral("Save As"), QStringLiteral("Ctrl+Shift+S")));
  EXPECT_TRUE(has(QStringLiteral("Full Screen"), QStringLiteral("F11")));
  EXPECT_TRUE(has(QStringLiteral("Line"), QStringLiteral("L")));
  // A mouse gesture has no shortcut on a menu action, so the loop over the menus below cannot
  // cover it.
  EXPECT_TRUE(has(QStringLiteral("Draw a line or box without joining"), QStringLiteral("Ctrl+drag")));
  // The pen's keys, under the Image menu.
  EXPECT_TRUE(has(QStringLiteral("Next Foreground"), QStringLiteral("Ctrl+Down")));
  EXPECT_TRUE(has(QStringLiteral("Previous Background"), QStringLiteral("Ctrl+Left")));
  EXPECT_TRUE(has(QStringLiteral("Swap Colours"), QStringLiteral("Shift+X")));
  EXPECT_TRUE(has(QStringLiteral("Colour Only"), QStringLiteral("O")));
  EXPECT_TRUE(has(QStringLiteral("Half block"), QStringLiteral("U")));
  // Every command of every menu that has a key is listed.
  for (QAction* top : w->menuBar()->actions()) {
    for (QAction* a : top->menu()->actions()) {
      // The walk is one level deep: an item that opens a submenu is passed over together with its
      // contents.
      if (a->isSeparator() || a->menu() || a->shortcut().isEmpty()) continue;
      // The native form is used because the dialog shows keys as the platform writes them.
      EXPECT_TRUE(has(a->text(), a->shortcut().toString(QKeySequence::NativeText))) << a->text().toStdString();
    }
  }
}

TEST(Workspace, F11TogglesFullScreenAndHelpAboutShowsTheAboutPage) {
  Window w;
  QAction* full = w.action("fullScreenAction");
  // F11 may be one of several shortcuts, so the whole list is searched, not just the first.
  EXPECT_TRUE(full->shortcuts().contains(QKeySequence(Qt::Key_F11)));
  full->trigger();
  EXPECT_TRUE(w->isFullScreen());
  full->trigger();
  EXPECT_FALSE(w->isFullScreen());
  // Begun from a maximised window, it goes back to one.
  w->showMaximized();
  full->trigger();
  EXPECT_TRUE(w->isFullScreen());
  full->trigger();
  EXPECT_FALSE(w->isFullScreen());
  // Leaving full screen must bring back the earlier state; going to a normal window would pass the
  // check above and fail here.
  EXPECT_TRUE(w->isMaximized());
  w.action("aboutAction")->trigger();
  EXPECT_EQ(w->currentPage(), MainWindow::About);
}
