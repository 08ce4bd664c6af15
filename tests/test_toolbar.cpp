// The strips of buttons: an ActionStrip on its own, the window's tool strip
// (one tool checked at a time, the ico-pick button, tooltips naming the
// keys) and its file bar, and the pictures on the buttons.
#include "support/Fixtures.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "tools/ToolIcons.h"
#include "widgets/ActionStrip.h"
#include "widgets/Icons.h"

#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

// The tests look at the button strips at three depths. A bare ActionStrip, built by the Strip
// fixture, has its geometry and state compared with worked pixel values; a whole Window is driven
// with simulated clicks and keys; and the icons are rendered to images whose pixels are counted.
// Throughout, the QAction holds the state and its button has to mirror it, so many checks read
// both. buttonsOf puts a strip's buttons in order from top to bottom, which lets a window test
// compare them index by index with a table. Each test builds its own Strip or Window, so none
// depends on what another left checked.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A strip with two actions of one exclusive group, a checkable one of its
// own, a plain one, and one with a larger picture.
struct Strip {
  // strip and group are made with host as their parent, and so are the actions, so host deletes
  // them all and the fixture needs no destructor.
  Strip() : strip(new ActionStrip(&host)), group(new QActionGroup(&host)) {
    host.resize(40, 300);
    // The strip is placed by hand, not by a layout. Its 33 pixels leave one at each side of a
    // button, hence the 31 in the expected geometry.
    strip->setGeometry(0, 0, 33, 300);
    point = action("pointTool", "Point (P)", tool_icons::point(), true);
    square = action("squareTool", "Square (Q)", tool_icons::square(), true);
    loose = action("looseAction", "Loose", QIcon(), true);
    plain = action("plainAction", "Plain", icons::fileNew(), false);
    picker = action("pickerTool", "Picker (K)", tool_icons::picker(), true);
    // A QActionGroup is exclusive unless told otherwise. Only point and square join it; loose and
    // picker are checkable too but stand outside, so checking them must not disturb the pair.
    group->addAction(point);
    group->addAction(square);
    // Only point is given a length. The others leave it to the strip, which makes them 8 pixels
    // longer than their picture: 16 gives 24 and 28 gives 36.
    strip->addButton(point, 20);
    for (QAction* a : {square, loose, plain, picker}) strip->addButton(a);
    // The strip is a child of host and becomes visible only with it.
    host.show();
  }
  // The name serves as both text and object name. The strip adds "Button" to the object name to
  // name the button, so "pointTool" is found as "pointToolButton".
  QAction* action(const char* name, const char* tip, const QIcon& icon, bool checkable) {
    auto* a = new QAction(icon, QLatin1String(name), &host);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(QLatin1String(tip));
    a->setCheckable(checkable);
    return a;
  }
  // In the order the buttons were added to the strip.
  std::vector<QAction*> all() const { return {point, square, loose, plain, picker}; }
  QToolButton* button(QAction* a) const { return strip->buttonFor(a); }

  // Must stay declared before strip and group: members are initialised in the order of
  // declaration, and both take the address of host as their parent.
  QWidget host;
  ActionStrip* strip;
  QActionGroup* group;
  QAction *point, *square, *loose, *plain, *picker;
};

}  // namespace

// Sizes, names and places of the buttons, with y worked out again from the lengths. The tops come
// to 2, 23, 48, 73 and 98: each is the one before plus its length plus one.
TEST(ActionStrip, ButtonsTakeTheActionsNamesAndGoTopToBottom) {
  Strip s;
  struct Case {
    QAction* action;
    const char* name;
    int length;
    QSize icon;
  };
  const Case cases[] = {{s.point, "pointToolButton", 20, QSize(16, 16)},
                        {s.square, "squareToolButton", 24, QSize(16, 16)},
                        {s.loose, "looseActionButton", 24, QSize(16, 16)},  // no picture: the usual size
                        {s.plain, "plainActionButton", 24, QSize(16, 16)},
                        {s.picker, "pickerToolButton", 36, QSize(28, 28)}};
  int y = 2;  // below the top margin, one pixel apart
  for (const Case& c : cases) {
    QToolButton* b = s.button(c.action);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->objectName(), c.name);
    EXPECT_EQ(s.strip->findChild<QToolButton*>(QLatin1String(c.name)), b);
    EXPECT_EQ(b->defaultAction(), c.action);
    EXPECT_EQ(b->geometry(), QRect(1, y, 31, c.length)) << c.name;
    EXPECT_EQ(b->iconSize(), c.icon) << c.name;
    y += c.length + 1;
  }
  // An action that was never added has no button, and asking for one gives null.
  QAction elsewhere(QStringLiteral("elsewhere"));
  EXPECT_EQ(s.strip->buttonFor(&elsewhere), nullptr);

  // A caption's room above the buttons, and the strip's width, move them all.
  s.strip->setTopMargin(25);
  // At 41 wide the buttons are 39. Point starts at the new margin, 25, and square at 25 + 20 + 1 =
  // 46. No events are processed before the geometry is read, so both changes have to be laid out
  // at once.
  s.strip->resize(41, 300);
  EXPECT_EQ(s.button(s.point)->geometry(), QRect(1, 25, 39, 20));
  EXPECT_EQ(s.button(s.square)->geometry(), QRect(1, 46, 39, 24));
}

TEST(ActionStrip, ButtonsShowTheirActionsState) {
  Strip s;
  EXPECT_EQ(s.button(s.point)->toolTip(), "Point (P)");
  EXPECT_EQ(s.button(s.plain)->toolTip(), "Plain");
  // The order matters: square is checked last and so takes the check from point, while loose,
  // outside the group, keeps its own.
  s.loose->setChecked(true);
  s.point->setChecked(true);
  s.square->setChecked(true);
  // Checking one of the group unchecks only the group's others.
  const std::set<QAction*> checked = {s.square, s.loose};
  for (QAction* a : s.all()) {
    // The first check says which buttons are checked, the second that each agrees with its action;
    // a button and action wrong together would pass the second alone.
    EXPECT_EQ(s.button(a)->isChecked(), checked.count(a) == 1) << a->objectName().toStdString();
    EXPECT_EQ(s.button(a)->isChecked(), a->isChecked()) << a->objectName().toStdString();
  }
  s.loose->setChecked(false);
  EXPECT_FALSE(s.button(s.loose)->isChecked());
  EXPECT_TRUE(s.button(s.square)->isChecked());

  s.plain->setEnabled(false);
  EXPECT_FALSE(s.button(s.plain)->isEnabled());
  // Changed after the button was made, so the button must follow its action and not keep a tooltip
  // taken at the start.
  s.plain->setToolTip(QStringLiteral("Plain (X)"));
  EXPECT_EQ(s.button(s.plain)->toolTip(), "Plain (X)");
}

TEST(ActionStrip, AClickTriggersItsActionOnce) {
  Strip s;
  // The spies count triggered, which a click sends but setChecked does not. It is sent even when
  // the check does not change, so the second click on square below still raises its count to 2.
  QSignalSpy square(s.square, &QAction::triggered);
  QSignalSpy plain(s.plain, &QAction::triggered);
  QTest::mouseClick(s.button(s.square), Qt::LeftButton);
  QTest::mouseClick(s.button(s.plain), Qt::LeftButton);
  // A click wired to the action twice over would count 2 here.
  EXPECT_EQ(square.count(), 1);
  EXPECT_EQ(plain.count(), 1);
  EXPECT_TRUE(s.square->isChecked());
  EXPECT_FALSE(s.plain->isChecked()) << "not checkable";
  // The checked one of an exclusive group stays checked when clicked again.
  QTest::mouseClick(s.button(s.square), Qt::LeftButton);
  EXPECT_EQ(square.count(), 2);
  EXPECT_TRUE(s.square->isChecked());
  // A disabled action's button does nothing.
  s.plain->setEnabled(false);
  QTest::mouseClick(s.button(s.plain), Qt::LeftButton);
  EXPECT_EQ(plain.count(), 1);
}

// ---- the window's tool strip ----

namespace {

// The strip's buttons, top to bottom.
std::vector<QToolButton*> buttonsOf(ActionStrip* strip) {
  // findChildren gives the buttons in child order, which need not be their order on the strip, so
  // they are sorted by y. Hidden buttons are included; a caller that wants only those shown must
  // test isVisible itself.
  std::vector<QToolButton*> out;
  // The buttons of its actions, not the one offering those with no room.
  for (QToolButton* b : strip->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (b->defaultAction()) out.push_back(b);
  std::sort(out.begin(), out.end(), [](QToolButton* l, QToolButton* r) { return l->y() < r->y(); });
  return out;
}

}  // namespace

TEST(ToolStrip, CheckedButtonsAfterEachClickSequence) {
  struct Case {
    std::vector<const char*> clicks;
    const char* checked;  // the one button checked
    const char* tool;
  };
  const Case cases[] = {
      {{}, "pointTool", "Point"},
      {{"squareTool"}, "squareTool", "Square"},
      {{"squareTool", "squareTool"}, "squareTool", "Square"},  // clicking the checked one keeps it
      {{"pickerTool"}, "pickerTool", "Picker"},
      {{"circleTool", "pointTool"}, "pointTool", "Point"},
      // ico-pick is checked in place of the tool, which stays the current one.
      {{"noToolAction"}, "noToolAction", "Point"},
      {{"noToolAction", "noToolAction"}, "noToolAction", "Point"},
      {{"noToolAction", "circleTool"}, "circleTool", "Circle"},
      {{"squareTool", "noToolAction"}, "noToolAction", "Square"},
  };
  for (const Case& c : cases) {
    // A new window for each case, so every sequence starts from the state the empty one checks:
    // Point current and its button checked.
    Window w;
    std::string where;
    for (const char* name : c.clicks) {
      QTest::mouseClick(w.button(name), Qt::LeftButton);
      where += std::string(name) + ' ';
    }
    // The tool is checked apart from the button because ico-pick parts the two: after squareTool
    // and noToolAction the current tool is still Square, though its button is not checked.
    EXPECT_EQ(w.currentTool(), c.tool) << where;
    // Going over all the buttons proves both that the expected one is checked and that no other
    // is.
    for (QToolButton* b : buttonsOf(w.toolStrip())) {
      const QString action = b->defaultAction()->objectName();
      EXPECT_EQ(b->isChecked(), action == QLatin1String(c.checked)) << where << action.toStdString();
      EXPECT_EQ(b->isChecked(), b->defaultAction()->isChecked()) << where << action.toStdString();
    }
  }
}

// Relies on the window's starting height being too small for all the tools; otherwise there is no
// extension button and the test stops at its first assertion.
TEST(ToolStrip, ToolsWithNoRoomAreOfferedByTheStripsLastButtonUntilTheWindowGrows) {
  Window w;
  ActionStrip* strip = w.toolStrip();
  QToolButton* more = strip->moreButton();
  ASSERT_NE(more, nullptr);
  // QRect's bottom is the last row inside the rectangle, so a button that just fits ends at height
  // - 1.
  EXPECT_LE(more->geometry().bottom(), strip->height() - 1);
  const QList<QAction*> offered = more->menu()->actions();
  ASSERT_FALSE(offered.isEmpty());
  // A tool with no room still has its button, only hidden, so it can be looked up by name here.
  for (QAction* a : offered) EXPECT_FALSE(w.button(a->objectName().toLatin1().constData())->isVisible());
  // Every button shown lies whole on the strip, above the extension.
  for (QToolButton* b : buttonsOf(strip)) {
    if (!b->isVisible()) continue;
    EXPECT_LT(b->geometry().bottom(), more->y()) << b->objectName().toStdString();
  }
  // The menu's item is the tool's own action.
  offered.last()->trigger();
  EXPECT_TRUE(offered.last()->isChecked());
  w->resize(w->width(), w->height() + 200);
  // Lets the resize reach the strip before its buttons are read again.
  QCoreApplication::processEvents();
  EXPECT_EQ(strip->moreButton(), nullptr);
  for (QToolButton* b : buttonsOf(strip)) EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
}

TEST(ToolStrip, IcoPickKeepsTheToolDrawing) {
  Window w;
  w->activateWindow();
  // The key press further down needs the window active, since shortcuts work only in an active
  // window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  w->characters().setCode(CharacterSlots::Primary, CellChar('x'));
  QTest::mouseClick(w.button("squareTool"), Qt::LeftButton);
  QTest::mouseClick(w.button("noToolAction"), Qt::LeftButton);
  ASSERT_TRUE(w.button("noToolAction")->isChecked());
  ASSERT_FALSE(w.button("squareTool")->isChecked());
  w.press(5, 5);
  w.release(5, 5);
  // The press was at 5, 5. Marks at 4, 4 and 6, 6 show a brush reaching a cell past it on both
  // sides, which a tool drawing a single cell would not leave.
  EXPECT_EQ(w.picture().at(4, 4), CellChar('x')) << "still the square brush";
  EXPECT_EQ(w.picture().at(6, 6), CellChar('x'));
  // A tool's key checks its button again.
  QTest::keyClick(w.main.get(), Qt::Key_L);
  EXPECT_EQ(w.currentTool(), "Line");
  EXPECT_TRUE(w.button("lineTool")->isChecked());
  EXPECT_FALSE(w.button("noToolAction")->isChecked());
}

TEST(ToolStrip, AToolChosenByTheProgramIsTheOneChecked) {
  Window w;
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  // Begins from a tool other than Select, so that the shortcut has a check to move.
  QTest::mouseClick(w.button("boxTool"), Qt::LeftButton);
  // Select all takes the select tool.
  QTest::keyClick(w.main.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(w.currentTool(), "Select");
  int checked = 0;
  // Each checked button adds one. A sum of 1, with selectTool checked, means that Box gave up its
  // check though no button was clicked.
  for (QToolButton* b : buttonsOf(w.toolStrip())) checked += b->isChecked();
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(w.button("selectTool")->isChecked());
}

TEST(ToolStrip, ButtonsAreMadeAsTheLayoutNamesThem) {
  Window w;
  // Tall enough for every button to show.
  w->resize(w->width(), w->height() + 200);
  QCoreApplication::processEvents();
  struct Case {
    const char* action;
    const char* tip;
    // Used for two checks: that the action is in the toolbox's group, and that it is checkable.
    // Only styleAction is neither, being a setting and not a tool.
    bool inGroup;
  };
  const Case tools[] = {{"noToolAction", "ico-pick", true},
                        {"pointTool", "Point (P)", true},
                        {"squareTool", "Square (Q); [ and ] change its size", true},
                        {"circleTool", "Circle (C); [ and ] change its size", true},
                        {"pickerTool", "Picker (K); Shift takes the colours alone", true},
                        {"lineTool", "Line (L); Shift keeps it straight or diagonal", true},
                        {"boxTool", "Box (R)", true},
                        {"fillTool", "Fill (F)", true},
                        {"selectTool", "Select (S); flip left to right (H), top to bottom (V)", true},
                        {"textTool", "Text (T)", true},
                        {"styleAction", "Box and line style: single lines (B); hold Ctrl to draw without joining", false},
                        {"textartTool", "Text art (A); type in the strip over the canvas, click or Enter to place", true},
                        {"eraserTool", "Eraser (E); takes the lines it crosses out of their junctions", true},
                        {"shadeTool", "Shade (D); left darker, right lighter; [ and ] change its size", true},
                        {"halfBlockTool",
                         "Half block (U); two pixels a cell: left the foreground, right the background (a coloured "
                         "picture)",
                         true}};
  const std::vector<QToolButton*> buttons = buttonsOf(w.toolStrip());
  // Stops the test on a mismatch, as the loop indexes tools by the button's place.
  ASSERT_EQ(buttons.size(), std::size(tools));
  const QList<QAction*> group = w->toolBox().group()->actions();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QAction* a = buttons[i]->defaultAction();
    EXPECT_EQ(a->objectName(), tools[i].action);
    EXPECT_EQ(buttons[i]->toolTip(), tools[i].tip);
    EXPECT_EQ(group.contains(a), tools[i].inGroup) << tools[i].action;
    EXPECT_EQ(a->isCheckable(), tools[i].inGroup) << tools[i].action;
    EXPECT_FALSE(buttons[i]->icon().isNull()) << tools[i].action;
    // Each button whole on the strip, below the one before.
    EXPECT_TRUE(w.toolStrip()->rect().contains(buttons[i]->geometry())) << tools[i].action;
    if (i > 0) {
      // Strictly greater, because bottom is still a row of the button above.
      EXPECT_GT(buttons[i]->y(), buttons[i - 1]->geometry().bottom()) << tools[i].action;
    }
  }
  EXPECT_EQ(buttons[0]->height(), 20);
  EXPECT_EQ(w.button("pickerTool")->iconSize(), QSize(28, 28));
  // The style's picture and tooltip follow the style.
  const QImage single = w.button("styleAction")->icon().pixmap(16, 16).toImage();
  // One press goes from single to double lines. The picture was taken before it, to have something
  // to compare with.
  QTest::keyClick(w.main.get(), Qt::Key_B);
  EXPECT_EQ(w.button("styleAction")->toolTip(),
            "Box and line style: double lines (B); hold Ctrl to draw without joining");
  EXPECT_NE(w.button("styleAction")->icon().pixmap(16, 16).toImage(), single);

  // An action with several shortcuts lists them all in its tooltip, parted by commas, as redo and
  // zoom in do.
  const char* const files[][2] = {{"newAction", "New (Ctrl+N)"},
                                  {"openAction", "Open (Ctrl+O)"},
                                  {"saveAsAction", "Save As (Ctrl+Shift+S)"},
                                  {"undoAction", "Undo (Ctrl+Z)"},
                                  {"redoAction", "Redo (Ctrl+Y, Ctrl+Shift+Z)"},
                                  {"exportAction", "Export as PNG (Ctrl+E)"},
                                  {"zoomInAction", "Zoom In (Ctrl++, Ctrl+=)"},
                                  {"zoomOutAction", "Zoom Out (Ctrl+-)"}};
  const std::vector<QToolButton*> fileButtons = buttonsOf(w.fileBar());
  ASSERT_EQ(fileButtons.size(), std::size(files));
  for (std::size_t i = 0; i < fileButtons.size(); ++i) {
    EXPECT_EQ(fileButtons[i]->defaultAction()->objectName(), files[i][0]);
    EXPECT_EQ(fileButtons[i]->toolTip(), files[i][1]);
    EXPECT_FALSE(fileButtons[i]->defaultAction()->isCheckable()) << files[i][0];
    EXPECT_FALSE(fileButtons[i]->icon().isNull()) << files[i][0];
  }
}

// ---- the pictures ----

TEST(ButtonIcons, EachPictureIsDrawnForOneAndTwoPixelRatios) {
  struct Case {
    const char* name;
    QIcon icon;
    int size;
    // When true, at least one strong blue pixel must be found; when false, nothing is asked about
    // colour.
    bool blue;
    int minInk;  // in 1/100 of the picture
  };
  const Case cases[] = {
      {"point", tool_icons::point(), 16, true, 10},    {"square", tool_icons::square(), 16, true, 10},
      {"circle", tool_icons::circle(), 16, true, 10},  {"picker", tool_icons::picker(), 28, true, 10},
      {"new", icons::fileNew(), 16, false, 10},        {"open", icons::fileOpen(), 16, false, 10},
      {"save", icons::fileSave(), 16, false, 10},      {"export", icons::fileExport(), 16, false, 10},
      {"undo", icons::editUndo(), 16, false, 10},      {"redo", icons::editRedo(), 16, false, 10},
      {"zoom in", icons::zoomIn(), 16, true, 10},      {"zoom out", icons::zoomOut(), 16, true, 10},
      {"line", tool_icons::line(), 16, true, 5},       {"box", tool_icons::box(), 16, true, 5},
      {"fill", tool_icons::fill(), 16, true, 5},       {"select", tool_icons::select(), 16, false, 5},
      {"text", tool_icons::text(), 16, true, 5},       {"eraser", tool_icons::eraser(), 16, true, 5},
      {"shade", tool_icons::shade(), 16, true, 5},
  };
  for (const Case& c : cases) {
    for (const int ratio : {1, 2}) {
      // The size asked for is in logical pixels while the pixmap's own size is in device pixels,
      // so 16 at ratio 2 gives 32 by 32.
      const QPixmap pm = c.icon.pixmap(QSize(c.size, c.size), ratio);
      EXPECT_EQ(pm.size(), QSize(c.size * ratio, c.size * ratio)) << c.name << ratio;
      EXPECT_EQ(pm.devicePixelRatio(), ratio) << c.name;
      const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
      int drawn = 0, blue = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          const QColor px = img.pixelColor(x, y);
          // Any pixel not fully clear counts as drawn, even a faint edge. Blue asks for alpha
          // above 200 as well, so such edges do not pass for it.
          if (px.alpha() == 0) continue;
          ++drawn;
          if (px.alpha() > 200 && px.blue() > 200 && px.red() < 60 && px.green() < 60) ++blue;
        }
      // The multiplication comes first, as minInk / 100 alone would be 0 in integers. For 16 by 16
      // with 10 it is 2560 / 100 = 25, so at least 26 pixels must be drawn; with 5 the bound is
      // 12.
      EXPECT_GT(drawn, img.width() * img.height() * c.minInk / 100) << c.name << ratio;
      EXPECT_LT(drawn, img.width() * img.height()) << c.name << ratio;  // the background stays clear
      if (c.blue) {
        EXPECT_GT(blue, 0) << c.name << ratio;
      }
    }
  }
}

TEST(ButtonIcons, EachStyleHasAPictureOfItsOwn) {
  std::vector<QImage> seen;
  // The cast takes the styles to be numbered from 0 without gaps up to kStyleCount - 1.
  for (int s = 0; s < drawing::kStyleCount; ++s) {
    const QImage img = tool_icons::style(drawing::Style(s)).pixmap(QSize(16, 16), 1).toImage();
    ASSERT_FALSE(img.isNull()) << s;
    // Each picture is compared with all those before it, so every pair is compared once.
    for (const QImage& other : seen) EXPECT_NE(img, other) << s;
    seen.push_back(img);
  }
}

TEST(WindowIcon, IsACharacterPictureAtBothPixelRatios) {
  const QIcon icon = icons::windowIcon();
  // Without an alpha channel pixel() reports full opacity, as qRgb does, so the two can be
  // compared exactly below.
  const QImage one = icon.pixmap(QSize(48, 48), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage two = icon.pixmap(QSize(48, 48), 2.0).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(one.size(), QSize(48, 48));
  ASSERT_EQ(two.size(), QSize(96, 96));
  // The double frame's top runs unbroken across the picture; at 2x it is drawn
  // from the double strike, not scaled, so it is just as continuous.
  for (const QImage* img : {&one, &two}) {
    int unbrokenRows = 0;
    // Only the top quarter is searched, and an eighth is left out at each side. At 48 that is rows
    // 0 to 11 and columns 6 to 41; at 96, rows 0 to 23 and columns 12 to 83.
    for (int y = 0; y < img->height() / 4; ++y) {
      bool all = true;
      for (int x = img->width() / 8; x < img->width() * 7 / 8; ++x) all = all && img->pixel(x, y) == qRgb(0, 255, 255);
      unbrokenRows += all;
    }
    // Two rows at both sizes, one for each line of the double frame. Doubling the small picture
    // would make each line two rows thick and give four.
    EXPECT_EQ(unbrokenRows, 2) << img->width();
  }
}
