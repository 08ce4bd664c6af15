#pragma once
// The invariants of the text form, checked for any bytes: a picture takes
// one row per CR LF separated line and the longest line's width, every byte
// lands in its cell, and the text form of the result reads back the same;
// the model and the window's Source page agree on all of it.
#include "widgets/Prompts.h"

#include <QByteArray>
#include <QString>

class MainWindow;
class SourceEdit;

// Answers every question as QuietPrompts does and counts the messages.
class CheckPrompts : public QuietPrompts {
 public:
  void tell(QWidget*, const QString&) override { ++told; }
  int told = 0;
};

// Returns an empty string when every invariant holds, else what broke. The
// window must ask its questions through prompts.
QString checkTextForm(MainWindow& window, CheckPrompts& prompts, const QByteArray& input);

// The Source box keeps every byte: through the box, through its display
// form, and through a copy to the clipboard pasted back; the picture it
// gives is the model's. Any text from outside (the input read as UTF-16)
// enters as glyphs that read back stably.
QString checkSourceEdit(SourceEdit& box, const QByteArray& input);
