#include "tools/ToolBox.h"

#include "canvas/CanvasView.h"
#include "widgets/Keys.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <algorithm>

ToolBox::ToolBox(Picture& picture, CanvasView& canvas, CharacterSlots& characters, QObject* parent)
    : QObject(parent), context_{picture, canvas, characters}, group_(new QActionGroup(this)) {
  group_->setExclusive(true);
  connect(&canvas, &CanvasView::cellPressed, this,
          [this](drawing::Cell cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            context_.pointer = cell;
            acting().press(context_, {cell, button, button, modifiers, context_.canvas.pointerLowerHalf()});
          });
  connect(&canvas, &CanvasView::cellMoved, this,
          [this](drawing::Cell cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
            context_.pointer = cell;
            acting().move(context_, {cell, Qt::NoButton, buttons, modifiers, context_.canvas.pointerLowerHalf()});
          });
  connect(&canvas, &CanvasView::cellReleased, this,
          [this](drawing::Cell cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            context_.pointer = cell;
            acting().release(context_, {cell, button, {}, modifiers, context_.canvas.pointerLowerHalf()});
          });
  canvas.installEventFilter(this);
}

ToolBox::~ToolBox() {
  // A panel calls on its tool: it goes first.
  for (QPointer<QWidget>& panel : options_) delete panel.data();
}

Tool& ToolBox::add(const ToolRow& row) {
  std::unique_ptr<Tool> tool = row.make();
  Tool& t = *tool;
  auto* action = new QAction(row.icon ? row.icon() : QIcon(), row.name, this);
  action->setObjectName(row.id + QStringLiteral("Tool"));
  action->setCheckable(true);
  action->setShortcut(row.key);
  action->setToolTip(keys::tooltip(row.name, {row.key}) + row.note);
  group_->addAction(action);
  connect(action, &QAction::triggered, this, [this, &t] { choose(t); });
  names_.push_back(row.name.toStdString());
  tools_.push_back(std::move(tool));
  rows_.push_back(row);
  actions_.push_back(action);
  options_.emplace_back();
  if (!current_) {
    current_ = &t;
    action->setChecked(true);
    context_.canvas.setCursor(t.cursor());
    showOptions(t);
  }
  emit added(t);
  return t;
}

const ToolRow& ToolBox::rowOf(const Tool& tool) const { return rows_[indexOf(tool)]; }

QWidget* ToolBox::optionsOf(const Tool& tool) const { return options_[indexOf(tool)]; }

void ToolBox::showOptions(Tool& tool) {
  for (std::size_t i = 0; i < tools_.size(); ++i)
    if (options_[i] && tools_[i].get() != &tool) options_[i]->hide();
  QPointer<QWidget>& panel = options_[indexOf(tool)];
  QWidget* frame = context_.canvas.parentWidget();
  if (!panel && frame) panel = tool.options(context_, frame);
  if (!panel) return;
  panel->adjustSize();
  panel->move(0, 0);
  panel->show();
  panel->raise();
}

QAction* ToolBox::actionFor(const Tool& tool) const {
  for (std::size_t i = 0; i < tools_.size(); ++i)
    if (tools_[i].get() == &tool) return actions_[i];
  return nullptr;
}

void ToolBox::choose(Tool& tool) {
  if (QAction* a = actionFor(tool)) a->setChecked(true);
  if (&tool == current_) return;
  current_->leave(context_);
  current_->chosen(context_, false);
  current_ = &tool;
  context_.canvas.setCursor(tool.cursor());
  showOptions(tool);
  tool.chosen(context_, true);
  emit currentChanged(tool);
}

void ToolBox::setStyle(drawing::Style style) {
  context_.style = style;
  emit styleChanged(style);
}

void ToolBox::cycleStyle() { setStyle(drawing::Style((int(context_.style) + 1) % drawing::kStyleCount)); }

void ToolBox::setBrushSize(int size) {
  size = std::clamp(size, drawing::kMinBrushSize, drawing::kMaxBrushSize);
  if (size == context_.brushSize) return;
  context_.brushSize = size;
  emit brushSizeChanged(size);
}

void ToolBox::setRamp(ink::Ramp ramp) {
  if (ramp == context_.ramp) return;
  context_.ramp = ramp;
  emit rampChanged(ramp);
}

void ToolBox::setGradient(shading::Gradient gradient) {
  if (gradient == context_.gradient) return;
  context_.gradient = gradient;
  emit gradientChanged(gradient);
}

Tool& ToolBox::receiver() const {
  // When several tools capture, the one added first wins.
  for (const auto& t : tools_)
    if (t->captures()) return *t;
  return *current_;
}

Tool& ToolBox::acting() {
  Tool& r = receiver();
  // What the tool writes is a step named for it; names are set only when
  // they change, so a move of the pointer costs no string.
  const std::string& name = names_[indexOf(r)];
  if (context_.picture.stepName() != name) context_.picture.setStepName(name);
  return r;
}

std::size_t ToolBox::indexOf(const Tool& tool) const {
  for (std::size_t i = 0; i < tools_.size(); ++i)
    if (tools_[i].get() == &tool) return i;
  return 0;
}

void ToolBox::cancel() {
  // With something under way only the receiver is cancelled, so a first Escape ends typing and a
  // selection kept by another tool survives until the next.
  Tool& r = acting();
  if (r.captures() || r.holdsButton() || r.typing()) {
    r.cancel(context_);
    return;
  }
  // Nothing under way: whatever a tool keeps (a selection) is dropped.
  for (const auto& t : tools_) t->cancel(context_);
}

void ToolBox::leave() {
  acting();
  // Goes to the current tool even when another one captures, so a floating block is not told and
  // stays.
  current_->leave(context_);
}

bool ToolBox::buttonHeld() const { return receiver().holdsButton(); }

bool ToolBox::typing() const { return receiver().typing(); }

bool ToolBox::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepted, the key comes to the canvas as a key press and no shortcut
    // of the window takes it.
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a question to the tool, so receiver() is enough; the key press that follows goes
    // through acting().
    if (receiver().wantsKey(*key)) {
      key->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    // True stops the event here; a key the tool declines goes on to the canvas's own handling.
    return acting().keyPress(context_, *static_cast<QKeyEvent*>(event));
  }
  return false;
}
