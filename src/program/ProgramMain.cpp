// The window program's main. It is started by glyphmill, which has read
// the command line: "--window", the FILE to open ("" for none), then Qt's
// own options, which alone QApplication takes.
#include "app/Startup.h"
#include "launcher/WindowProgram.h"
#include "core/Version.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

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
  std::fputs(launcher::kNoDisplay, stderr);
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
  if (argc < 3 || std::strcmp(argv[1], launcher::kWindowMark) != 0) {
    std::fputs("glyphmill_program: started by glyphmill only; run glyphmill.\n", stderr);
    return 1;
  }
  const QString file = QFile::decodeName(argv[2]);
  // The session's pairs, each option with two dashes, before Qt's own.
  int next = 3;
  JoinAtStart join;
  for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2) {
    const QString value = QString::fromLocal8Bit(argv[next + 1]);
    const std::string_view option = argv[next];
    if (option == "--join") join.address = value;
    else if (option == "--nick") join.nick = value;
    else if (option == "--group") join.group = value;
    else if (option == "--password-file") join.passwordFile = QFile::decodeName(argv[next + 1]);
  }
  // Qt reads options anywhere in its line: it is given only its own, never
  // the FILE, which may begin with a dash.
  std::vector<char*> qtArgs{argv[0]};
  qtArgs.insert(qtArgs.end(), argv + next, argv + argc);
  int qtArgc = int(qtArgs.size());
  qtArgs.push_back(nullptr);
  qtMessages = qInstallMessageHandler(startupMessages);
  QApplication app(qtArgc, qtArgs.data());
  qInstallMessageHandler(qtMessages);
  replayHeld();
  QCoreApplication::setApplicationName(QStringLiteral("Glyphmill"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(glyphmill::version()));
  QGuiApplication::setDesktopFileName(QStringLiteral(GLYPHMILL_APP_ID));
  const std::unique_ptr<MainWindow> window = startWindow(file, userSettings(), join);
  return QApplication::exec();
}
