// The program proper's main: the window and every command.
#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/Startup.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char kNoDisplay[] = "glyphmill: no display to open the window on; the conversions run without one: glyphmill --help\n";

// Whether the window system Qt would use is one that needs a display
// server, and none is named.
bool displayMissing() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return false;
  return qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty();
}

QtMessageHandler qtMessages = nullptr;
struct Held {
  QtMsgType type;
  QString category;
  QString message;
};
std::vector<Held> held;

// A display named but not there makes Qt's platform plugin end the process
// with its own text; the user gets the program's one line instead. What Qt
// says while it starts is held until it is known to have started.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    held.push_back({type, QString::fromUtf8(context.category), message});
    return;
  }
  std::fputs(kNoDisplay, stderr);
  std::exit(1);
}

void replayHeld() {
  for (const Held& h : held) {
    const QByteArray category = h.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qtMessages(h.type, context, h.message);
  }
  held.clear();
}

}  // namespace

int main(int argc, char** argv) {
  // A command that needs no window runs before any window system is asked for.
  if (headless::requested(argc, argv)) return headless::run(argc, argv);
  CommandLine line;
  headless::addOptions(line.parser());  // so that --help lists them
  // --help and --version need no window system.
  if (const std::optional<int> end = line.parseEarly(CommandLine::arguments(argc, argv))) return *end;
  if (displayMissing()) {
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  qtMessages = qInstallMessageHandler(startupMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtMessages);
  replayHeld();
  if (const std::optional<int> end = line.parse(QApplication::arguments())) return *end;
  const std::unique_ptr<MainWindow> window = startWindow(line.file());
  return QApplication::exec();
}
