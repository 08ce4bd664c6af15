#include "support/Fixtures.h"

#include <QTest>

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

QByteArray bytes(const char* s) { return QByteArray(s); }
