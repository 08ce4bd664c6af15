/*
 * Builds the list of tools on first use and passes its rows, a group at a time, to a ToolBox. The
 * rows hold functions instead of finished icons and tools, so building the table draws no picture
 * and makes no tool. Most factories are declared by hand below, so a new tool needs a declaration
 * here besides its row.
 */
#include "tools/ToolTable.h"

#include "tools/SelectTool.h"
#include "tools/ToolBox.h"
#include "tools/ToolIcons.h"

// Each made in its tool's own file.
std::unique_ptr<Tool> makePointBrush();
std::unique_ptr<Tool> makeSquareBrush();
std::unique_ptr<Tool> makeCircleBrush();
std::unique_ptr<Tool> makeShadeBrush();
std::unique_ptr<Tool> makePicker();
std::unique_ptr<Tool> makeLineTool();
std::unique_ptr<Tool> makeBoxTool();
std::unique_ptr<Tool> makeEraserTool();
std::unique_ptr<Tool> makeFillTool();
std::unique_ptr<Tool> makeTextTool();
std::unique_ptr<Tool> makeTextArtTool();
std::unique_ptr<Tool> makeHalfBlockTool();

namespace {

// Wraps the constructor so that the row gets a function returning the base pointer, like the other
// factories.
std::unique_ptr<Tool> makeSelect() { return std::make_unique<SelectTool>(); }

// Starts with a semicolon because a note continues the tooltip after the key. It also joins onto
// another note: the shade row reads "; left darker, right lighter; [ and ] change its size".
const QString kSized = QStringLiteral("; [ and ] change its size");

}  // namespace

const std::vector<ToolRow>& toolTable() {
  using G = ToolRow::Group;
  // Made once and kept, so references to rows stay good between calls. The fields are matched by
  // position, so reordering ToolRow means reordering them in each row.
  static const std::vector<ToolRow> table = {
      {"point", "Point", Qt::Key_P, tool_icons::point, "", makePointBrush, G::First},
      {"square", "Square", Qt::Key_Q, tool_icons::square, kSized, makeSquareBrush, G::First},
      {"circle", "Circle", Qt::Key_C, tool_icons::circle, kSized, makeCircleBrush, G::First},
      {"picker", "Picker", Qt::Key_K, tool_icons::picker, "; Shift takes the colours alone", makePicker, G::First},
      {"line", "Line", Qt::Key_L, tool_icons::line, "; Shift keeps it straight or diagonal", makeLineTool, G::First},
      {"box", "Box", Qt::Key_R, tool_icons::box, "", makeBoxTool, G::First},
      {"fill", "Fill", Qt::Key_F, tool_icons::fill, "", makeFillTool, G::First},
      {"select", "Select", Qt::Key_S, tool_icons::select, "; flip left to right (H), top to bottom (V)", makeSelect,
       G::First},
      {"text", "Text", Qt::Key_T, tool_icons::text, "", makeTextTool, G::First},
      {"textart", "Text art", Qt::Key_A, tool_icons::textArt,
       "; type in the strip over the canvas, click or Enter to place", makeTextArtTool, G::Later},
      {"eraser", "Eraser", Qt::Key_E, tool_icons::eraser, "; takes the lines it crosses out of their junctions",
       makeEraserTool, G::Later},
      {"shade", "Shade", Qt::Key_D, tool_icons::shade, "; left darker, right lighter" + kSized, makeShadeBrush,
       G::Later},
      {"halfBlock", "Half block", Qt::Key_U, tool_icons::halfBlock,
       "; two pixels a cell: left the foreground, right the background (a coloured picture)", makeHalfBlockTool,
       G::Later},
  };
  return table;
}

void addTools(ToolBox& box, ToolRow::Group group) {
  // Rows of the other group are skipped without disturbing the order of those passed on.
  for (const ToolRow& row : toolTable())
    if (row.group == group) box.add(row);
}
