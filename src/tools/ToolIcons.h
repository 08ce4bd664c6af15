#pragma once
// The pictures of the drawing tools' buttons and the box style's, drawn in
// code at every scale: every tool's picture is here.
#include "core/Drawing.h"

#include <QIcon>

namespace tool_icons {

inline constexpr int kSize = 16;
inline constexpr int kPickerSize = 28;

// The brushes as the cells they paint, blue on a faint grid of cells round
// them: one cell, a square of three by three, a disc five across.
QIcon point();
QIcon square();
QIcon circle();
QIcon picker();  // an eyedropper, larger than the others
QIcon line();    // a blue diagonal line
QIcon box();     // a blue rectangle outline
QIcon fill();    // a tipped bucket pouring
QIcon select();  // a dashed rectangle
QIcon text();    // a blue letter T with a cursor bar
QIcon eraser();  // a tilted block, its rubber end blue, over a broken line
QIcon shade();    // a row of cells shading from light to dark
QIcon textArt();  // a large outlined letter A
QIcon halfBlock();  // a cell split in two, its upper half blue
// A box corner drawn in the style's lines (dashed with a plus for ASCII, an
// arrowhead at the end of its arm for the arrow styles), or a letter A for
// the slot's character.
QIcon style(drawing::Style style);

}  // namespace tool_icons
