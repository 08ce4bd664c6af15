// The About page and its credits roll.
#include "app/FMain.h"
#include "canvas/Resources.h"
#include "scroller/CScroller.h"

#include <QLabel>
#include <QPixmap>

void FMain::connectAbout() {
  // A ":/" path opens only once its resource is registered with Qt; loading earlier would leave a
  // null pixmap in the label.
  registerResources();
  img_About->setPixmap(QPixmap(QStringLiteral(":/glyphmill/about_logo.png")));
}

void FMain::StartAboutScroller() {
  // Our own reference outlives a nested roll replacing oScroller.
  auto scroller = std::make_shared<CScroller>();
  oScroller = scroller;
  scroller->SetPicDest(pic_AboutScroll);
  scroller->SetPicSrc(pic_AboutTemp);

  scroller->SetDefaultFontName(QStringLiteral("Verdana"));
  scroller->SetDefaultFontSize(8);
  scroller->SetDefaultShadowLength(0);
  scroller->SetDefaultTextColor(0xFFFFFF);
  scroller->SetDefaultHAlign(3);

  scroller->ClearLines();
  // The roll's first entry is taken from the picture img_About holds at this moment, so
  // connectAbout has to run first.
  scroller->AddLineImage(std::make_shared<const QImage>(img_About->pixmap().toImage()));
  scroller->AddLineText(VersionText(), 0x80C0FF, QString(), 8);
  scroller->AddLineText(QString());
  scroller->AddLineText(QStringLiteral("\u00A9 2026 Glyphmill"));
  scroller->AddLineText(QString());
  scroller->SetDefaultTextColor(0x808080);
  scroller->AddLineText(QStringLiteral("special thanks to:"));
  scroller->AddLineText(QStringLiteral("Ariad software for the free asxtoolbar code"));

  scroller->Render(15);

  scroller.reset();
  // If a nested roll ran during Render, it has already emptied oScroller by the time the outer one
  // gets here, and this second reset does nothing.
  oScroller.reset();
}
