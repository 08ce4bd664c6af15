#include "app/KeyedToolbar.h"
#include "app/ToolbarIcons.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Bar {
  Bar() : bar(&host) {
    host.resize(40, 300);
    bar.setGeometry(0, 0, 33, 300);
    bar.AddButton("ico-pick", "ico-pick", QIcon(), 0, 20);
    bar.AddButton("Brush_Point", "Point", toolbar_icons::BrushPoint(), 1);
    bar.AddButton("Brush_Square", "Square", toolbar_icons::BrushSquare(), 1);
    bar.AddButton("Other_Group", "Other", QIcon(), 2);
    bar.AddButton("Loose", "Loose", QIcon(), 0);
    host.show();
  }
  bool checked(const char* key) { return bar.ButtonByKey(key)->Checked(); }
  QWidget host;
  KeyedToolbar bar;
};

}  // namespace

TEST(KeyedToolbar, KeysMatchWithoutRegardToCase) {
  Bar b;
  ASSERT_NE(b.bar.ButtonByKey("BRUSH_POINT"), nullptr);
  EXPECT_EQ(b.bar.ButtonByKey("BRUSH_POINT")->Key(), "Brush_Point");
  EXPECT_EQ(b.bar.ButtonByKey("brush_square"), &b.bar.ButtonAt(2));
  EXPECT_EQ(b.bar.ButtonByKey("Brush"), nullptr);
  b.bar.SetCheckByKey("BRUSH_SQUARE");
  EXPECT_TRUE(b.checked("Brush_Square"));
  b.bar.SetCheckByKey("no such key");  // ignored
  EXPECT_TRUE(b.checked("Brush_Square"));
}

TEST(KeyedToolbar, CheckingOneOfAGroupUnchecksOnlyItsGroup) {
  Bar b;
  b.bar.SetCheckByKey("Loose");
  b.bar.SetCheckByKey("ico-pick");
  b.bar.SetCheckByKey("Other_Group");
  b.bar.SetCheckByKey("Brush_Point");
  EXPECT_TRUE(b.checked("Brush_Point"));
  b.bar.SetCheckByKey("Brush_Square");
  EXPECT_FALSE(b.checked("Brush_Point"));
  EXPECT_TRUE(b.checked("Brush_Square"));
  // Other groups and ungrouped buttons keep their states.
  EXPECT_TRUE(b.checked("Other_Group"));
  EXPECT_TRUE(b.checked("Loose"));
  EXPECT_TRUE(b.checked("ico-pick"));
  b.bar.ButtonByKey("LOOSE")->SetChecked(false);
  b.bar.Update();
  EXPECT_FALSE(b.checked("Loose"));
  for (int i = 0; i < b.bar.ButtonCount(); ++i)
    EXPECT_EQ(b.bar.ButtonAt(i).Widget()->isChecked(), b.bar.ButtonAt(i).Checked()) << i;
}

TEST(KeyedToolbar, AClickReportsTheKeyAsMadeAndChangesNoState) {
  Bar b;
  QSignalSpy spy(&b.bar, &KeyedToolbar::ButtonClick);
  QTest::mouseClick(b.bar.ButtonAt(1).Widget(), Qt::LeftButton);
  QTest::mouseClick(b.bar.ButtonAt(0).Widget(), Qt::LeftButton);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(0).at(1).toString(), "Brush_Point");
  EXPECT_EQ(spy.at(1).at(1).toString(), "ico-pick");
  EXPECT_FALSE(b.checked("Brush_Point"));
  EXPECT_FALSE(b.bar.ButtonAt(1).Widget()->isChecked());
}

TEST(KeyedToolbar, ButtonsShowTheirTooltipsAndGoTopToBottom) {
  Bar b;
  EXPECT_EQ(b.bar.ButtonAt(1).Widget()->toolTip(), "Point");
  EXPECT_EQ(b.bar.ButtonAt(0).Widget()->height(), 20);
  for (int i = 1; i < b.bar.ButtonCount(); ++i)
    EXPECT_GT(b.bar.ButtonAt(i).Widget()->y(), b.bar.ButtonAt(i - 1).Widget()->y());
  EXPECT_EQ(b.bar.ButtonAt(1).Widget()->iconSize(), QSize(16, 16));
}

TEST(ToolbarIcons, EachPictureIsDrawnForOneAndTwoPixelRatios) {
  struct Case { const char* name; QIcon icon; int size; bool blue; };
  const Case cases[] = {
      {"point", toolbar_icons::BrushPoint(), 16, true},   {"square", toolbar_icons::BrushSquare(), 16, true},
      {"circle", toolbar_icons::BrushCircle(), 16, true}, {"picker", toolbar_icons::BrushPicker(), 28, true},
      {"new", toolbar_icons::FileNew(), 16, false},       {"open", toolbar_icons::FileOpen(), 16, false},
      {"save", toolbar_icons::FileSave(), 16, false},     {"export", toolbar_icons::FileExport(), 16, false},
      {"zoom in", toolbar_icons::ViewZoomIn(), 16, true}, {"zoom out", toolbar_icons::ViewZoomOut(), 16, true},
  };
  for (const Case& c : cases) {
    for (const int ratio : {1, 2}) {
      const QPixmap pm = c.icon.pixmap(QSize(c.size, c.size), ratio);
      EXPECT_EQ(pm.size(), QSize(c.size * ratio, c.size * ratio)) << c.name << ratio;
      EXPECT_EQ(pm.devicePixelRatio(), ratio) << c.name;
      const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
      int drawn = 0, blue = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          const QColor px = img.pixelColor(x, y);
          if (px.alpha() == 0) continue;
          ++drawn;
          if (px.alpha() > 200 && px.blue() > 200 && px.red() < 60 && px.green() < 60) ++blue;
        }
      EXPECT_GT(drawn, img.width() * img.height() / 10) << c.name << ratio;
      EXPECT_LT(drawn, img.width() * img.height()) << c.name << ratio;  // the background stays clear
      if (c.blue) {
        EXPECT_GT(blue, 0) << c.name << ratio;
      }
    }
  }
}

TEST(WindowIcon, IsACharacterPictureAtBothPixelRatios) {
  const QIcon icon = toolbar_icons::WindowIcon();
  const QImage one = icon.pixmap(QSize(48, 48), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage two = icon.pixmap(QSize(48, 48), 2.0).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(one.size(), QSize(48, 48));
  ASSERT_EQ(two.size(), QSize(96, 96));
  // The double frame's top runs unbroken across the picture; at 2x it is drawn
  // from the double strike, not scaled, so it is just as continuous.
  for (const QImage* img : {&one, &two}) {
    int unbrokenRows = 0;
    for (int y = 0; y < img->height() / 4; ++y) {
      bool all = true;
      for (int x = img->width() / 8; x < img->width() * 7 / 8; ++x) all = all && img->pixel(x, y) == qRgb(0, 255, 255);
      unbrokenRows += all;
    }
    EXPECT_EQ(unbrokenRows, 2) << img->width();
  }
}
