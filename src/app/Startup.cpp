#include "app/Startup.h"

#include "window/SettingsFile.h"
#include "document/Document.h"
#include "window/MainWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <memory>

namespace {

// Puts the window's frame, title bar included, in the middle of its screen.
void centre(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r = window.frameGeometry();
  r.moveCenter(screen->availableGeometry().center());
  window.move(r.topLeft());
}

// A window manager frames the window only once it is shown, and its frame
// is unknown before; the window is centred again as soon as it is known.
class CentreWhenFramed : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && event->type() == QEvent::Move && window->frameGeometry() != window->geometry()) {
      window->removeEventFilter(this);
      centre(*window);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<QSettings> userSettings() {
  // The user's configuration folder (XDG_CONFIG_HOME, else ~/.config).
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Glyphmill"),
                                     QStringLiteral("Glyphmill"));
}

std::unique_ptr<MainWindow> startWindow(const QString& file, std::unique_ptr<QSettings> settings,
                                        const JoinAtStart& join) {
  auto window = std::make_unique<MainWindow>();
  // The first start opens at the layout's opening size, centred; later
  // ones where the window was left.
  const bool placed =
      settings && settings->contains(QStringLiteral("window/geometry")) && settingsReadable(*settings);
  window->useSettings(std::move(settings));
  if (!placed) {
    window->resize(window->openingSize());
    centre(*window);
    window->installEventFilter(new CentreWhenFramed(window.get()));
  }
  window->show();
  window->offerRecovery();
  // Through open's own refusals and messages, and its question when a
  // restored picture is unsaved.
  if (!file.isEmpty() && window->mayDiscardWork() && window->openFile(file) &&
      !window->document().picture().isModified()) {
    // The file the program starts with is where its history begins, as the blank canvas is.
    window->document().picture().clearHistory();
  }
  if (!join.address.isEmpty()) window->joinFromLine(join.address, join.nick, join.group, join.passwordFile);
  return window;
}
