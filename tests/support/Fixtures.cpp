#include "support/Fixtures.h"

#include <QFile>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

Answer ScriptedPrompts::Ask(QWidget*, const QString& text, Choice choice, const QString& title) {
  asked << (title + QLatin1Char('|') + text);
  choices.push_back(choice);
  if (answers.empty()) return Answer::None;
  const Answer a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedPrompts::Tell(QWidget*, const QString& text) { told << text; }

Window::Window() : main(std::make_unique<FMain>(&prompts)) {
  main->Form_Load();
  main->show();
  (void)QTest::qWaitForWindowExposed(main.get());
}

Window::~Window() = default;

QString ScriptedDialogs::Choose(Kind kind, QWidget*, Prompts&, const QStringList& nameFilters, const QString& title,
                               const QString& directory) {
  calls.push_back({kind, nameFilters, title, directory});
  if (paths.empty()) return QString();
  const QString p = paths.front();
  paths.pop_front();
  return p;
}

QString ScratchFolder::write(const QString& name, const QByteArray& content) const {
  QFile f(path(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
  return f.fileName();
}

QByteArray ScratchFolder::read(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool PaintProbe::eventFilter(QObject*, QEvent* e) {
  if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
  return false;
}

QByteArray bytes(const char* s) { return QByteArray(s); }
