// The credits roll: its lines and their defaults, the composition, the
// frames on a display, and rolls that wait for one another.
#include "canvas/GlyphFont.h"
#include "roll/CreditsRoll.h"
#include "roll/RollDisplay.h"
#include "roll/RollStack.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Shadow = CreditsLine::ShadowDirection;

// A lapse no test waits out: such a roll moves only when the test steps it.
constexpr int kByHand = 3600 * 1000;

// Queues f on the application object. It runs only when posted events are next delivered, which
// lets a test tell whether a call allowed events in between.
void later(std::function<void()> f) { QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection); }


// The defaults of a roll on which nothing has been set, read through the line they are copied
// into.
TEST(CreditsLines, AFreshRollsLinesTakeItsDefaults) {
  CreditsRoll roll;
  EXPECT_FALSE(roll.active());
  EXPECT_TRUE(roll.lines().isEmpty());
  roll.addText(QStringLiteral("a"));
  const CreditsLine& l = roll.lines().at(0);
  EXPECT_EQ(l.color, QColor(Qt::black));
  EXPECT_EQ(l.fontFamily, QStringLiteral("Arial"));
  EXPECT_EQ(l.pointSize, 12);
  EXPECT_FALSE(l.bold);
  EXPECT_FALSE(l.italic);
  EXPECT_FALSE(l.underline);
  EXPECT_EQ(l.alignment, Qt::AlignHCenter);
  EXPECT_EQ(l.shadowColor, QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(l.shadowDirection, Shadow::DownLeft);
  EXPECT_EQ(l.shadowLength, 3);
}

// Defaults no style below uses, so every field shows where it came from.
void setUnusualDefaults(CreditsRoll& roll) {
  roll.setDefaultColor(QColor(0x33, 0x22, 0x11));
  roll.setDefaultFontFamily(QStringLiteral("Dflt"));
  roll.setDefaultPointSize(21);
  roll.setDefaultBold(true);
  // Italic stays off while bold and underline are on, so a mix-up between the three flags would
  // show in the stored line.
  roll.setDefaultItalic(false);
  roll.setDefaultUnderline(true);
  roll.setDefaultAlignment(Qt::AlignRight);
  roll.setDefaultShadowColor(QColor(0x66, 0x55, 0x44));
  roll.setDefaultShadowDirection(Shadow::DownRight);
  roll.setDefaultShadowLength(7);
}

TEST(CreditsLines, OmittedFieldsTakeTheDefaultsOfTheMoment) {
  CreditsRoll roll;
  setUnusualDefaults(roll);
  roll.addText(QStringLiteral("a"));
  const CreditsLine& l = roll.lines().at(0);
  EXPECT_EQ(l.kind, CreditsLine::Kind::Text);
  EXPECT_EQ(l.text, QStringLiteral("a"));
  EXPECT_TRUE(l.picture.isNull());
  EXPECT_EQ(l.color, QColor(0x33, 0x22, 0x11));
  EXPECT_EQ(l.fontFamily, QStringLiteral("Dflt"));
  EXPECT_EQ(l.pointSize, 21);
  EXPECT_TRUE(l.bold);
  EXPECT_FALSE(l.italic);
  EXPECT_TRUE(l.underline);
  EXPECT_EQ(l.alignment, Qt::AlignRight);
  EXPECT_EQ(l.shadowColor, QColor(0x66, 0x55, 0x44));
  EXPECT_EQ(l.shadowDirection, Shadow::DownRight);
  EXPECT_EQ(l.shadowLength, 7);
}

TEST(CreditsLines, GivenValuesAreStoredAsGivenEvenWhenEmptyOrZero) {
  CreditsRoll roll;
  setUnusualDefaults(roll);
  // Each value given here is one that looks like nothing: an empty text, 0, false, no alignment
  // flags. Code that tested the value instead of whether it was given would put the unusual
  // default in its place.
  roll.addText(QString(), {.color = QColor(Qt::black), .fontFamily = QString(), .pointSize = 0, .bold = false,
                           .italic = false, .underline = false, .alignment = Qt::Alignment(),
                           .shadowColor = QColor(Qt::black), .shadowDirection = Shadow::Down, .shadowLength = 0});
  // The three font flags are left out here and so come from the defaults, while the negative
  // shadow length is stored as it is; it is only in drawing that it counts as no shadow.
  roll.addText(QStringLiteral("b"), {.color = QColor(0xFF, 0xC0, 0x80), .fontFamily = QStringLiteral("Face"),
                                     .pointSize = 9, .alignment = Qt::AlignJustify,
                                     .shadowColor = QColor(3, 2, 1), .shadowDirection = Shadow::DownLeft,
                                     .shadowLength = -4});
  const CreditsLine& zero = roll.lines().at(0);
  EXPECT_TRUE(zero.text.isEmpty());
  EXPECT_EQ(zero.color, QColor(Qt::black)) << "black, not the default";
  EXPECT_TRUE(zero.fontFamily.isEmpty()) << "an empty family given is not the default";
  EXPECT_EQ(zero.pointSize, 0);
  EXPECT_FALSE(zero.bold);
  EXPECT_FALSE(zero.underline);
  EXPECT_EQ(zero.alignment, Qt::Alignment());
  EXPECT_EQ(zero.shadowColor, QColor(Qt::black));
  EXPECT_EQ(zero.shadowDirection, Shadow::Down);
  EXPECT_EQ(zero.shadowLength, 0);
  const CreditsLine& given = roll.lines().at(1);
  EXPECT_EQ(given.color, QColor(0xFF, 0xC0, 0x80));
  EXPECT_EQ(given.fontFamily, QStringLiteral("Face"));
  EXPECT_EQ(given.pointSize, 9);
  EXPECT_TRUE(given.bold) << "left out: the default";
  EXPECT_EQ(given.alignment, Qt::AlignJustify);
  EXPECT_EQ(given.shadowColor, QColor(3, 2, 1));
  EXPECT_EQ(given.shadowDirection, Shadow::DownLeft);
  EXPECT_EQ(given.shadowLength, -4);
}

TEST(CreditsLines, FontFlagsAreThreeState) {
  // given is empty when the caller leaves the flag out, and only then may dflt decide what is
  // stored. The table covers the six combinations.
  struct Case {
    std::optional<bool> given;
    bool dflt;
    bool stored;
  };
  const Case cases[] = {{std::nullopt, false, false}, {std::nullopt, true, true}, {false, true, false},
                        {false, false, false},        {true, false, true},        {true, true, true}};
  for (const Case& c : cases) {
    // Prints -1 for a flag left out, next to 0 and 1 for one given.
    SCOPED_TRACE(::testing::Message() << "given " << (c.given ? int(*c.given) : -1) << ", default " << c.dflt);
    CreditsRoll roll;
    roll.setDefaultBold(c.dflt);
    roll.setDefaultItalic(c.dflt);
    roll.setDefaultUnderline(c.dflt);
    // Each of the three lines gives a single flag, so the checks can also see whether giving one
    // disturbs the others.
    roll.addText(QStringLiteral("x"), {.bold = c.given});
    roll.addText(QStringLiteral("x"), {.italic = c.given});
    roll.addText(QStringLiteral("x"), {.underline = c.given});
    EXPECT_EQ(roll.lines()[0].bold, c.stored);
    EXPECT_EQ(roll.lines()[1].italic, c.stored);
    EXPECT_EQ(roll.lines()[2].underline, c.stored);
    EXPECT_EQ(roll.lines()[0].italic, c.dflt) << "the other flags keep their defaults";
    EXPECT_EQ(roll.lines()[1].underline, c.dflt);
    EXPECT_EQ(roll.lines()[2].bold, c.dflt);
  }
}

// A line copies the defaults when it is added and keeps no tie to the roll's settings, so the
// first line stays white and centred after both have changed.
TEST(CreditsLines, LaterDefaultChangesLeaveStoredLinesAlone) {
  CreditsRoll roll;
  roll.setDefaultColor(Qt::white);
  roll.addText(QStringLiteral("first"));
  roll.setDefaultColor(Qt::gray);
  roll.setDefaultAlignment(Qt::AlignLeft);
  roll.addText(QStringLiteral("second"));
  EXPECT_EQ(roll.lines()[0].color, QColor(Qt::white));
  EXPECT_EQ(roll.lines()[0].alignment, Qt::AlignHCenter);
  EXPECT_EQ(roll.lines()[1].color, QColor(Qt::gray));
  EXPECT_EQ(roll.lines()[1].alignment, Qt::AlignLeft);
}

TEST(CreditsLines, APictureLineHoldsOnlyItsPictureAndAlignment) {
  CreditsRoll roll;
  setUnusualDefaults(roll);
  QImage pic(4, 4, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  roll.addPicture(pic);
  roll.setDefaultAlignment(Qt::AlignLeft);
  roll.addPicture(pic, Qt::AlignJustify);
  roll.addPicture(pic);
  const CreditsLine& l = roll.lines().at(0);
  EXPECT_EQ(l.kind, CreditsLine::Kind::Picture);
  // QImage shares its pixels until one side writes. Equal addresses show that adding a picture
  // does not copy the pixels, and constBits is used because bits would itself make a copy.
  EXPECT_EQ(l.picture.constBits(), std::as_const(pic).constBits()) << "the lines share the caller's picture";
  EXPECT_EQ(l.alignment, Qt::AlignRight);
  EXPECT_TRUE(l.text.isEmpty());
  EXPECT_TRUE(l.fontFamily.isEmpty());
  // The text fields stay as a new CreditsLine has them: the roll's defaults, all set to something
  // else above, must not leak into a picture line.
  EXPECT_FALSE(l.color.isValid());
  EXPECT_EQ(l.pointSize, 0);
  EXPECT_FALSE(l.bold || l.italic || l.underline);
  EXPECT_FALSE(l.shadowColor.isValid());
  EXPECT_EQ(l.shadowLength, 0);
  EXPECT_EQ(roll.lines()[1].alignment, Qt::AlignJustify);
  EXPECT_EQ(roll.lines()[2].alignment, Qt::AlignLeft);
  // Drawing on the caller's picture afterwards leaves the lines' copy alone.
  pic.fill(Qt::red);
  EXPECT_EQ(roll.lines()[0].picture.pixel(0, 0), QColor(Qt::blue).rgb());

  roll.clearLines();
  EXPECT_TRUE(roll.lines().isEmpty());
  // Clearing a roll that is already empty is allowed, and lines can be added afterwards.
  roll.clearLines();
  roll.addText(QStringLiteral("again"));
  ASSERT_EQ(roll.lines().size(), 1);
  EXPECT_EQ(roll.lines()[0].text, QStringLiteral("again"));
}

TEST(CreditsLines, ALineAddedAsItIsIsACopyAndTakesNoDefault) {
  CreditsRoll roll;
  setUnusualDefaults(roll);
  CreditsLine line;
  line.text = QStringLiteral("own");
  // addLine takes the line whole. The family stays empty and the shadow length 0 although the
  // roll's defaults are "Dflt" and 7, and a later change to the caller's line does not reach the
  // stored one.
  roll.addLine(line);
  line.text = QStringLiteral("changed after");
  EXPECT_EQ(roll.lines()[0].text, QStringLiteral("own"));
  EXPECT_TRUE(roll.lines()[0].fontFamily.isEmpty());
  EXPECT_EQ(roll.lines()[0].shadowLength, 0);
}


const QString kBlock(QChar(0x2588));  // a full block fills its whole cell

// A 40 by 30 pixel display, black, and a roll on it drawn in the bundled
// bitmap face (6 by 12 pixel cells at 9 points).
struct Roll : ::testing::Test {
  // Members are destroyed in reverse order, so the display outlives the roll that draws on it, and
  // the spy, which is built from the roll, goes before it.
  RollDisplay display;
  CreditsRoll roll;
  QString face = GlyphFont::widgetFont(9).family();
  QSignalSpy ended{&roll, &CreditsRoll::finished};

  void SetUp() override {
    // The display is not shown on screen; its size alone decides the width of the composition and
    // the number of frames.
    display.resize(40, 30);
    roll.setDisplay(&display);
    roll.setDefaultFontFamily(face);
    roll.setDefaultPointSize(9);
  }
  // comp reads the whole composed picture in its own coordinates, shown what the display holds at
  // the moment; the two differ by the frame's top.
  QRgb comp(int x, int y) const { return roll.composition().pixel(x, y); }
  QRgb shown(int x, int y) const { return display.frame().pixel(x, y); }
  // Steps the roll to its end; the number of steps it took.
  int playOut() {
    // The limit keeps a roll that fails to end from hanging the test; the step count then comes
    // out wrong and fails the caller's check.
    int steps = 0;
    while (roll.active() && steps < 100000) {
      roll.step();
      ++steps;
    }
    return steps;
  }
  bool onlyBackground() const {
    const QImage f = display.frame();
    for (int y = 0; y < f.height(); ++y)
      for (int x = 0; x < f.width(); ++x)
        if (f.pixel(x, y) != display.background().rgb()) return false;
    return true;
  }
};

QRgb rgb(const QColor& c) { return c.rgb(); }
const QColor kBack = Qt::black;

TEST_F(Roll, TheBundledFaceHasTheCellsTheProbesAssume) {
  // Measures against an image of 3780 dots per metre, about 96 to the inch, so the result does not
  // hang on the screen: 9 points x 96 / 72 is 12 pixels. The pixel numbers in the tests below are
  // worked out from this 6 by 12 cell, so if this test fails, look here first.
  QImage at96(1, 1, QImage::Format_RGB32);
  at96.setDotsPerMeterX(3780);
  at96.setDotsPerMeterY(3780);
  QFont font(face);
  font.setPointSize(9);
  const QFontMetricsF metrics(font, &at96);
  EXPECT_EQ(metrics.horizontalAdvance(kBlock), 6);
  EXPECT_EQ(metrics.height(), 12);
}

TEST_F(Roll, ComposesAlignedLinesPicturesAndSkipsOtherKinds) {
  const QColor left = Qt::red, right = Qt::green, centre = Qt::blue, other = Qt::yellow, after = Qt::magenta;
  // With no shadow each text line takes exactly 12 rows, which keeps the rows of the probes
  // simple.
  roll.setDefaultShadowLength(0);
  roll.addText(kBlock, {.color = left, .alignment = Qt::AlignLeft});
  roll.addText(kBlock, {.color = right, .alignment = Qt::AlignRight});
  roll.addText(kBlock, {.color = centre, .alignment = Qt::AlignHCenter});
  roll.addText(kBlock, {.color = other, .alignment = Qt::AlignJustify});
  // A line whose kind is neither Text nor Picture, yet with text, a large font and a picture all
  // filled in. If any of it were drawn or given room, the probes of the lines after it would be
  // off.
  CreditsLine odd;
  odd.kind = static_cast<CreditsLine::Kind>(2);
  odd.text = kBlock;
  odd.fontFamily = face;
  odd.pointSize = 30;
  odd.alignment = Qt::AlignLeft;
  odd.picture = QImage(40, 40, QImage::Format_RGB32);
  roll.addLine(odd);
  QImage blue(10, 4, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  roll.addPicture(blue, Qt::AlignHCenter);
  roll.addText(kBlock, {.color = after, .alignment = Qt::Alignment()});
  roll.start(0);

  // Four text lines, nothing for the other kind, a picture of 4 rows and
  // one more text line, doubled.
  EXPECT_EQ(roll.composition().size(), QSize(40, 128));
  struct Probe {
    int x, y;
    QColor color;
  };
  // Each line is probed at its corners and just outside them. The justified line starts at 0
  // although the line before it was centred, whereas the line with no alignment starts at 15,
  // where the centred picture's left edge was.
  const Probe probes[] = {
      {0, 0, left},     {5, 11, left},     {6, 5, kBack},                     // left edge
      {34, 12, right},  {39, 23, right},   {33, 18, kBack},                   // right edge
      {17, 24, centre}, {22, 35, centre},  {16, 30, kBack}, {23, 30, kBack},  // (40 - 6) / 2
      {0, 36, other},   {5, 47, other},    {6, 40, kBack},                    // the pen left at 0
      {15, 48, Qt::blue}, {24, 51, Qt::blue}, {14, 50, kBack}, {25, 50, kBack},  // (40 - 10) / 2
      {15, 52, after},  {20, 63, after},   {14, 58, kBack}, {21, 58, kBack},  // from the picture's edge
      {0, 64, kBack},   {39, 127, kBack},
  };
  for (const Probe& p : probes) EXPECT_EQ(comp(p.x, p.y), rgb(p.color)) << "at " << p.x << ", " << p.y;
}

TEST_F(Roll, ShadowCopiesStepDownAndSideways) {
  struct Case {
    Shadow direction;
    int dx;
  };
  const Case cases[] = {{Shadow::DownRight, 1}, {Shadow::DownLeft, -1}, {Shadow::Down, 0}};
  const QColor text = Qt::white, shadow = Qt::gray;
  // A shadow of length 3 is three copies of the text, each one pixel further down and sideways,
  // with the text itself drawn last at the fourth place. For DownRight the copies start at (17,
  // 0), (18, 1) and (19, 2), and the text at (20, 3).
  for (const Case& c : cases)
    roll.addText(kBlock, {.color = text, .alignment = Qt::AlignHCenter, .shadowColor = shadow,
                          .shadowDirection = c.direction, .shadowLength = 3});
  roll.addText(kBlock, {.color = text, .alignment = Qt::AlignLeft, .shadowColor = shadow,
                        .shadowDirection = Shadow::DownRight, .shadowLength = -2});
  roll.start(0);

  // The block is 6 wide, so centred on 40 it starts at 17. That is the place of the first shadow
  // copy; the text is moved away from it by the shadow's length.
  const int x0 = 17;
  int y0 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx);
    const int tx = x0 + 3 * c.dx, ty = y0 + 3;
    EXPECT_EQ(comp(x0, y0), rgb(shadow));
    EXPECT_EQ(comp(x0 + 5, y0), rgb(shadow));
    // The top left corner of the third and last copy, still bare because the text starts one row
    // lower.
    EXPECT_EQ(comp(x0 + 2 * c.dx, y0 + 2), rgb(shadow));
    EXPECT_EQ(comp(tx, ty), rgb(text));
    EXPECT_EQ(comp(tx + 5, ty + 11), rgb(text));
    EXPECT_EQ(comp(x0 - 1, y0), rgb(kBack));
    EXPECT_EQ(comp(x0 + 6, y0), rgb(kBack));
    // The first copy's bottom corner away from the step shows unless nothing steps sideways.
    EXPECT_EQ(comp(c.dx > 0 ? x0 : x0 + 5, y0 + 11), rgb(c.dx == 0 ? text : shadow));
    if (c.dx != 0) {
      // The bottom row of the last copy, in the single column that the text leaves uncovered: 19
      // beside a text starting at 20, or 20 beside a text ending at 19.
      EXPECT_EQ(comp(x0 + 2 * c.dx + (c.dx > 0 ? 0 : 5), ty + 10), rgb(shadow));
    }
    // The text's bottom row reaches one row below the last copy, so there is background on both
    // sides of it.
    EXPECT_EQ(comp(tx + 6, ty + 11), rgb(kBack));
    EXPECT_EQ(comp(tx - 1, ty + 11), rgb(kBack));
    // Length 3 plus 12 rows of text make 15 rows for each line, so the lines start at 0, 15, 30
    // and 45.
    y0 = ty + 12;  // the next line starts below the text
  }
  // The line of length -2 is drawn where it would stand without any shadow, at column 0 and row
  // 45, and takes 12 rows. The whole is thus 57 rows, doubled to 114.
  EXPECT_EQ(comp(0, y0), rgb(text)) << "a negative length draws no shadow";
  EXPECT_EQ(comp(5, y0 + 11), rgb(text));
  EXPECT_EQ(comp(6, y0 + 1), rgb(kBack));
  EXPECT_EQ(comp(0, y0 + 12), rgb(kBack));
  EXPECT_EQ(roll.composition().height(), 2 * (y0 + 12)) << "the shadows' rows count in the height";
}

TEST_F(Roll, TextLaysDownOnlyItsStrokes) {
  // A left half block stepped one pixel left over its shadow: the shadow's
  // right column lies inside the text's box but off its strokes.
  const QString leftHalf(QChar(0x258C));
  // The half block fills 3 of its 6 columns. The shadow stands at 17 to 19 and the text, one pixel
  // left and down, at 16 to 18 in a box reaching to 21. Column 19 is thus inside the box but
  // beside the strokes, and would be wiped if the text were drawn with a background.
  roll.addText(leftHalf, {.color = Qt::white, .alignment = Qt::AlignHCenter, .shadowColor = Qt::gray,
                          .shadowDirection = Shadow::DownLeft, .shadowLength = 1});
  roll.start(0);
  EXPECT_EQ(comp(16, 1), rgb(Qt::white));
  EXPECT_EQ(comp(18, 1), rgb(Qt::white));
  EXPECT_EQ(comp(19, 1), rgb(Qt::gray)) << "the shadow shows through the text's box";
  EXPECT_EQ(comp(20, 1), rgb(kBack));
}

TEST_F(Roll, AShadowLongerThanItsTextIsWholeInTheUpperHalf) {
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowColor = Qt::gray,
                        .shadowDirection = Shadow::Down, .shadowLength = 20});
  roll.start(0);
  // Twenty copies start at rows 0 to 19 and the text at row 20, so the last row drawn is 31. The
  // upper half must have room for the shadow as well as the text, or the text would run into the
  // half that has to stay empty.
  ASSERT_EQ(roll.composition().height(), 2 * (20 + 12));
  EXPECT_EQ(comp(0, 0), rgb(Qt::gray));
  EXPECT_EQ(comp(0, 31), rgb(Qt::white)) << "the text's bottom row, under twenty copies";
  for (int y = 32; y < 64; ++y) EXPECT_EQ(comp(0, y), rgb(kBack)) << "row " << y;
}

TEST_F(Roll, TheCompositionTakesTheDisplaysWidthAndBackground) {
  const QColor navy(0, 0, 0x80);
  // A width and a colour other than the fixture's, set before start, since the composition is made
  // there.
  display.resize(53, 30);
  display.setBackground(navy);
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowLength = 0});
  roll.start(kByHand);
  EXPECT_EQ(roll.composition().size(), QSize(53, 24));
  EXPECT_EQ(comp(0, 0), rgb(Qt::white));
  EXPECT_EQ(comp(6, 0), rgb(navy));
  EXPECT_EQ(comp(52, 23), rgb(navy));
  EXPECT_EQ(shown(0, 29), rgb(navy)) << "the first frame lies just below the display";
}

TEST_F(Roll, AFullRollShowsOneFramePerRowAndEndsOnTheBackground) {
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowLength = 0});
  roll.start(kByHand);
  ASSERT_TRUE(roll.active());
  EXPECT_EQ(display.frameTop(), 30);
  // row is the top that the next step will show, one less than the frame now on the display.
  EXPECT_EQ(roll.row(), 29);
  roll.step();
  EXPECT_EQ(display.frameTop(), 29);
  EXPECT_EQ(shown(0, 29), rgb(Qt::white)) << "the composition's top row at the bottom";
  EXPECT_EQ(shown(0, 28), rgb(kBack));
  EXPECT_EQ(shown(6, 29), rgb(kBack));
  // With the step above this makes 18, so the top is at 30 - 18 = 12 and the block covers rows 12
  // to 23.
  for (int k = 2; k <= 18; ++k) roll.step();
  EXPECT_EQ(display.frameTop(), 12);
  EXPECT_EQ(shown(5, 12), rgb(Qt::white));
  EXPECT_EQ(shown(5, 23), rgb(Qt::white));
  EXPECT_EQ(shown(5, 24), rgb(kBack));
  EXPECT_EQ(ended.count(), 0);
  // Display height + composition height + 1 frames in all, the first shown by start.
  EXPECT_EQ(18 + playOut(), 30 + 24);
  EXPECT_EQ(display.frameTop(), -24);
  EXPECT_FALSE(roll.active());
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(onlyBackground());
  roll.step();
  EXPECT_EQ(display.frameTop(), -24) << "an ended roll shows nothing more";
  EXPECT_EQ(ended.count(), 1);
}

TEST_F(Roll, ALapseOfZeroOrLessPlaysEveryFrameAtOnce) {
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowLength = 0});
  for (const int lapse : {0, -5}) {
    SCOPED_TRACE(lapse);
    // The second pass starts the same roll again after it has ended, so the count from the first
    // pass is dropped.
    ended.clear();
    bool ran = false;
    // Queued before start. If start let events run between its frames, this would cancel the roll
    // and set ran before start returned.
    later([&] {
      ran = true;
      roll.cancel();
    });
    roll.start(lapse);
    EXPECT_FALSE(ran) << "no event between the frames";
    EXPECT_FALSE(roll.active());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(onlyBackground());
    // Delivers the queued call now that the roll is over; its cancel must not send finished a
    // second time.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ended.count(), 1) << "a cancel after the end does nothing";
  }
}

TEST_F(Roll, TheTimerShowsTheFramesAndEventsRunBetweenThem) {
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowLength = 0});
  bool activeInEvent = false;
  // The call is waiting when start returns and is delivered once the wait below runs the event
  // loop. It finds the roll still active, so the frames do not hold up other events.
  later([&] { activeInEvent = roll.active(); });
  roll.start(1);
  EXPECT_TRUE(roll.active()) << "start returns at once";
  ASSERT_TRUE(ended.wait(10000));
  EXPECT_TRUE(activeInEvent);
  EXPECT_FALSE(roll.active());
  EXPECT_EQ(display.frameTop(), -24);
  EXPECT_TRUE(onlyBackground());
}

TEST_F(Roll, CancelKeepsTheFrameWhereTheRollStopped) {
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowLength = 0});
  roll.start(2);
  // Polls until the roll is well onto the display but still far from its end, so the frame kept by
  // the cancel has the block in it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return display.frameTop() <= 20; }, 10000));
  roll.cancel();
  const int stopped = display.frameTop();
  const QImage frame = display.frame();
  EXPECT_FALSE(roll.active());
  EXPECT_EQ(ended.count(), 1);
  // Long enough for many lapses of 2 ms, so a timer left running would have moved the frame.
  QTest::qWait(30);
  EXPECT_EQ(display.frameTop(), stopped) << "no frame after the cancel";
  EXPECT_TRUE(display.frame() == frame);
  EXPECT_EQ(shown(0, stopped), rgb(Qt::white));
  // On a stopped roll both cancel and step do nothing: no second signal and no new frame.
  roll.cancel();
  roll.step();
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(display.frameTop(), stopped);
}

TEST_F(Roll, StartingAPlayingRollStartsItOver) {
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowLength = 0});
  roll.start(kByHand);
  for (int k = 0; k < 10; ++k) roll.step();
  // Adding a line does not touch the composition already playing; only the new start composes both
  // lines, 2 x 24 rows high.
  roll.addText(kBlock, {.shadowLength = 0});
  roll.start(kByHand);
  EXPECT_EQ(display.frameTop(), 30);
  EXPECT_EQ(roll.composition().height(), 48) << "composed again, with the new line";
  // Starting over is not an ending, so finished is not sent for the run that was cut short.
  EXPECT_EQ(ended.count(), 0);
  EXPECT_EQ(playOut(), 30 + 48);
}

TEST_F(Roll, TheNextFrameGoesToTheDisplayGivenMeanwhile) {
  RollDisplay other;
  other.resize(40, 30);
  other.setBackground(Qt::blue);
  roll.addText(kBlock, {.color = Qt::white, .alignment = Qt::AlignLeft, .shadowLength = 0});
  roll.start(kByHand);
  roll.step();
  // The position belongs to the roll and not to the display: the first display got the frame at
  // 29, so the new one gets 28 and the old one is not cleared.
  roll.setDisplay(&other);
  roll.step();
  EXPECT_EQ(other.frameTop(), 28);
  EXPECT_EQ(other.frame().pixel(0, 28), rgb(Qt::white));
  EXPECT_EQ(other.frame().pixel(0, 27), rgb(Qt::blue));
  EXPECT_EQ(display.frameTop(), 29) << "the first display keeps its last frame";
}

TEST_F(Roll, ARollWhoseDisplayIsGoneEnds) {
  auto gone = std::make_unique<RollDisplay>();
  gone->resize(40, 30);
  roll.setDisplay(gone.get());
  roll.addText(kBlock);
  roll.start(kByHand);
  // The display is deleted while the roll still has it set. The next step must notice this and end
  // the roll, sending finished, instead of drawing.
  gone.reset();
  roll.step();
  EXPECT_FALSE(roll.active());
  EXPECT_EQ(ended.count(), 1);
  // With none from the start, it ends at once.
  roll.start(kByHand);
  EXPECT_FALSE(roll.active());
  EXPECT_EQ(ended.count(), 2);
}


TEST(Display, ShowsTheImagePixelForPixelClippedAtBothEdges) {
  RollDisplay display;
  display.resize(40, 30);
  display.setBackground(Qt::blue);
  QImage image(4, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgb(10 * x, 20 * y, 7));
  EXPECT_EQ(display.frame().pixel(0, 0), rgb(Qt::blue)) << "the background before any frame";

  // With the top at 28 on a display 30 high, image rows 0 and 1 land on rows 28 and 29 and row 2
  // is cut off.
  display.showFrame(image, 28);
  QImage f = display.frame();
  EXPECT_EQ(f.pixel(0, 28), qRgb(0, 0, 7));
  EXPECT_EQ(f.pixel(3, 29), qRgb(30, 20, 7));
  EXPECT_EQ(f.pixel(4, 29), rgb(Qt::blue)) << "past the image's right edge";
  EXPECT_EQ(f.pixel(0, 27), rgb(Qt::blue));

  // With the top at -1 the image's row 0 is cut off, row 1 lands on display row 0 and row 2 on row
  // 1.
  display.showFrame(image, -1);
  f = display.frame();
  EXPECT_EQ(f.pixel(0, 0), qRgb(0, 20, 7));
  EXPECT_EQ(f.pixel(3, 1), qRgb(30, 40, 7));
  EXPECT_EQ(f.pixel(0, 2), rgb(Qt::blue)) << "the rows below the image";
  EXPECT_EQ(f.pixel(0, 29), rgb(Qt::blue)) << "the first frame's rows are gone";
  // Compares what the widget paints with what frame returns. The grabbed picture is converted
  // first, because images of different formats do not compare equal.
  EXPECT_TRUE(display.grab().toImage().convertToFormat(QImage::Format_RGB32) == f) << "painted as framed";

  // A larger display keeps the frame; the new area is background.
  display.resize(50, 35);
  f = display.frame();
  EXPECT_EQ(f.pixel(0, 0), qRgb(0, 20, 7));
  EXPECT_EQ(f.pixel(49, 34), rgb(Qt::blue));
  // Clearing drops the frame but keeps the background colour set at the beginning.
  display.clear();
  EXPECT_EQ(display.frame().pixel(0, 0), rgb(Qt::blue));
}


struct Stack : ::testing::Test {
  // Declared before the stack, so the display is still there when the stack and the rolls it holds
  // are destroyed.
  RollDisplay display;
  RollStack stack;
  QString face = GlyphFont::widgetFont(9).family();

  void SetUp() override { display.resize(40, 30); }
  // A roll of `lines` left-aligned blocks in colour.
  std::unique_ptr<CreditsRoll> roll(const QColor& color, int lines = 1) {
    auto r = std::make_unique<CreditsRoll>();
    r->setDisplay(&display);
    r->setDefaultFontFamily(face);
    r->setDefaultPointSize(9);
    r->setDefaultShadowLength(0);
    for (int i = 0; i < lines; ++i) r->addText(kBlock, {.color = color, .alignment = Qt::AlignLeft});
    return r;
  }
  // Ended rolls are deleted by deferred delete events, which wait for an event loop. This delivers
  // them at once, so until it is called a test may still read a roll that has ended.
  static void deleteEnded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(Stack, ANewRollPlaysWhileTheOneBeforeWaitsThenThatResumesAtItsRow) {
  // A QPointer turns null when its roll is deleted, which is how the end of the test tells a roll
  // that has gone from one that is kept.
  QPointer<CreditsRoll> first = stack.play(roll(Qt::white), kByHand);
  for (int k = 0; k < 10; ++k) first->step();
  ASSERT_EQ(display.frameTop(), 20);

  QPointer<CreditsRoll> second = stack.play(roll(Qt::red, 2), kByHand);
  EXPECT_EQ(stack.playing(), second);
  // The rolls are listed from the oldest to the newest, and the newest one plays. The first still
  // counts as active while it waits.
  EXPECT_EQ(stack.rolls(), (QList<CreditsRoll*>{first, second}));
  EXPECT_TRUE(first->active());
  EXPECT_EQ(display.frameTop(), 30) << "the new roll starts from the bottom";
  int steps = 0;
  while (second->active() && steps < 1000) {
    second->step();
    ++steps;
  }
  // Two lines make a composition of 48 rows, so 30 + 48 steps follow the frame that play showed.
  EXPECT_EQ(steps, 30 + 48) << "played to its end";
  EXPECT_EQ(first->row(), 19) << "the first waited";

  // The end of the second roll alone hands the display back: no call is made to resume the first,
  // which goes on at the row it had reached.
  EXPECT_EQ(stack.playing(), first);
  first->step();
  EXPECT_EQ(display.frameTop(), 19);
  EXPECT_EQ(display.frame().pixel(0, 19), rgb(Qt::white));
  deleteEnded();
  EXPECT_TRUE(second.isNull()) << "an ended roll goes";
  EXPECT_FALSE(first.isNull());
}

TEST_F(Stack, TheWaitingRollsTimerStandsStill) {
  // Twenty lines are 480 rows, so at 1 ms a frame the first roll is still far from its end when
  // the second one is put on top.
  CreditsRoll* first = stack.play(roll(Qt::white, 20), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->row() < 25; }, 10000));
  CreditsRoll* second = stack.play(roll(Qt::red), kByHand);
  const int waitingAt = first->row();
  QTest::qWait(30);
  EXPECT_EQ(first->row(), waitingAt);
  EXPECT_EQ(display.frameTop(), 30) << "only the new roll's frame";
  second->cancel();
  // Resuming only sets the timer going again and shows no frame during the cancel, so the row is
  // still the one it waited at.
  EXPECT_EQ(first->row(), waitingAt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->row() < waitingAt; }, 10000)) << "the first goes on by itself";
  stack.cancelAll();
}

TEST_F(Stack, ARollOfLapseZeroPlaysThroughAndTheOneBeforeGoesOn) {
  CreditsRoll* first = stack.play(roll(Qt::white), kByHand);
  first->step();
  CreditsRoll* second = stack.play(roll(Qt::red), 0);
  // The roll has played to its end inside play, yet the returned pointer can still be read,
  // because the deletion waits for the event loop.
  EXPECT_FALSE(second->active());
  EXPECT_EQ(stack.rolls(), QList<CreditsRoll*>{first});
  EXPECT_TRUE(first->active());
  first->step();
  // The first roll was at 29 before the second came, so its next frame is at 28 as if nothing had
  // been in between.
  EXPECT_EQ(display.frameTop(), 28);
}

TEST_F(Stack, CancelAllEndsEveryRollAndTheDisplayKeepsItsFrame) {
  QPointer<CreditsRoll> first = stack.play(roll(Qt::white), kByHand);
  QPointer<CreditsRoll> second = stack.play(roll(Qt::red), kByHand);
  QSignalSpy firstEnded(first.data(), &CreditsRoll::finished), secondEnded(second.data(), &CreditsRoll::finished);
  // Five steps put the second roll on the display, so the frame kept below is not mere background.
  for (int k = 0; k < 5; ++k) second->step();
  const QImage frame = display.frame();
  stack.cancelAll();
  EXPECT_FALSE(first->active());
  EXPECT_FALSE(second->active());
  EXPECT_EQ(firstEnded.count(), 1);
  EXPECT_EQ(secondEnded.count(), 1);
  EXPECT_EQ(stack.playing(), nullptr);
  EXPECT_TRUE(stack.rolls().isEmpty());
  // The waiting roll must not be resumed for a moment while the one above it is cancelled, as its
  // frame would replace this one.
  EXPECT_TRUE(display.frame() == frame);
  deleteEnded();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
  // With no rolls left the call has nothing to end and must do no harm.
  stack.cancelAll();
}

TEST_F(Stack, RollsStillPlayingGoWithTheStack) {
  QPointer<CreditsRoll> left;
  {
    RollStack own;
    left = own.play(roll(Qt::white), 1);
  }
  // Deleted together with the stack while its 1 ms timer was running, and directly: the test
  // delivers no deferred deletes before it looks.
  EXPECT_TRUE(left.isNull());
}

}  // namespace
