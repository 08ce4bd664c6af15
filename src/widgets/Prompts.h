#pragma once
// Every modal question and message goes through one seam, so tests can
// answer them and nothing waits for a person.
#include "document/Questions.h"

#include <QString>
#include <optional>

class QWidget;

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A question with a question icon, Yes the default button. An empty title
  // means the program's own, "Glyphmill". None: dismissed with no answer.
  virtual Answer ask(QWidget* owner, const QString& text, Choice choice, const QString& title) = 0;
  // A message the user must acknowledge (a refused input, a failed file).
  virtual void tell(QWidget* owner, const QString& text) = 0;
  // A whole number from min to max, value offered first; none when
  // cancelled. By default nothing is asked.
  virtual std::optional<int> askNumber(QWidget* /*owner*/, const QString& /*title*/, const QString& /*label*/,
                                       int /*value*/, int /*min*/, int /*max*/) {
    return std::nullopt;
  }
};

// The document's questions and messages put through prompts, over owner.
class PromptedQuestions : public DocumentQuestions {
 public:
  PromptedQuestions(Prompts& prompts, QWidget* owner) : prompts_(prompts), owner_(owner) {}
  Answer ask(const QString& text, Choice choice, const QString& title) override {
    return prompts_.ask(owner_, text, choice, title);
  }
  void tell(const QString& text) override { prompts_.tell(owner_, text); }

 private:
  Prompts& prompts_;
  QWidget* owner_;
};

// The real message boxes.
class MessageBoxPrompts : public Prompts {
 public:
  Answer ask(QWidget* owner, const QString& text, Choice choice, const QString& title) override;
  void tell(QWidget* owner, const QString& text) override;
  std::optional<int> askNumber(QWidget* owner, const QString& title, const QString& label, int value, int min,
                               int max) override;
};

// For unattended runs (benchmarks, fuzzing): every question is answered
// Yes (unsaved work: Discard, since saving would ask for a name; a file
// changed on disk: the picture kept; colours left out: the characters
// saved) and messages are dropped.
class QuietPrompts : public Prompts {
 public:
  Answer ask(QWidget*, const QString&, Choice choice, const QString&) override {
    return choice == Choice::SaveDiscardCancel ? Answer::Discard
           : choice == Choice::ReloadKeepMine  ? Answer::KeepMine
           : choice == Choice::OverwriteReloadCancel ? Answer::Overwrite
           : choice == Choice::SaveCharactersCancel  ? Answer::SaveCharacters
                                               : Answer::Yes;
  }
  void tell(QWidget*, const QString&) override {}
};
