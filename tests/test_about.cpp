// The About page: the credits it rolls, and the page entered again while a
// roll plays.
#include "widgets/PageTabs.h"
#include "roll/RollDisplay.h"
#include "roll/RollStack.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The values are tab positions, used as they stand by tabRect(), so they must follow the order of
// the tabs. Position 1, the Source page, is not needed here.
enum Page { Editor = 0, About = 2 };

// Picks a page the way the user does: a click on its tab.
void pick(Window& w, int page) {
  // tabRect() answers in the strip's own coordinates, which are the ones mouseClick() takes for a
  // widget, so the centre needs no mapping.
  QTabBar* strip = w.pages()->tabBar();
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(page).center());
}

struct Expected {
  CreditsLine::Kind kind;
  const char16_t* text;
  QColor color;
};

TEST(AboutRoll, BuildsTheCreditsInOrderAndCentresThemOnTheComposition) {
  Window w;
  pick(w, About);
  CreditsRoll* roll = w->aboutRolls().playing();
  ASSERT_TRUE(roll);
  EXPECT_TRUE(roll->active());
  // It plays on the page's display, on its timer.
  const int top = roll->row();
  // Nothing here calls step() during the wait, so only the roll's own timer can lower the row.
  ASSERT_TRUE(QTest::qWaitFor([&] { return roll->row() < top; }, 10000));
  const int row = roll->row();
  // A step draws the frame at the row held before the call, so the row is read first and compared
  // with what the display shows after.
  roll->step();
  EXPECT_EQ(w.find<RollDisplay>("rollView")->frameTop(), row);
  // The lines and the picture are taken as values before cancel(), so the checks below no longer
  // need the roll itself.
  const QList<CreditsLine> lines = roll->lines();
  const QImage composition = roll->composition();
  roll->cancel();

  const QColor white = Qt::white, grey(0x80, 0x80, 0x80);
  const Expected expected[] = {
      {CreditsLine::Kind::Picture, u"", QColor()},
      {CreditsLine::Kind::Text, u"ver 1.0.0", QColor(0xFF, 0xC0, 0x80)},
      {CreditsLine::Kind::Text, u"", white},
      {CreditsLine::Kind::Text, u"\u00A9 2026 Glyphmill", white},
      {CreditsLine::Kind::Text, u"", white},
      {CreditsLine::Kind::Text, u"special thanks to:", grey},
      {CreditsLine::Kind::Text, u"Ariad software for the free asxtoolbar code", grey},
      {CreditsLine::Kind::Text, u"IBM VGA fonts: oldschool PC font by VileR, CC BY-SA 4.0", grey},
  };
  // The loop indexes the expected table by the roll's own line count, so a mismatch must stop the
  // test here or it would read past the table.
  ASSERT_EQ(lines.size(), qsizetype(std::size(expected)));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "line " << i);
    const CreditsLine& l = lines[i];
    EXPECT_EQ(l.kind, expected[i].kind);
    EXPECT_EQ(l.text, QString::fromUtf16(expected[i].text));
    EXPECT_EQ(l.color, expected[i].color);
    EXPECT_EQ(l.alignment, Qt::AlignHCenter);
    EXPECT_EQ(l.shadowLength, 0);
    if (l.kind == CreditsLine::Kind::Picture) {
      EXPECT_EQ(l.picture.size(), QSize(119, 25)) << "the logo";
      continue;
    }
    EXPECT_EQ(l.fontFamily, QStringLiteral("Verdana"));
    EXPECT_EQ(l.pointSize, 8);
    EXPECT_FALSE(l.bold || l.italic || l.underline);
  }

  // Each band of drawn rows fits the width and sits in the middle, whatever
  // face stands in for Verdana here.
  ASSERT_EQ(composition.width(), 497);
  struct Band {
    int top, bottom, left, right;
  };
  std::vector<Band> bands;
  // Any pixel that is not pure black counts as drawn, the faint edges of smoothed text included.
  const QRgb black = qRgb(0, 0, 0);
  for (int y = 0; y < composition.height(); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < composition.width(); ++x)
      if (composition.pixel(x, y) != black) {
        if (left < 0) left = x;
        right = x;
      }
    if (left < 0) continue;
    // Inked rows that touch grow one band, which keeps the widest reach of them all: row 30 inked
    // from 200 to 290 and row 31 from 195 to 300 make a band of rows 30-31, 195 to 300. A blank
    // row between them starts a new band.
    if (!bands.empty() && bands.back().bottom == y - 1) {
      Band& b = bands.back();
      b.bottom = y;
      b.left = std::min(b.left, left);
      b.right = std::max(b.right, right);
    } else {
      bands.push_back({y, y, left, right});
    }
  }
  // A lower bound only, because a blank pixel row inside a line of text splits it into more bands.
  ASSERT_GE(bands.size(), 4u) << "logo, version, maker, thanks";
  EXPECT_EQ(bands.front().top, 0) << "the logo comes first";
  for (const Band& b : bands) {
    SCOPED_TRACE(::testing::Message() << "rows " << b.top << "-" << b.bottom);
    EXPECT_GT(b.left, 0);
    EXPECT_LT(b.right, composition.width() - 1);
    // Compares the left and right margins. The 119 pixel logo centred in 497 spans 189 to 307,
    // leaving 189 on the left and 496 - 307 = 189 on the right; the 2 pixels allow for rounding
    // and the blank edges of glyphs.
    EXPECT_LE(std::abs(b.left - (composition.width() - 1 - b.right)), 2);
  }
  EXPECT_LT(bands.back().bottom, composition.height() / 2 + 4) << "content in the upper half only";
}

TEST(AboutRoll, EnteringAgainPlaysANewRollWhileTheFirstWaitsThenTheFirstGoesOn) {
  Window w;
  pick(w, About);
  const QPointer<CreditsRoll> first = w->aboutRolls().playing();
  ASSERT_TRUE(first);
  // Moves the first roll well off its start, so its row cannot be mistaken for the new roll's.
  for (int k = 0; k < 100; ++k) first->step();
  const int firstRow = first->row();
  pick(w, Editor);
  EXPECT_EQ(w->aboutRolls().playing(), first) << "leaving the page leaves the roll playing";
  pick(w, About);
  const QPointer<CreditsRoll> second = w->aboutRolls().playing();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(first->active());
  EXPECT_EQ(w.find<RollDisplay>("rollView")->frameTop(), 337) << "the new roll starts below the display";
  while (second->active()) second->step();
  EXPECT_EQ(first->row(), firstRow) << "the first waited at its row";
  EXPECT_EQ(w->aboutRolls().playing(), first);
  first->step();
  EXPECT_EQ(w.find<RollDisplay>("rollView")->frameTop(), firstRow);
  // No event loop is running to carry out a deferred deletion, so it is delivered by hand before
  // the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull()) << "an ended roll goes";
}

TEST(AboutRoll, CloseCancelsEveryRoll) {
  Window w;
  pick(w, About);
  const QPointer<CreditsRoll> first = w->aboutRolls().playing();
  pick(w, Editor);
  pick(w, About);
  const QPointer<CreditsRoll> second = w->aboutRolls().playing();
  ASSERT_TRUE(first && second && first != second);
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(w->aboutRolls().rolls().isEmpty());
  // Holds whether closing deletes a roll at once or only stops it and leaves the deletion for
  // later.
  EXPECT_TRUE(!first || !first->active());
  EXPECT_TRUE(!second || !second->active());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
}

// What the program's main loop sees: the close during a roll ends the
// loop, as the last window closing does, with nothing left to run.
TEST(AboutRoll, ClosingDuringARollEndsTheEventLoop) {
  Window w;
  pick(w, About);
  pick(w, Editor);
  pick(w, About);
  ASSERT_EQ(w->aboutRolls().rolls().size(), 2);
  // The delay lets exec() start first, so the close arrives from inside the running loop.
  QTimer::singleShot(50, w.main.get(), [&] { w->close(); });
  QTimer watchdog;  // ends with the test, so it cannot stop a later one's loop
  watchdog.setSingleShot(true);
  // Exit code 1 tells a loop that had to be stopped from one that ended by itself with 0.
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(5000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(w->aboutRolls().rolls().isEmpty());
}

}  // namespace
