#pragma once
// One drawing tool: what the pointer and the keys do on the canvas while it
// is the current tool. Tools know the picture, the canvas's overlay and the
// character slots through their context, never the window; its name, key
// and picture are its row of the tool table (tools/ToolTable.h).
#include "glyphs/InkRamps.h"
#include "core/Shading.h"
#include "core/Drawing.h"

#include <QCursor>
#include <QString>
#include <QStringList>
#include <functional>

class CanvasView;
class CharacterSlots;
class Picture;
class QKeyEvent;
class QWidget;

// What every tool works with.
struct ToolContext {
  Picture& picture;
  CanvasView& canvas;
  CharacterSlots& characters;
  // How lines and boxes are drawn.
  drawing::Style style = drawing::Style::Single;
  // How many cells across the sized brushes lay.
  int brushSize = 3;
  // The steps of ink the shade brush and the gradient take, and the
  // gradient's way.
  ink::Ramp ramp = ink::Ramp::Blocks;
  shading::Gradient gradient = shading::Gradient::LeftToRight;
  // The cell of the pointer's last event on the canvas.
  drawing::Cell pointer{1, 1};
  // The brushes and the fill paint the pen's colours alone, keeping the
  // characters (in a coloured picture).
  bool colourOnly = false;
  // Asks the user for a file to open through the window's dialogs: the
  // path, or "" when none was chosen. nameFilters in QFileDialog's form.
  std::function<QString(const QString& title, const QStringList& nameFilters)> chooseFile = nullptr;
};

// The chosen ramp's codes, ranked by their ink in the canvas's font.
std::vector<std::uint8_t> rampCodes(const ToolContext& c);

// Writes a cell as the tools paint: in a coloured picture the code in the
// pen's colours (with colourOnly, the colours alone, the character kept);
// in a plain picture the code alone.
void paintCell(ToolContext& c, int row, int col, CellChar code, bool colourOnly = false);
// A block a tool lays (lettering, a gradient): in a coloured picture, in
// the picture's look with every cell in the pen's colours; else as it is.
CellGrid inPen(const ToolContext& c, CellGrid block);

// A pointer event on the canvas, as the cell it falls in.
struct CellEvent {
  drawing::Cell cell;
  Qt::MouseButton button = Qt::NoButton;  // pressed or released; none for a move
  Qt::MouseButtons buttons;               // held
  Qt::KeyboardModifiers modifiers;
  // Whether the pointer is in the lower half of its cell.
  bool lowerHalf = false;
};

class Tool {
 public:
  virtual ~Tool() = default;

  // The pointer's shape over the canvas while the tool is current.
  virtual QCursor cursor() const { return QCursor(Qt::ArrowCursor); }

  virtual void press(ToolContext&, const CellEvent&) {}
  virtual void move(ToolContext&, const CellEvent&) {}
  virtual void release(ToolContext&, const CellEvent&) {}
  // A key pressed on the canvas; true when the tool took it.
  virtual bool keyPress(ToolContext&, QKeyEvent&) { return false; }
  // Whether the tool takes this key before any shortcut of the window would
  // (letters while typing, say).
  virtual bool wantsKey(const QKeyEvent&) const { return false; }
  // Escape: what is under way is dropped.
  virtual void cancel(ToolContext&) {}
  // The small panel of the tool's own options, or none. Asked for the first
  // time the tool is chosen, it is owned by parent and shows over the top of
  // the canvas's frame while the tool is current.
  virtual QWidget* options(ToolContext&, QWidget* /*parent*/) { return nullptr; }
  // The tool made current (its panel showing), or no longer current.
  virtual void chosen(ToolContext&, bool /*current*/) {}
  // Another tool taken or the canvas left for another page: a drag's
  // preview goes, typing ends; a selection and a floating block stay.
  virtual void leave(ToolContext&) {}
  // Whether a mouse button held on the canvas drives the tool right now.
  virtual bool holdsButton() const { return false; }
  // Whether keys typed go into the picture right now.
  virtual bool typing() const { return false; }
  // Whether the tool takes every pointer event before the current tool
  // (a block floating over the picture).
  virtual bool captures() const { return false; }
};
