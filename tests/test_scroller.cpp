/*
 * Tests how CScroller stores its lines and how Render composes them on one picture box and rolls
 * the result up another. The first group needs no surfaces: it adds lines and reads back which
 * values came from the call and which from the defaults. The Roll group puts a display, a
 * composition surface and a counting clock around one scroller, so pixels show what was drawn and
 * clock readings show how many copies and waits took place. Work posted with later() runs inside a
 * wait, which is how these tests cancel, swap a surface, nest a second roll or drop the last
 * reference while Render is on the stack.
 */
#include "canvas/GlyphFont.h"
#include "canvas/PictureBox.h"
#include "canvas/Units.h"
#include "scroller/CScroller.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

// Hands a ready-made ScrollerLine to the list, so that a test can store a Kind other than the 0
// and 1 that the text and picture calls give.
struct ScrollerAccess {
  static void AddLine(CScroller& s, const ScrollerLine& line) { s.AddLine(line); }
};

namespace {

// Advances by `step` on every reading; a runaway wait fails instead of hanging.
struct StepClock : MsClock {
  std::uint32_t now = 0;
  // A step of 0 makes time stand still, so a wait can then end only if its lapse is already met at
  // no elapsed time.
  std::uint32_t step = 1;
  int reads = 0;
  std::uint32_t Now() override {
    // The limit counts from the last time a test set reads to 0, not per wait. The longest roll
    // below takes 220 readings, far under it.
    if (++reads > 100000) throw std::runtime_error("the wait never ends");
    const std::uint32_t t = now;
    // Unsigned addition wraps, so 0xFFFFFFFF + 1 gives 0. The full-roll test relies on this to
    // carry the clock over its end in the middle of a wait.
    now += step;
    return t;
  }
};

// Stands for the window whose units both boxes share. Render may change the mode while it works,
// so the tests read it afterwards to see that twips are back.
struct Host : ScaleHost {
  int mode = units::kTwips;
  int ScaleMode() const override { return mode; }
  void SetScaleMode(int m) override { mode = m; }
};

// Queued, so f does not run here but when events are next processed. In the roll tests that is
// inside Render's wait, after the first copy.
void later(std::function<void()> f) { QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection); }

// ---- the line list ----

TEST(ScrollerLines, FreshObjectHoldsTheConstructionValues) {
  CScroller s;
  EXPECT_FALSE(s.Active());
  EXPECT_EQ(s.PicSrc(), nullptr);
  EXPECT_EQ(s.PicDest(), nullptr);
  EXPECT_EQ(s.DefaultTextColor(), 0x000000u);
  EXPECT_EQ(s.DefaultFontName(), QStringLiteral("Arial"));
  EXPECT_EQ(s.DefaultFontSize(), 12);
  EXPECT_FALSE(s.DefaultFontBold());
  EXPECT_FALSE(s.DefaultFontItalic());
  EXPECT_FALSE(s.DefaultFontUnderline());
  // 3 centres a line, as the composition test below shows with its pixels.
  EXPECT_EQ(s.DefaultHAlign(), 3);
  EXPECT_EQ(s.DefaultShadowColor(), 0x808080u);
  EXPECT_EQ(s.DefaultShadowDirection(), 8);
  EXPECT_EQ(s.DefaultShadowLength(), 3);
  EXPECT_TRUE(s.Lines().empty());
}

// Defaults set to values no parameter below uses, so every field shows
// whether it came from the default or from the call.
CScroller withDefaults() {
  CScroller s;
  s.SetDefaultTextColor(0x112233);
  s.SetDefaultFontName(QStringLiteral("Dflt"));
  s.SetDefaultFontSize(21);
  s.SetDefaultFontBold(true);
  s.SetDefaultFontItalic(false);
  s.SetDefaultFontUnderline(true);
  s.SetDefaultHAlign(2);
  s.SetDefaultShadowColor(0x445566);
  s.SetDefaultShadowDirection(4);
  s.SetDefaultShadowLength(7);
  return s;
}

TEST(ScrollerLines, OmittedParametersTakeTheDefaultsOfTheMoment) {
  CScroller s = withDefaults();
  s.AddLineText(QStringLiteral("a"));
  const ScrollerLine& l = s.Lines().at(0);
  EXPECT_EQ(l.Kind, 0);
  EXPECT_EQ(l.Text, QStringLiteral("a"));
  EXPECT_FALSE(l.Pic);
  EXPECT_EQ(l.Color, 0x112233u);
  EXPECT_EQ(l.FontName, QStringLiteral("Dflt"));
  EXPECT_EQ(l.FontSize, 21);
  EXPECT_TRUE(l.FontBold);
  EXPECT_FALSE(l.FontItalic);
  EXPECT_TRUE(l.FontUnderline);
  EXPECT_EQ(l.HAlign, 2);
  EXPECT_EQ(l.ShadowColor, 0x445566u);
  EXPECT_EQ(l.ShadowDirection, 4);
  EXPECT_EQ(l.ShadowLength, 7);
}

TEST(ScrollerLines, GivenValuesAreStoredUnchanged) {
  CScroller s = withDefaults();
  // All the defaults are non-zero except italic, so a 0 mistaken for an omitted value would show:
  // the colour would be 0x112233 and the alignment 2.
  s.AddLineText(QString(), 0, QStringLiteral(" "), 0, 0, 0, 0, 0, 0, 0, 0);
  // Alignment 5, direction 12 and length -4 are kept as given: storing a line neither clamps nor
  // rejects. What an unusual value means is settled when the line is drawn.
  s.AddLineText(QStringLiteral("b"), 0x80C0FF, QStringLiteral("Face"), 9, 0, 0, 0, 5, 0x010203, 12, -4);
  const ScrollerLine& zero = s.Lines().at(0);
  EXPECT_TRUE(zero.Text.isEmpty());
  EXPECT_EQ(zero.Color, 0u) << "0 is black, not the default";
  EXPECT_EQ(zero.FontName, QStringLiteral(" "));
  EXPECT_EQ(zero.FontSize, 0);
  EXPECT_FALSE(zero.FontBold);
  EXPECT_FALSE(zero.FontUnderline);
  EXPECT_EQ(zero.HAlign, 0);
  EXPECT_EQ(zero.ShadowColor, 0u);
  EXPECT_EQ(zero.ShadowDirection, 0);
  EXPECT_EQ(zero.ShadowLength, 0);
  const ScrollerLine& given = s.Lines().at(1);
  EXPECT_EQ(given.Color, 0x80C0FFu);
  EXPECT_EQ(given.FontName, QStringLiteral("Face"));
  EXPECT_EQ(given.FontSize, 9);
  EXPECT_EQ(given.HAlign, 5);
  EXPECT_EQ(given.ShadowColor, 0x010203u);
  EXPECT_EQ(given.ShadowDirection, 12);
  EXPECT_EQ(given.ShadowLength, -4);
}

TEST(ScrollerLines, FontFlagsAreThreeState) {
  struct Case {
    std::int32_t given;
    bool dflt;
    bool stored;
  };
  // 1 asks for the default, 0 is false and anything else is true. So {1, true} stores true, {0,
  // true} stores false, and {2, false} and {-1, false} both store true.
  const Case cases[] = {{1, false, false}, {1, true, true}, {0, true, false}, {0, false, false},
                        {-1, false, true}, {2, false, true}, {-7, true, true}};
  for (const Case& c : cases) {
    CScroller s;
    s.SetDefaultFontBold(c.dflt);
    s.SetDefaultFontItalic(c.dflt);
    s.SetDefaultFontUnderline(c.dflt);
    // Each of the three lines varies one flag and leaves the other two at 1, so a flag read from
    // its neighbour's argument would be caught.
    s.AddLineText(QStringLiteral("x"), -1, QString(), -1, c.given, 1, 1);
    s.AddLineText(QStringLiteral("x"), -1, QString(), -1, 1, c.given, 1);
    s.AddLineText(QStringLiteral("x"), -1, QString(), -1, 1, 1, c.given);
    SCOPED_TRACE(::testing::Message() << "given " << c.given << ", default " << c.dflt);
    EXPECT_EQ(s.Lines()[0].FontBold, c.stored);
    EXPECT_EQ(s.Lines()[1].FontItalic, c.stored);
    EXPECT_EQ(s.Lines()[2].FontUnderline, c.stored);
    EXPECT_EQ(s.Lines()[0].FontItalic, c.dflt) << "the other flags keep their defaults";
  }
}

// A line copies the defaults when it is added and keeps no tie to them, so a caller can change a
// default between two lines to style only what follows.
TEST(ScrollerLines, LaterDefaultChangesLeaveStoredLinesAlone) {
  CScroller s;
  s.SetDefaultTextColor(0xFFFFFF);
  s.AddLineText(QStringLiteral("first"));
  s.SetDefaultTextColor(0x808080);
  s.SetDefaultHAlign(1);
  s.AddLineText(QStringLiteral("second"));
  EXPECT_EQ(s.Lines()[0].Color, 0xFFFFFFu);
  EXPECT_EQ(s.Lines()[0].HAlign, 3);
  EXPECT_EQ(s.Lines()[1].Color, 0x808080u);
  EXPECT_EQ(s.Lines()[1].HAlign, 1);
}

TEST(ScrollerLines, PictureLineHoldsOnlyItsPictureAndAlignment) {
  CScroller s = withDefaults();
  auto pic = std::make_shared<const QImage>(4, 4, QImage::Format_RGB32);
  s.AddLineImage(pic);
  // Changed between the calls: the first line keeps 2, the second has its own 7, and the third
  // takes the new 1.
  s.SetDefaultHAlign(1);
  s.AddLineImage(pic, 7);
  s.AddLineImage(pic);
  // The count is the test's own pointer plus one for each of the three lines. Had the lines copied
  // the image, it would still be 1.
  EXPECT_EQ(pic.use_count(), 4) << "the lines share the caller's picture";
  const ScrollerLine& l = s.Lines().at(0);
  EXPECT_EQ(l.Kind, 1);
  EXPECT_EQ(l.Pic, pic);
  EXPECT_EQ(l.HAlign, 2);
  EXPECT_TRUE(l.Text.isEmpty());
  EXPECT_TRUE(l.FontName.isEmpty());
  EXPECT_EQ(l.Color, 0u);
  EXPECT_EQ(l.FontSize, 0);
  EXPECT_FALSE(l.FontBold || l.FontItalic || l.FontUnderline);
  EXPECT_EQ(l.ShadowColor, 0u);
  EXPECT_EQ(l.ShadowDirection, 0);
  EXPECT_EQ(l.ShadowLength, 0);
  EXPECT_EQ(s.Lines()[1].HAlign, 7);
  EXPECT_EQ(s.Lines()[2].HAlign, 1);
  s.ClearLines();
  EXPECT_EQ(pic.use_count(), 1);
  // Clearing an empty list must be harmless, and the list must take new lines afterwards.
  s.ClearLines();
  EXPECT_TRUE(s.Lines().empty());
  s.AddLineText(QStringLiteral("again"));
  ASSERT_EQ(s.Lines().size(), 1u);
  EXPECT_EQ(s.Lines()[0].Text, QStringLiteral("again"));
}

// ---- composition and roll ----

constexpr std::uint32_t kBack = 0x000000;
const QString kBlock(QChar(0x2588));  // a full block fills its whole cell

// A 40 by 30 pixel display and a composition surface on a window in twips,
// drawn in the bundled bitmap face (6 by 12 pixel cells at 9 points).
struct Roll : ::testing::Test {
  // Declared before the boxes because they take its address: members are destroyed in reverse
  // order, so the host outlives both boxes. The scroller, declared after them, goes before the
  // surfaces it points to.
  Host host;
  PictureBox dest{nullptr, &host};
  PictureBox src{nullptr, &host};
  std::shared_ptr<CScroller> s = std::make_shared<CScroller>();
  std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
  QString face = GlyphFont::widgetFont(9).family();
  int cellW = 0, cellH = 0;

  void SetUp() override {
    dest.resize(40, 30);
    dest.SetBackColor(kBack);
    // Deliberately unlike the display's size, so the width of 40 expected after a roll can only
    // come from Render.
    src.resize(17, 17);
    s->AttachPicDest(&dest);
    s->AttachPicSrc(&src);
    s->SetClock(clock);
    s->SetDefaultFontName(face);
    s->SetDefaultFontSize(9);
    src.SetFontName(face);
    src.SetFontSize(9);
    // The boxes measure in twips, 15 to a pixel: a cell 90 twips wide gives 6 and one 180 high
    // gives 12.
    cellW = static_cast<int>(src.TextWidth(kBlock) / 15);
    cellH = static_cast<int>(src.TextHeight(kBlock) / 15);
  }
  QRgb comp(int x, int y) const { return src.hDC().pixel(x, y); }
  QRgb shown(int x, int y) const { return dest.hDC().pixel(x, y); }
};

// The colour numbers hold red in the low byte and blue in the high one, so 0xFF0000 is blue. That
// is why the blue picture below is probed as 0xFF0000.
QRgb rgb(std::uint32_t c) { return units::toQColor(c).rgb(); }

TEST_F(Roll, ComposesAlignedLinesPicturesAndSkipsOtherKinds) {
  // Every probe below is worked out from a 6 by 12 cell, so another size must stop the test here
  // instead of giving a row of puzzling pixel failures.
  ASSERT_EQ(cellW, 6);
  ASSERT_EQ(cellH, 12);
  const std::uint32_t left = 0x0000FF, right = 0x00FF00, centre = 0xFF0000, other = 0x00FFFF, after = 0xFF00FF;
  // Without a shadow each text line takes exactly its 12 rows, which puts the four lines at rows
  // 0, 12, 24 and 36.
  s->SetDefaultShadowLength(0);
  s->AddLineText(kBlock, left, QString(), -1, 1, 1, 1, 1);
  s->AddLineText(kBlock, right, QString(), -1, 1, 1, 1, 2);
  s->AddLineText(kBlock, centre, QString(), -1, 1, 1, 1, 3);
  s->AddLineText(kBlock, other, QString(), -1, 1, 1, 1, 4);
  ScrollerLine odd;
  odd.Kind = 2;
  odd.Text = kBlock;
  odd.FontName = face;
  // A large size makes a mistake visible: if this line took any height, the picture would not
  // start at row 48.
  odd.FontSize = 30;
  odd.HAlign = 1;
  ScrollerAccess::AddLine(*s, odd);
  QImage blue(10, 4, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 255));
  s->AddLineImage(std::make_shared<const QImage>(blue), 3);
  // Alignment 0 starts where the pen was left, here the left edge of the picture just drawn.
  s->AddLineText(kBlock, after, QString(), -1, 1, 1, 1, 0);
  // The content is 4 * 12 + 4 + 12 = 64 rows, and doubled it gives the height of 128. The lower
  // half stays blank.
  s->Render(0);

  // Four text lines, nothing for the other kind, a picture of 4.006 pixels
  // (106 HIMETRIC) and one more text line, doubled.
  EXPECT_EQ(src.hDC().size(), QSize(40, 128));
  struct Probe {
    int x, y;
    std::uint32_t color;
  };
  // For each item the probes take the top left and bottom right pixels and then neighbours just
  // outside, so both a shift and a wrong size are caught.
  const Probe probes[] = {
      {0, 0, left},     {5, 11, left},     {6, 5, kBack},                     // left edge
      {34, 12, right},  {39, 23, right},   {33, 18, kBack},                   // right edge
      {17, 24, centre}, {22, 35, centre},  {16, 30, kBack}, {23, 30, kBack},  // (40 - 6) / 2
      {0, 36, other},   {5, 47, other},    {6, 40, kBack},                    // the pen left at 0
      {15, 48, 0xFF0000}, {24, 51, 0xFF0000}, {14, 50, kBack}, {25, 50, kBack},  // picture at 14.99
      {15, 53, after},  {20, 63, after},   {14, 58, kBack}, {21, 58, kBack},  // from the picture's edge
      {0, 65, kBack},   {39, 127, kBack},
  };
  for (const Probe& p : probes) EXPECT_EQ(comp(p.x, p.y), rgb(p.color)) << "at " << p.x << ", " << p.y;
}

TEST_F(Roll, ShadowCopiesStepDownAndSideways) {
  struct Case {
    std::int32_t direction;
    int dx;
  };
  // Direction 4 steps right, 8 and 12 step left, and 3 and 0 go straight down.
  const Case cases[] = {{4, 1}, {8, -1}, {12, -1}, {3, 0}, {0, 0}};
  const std::uint32_t text = 0xFFFFFF, shadow = 0x808080;
  // Length 3 draws three shadow copies, each one row lower, and then the text. For direction 4 at
  // row 0 the copies start at (17, 0), (18, 1) and (19, 2) and the text at (20, 3), so it ends at
  // row 14 and the next line starts at 15.
  for (const Case& c : cases) s->AddLineText(kBlock, text, QString(), -1, 1, 1, 1, 3, shadow, c.direction, 3);
  s->AddLineText(kBlock, text, QString(), -1, 1, 1, 1, 1, shadow, 4, -2);
  s->Render(0);

  const int x0 = 17;
  int y0 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction);
    const int tx = x0 + 3 * c.dx, ty = y0 + 3;
    EXPECT_EQ(comp(x0, y0), rgb(shadow));
    EXPECT_EQ(comp(x0 + 5, y0), rgb(shadow));
    EXPECT_EQ(comp(x0 + 2 * c.dx, y0 + 2), rgb(shadow));
    EXPECT_EQ(comp(tx, ty), rgb(text));
    EXPECT_EQ(comp(tx + 5, ty + 11), rgb(text));
    // Only the first copy reaches the row y0, so the pixels on both sides of its six columns are
    // background in every direction.
    EXPECT_EQ(comp(x0 - 1, y0), rgb(kBack));
    EXPECT_EQ(comp(x0 + 6, y0), rgb(kBack));
    // The first copy's bottom corner away from the step shows unless nothing steps sideways.
    EXPECT_EQ(comp(c.dx > 0 ? x0 : x0 + 5, y0 + 11), rgb(c.dx == 0 ? text : shadow));
    if (c.dx != 0) {
      // The bottom corner of the third copy: it covers rows y0 + 2 to y0 + 13, and ty + 10 is that
      // last row. The column lies one pixel outside the text, so the text does not cover it.
      EXPECT_EQ(comp(x0 + 2 * c.dx + (c.dx > 0 ? 0 : 5), ty + 10), rgb(shadow));
    }
    EXPECT_EQ(comp(tx + 6, ty + 11), rgb(kBack));
    EXPECT_EQ(comp(tx - 1, ty + 11), rgb(kBack));
    y0 = ty + 12;  // the next line starts below the text
  }
  // Five lines of 3 + 12 rows put y0 at 75. The text starts right there, so a negative length does
  // not move it up either.
  EXPECT_EQ(comp(0, y0), rgb(text)) << "a negative length draws no shadow";
  EXPECT_EQ(comp(5, y0 + 11), rgb(text));
  EXPECT_EQ(comp(6, y0 + 1), rgb(kBack));
  EXPECT_EQ(comp(0, y0 + 12), rgb(kBack));
}

TEST_F(Roll, RestoresTheUnitsAndLeavesTheCompositionHidden) {
  src.show();
  // Set apart from the window's twips, so that restoring one mode to both would be noticed.
  src.SetScaleMode(units::kPixels);
  s->AddLineText(kBlock);
  s->Render(0);
  EXPECT_EQ(host.mode, units::kTwips);
  EXPECT_EQ(src.ScaleMode(), units::kPixels);
  EXPECT_EQ(dest.ScaleMode(), units::kTwips);
  EXPECT_FALSE(src.Visible());
  EXPECT_TRUE(src.AutoRedraw());
  // The fixture gives this colour to the display only; the composition surface takes it over from
  // there.
  EXPECT_EQ(src.BackColor(), kBack);
  EXPECT_EQ(src.hDC().width(), 40);
  EXPECT_FALSE(s->Active());
}

TEST_F(Roll, FullRollCopiesOncePerRowAndWaitsAcrossTheWrap) {
  struct Case {
    std::uint32_t start;
    std::int32_t lapse;
    std::uint32_t step;
    int readsPerCopy;  // the step start, then each reading of the wait
    bool eventsRun;
  };
  // A wait ends once the time since the step's start reaches the lapse. From 0xFFFFFFFE with lapse
  // 3 the readings are 0xFFFFFFFE, 0xFFFFFFFF, 0 and 1, and the unsigned differences 1, 2 and 3
  // make four reads. Lapse 5 with step 2 sees 2, 4 and 6, also four. A lapse of 0 or less ends at
  // the first reading even when time stands still. Events run only after a reading that falls
  // short, so the two-read cases run none.
  const Case cases[] = {
      {0, 1, 1, 2, false},           {0xFFFFFFFEu, 3, 1, 4, true}, {0xFFFFFFF0u, 5, 2, 4, true},
      {0, 0, 0, 2, false},           {7, -5, 0, 2, false},
  };
  s->SetDefaultShadowLength(0);
  s->AddLineText(kBlock, 0xFFFFFF, QString(), -1, 1, 1, 1, 1);
  // The composition moves up one row per copy, from just below the display until it has left at
  // the top: 55 copies, with 24 being the 12-row line doubled.
  const int copies = 30 + 24 + 1;  // display height + composition height + 1
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "lapse " << c.lapse << " from " << c.start);
    clock->now = c.start;
    clock->step = c.step;
    clock->reads = 0;
    bool ran = false;
    later([&] { ran = true; });
    s->Render(c.lapse);
    EXPECT_EQ(clock->reads, copies * c.readsPerCopy);
    EXPECT_EQ(ran, c.eventsRun);
    // Runs the posted call now if the roll did not. It refers to this pass's ran, so it must not
    // stay queued into the next pass.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    // The blank lower half of the composition follows the text upwards and wipes it, so the
    // display ends up empty.
    for (int y = 0; y < 30; y += 3) EXPECT_EQ(shown(2, y), rgb(kBack)) << "row " << y;
  }
}

TEST_F(Roll, CancelDuringTheWaitCopiesOneMoreFrame) {
  // The zeros at the end switch off the default shadow of 3, so the text itself is the
  // composition's top row.
  s->AddLineText(kBlock, 0xFFFFFF, QString(), -1, 1, 1, 1, 1, 0, 0, 0);
  bool activeInEvent = false;
  later([&] {
    activeInEvent = s->Active();
    s->Cancel();
  });
  // With step 1 the first reading of the wait gives 1 of 4, so events run and Cancel comes early
  // in the first wait.
  s->Render(4);
  EXPECT_TRUE(activeInEvent);
  EXPECT_FALSE(s->Active());
  EXPECT_EQ(clock->reads, 1 + 4 + 1) << "the wait ran to its end, then one more step began";
  EXPECT_EQ(shown(0, 29), rgb(0xFFFFFF)) << "the composition's top row at the bottom";
  EXPECT_EQ(shown(0, 28), rgb(kBack));
  EXPECT_EQ(shown(6, 29), rgb(kBack));
}

TEST_F(Roll, SurfacesAreLookedUpForEveryCopy) {
  PictureBox other(nullptr, &host);
  other.resize(40, 30);
  // Red, so that rows the copy did not touch can be told from the black of the composition.
  other.SetBackColor(0x0000FF);
  s->AddLineText(kBlock, 0xFFFFFF, QString(), -1, 1, 1, 1, 1, 0, 0, 0);
  // Runs in the first wait, so the second and last copy is the first one to go to the new display.
  later([&] {
    s->SetPicDest(&other);
    s->Cancel();
  });
  s->Render(2);
  EXPECT_EQ(other.hDC().pixel(0, 29), rgb(0xFFFFFF));
  EXPECT_EQ(other.hDC().pixel(0, 28), rgb(0x0000FF));
  EXPECT_EQ(shown(0, 29), rgb(kBack)) << "the first copy lay just below the display";
  EXPECT_EQ(s->PicDest(), &other);
}

TEST_F(Roll, NestedRollOnTheSameSurfacesPlaysToItsEndInsideTheWait) {
  auto inner = std::make_shared<CScroller>();
  auto innerClock = std::make_shared<StepClock>();
  // A clock of its own keeps the inner roll's readings out of the outer count.
  inner->SetClock(innerClock);
  inner->AttachPicDest(&dest);
  inner->AttachPicSrc(&src);
  inner->SetDefaultFontName(face);
  inner->SetDefaultFontSize(9);
  inner->AddLineText(QStringLiteral("a"));
  inner->AddLineText(QStringLiteral("b"));
  s->AddLineText(kBlock);

  int outerReadsBefore = -1, outerReadsAfter = -1;
  bool outerActiveAfter = false;
  later([&] {
    outerReadsBefore = clock->reads;
    inner->Render(1);
    outerReadsAfter = clock->reads;
    outerActiveAfter = s->Active();
  });
  s->Render(2);

  // Two lines of 12 rows, doubled, make 48. The default shadow of 3 does not add to the height.
  // With lapse 1 each copy takes 2 readings, so 79 copies take 158.
  EXPECT_EQ(innerClock->reads, 2 * (30 + 48 + 1));
  EXPECT_EQ(outerReadsAfter, outerReadsBefore) << "the outer roll waits while the inner one plays";
  EXPECT_TRUE(outerActiveAfter);
  // Still 55 copies of 3 readings, although the inner roll has meanwhile made the shared surface
  // 48 high: the length of a roll is fixed when it starts.
  EXPECT_EQ(clock->reads, 3 * (30 + 24 + 1)) << "the outer roll resumed and finished";
  EXPECT_FALSE(s->Active());
  EXPECT_FALSE(inner->Active());
  EXPECT_EQ(src.hDC().height(), 48) << "the composition as the inner roll left it";
  EXPECT_EQ(host.mode, units::kTwips);
  EXPECT_EQ(src.ScaleMode(), units::kTwips);
  EXPECT_EQ(dest.ScaleMode(), units::kTwips);
}

TEST_F(Roll, RunningRollKeepsItselfAliveWhenTheLastReferenceGoes) {
  s->AddLineText(kBlock);
  // Taken beforehand because s is null once the posted call has run. The pointer stays good there
  // only because the running Render holds a reference of its own.
  CScroller* raw = s.get();
  std::weak_ptr<CScroller> watch = s;
  bool aliveAfterDrop = false;
  later([&] {
    s.reset();
    aliveAfterDrop = !watch.expired();
    raw->Cancel();
  });
  raw->Render(2);
  EXPECT_TRUE(aliveAfterDrop);
  EXPECT_TRUE(watch.expired()) << "released once Render returned";
}

}  // namespace
