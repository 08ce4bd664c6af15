#pragma once
// The pictures of the file bar's buttons and the window's, drawn in code
// (the tools' are in tools/ToolIcons). Each icon holds a 1x and a 2x
// pixmap, so it stays crisp on a high-density screen.
#include <QIcon>
#include <functional>

class QPainter;

namespace icons {

// An icon of size by size logical pixels, drawn once per pixel ratio in
// logical coordinates, antialiased, on a transparent ground.
QIcon render(int size, const std::function<void(QPainter&)>& draw);

// Logical sizes, in pixels.
inline constexpr int kFileSize = 16;

QIcon fileNew();      // a blank page
QIcon fileOpen();     // an opening folder
QIcon fileSave();     // a diskette
QIcon editUndo();     // a green arrow turning back to the left
QIcon editRedo();     // the same arrow turning to the right
QIcon fileExport();   // a framed picture with an arrow leading out of it
QIcon zoomIn();       // a magnifying glass with a plus
QIcon zoomOut();      // a magnifying glass with a minus

// The window's own icon: a small character picture in the canvas font.
QIcon windowIcon();

}  // namespace icons
