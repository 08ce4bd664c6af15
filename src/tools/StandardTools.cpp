/*
 * Makes each tool through its factory and hands it to the box, so the order of these calls is the
 * order of adding.
 */
#include "tools/StandardTools.h"

#include "tools/ToolBox.h"

void addStandardTools(ToolBox& box) {
  box.add(makePointBrush());
  box.add(makeSquareBrush());
  box.add(makeCircleBrush());
  box.add(makePicker());
  box.add(makeLineTool());
  box.add(makeBoxTool());
  box.add(makeFillTool());
  box.add(makeSelectTool());
  box.add(makeTextTool());
}

void addLaterTools(ToolBox& box) {
  box.add(makeTextArtTool());
  box.add(makeEraserTool());
  box.add(makeShadeBrush());
}
