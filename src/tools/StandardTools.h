#pragma once
// The tools every window has, in the order of the tool bar. Each lives in
// a file of its own; adding one is its file and its line in addStandardTools.
#include <memory>

class Tool;
class ToolBox;

std::unique_ptr<Tool> makePointBrush();
std::unique_ptr<Tool> makeSquareBrush();
std::unique_ptr<Tool> makeCircleBrush();
std::unique_ptr<Tool> makePicker();
std::unique_ptr<Tool> makeLineTool();
std::unique_ptr<Tool> makeBoxTool();
std::unique_ptr<Tool> makeFillTool();
std::unique_ptr<Tool> makeSelectTool();
std::unique_ptr<Tool> makeTextTool();
std::unique_ptr<Tool> makeEraserTool();
std::unique_ptr<Tool> makeShadeBrush();
std::unique_ptr<Tool> makeTextArtTool();

void addStandardTools(ToolBox& box);
// The tools that came later, whose buttons go below the style's so the
// first ones keep their places.
void addLaterTools(ToolBox& box);
