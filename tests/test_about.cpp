#include "scroller/CScroller.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

namespace {

void later(std::function<void()> f) { QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection); }

struct Expected {
  std::int32_t kind;
  const char16_t* text;
  std::uint32_t color;
};

TEST(AboutRoll, BuildsTheCreditsInOrderAndCentresThemOnTheComposition) {
  Window w;
  const QImage logo = w->img_About->pixmap().toImage();
  EXPECT_EQ(logo.size(), QSize(119, 25));
  EXPECT_FALSE(w->img_About->isVisible());

  std::vector<ScrollerLine> lines;
  QImage composition;
  later([&] {
    ASSERT_TRUE(w->oScroller);
    EXPECT_TRUE(w->oScroller->Active());
    lines = w->oScroller->Lines();
    composition = w->pic_AboutTemp->hDC().copy();
    w->oScroller->Cancel();
  });
  w->StartAboutScroller();
  EXPECT_FALSE(w->oScroller);

  const Expected expected[] = {
      {1, u"", 0},
      {0, u"ver 1.0.0", 0x80C0FF},
      {0, u"", 0xFFFFFF},
      {0, u"\u00A9 2026 Glyphmill", 0xFFFFFF},
      {0, u"", 0xFFFFFF},
      {0, u"special thanks to:", 0x808080},
      {0, u"Ariad software for the free asxtoolbar code", 0x808080},
  };
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "line " << i);
    const ScrollerLine& l = lines[i];
    EXPECT_EQ(l.Kind, expected[i].kind);
    EXPECT_EQ(l.Text, QString::fromUtf16(expected[i].text));
    EXPECT_EQ(l.Color, expected[i].color);
    EXPECT_EQ(l.HAlign, 3);
    EXPECT_EQ(l.ShadowLength, 0);
    if (l.Kind == 1) {
      ASSERT_TRUE(l.Pic);
      EXPECT_EQ(l.Pic->size(), QSize(119, 25));
      continue;
    }
    EXPECT_EQ(l.FontName, QStringLiteral("Verdana"));
    EXPECT_EQ(l.FontSize, 8);
    EXPECT_FALSE(l.FontBold || l.FontItalic || l.FontUnderline);
  }

  // Each band of drawn rows fits the width and sits in the middle, whatever
  // face stands in for Verdana here.
  ASSERT_EQ(composition.width(), 497);
  struct Band {
    int top, bottom, left, right;
  };
  std::vector<Band> bands;
  const QRgb black = qRgb(0, 0, 0);
  for (int y = 0; y < composition.height(); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < composition.width(); ++x)
      if (composition.pixel(x, y) != black) {
        if (left < 0) left = x;
        right = x;
      }
    if (left < 0) continue;
    if (!bands.empty() && bands.back().bottom == y - 1) {
      Band& b = bands.back();
      b.bottom = y;
      b.left = std::min(b.left, left);
      b.right = std::max(b.right, right);
    } else {
      bands.push_back({y, y, left, right});
    }
  }
  ASSERT_GE(bands.size(), 4u) << "logo, version, maker, thanks";
  EXPECT_EQ(bands.front().top, 0) << "the logo comes first";
  for (const Band& b : bands) {
    SCOPED_TRACE(::testing::Message() << "rows " << b.top << "-" << b.bottom);
    EXPECT_GT(b.left, 0);
    EXPECT_LT(b.right, composition.width() - 1);
    EXPECT_LE(std::abs(b.left - (composition.width() - 1 - b.right)), 2);
  }
  EXPECT_LT(bands.back().bottom, composition.height() / 2 + 4) << "content in the upper half only";
}

TEST(AboutRoll, ReentryNestsAndCloseCancelsTheRollOScrollerNames) {
  Window w;
  std::weak_ptr<CScroller> first, second;
  bool secondReplacedFirst = false, emptyAfterInner = false, innerCancelledByClose = false;
  int endedInClose = -1;
  later([&] {
    first = w->oScroller;
    later([&] {
      second = w->oScroller;
      secondReplacedFirst = !second.expired() && second.lock() != first.lock();
      later([&] {
        w->close();
        endedInClose = w.prompts.ended;
        innerCancelledByClose = !second.lock()->Active() && first.lock()->Active();
      });
    });
    w->StartAboutScroller();  // entering the page again, inside the first roll's wait
    emptyAfterInner = !w->oScroller;
    // A real close never returns; here the first roll is stopped by hand.
    first.lock()->Cancel();
  });
  w->StartAboutScroller();

  EXPECT_TRUE(secondReplacedFirst);
  EXPECT_EQ(endedInClose, 1) << "the close ends the program at once";
  EXPECT_TRUE(innerCancelledByClose);
  EXPECT_TRUE(emptyAfterInner);
  EXPECT_EQ(w.prompts.ended, 1);
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(second.expired());
  EXPECT_FALSE(w->oScroller);
}

}  // namespace
