#pragma once
// What the document asks the user and tells them as it opens, reloads and
// restores: it decides, and whoever shows it (the window, through its
// prompts) puts the questions and messages in front of a person.
#include <QString>

enum class Answer { Yes, No, Cancel, None, Save, Discard, Reload, KeepMine, Overwrite, SaveCharacters };
// SaveDiscardCancel: the question before unsaved work would be lost;
// Save is its default, and Escape or the title bar's close are Cancel.
// ReloadKeepMine: the file changed on disk under unsaved work; Keep mine
// is the default, and Escape or the close keep it too.
// OverwriteReloadCancel: a save would go over a file changed on disk;
// Cancel is the default, and Escape or the close cancel too.
// SaveCharactersCancel: a save would leave a coloured picture's colours
// out; Cancel is the default, and Escape or the close cancel too.
enum class Choice { YesNo, YesNoCancel, SaveDiscardCancel, ReloadKeepMine, OverwriteReloadCancel, SaveCharactersCancel };

inline const QString kProgramTitle = QStringLiteral("Glyphmill");

class DocumentQuestions {
 public:
  virtual ~DocumentQuestions() = default;
  // A question under a title; None: dismissed with no answer.
  virtual Answer ask(const QString& text, Choice choice, const QString& title) = 0;
  // A message the user must acknowledge.
  virtual void tell(const QString& text) = 0;
};
