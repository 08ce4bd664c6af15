#pragma once
// The pictures of the toolbar buttons, drawn in code. Each icon holds a
// 1x and a 2x pixmap, so it stays crisp on a high-density screen.
#include <QIcon>
#include <functional>

class QPainter;

namespace toolbar_icons {

// An icon of size by size logical pixels, drawn once per pixel ratio in
// logical coordinates, antialiased, on a transparent ground.
QIcon render(int size, const std::function<void(QPainter&)>& draw);

// Logical sizes, in pixels.
inline constexpr int kBrushSize = 16;
inline constexpr int kPickerSize = 28;
inline constexpr int kFileSize = 16;

QIcon BrushPoint();   // one blue letter A
QIcon BrushSquare();  // four blue letters A in a square
QIcon BrushCircle();  // four blue letters A in a diamond
QIcon BrushPicker();  // an eyedropper
QIcon FileNew();      // a blank page
QIcon FileOpen();     // an opening folder
QIcon FileSave();     // a diskette
QIcon EditUndo();     // a green arrow turning back to the left
QIcon EditRedo();     // the same arrow turning to the right
QIcon FileExport();   // a framed picture with an arrow leading out of it
QIcon ViewZoomIn();   // a magnifying glass with a plus
QIcon ViewZoomOut();  // a magnifying glass with a minus

// The window's own icon: a small character picture in the canvas font.
QIcon WindowIcon();

}  // namespace toolbar_icons
