// The text tool: a click puts a blinking cursor in a cell and what is typed
// goes there, rightwards; Enter goes to the next row at the column where
// typing began. A run of typing is one step, ended by Escape, another
// click, another tool, or the keys going elsewhere.
#include "canvas/CanvasView.h"
#include "core/Cp437.h"
#include "core/Picture.h"
#include "tools/Tool.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace {

class TextTool : public Tool {
 public:
  TextTool() {
    blink_.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    QObject::connect(&blink_, &QTimer::timeout, &blink_, [this] {
      blinkOn_ = !blinkOn_;
      showCursor();
    });
    // Typing ends when the keys go elsewhere.
    QObject::connect(qApp, &QApplication::focusChanged, &blink_, [this](QWidget*, QWidget* now) {
      if (cursor_ && context_ && now != &context_->canvas) endTyping();
    });
  }
  ~TextTool() override { blink_.stop(); }

  QCursor cursor() const override { return QCursor(Qt::IBeamCursor); }
  bool typing() const override { return cursor_.has_value(); }

  // While typing, every key without Ctrl, Alt or Meta is text or a move of
  // the cursor; the clipboard keys do nothing until typing ends.
  bool wantsKey(const QKeyEvent& e) const override {
    if (!cursor_) return false;
    if (!(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return true;
    return e.matches(QKeySequence::Copy) || e.matches(QKeySequence::Cut) || e.matches(QKeySequence::Paste) ||
           e.matches(QKeySequence::SelectAll);
  }

  void press(ToolContext& c, const CellEvent& e) override {
    if (e.button != Qt::LeftButton || !c.picture.contains(e.cell.row, e.cell.col)) return;
    endTyping();
    context_ = &c;
    cursor_ = e.cell;
    startCol_ = e.cell.col;
    blinkOn_ = true;
    blink_.start();
    c.canvas.setFocus(Qt::MouseFocusReason);
    showCursor();
  }

  bool keyPress(ToolContext& c, QKeyEvent& e) override {
    if (!cursor_) return false;
    drawing::Cell& at = *cursor_;
    const int rows = c.picture.rows(), cols = c.picture.cols();
    switch (e.key()) {
      case Qt::Key_Escape: endTyping(); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter: at = {std::min(at.row + 1, rows), startCol_}; break;
      case Qt::Key_Left: at.col = std::max(std::min(at.col, cols) - 1, 1); break;
      case Qt::Key_Right: at.col = std::min(at.col + 1, cols); break;
      case Qt::Key_Up: at.row = std::max(at.row - 1, 1); break;
      case Qt::Key_Down: at.row = std::min(at.row + 1, rows); break;
      case Qt::Key_Backspace:
        if (at.col > 1) {
          openStep(c);
          --at.col;
          c.picture.set(at.row, at.col, std::nullopt);
        }
        break;
      default: {
        if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
        const QString text = e.text();
        if (text.isEmpty() || !text[0].isPrint()) return false;
        openStep(c);
        // Past the right edge (one column beyond it) nothing more is written.
        for (const QChar ch : text) {
          if (ch.isLowSurrogate() || at.col > cols) continue;
          paintCell(c, at.row, at.col, ch.isSurrogate() ? std::uint8_t('?') : cp437::map(ch.unicode()).code);
          ++at.col;
        }
      }
    }
    blinkOn_ = true;
    showCursor();
    return true;
  }

  void cancel(ToolContext&) override { endTyping(); }
  void leave(ToolContext&) override { endTyping(); }

 private:
  void openStep(ToolContext& c) {
    if (!stepOpen_) c.picture.beginStep();
    stepOpen_ = true;
  }

  void endTyping() {
    if (!context_) return;
    if (stepOpen_) context_->picture.endStep();
    stepOpen_ = false;
    if (!cursor_) return;
    cursor_.reset();
    blink_.stop();
    context_->canvas.setTextCursor(std::nullopt, false);
  }

  void showCursor() {
    if (!cursor_ || !context_) return;
    context_->canvas.setTextCursor(QPoint(std::min(cursor_->col, context_->picture.cols()), cursor_->row), blinkOn_);
  }

  ToolContext* context_ = nullptr;
  std::optional<drawing::Cell> cursor_;
  int startCol_ = 1;
  bool stepOpen_ = false;
  QTimer blink_;
  bool blinkOn_ = true;
};

}  // namespace

std::unique_ptr<Tool> makeTextTool() { return std::make_unique<TextTool>(); }
