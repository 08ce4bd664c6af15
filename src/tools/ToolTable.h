#pragma once
// Every drawing tool, a row each: what the window shows for it and how it is
// made. A tool is its own file and its row here; nothing else names it.
#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Tool;
class ToolBox;

struct ToolRow {
  // Where a tool's button goes on the strip: the first tools above the box
  // style's button; the later ones below it, so the first keep their places.
  enum class Group { First, Later };

  // The action is named id + "Tool" ("line" gives "lineTool"); journeys and
  // tests find it by that name.
  QString id;
  // The action's text, and the name of the steps the tool writes.
  QString name;
  QKeySequence key;
  // Drawn when the tool is added, once there is an application to draw with.
  std::function<QIcon()> icon;
  // Said in the tooltip after the key.
  QString note;
  std::function<std::unique_ptr<Tool>()> make;
  Group group = Group::First;
};

// The tools every window has, in the order of the tool strip.
const std::vector<ToolRow>& toolTable();

// Adds the table's tools of a group to the box, in order.
void addTools(ToolBox& box, ToolRow::Group group);
