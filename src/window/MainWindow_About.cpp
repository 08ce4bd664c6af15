// The About page: the credits roll, on a timer.
#include "window/MainWindow.h"

#include "canvas/Resources.h"
#include "roll/RollDisplay.h"
#include "roll/RollStack.h"

#include <QImage>
#include <QLabel>

// Sets up and plays the About page's credits. connectAbout makes the stack that startAboutRoll
// plays on, so it has to run first; each start builds a new roll, fills it from top to bottom and
// hands it over.
void MainWindow::connectAbout() {
  registerResources();
  aboutRolls_ = new RollStack(this);
}

void MainWindow::startAboutRoll() {
  auto roll = std::make_unique<CreditsRoll>();
  roll->setDisplay(rollView_);
  roll->setDefaultFontFamily(QStringLiteral("Verdana"));
  roll->setDefaultPointSize(8);
  roll->setDefaultShadowLength(0);
  roll->setDefaultColor(Qt::white);
  roll->setDefaultAlignment(Qt::AlignHCenter);

  roll->addPicture(QImage(QStringLiteral(":/glyphmill/about_logo.png")));
  roll->addText(versionLabel_->text(), {.color = QColor(0xFF, 0xC0, 0x80), .pointSize = 8});  // light orange
  roll->addText(QString());
  roll->addText(QStringLiteral("\u00A9 2026 Glyphmill"));
  roll->addText(QString());
  roll->setDefaultColor(QColor(0x80, 0x80, 0x80));
  roll->addText(QStringLiteral("special thanks to:"));
  roll->addText(QStringLiteral("Ariad software for the free asxtoolbar code"));
  roll->addText(QStringLiteral("IBM VGA fonts: oldschool PC font by VileR, CC BY-SA 4.0"));

  // The stack takes ownership here, so roll is null afterwards and every line must be added
  // before.
  aboutRolls_->play(std::move(roll), kAboutFrameLapse);
}
