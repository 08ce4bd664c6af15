#pragma once
// What the drawing tools keep between events.
#include "app/FMain.h"
#include "model/Tools.h"

#include <QTimer>
#include <optional>
#include <vector>

class QAction;

struct FMain::ToolState {
  tools::Style style = tools::Style::Single;

  // A line or box being dragged: its button (0 for none) and its ends.
  std::int16_t dragButton = 0;
  tools::Cell from, to;

  // The selection, and the corner a selecting drag started from.
  std::optional<tools::Rect> selection;
  bool selecting = false;
  tools::Cell anchor;

  // A pasted block following the pointer until placed; grab is the
  // pointer's cell within it.
  std::optional<CellGrid> floating;
  tools::Cell floatAt{1, 1};
  tools::Cell grab{0, 0};
  tools::Cell pointer{1, 1};

  // The text cursor while typing; typing starts a row at startCol.
  std::optional<tools::Cell> cursor;
  int startCol = 1;
  bool stepOpen = false;
  QTimer blink;
  bool blinkOn = true;

  // The tool keys: enabled on the Editor page while no typing goes on.
  std::vector<QAction*> keyed;
};
