#pragma once
// The pictures of the drawing tools' buttons, drawn in code (1x and 2x).
#include "model/Tools.h"

#include <QIcon>

namespace tool_icons {

inline constexpr int kSize = 16;

QIcon Line();    // a blue diagonal line
QIcon Box();     // a blue rectangle outline
QIcon Fill();    // a tipped bucket pouring
QIcon Select();  // a dashed rectangle
QIcon Text();    // a blue letter T with a cursor bar
// A box corner drawn in the style's lines, or a letter A for the slot's character.
QIcon Style(tools::Style style);

}  // namespace tool_icons
