// Runs the real program on a private X server, enters the About page twice
// so one roll waits while the other plays, and closes the window through
// the window manager's close request meanwhile.
#include "document/Recovery.h"
#include "roll/RollDisplay.h"
#include "support/Fixtures.h"
#include "widgets/PageTabs.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(15000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

struct XServer {
  QProcess process;
  int display = -1;
  ~XServer() {
    if (process.state() != QProcess::NotRunning) {
      process.terminate();
      if (!process.waitForFinished(5000)) process.kill();
      process.waitForFinished();
    }
  }
  bool start() {
    for (int n = 140; n < 200; ++n) {
      if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
          QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        continue;
      process.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
      if (!process.waitForStarted(5000)) return false;
      for (int i = 0; i < 100 && process.state() == QProcess::Running; ++i) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
          display = n;
          return true;
        }
        QTest::qWait(50);
      }
      process.kill();
      process.waitForFinished();
    }
    return false;
  }
};

// Lit pixels on the About panel in a shot of the window.
int litPixels(const QImage& shot, const QRect& panel) {
  int lit = 0;
  for (int y = panel.top(); y <= panel.bottom() && y < shot.height(); ++y)
    for (int x = panel.left(); x <= panel.right() && x < shot.width(); ++x)
      if (qGray(shot.pixel(x, y)) > 40) ++lit;
  return lit;
}

TEST(AboutProgram, ClosingDuringTheRollsEndsTheProgramAndItsDestructorsRun) {
  const QString program = QStringLiteral(GLYPHMILL_PROGRAM);
  const QString closer = QStringLiteral(WM_CLOSE_PROGRAM);
  if (program.isEmpty() || closer.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    FAIL() << "cannot run: this test needs Xvfb, xdotool and the Xlib close helper";

  // Where the tabs and the panel lie, from the same layout built here.
  QPoint editorTab, aboutTab;
  QRect panel;
  {
    Window layout;
    QTabBar* strip = layout.pages()->tabBar();
    editorTab = strip->mapTo(layout.main.get(), strip->tabRect(0).center());
    aboutTab = strip->mapTo(layout.main.get(), strip->tabRect(2).center());
    const QWidget* display = layout.find<QWidget>("rollView");
    panel = QRect(display->mapTo(layout.main.get(), QPoint(0, 0)), display->size());
  }

  XServer x;
  ASSERT_TRUE(x.start());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(x.display));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Copies of unsaved work, and any left by another run, stay out of the user's folder.
  QTemporaryDir dataHome;
  env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
  // Settings of its own, in the classic layout whose places the clicks count on.
  QTemporaryDir configHome;
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
  {
    ASSERT_TRUE(QDir(configHome.path()).mkpath(QStringLiteral("Glyphmill")));
    QFile ini(configHome.filePath(QStringLiteral("Glyphmill/Glyphmill.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[window]\nlayout=classic\n");
  }
  // A copy left by a program that ended without saving. Offered at start and
  // put off, it stays locked by the window for the window's whole life: only
  // the window's destruction lets the lock go.
  const QDir recovery(dataHome.filePath(QStringLiteral("Glyphmill/recovery")));
  ASSERT_TRUE(recovery.mkpath(QStringLiteral(".")));
  const QString copy = recovery.filePath(QStringLiteral("left.recovery"));
  const QString lock = recovery.filePath(QStringLiteral("left.lock"));
  {
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Recovery::encode(RecoveredWork{QString(), QByteArray("A"), fileform::Form{}}));
  }

  QProcess app;
  app.setProcessEnvironment(env);
  app.start(program, {});
  ASSERT_TRUE(app.waitForStarted(10000));

  auto windows = [&] {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^Glyphmill$")},
               env)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  };
  // The window and the question over it, which has the keyboard.
  QString window;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QStringList shown = windows();
        const QString focus = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, env);
        if (shown.size() != 2 || !shown.contains(focus)) return false;
        window = shown.at(shown.at(0) == focus ? 1 : 0);
        return true;
      },
      15000))
      << "the copy left behind was not offered";
  run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}, env);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows() == QStringList{window}; }, 10000)) << "the question stayed";
  EXPECT_TRUE(QFile::exists(lock)) << "the copy put off is held by the window";

  auto click = [&](QPoint at) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QStringLiteral("1")},
        env);
  };
  auto shot = [&] {
    const QString file = QDir::temp().filePath(QStringLiteral("glyphmill_e2e_%1.png").arg(x.display));
    run(QStringLiteral("import"), {QStringLiteral("-window"), window, file}, env);
    QImage img(file);
    QFile::remove(file);
    return img;
  };

  click(aboutTab);
  QTest::qWait(1500);
  const int litFirst = litPixels(shot(), panel);
  click(editorTab);
  click(aboutTab);  // a second roll, while the first one waits
  QTest::qWait(1500);
  const int litSecond = litPixels(shot(), panel);

  EXPECT_EQ(run(closer, {window}, env), QString());
  const bool ended = app.waitForFinished(10000);
  if (!ended) {
    app.kill();
    app.waitForFinished();
  }
  ASSERT_TRUE(ended) << "the program hung after the close request";
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app.exitCode(), 0);

  EXPECT_FALSE(QFile::exists(lock)) << "the window was not destroyed: its lock on the copy is left behind";
  EXPECT_TRUE(QFile::exists(copy)) << "the work put off is kept for the next start";
  EXPECT_GT(litFirst, 0) << "entering the About page played no roll";
  EXPECT_GT(litSecond, 0) << "entering the About page again played no roll";
}

}  // namespace
