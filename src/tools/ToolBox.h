#pragma once
// The drawing tools and the one that is current. Each tool has a checkable
// action in one exclusive group, shared by the tool bar, the keys and the
// menus; the box forwards the canvas's cell events and keys to the current
// tool (or to a tool that captures them, such as a floating block). The
// current tool's panel of options shows over the top of the canvas's frame.
#include "tools/Tool.h"
#include "tools/ToolTable.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;

class ToolBox : public QObject {
  Q_OBJECT
 public:
  ToolBox(Picture& picture, CanvasView& canvas, CharacterSlots& characters, QObject* parent = nullptr);
  ~ToolBox() override;

  // Adds the tool of a row of the tool table (or a row of its own, a tool
  // from elsewhere); the first added is current until another is chosen.
  // Announced by added, so whoever shows the tools shows it too.
  Tool& add(const ToolRow& row);
  QActionGroup* group() const { return group_; }
  QAction* actionFor(const Tool& tool) const;
  // The row the tool was added by.
  const ToolRow& rowOf(const Tool& tool) const;
  // Its panel of options while made, else none.
  QWidget* optionsOf(const Tool& tool) const;
  const std::vector<std::unique_ptr<Tool>>& tools() const { return tools_; }
  template <typename T>
  T* find() const {
    for (const auto& t : tools_)
      if (auto* found = dynamic_cast<T*>(t.get())) return found;
    return nullptr;
  }

  Tool& current() const { return *current_; }
  // The tool becomes current and its action checked.
  void choose(Tool& tool);

  ToolContext& context() { return context_; }
  drawing::Style style() const { return context_.style; }
  void setStyle(drawing::Style style);
  // The next style, round.
  void cycleStyle();
  int brushSize() const { return context_.brushSize; }
  // Kept within drawing::kMinBrushSize to kMaxBrushSize.
  void setBrushSize(int size);
  ink::Ramp ramp() const { return context_.ramp; }
  void setRamp(ink::Ramp ramp);
  shading::Gradient gradient() const { return context_.gradient; }
  void setGradient(shading::Gradient gradient);

  // Escape: a floating block, a drag or typing is dropped.
  void cancel();
  // The canvas is left for another page.
  void leave();
  // Whether a mouse button held on the canvas drives a tool.
  bool buttonHeld() const;
  bool typing() const;

 signals:
  void added(Tool& tool);
  void currentChanged(Tool& tool);
  void styleChanged(drawing::Style style);
  void brushSizeChanged(int size);
  void rampChanged(ink::Ramp ramp);
  void gradientChanged(shading::Gradient gradient);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Tool& receiver() const;
  // The receiver, the picture's steps named for it.
  Tool& acting();
  std::size_t indexOf(const Tool& tool) const;
  // The tool's panel, made when first asked for, shown; the others hidden.
  void showOptions(Tool& tool);
  ToolContext context_;
  QActionGroup* group_;
  // A tool each, in the order added.
  std::vector<std::unique_ptr<Tool>> tools_;
  std::vector<ToolRow> rows_;
  std::vector<QAction*> actions_;
  std::vector<std::string> names_;  // as the tool's steps are named
  std::vector<QPointer<QWidget>> options_;
  Tool* current_ = nullptr;
};
