#pragma once
#include "app/FMain.h"
#include "app/Prompts.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

// Answers questions from a script and records everything asked and told.
// A question with no scripted answer is recorded and answered None.
class ScriptedPrompts : public Prompts {
 public:
  Answer Ask(QWidget* owner, const QString& text, Choice choice, const QString& title) override;
  void Tell(QWidget* owner, const QString& text) override;
  void EndProgram() override { ++ended; }

  std::deque<Answer> answers;
  QStringList asked;   // "title|text"
  std::vector<Choice> choices;  // the buttons each question offered
  QStringList told;
  int ended = 0;
};

// A loaded main window with scripted prompts, shown on the offscreen screen.
struct Window {
  Window();
  ~Window();
  ScriptedPrompts prompts;
  std::unique_ptr<FMain> main;
  FMain* operator->() { return main.get(); }
};

// Text helpers for tests: "A\r\nB" from a readable literal.
QByteArray bytes(const char* s);
