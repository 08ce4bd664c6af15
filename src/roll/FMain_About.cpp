// The About page and its credits roll.
#include "app/FMain.h"
#include "canvas/Resources.h"
#include "roll/RollStack.h"

#include <QImage>

// The stack is a child of this form, so it is deleted with it, along with the rolls it still
// holds.
void FMain::connectAbout() {
  registerResources();
  aboutRolls = new RollStack(this);
}

void FMain::StartAboutRoll() {
  auto roll = std::make_unique<CreditsRoll>();
  roll->setDisplay(aboutDisplay);
  roll->setDefaultFontFamily(QStringLiteral("Verdana"));
  roll->setDefaultPointSize(8);
  roll->setDefaultShadowLength(0);
  roll->setDefaultColor(Qt::white);
  roll->setDefaultAlignment(Qt::AlignHCenter);

  roll->addPicture(QImage(QStringLiteral(":/glyphmill/about_logo.png")));
  roll->addText(VersionText(), {.color = QColor(0xFF, 0xC0, 0x80), .pointSize = 8});  // light orange
  // An empty text draws nothing but still moves the pen down one font height, leaving a blank row.
  roll->addText(QString());
  roll->addText(QStringLiteral("\u00A9 2026 Glyphmill"));
  roll->addText(QString());
  // Defaults are read as a line is added, so the lines above stay white and only those below turn
  // grey.
  roll->setDefaultColor(QColor(0x80, 0x80, 0x80));
  roll->addText(QStringLiteral("special thanks to:"));
  roll->addText(QStringLiteral("Ariad software for the free asxtoolbar code"));

  aboutRolls->play(std::move(roll), kAboutFrameLapse);
}
