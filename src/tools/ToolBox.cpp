#include "tools/ToolBox.h"

#include "canvas/CanvasView.h"
#include "widgets/Keys.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>

ToolBox::ToolBox(Picture& picture, CanvasView& canvas, CharacterSlots& characters, QObject* parent)
    : QObject(parent), context_{picture, canvas, characters}, group_(new QActionGroup(this)) {
  group_->setExclusive(true);
  connect(&canvas, &CanvasView::cellPressed, this,
          [this](tools::Cell cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            context_.pointer = cell;
            receiver().press(context_, {cell, button, button, modifiers});
          });
  connect(&canvas, &CanvasView::cellMoved, this,
          [this](tools::Cell cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
            context_.pointer = cell;
            receiver().move(context_, {cell, Qt::NoButton, buttons, modifiers});
          });
  connect(&canvas, &CanvasView::cellReleased, this,
          [this](tools::Cell cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            context_.pointer = cell;
            receiver().release(context_, {cell, button, {}, modifiers});
          });
  canvas.installEventFilter(this);
}

ToolBox::~ToolBox() = default;

Tool& ToolBox::add(std::unique_ptr<Tool> tool) {
  Tool& t = *tool;
  auto* action = new QAction(t.icon(), t.name(), this);
  QString id = t.name();
  id.remove(u' ');
  if (!id.isEmpty()) id[0] = id[0].toLower();
  action->setObjectName(id + QStringLiteral("Tool"));
  action->setCheckable(true);
  action->setShortcut(t.key());
  action->setToolTip(keys::tooltip(t.name(), {t.key()}) + t.note());
  group_->addAction(action);
  connect(action, &QAction::triggered, this, [this, &t] { choose(t); });
  tools_.push_back(std::move(tool));
  actions_.push_back(action);
  if (!current_) {
    current_ = &t;
    action->setChecked(true);
    context_.canvas.setCursor(t.cursor());
  }
  emit added(t);
  return t;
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
  tool.chosen(context_, true);
  emit currentChanged(tool);
}

void ToolBox::setStyle(tools::Style style) {
  context_.style = style;
  emit styleChanged(style);
}

void ToolBox::cycleStyle() { setStyle(tools::Style((int(context_.style) + 1) % tools::kStyleCount)); }

Tool& ToolBox::receiver() const {
  for (const auto& t : tools_)
    if (t->captures()) return *t;
  return *current_;
}

void ToolBox::cancel() {
  Tool& r = receiver();
  if (r.captures() || r.holdsButton() || r.typing()) {
    r.cancel(context_);
    return;
  }
  // Nothing under way: whatever a tool keeps (a selection) is dropped.
  for (const auto& t : tools_) t->cancel(context_);
}

void ToolBox::leave() { current_->leave(context_); }

bool ToolBox::buttonHeld() const { return receiver().holdsButton(); }

bool ToolBox::typing() const { return receiver().typing(); }

bool ToolBox::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepted, the key comes to the canvas as a key press and no shortcut
    // of the window takes it.
    auto* key = static_cast<QKeyEvent*>(event);
    if (receiver().wantsKey(*key)) {
      key->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    return receiver().keyPress(context_, *static_cast<QKeyEvent*>(event));
  }
  return false;
}
