#pragma once
// The invariants of the text form, checked for any bytes: the canvas takes
// one row per CR LF separated line and the longest line's width, every byte
// lands in its cell, and the text form of the result reads back the same.
#include <QByteArray>
#include <QString>

class FMain;
class SourceBox;

// Returns an empty string when every invariant holds, else what broke.
QString checkTextForm(FMain& window, const QByteArray& input);

// The Source box keeps every byte: through the box, through its display
// form, and through a copy to the clipboard pasted back. Any text from
// outside (the input read as UTF-16) enters as glyphs that read back stably.
QString checkSourceBox(SourceBox& box, const QByteArray& input);
