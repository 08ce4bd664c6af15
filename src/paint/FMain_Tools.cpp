// The drawing tools: line, box, fill, select (with the clipboard, paste and
// flips) and text, their buttons and their keys. The geometry is the
// model's (model/Tools); this file turns events into steps of the picture.
#include "app/FMain.h"
#include "app/KeyedToolbar.h"
#include "app/Keys.h"
#include "app/TabControl.h"
#include "canvas/CanvasView.h"
#include "model/ClipCells.h"
#include "model/Cp437.h"
#include "paint/ToolIcons.h"
#include "paint/ToolState.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTabBar>
#include <QToolButton>

namespace {

// Mouse events come in through HandleToolMouse and keys through HandleToolKey; both work on the
// one ToolState, where a floating block goes before whichever tool lBrush names. While a shape is
// dragged or a block floats, only the overlays of pic_Image change, and the picture is written at
// the release, a click or Return. Typing instead holds one history step open until EndTyping
// closes it. connectTools has to run before the other handlers, since it creates the state they
// share.
constexpr std::int32_t kLine = 4, kBox = 5, kFill = 6, kSelect = 7, kText = 8;

// A QRect made of two points includes both corners, as Rect does: columns 2 to 4 give a width of
// 3.
QRect cellsRect(const tools::Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

// The selection as far as it still lies on the picture (a resize or an
// undo may have made the picture smaller since).
std::optional<tools::Rect> liveSelection(std::optional<tools::Rect>& selection, const CellGrid& grid,
                                         CanvasView* canvas) {
  if (!selection) return std::nullopt;
  const std::optional<tools::Rect> r = tools::clipped(*selection, grid);
  // Written back, so selection and frame shrink together, and enlarging the picture later does not
  // bring the lost part back.
  if (r != selection) {
    selection = r;
    canvas->setFrame(r ? std::optional<QRect>(cellsRect(*r)) : std::nullopt);
  }
  return r;
}

QString styleTooltip(tools::Style s) {
  return QStringLiteral("Box and line style: %1 (B); hold Alt to draw without joining")
      .arg(QLatin1String(tools::styleName(s)));
}

}  // namespace

void FMain::connectTools() {
  // Made first: the style button, the timer and the handlers below all read it.
  tool = std::make_unique<ToolState>();
  struct Tool {
    const char* key;
    const char* name;
    QIcon icon;
  };
  const Tool added[] = {{"Tool_Line", "Line", tool_icons::Line()},
                        {"Tool_Box", "Box", tool_icons::Box()},
                        {"Tool_Fill", "Fill", tool_icons::Fill()},
                        {"Tool_Select", "Select", tool_icons::Select()},
                        {"Tool_Text", "Text", tool_icons::Text()}};
  // Has to come before the loop over toolKeys, which looks each button up by its key and uses the
  // result unchecked.
  for (const Tool& t : added) tlb_Editor->AddButton(QLatin1String(t.key), QLatin1String(t.name), t.icon, 1);
  tlb_Editor->AddButton(QStringLiteral("Tool_Style"), styleTooltip(tool->style), tool_icons::Style(tool->style), 0);

  // The keys of the exclusive group, in the order of lBrush.
  struct Key {
    const char* button;
    const char* name;
    Qt::Key key;
  };
  const Key toolKeys[] = {{"Brush_Point", "Point", Qt::Key_P},   {"Brush_Square", "Square", Qt::Key_Q},
                          {"Brush_Circle", "Circle", Qt::Key_C}, {"Brush_Picker", "Picker", Qt::Key_K},
                          {"Tool_Line", "Line", Qt::Key_L},      {"Tool_Box", "Box", Qt::Key_R},
                          {"Tool_Fill", "Fill", Qt::Key_F},      {"Tool_Select", "Select", Qt::Key_S},
                          {"Tool_Text", "Text", Qt::Key_T}};
  // Makes a window action that runs slot only while tab 0 shows, and lists it in keyed so that
  // updateToolKeys can switch it off. Left on during typing, shortcuts such as P or L would pick a
  // tool instead of giving a letter.
  auto keyed = [this](const QString& name, const QList<QKeySequence>& shortcuts, auto slot) {
    QAction* action = addWindowAction(name, shortcuts);
    connect(action, &QAction::triggered, this, [this, slot] {
      if (tab_Main->Tab() == 0) slot();
    });
    tool->keyed.push_back(action);
    return action;
  };
  for (const Key& k : toolKeys) {
    const QString button = QLatin1String(k.button);
    // Takes the path of a click on the button, so the check mark and LeaveTool follow from the key
    // too.
    QAction* a = keyed(QLatin1String(k.name), {QKeySequence(k.key)}, [this, button] { tlb_Editor_ButtonClick(button); });
    QString tip = a->toolTip();
    if (button == QLatin1String("Tool_Line")) tip += QStringLiteral("; Shift keeps it straight or diagonal");
    if (button == QLatin1String("Tool_Select"))
      tip += QStringLiteral("; flip left to right (H), top to bottom (V)");
    tlb_Editor->ButtonByKey(button)->Widget()->setToolTip(tip);
  }
  keyed(QStringLiteral("Box style"), {QKeySequence(Qt::Key_B)}, [this] { CycleBoxStyle(); });
  // Disabled while typing; Escape then arrives through HandleToolKey.
  keyed(QStringLiteral("Cancel"), {QKeySequence(Qt::Key_Escape)}, [this] { ToolEscape(); });
  keyed(QStringLiteral("Copy"), keys::standard(QKeySequence::Copy), [this] { EditCopy(); });
  keyed(QStringLiteral("Cut"), keys::standard(QKeySequence::Cut), [this] { EditCut(); });
  keyed(QStringLiteral("Paste"), keys::standard(QKeySequence::Paste), [this] { EditPaste(); });
  keyed(QStringLiteral("Delete"), {QKeySequence(Qt::Key_Delete)}, [this] { EditDelete(); });
  keyed(QStringLiteral("Select all"), keys::standard(QKeySequence::SelectAll), [this] { EditSelectAll(); });
  keyed(QStringLiteral("Flip left to right"), {QKeySequence(Qt::Key_H)}, [this] { FlipLeftRight(); });
  keyed(QStringLiteral("Flip top to bottom"), {QKeySequence(Qt::Key_V)}, [this] { FlipTopBottom(); });

  // Connections that read the tool state go with it: the window's own
  // children may still move the focus while they are destroyed.
  QObject* state = &tool->blink;
  connect(tab_Main->strip(), &QTabBar::currentChanged, state, [this] {
    if (tab_Main->Tab() != 0) LeaveTool();
    // LeaveTool refreshes the keys only when it ends typing, so every change of tab needs this
    // call as well.
    updateToolKeys();
  });
  pic_Image->keyHandler = [this](QKeyEvent* e) { return HandleToolKey(e->key(), e->modifiers(), e->text()); };
  // The flash time covers one showing and one hiding, so each phase gets half: 1000 ms gives 500.
  // Zero or less is no usable interval, and 500 stands in.
  tool->blink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
  connect(&tool->blink, &QTimer::timeout, state, [this] {
    tool->blinkOn = !tool->blinkOn;
    // After typing in the last cell the stored column is one past the edge; it is drawn on that
    // cell, 81 of 80 columns at 80.
    if (tool->cursor)
      pic_Image->setCursor(QPoint(std::min(tool->cursor->col, sCells.cols()), tool->cursor->row), tool->blinkOn);
  });
  // Typing ends when the keys go elsewhere.
  connect(qApp, &QApplication::focusChanged, state, [this](QWidget*, QWidget* now) {
    // now is null when the application loses the focus, which ends the typing too.
    if (tool->cursor && now != pic_Image) EndTyping();
  });
  updateToolKeys();
}

// To be called after each change of the tab or of tool->cursor, the two things it depends on.
void FMain::updateToolKeys() {
  const bool on = tab_Main->Tab() == 0 && !tool->cursor;
  for (QAction* a : tool->keyed) a->setEnabled(on);
}

void FMain::CycleBoxStyle() {
  // The remainder leads from the last style back to the first. A shape being dragged takes the new
  // style at its next event, when its marks are worked out again.
  tool->style = tools::Style((int(tool->style) + 1) % tools::kStyleCount);
  QToolButton* b = tlb_Editor->ButtonByKey(QStringLiteral("Tool_Style"))->Widget();
  b->setIcon(tool_icons::Style(tool->style));
  b->setToolTip(styleTooltip(tool->style));
}

// ---- mouse ----

bool FMain::HandleToolMouse(std::int32_t kind, std::int16_t button, std::int16_t row, std::int16_t col) {
  // Returns true when the event is used up; false lets HandleImageMouse go on to the brushes. kind
  // is 0 for a press, 1 for a move and 2 for a release.
  ToolState& t = *tool;
  const tools::Cell at{row, col};
  // Kept whatever the tool, since EditPaste hangs its block here.
  t.pointer = at;
  const Qt::KeyboardModifiers mods = pic_Image->mouseModifiers();

  if (t.floating) {
    if (kind == 1) {
      t.floatAt = {row - t.grab.row, col - t.grab.col};
      pic_Image->setFloating(&*t.floating, t.floatAt.row, t.floatAt.col);
    } else if (kind == 0 && (button == 1 || button == 2)) {
      t.floatAt = {row - t.grab.row, col - t.grab.col};
      // Placing has one path, that of the Return key, so a click and the key give the same result.
      HandleToolKey(Qt::Key_Return, {}, {});
    }
    // Everything is taken while a block floats, so no tool or brush draws beneath it.
    return true;
  }
  if (lBrush < kLine) return false;
  const std::int16_t slot = button == 1 || button == 2 ? button : t.dragButton;

  switch (lBrush) {
    case kLine:
    case kBox: {
      const bool box = lBrush == kBox;
      if (kind == 0) {
        // A second button pressed during a drag is ignored; the drag belongs to the button that
        // began it.
        if (t.dragButton != 0 || (button != 1 && button != 2)) return true;
        t.dragButton = button;
        t.from = t.to = at;
      } else if (t.dragButton == 0) {
        return true;
      } else {
        // Shift counts for lines only and is read afresh at each event, so letting go of it before
        // the button gives the free end.
        t.to = !box && (mods & Qt::ShiftModifier) ? tools::constrained(t.from, at) : at;
      }
      const bool join = !(mods & Qt::AltModifier);
      // dragButton is 1 or 2 here and doubles as the slot's index; button itself may be neither
      // during a move.
      const CellChar c = sSlotChar[t.dragButton];
      // Worked out from the picture, which the preview does not change, so lines join what is
      // really there and not an earlier stage of the drag.
      const std::vector<tools::Mark> marks = box ? tools::boxMarks(sCells, t.from, t.to, t.style, c, join)
                                                 : tools::lineMarks(sCells, t.from, t.to, t.style, c, join);
      // The release of another button meets neither branch: the preview stays and the drag goes
      // on.
      if (kind == 2 && button == t.dragButton) {
        pic_Image->setPreview({});
        t.dragButton = 0;
        // One step around all marks, so a single undo takes back the whole shape.
        picture.beginStep();
        for (const tools::Mark& m : marks) picture.set(m.at.row, m.at.col, m.code);
        picture.endStep();
      } else if (kind != 2) {
        std::vector<CanvasView::OverlayCell> preview;
        preview.reserve(marks.size());
        for (const tools::Mark& m : marks) preview.push_back({m.at.row, m.at.col, m.code});
        pic_Image->setPreview(std::move(preview));
      }
      return true;
    }
    case kFill:
      // Only the press fills; moving on with the button held does nothing more.
      if (kind == 0 && (button == 1 || button == 2)) {
        const tools::Region region = tools::fillRegion(sCells, at);
        if (region.count > 0)
          picture.setMasked(region.mask, region.bounds.top, region.bounds.left, region.bounds.bottom,
                            region.bounds.right, sSlotChar[slot]);
      }
      return true;
    case kSelect:
      if (kind == 0 && button == 1) {
        t.selecting = true;
        t.anchor = at;
      } else if (kind == 0 && button == 2) {
        t.selecting = false;
        t.selection.reset();
        pic_Image->setFrame(std::nullopt);
        return true;
      }
      if (!t.selecting) return true;
      // Cleared after the test above, so the release itself still sets the final corner.
      if (kind == 2) t.selecting = false;
      // A press alone already selects its one cell. A drag wholly off the picture leaves no
      // selection, and the frame goes with it.
      t.selection = tools::clipped(tools::Rect::spanning(t.anchor, at), sCells);
      pic_Image->setFrame(t.selection ? std::optional<QRect>(cellsRect(*t.selection)) : std::nullopt);
      return true;
    case kText:
      if (kind == 0 && button == 1 && sCells.contains(row, col)) {
        // Comes before the new cursor is set, because it resets the old one; it also closes the
        // open step, so each click starts a separate step of the history.
        EndTyping();
        t.cursor = at;
        t.startCol = col;
        t.blinkOn = true;
        t.blink.start();
        pic_Image->setFocus(Qt::MouseFocusReason);
        pic_Image->setCursor(QPoint(col, row), true);
        updateToolKeys();
      }
      return true;
    default: return true;
  }
}

// ---- keys ----

bool FMain::HandleToolKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  // Returns whether the key was used. A floating block is served first, then the text cursor; with
  // neither, no key is taken.
  ToolState& t = *tool;
  if (t.floating) {
    int dr = 0, dc = 0;
    switch (key) {
      case Qt::Key_Left: dc = -1; break;
      case Qt::Key_Right: dc = 1; break;
      case Qt::Key_Up: dr = -1; break;
      case Qt::Key_Down: dr = 1; break;
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        const CellGrid block = std::move(*t.floating);
        // Moving the grid out leaves the optional still holding a value; without the reset the
        // block would count as floating.
        t.floating.reset();
        pic_Image->setFloating(nullptr, 0, 0);
        picture.setBlock(t.floatAt.row, t.floatAt.col, block);
        // Both ends are inclusive, hence the - 1: three rows placed at row 5 end at row 7. The
        // placed block becomes the selection, ready to be flipped, copied or deleted.
        t.selection = tools::clipped({t.floatAt.row, t.floatAt.col, t.floatAt.row + block.rows() - 1,
                                      t.floatAt.col + block.cols() - 1},
                                     sCells);
        pic_Image->setFrame(t.selection ? std::optional<QRect>(cellsRect(*t.selection)) : std::nullopt);
        return true;
      }
      case Qt::Key_Escape: ToolEscape(); return true;
      default: return false;
    }
    // Not clamped, so the block may hang over an edge. The next mouse move places it by the
    // pointer again and drops this shift.
    t.floatAt = {t.floatAt.row + dr, t.floatAt.col + dc};
    pic_Image->setFloating(&*t.floating, t.floatAt.row, t.floatAt.col);
    return true;
  }
  if (!t.cursor) return false;
  // The open step of the typing keeps undo off; its keys end the run first.
  const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
  if (act_Undo && act_Undo->shortcuts().contains(pressed)) {
    EditUndo();
    return true;
  }
  if (act_Redo && act_Redo->shortcuts().contains(pressed)) {
    EditRedo();
    return true;
  }
  tools::Cell& c = *t.cursor;
  const int rows = sCells.rows(), cols = sCells.cols();
  switch (key) {
    // c refers into the optional that EndTyping resets, so this case must return and not reach the
    // drawing below.
    case Qt::Key_Escape: EndTyping(); return true;
    case Qt::Key_Return:
    // A new row starts where the click was: typing begun at column 12 goes on at column 12. On the
    // last row only the column changes.
    case Qt::Key_Enter: c = {std::min(c.row + 1, rows), t.startCol}; break;
    // Counted from the column shown: from 81 of 80 columns, drawn at 80, Left goes to 79.
    case Qt::Key_Left: c.col = std::max(std::min(c.col, cols) - 1, 1); break;
    case Qt::Key_Right: c.col = std::min(c.col + 1, cols); break;
    case Qt::Key_Up: c.row = std::max(c.row - 1, 1); break;
    case Qt::Key_Down: c.row = std::min(c.row + 1, rows); break;
    case Qt::Key_Backspace:
      if (c.col > 1) {
        // The step opens at the first real change, so moving the cursor alone leaves nothing in
        // the history.
        if (!t.stepOpen) picture.beginStep();
        t.stepOpen = true;
        --c.col;
        picture.set(c.row, c.col, std::nullopt);
      }
      break;
    default: {
      if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) return false;
      // A key such as Tab has text that does not print; it is handed back before a step is opened.
      if (text.isEmpty() || !text[0].isPrint()) return false;
      if (!t.stepOpen) picture.beginStep();
      t.stepOpen = true;
      // Past the right edge (one column beyond it) nothing more is written.
      for (const QChar ch : text) {
        // The low half is skipped because the high half before it has already written the pair's
        // one cell.
        if (ch.isLowSurrogate() || c.col > cols) continue;
        // A pair of surrogates is one character beyond the code page: one "?".
        picture.set(c.row, c.col, ch.isSurrogate() ? std::uint8_t('?') : cp437::map(ch.unicode()).code);
        // May reach cols + 1, where the test above drops further characters until the cursor is
        // moved.
        ++c.col;
      }
    }
  }
  // Shows the cursor right after a key, whatever phase the blink was in.
  t.blinkOn = true;
  pic_Image->setCursor(QPoint(std::min(c.col, cols), c.row), true);
  return true;
}

void FMain::EndTyping() {
  // May be called before connectTools has made the state, and when no typing goes on.
  if (!tool) return;
  ToolState& t = *tool;
  if (t.stepOpen) picture.endStep();
  t.stepOpen = false;
  if (!t.cursor) return;
  t.cursor.reset();
  t.blink.stop();
  pic_Image->setCursor(std::nullopt, false);
  updateToolKeys();
}

// Drops an unfinished drag without drawing it and ends typing, but keeps what was typed, the
// selection and a floating block.
void FMain::LeaveTool() {
  ToolState& t = *tool;
  t.dragButton = 0;
  t.selecting = false;
  pic_Image->setPreview({});
  EndTyping();
}

void FMain::ToolEscape() {
  ToolState& t = *tool;
  // Each press undoes one layer: the floating block, else a drag or typing, else the selection.
  if (t.floating) {
    t.floating.reset();
    pic_Image->setFloating(nullptr, 0, 0);
  } else if (t.dragButton != 0 || t.cursor) {
    LeaveTool();
  } else {
    ForgetSelection();
  }
}

void FMain::ForgetSelection() {
  // Otherwise the next move of a running drag would set the selection again.
  tool->selecting = false;
  tool->selection.reset();
  pic_Image->setFrame(std::nullopt);
}

// ---- the selection and the clipboard ----

void FMain::EditCopy() {
  const std::optional<tools::Rect> r = liveSelection(tool->selection, sCells, pic_Image);
  if (!r) return;
  auto mime = std::make_unique<QMimeData>();
  mime->setText(clipcells::toText(sCells, *r));
  // The bytes are the form EditPaste prefers; the text above serves programs that do not know it.
  mime->setData(QLatin1String(clipcells::kMimeType), clipcells::toBytes(sCells, *r));
  QApplication::clipboard()->setMimeData(mime.release());  // the clipboard owns it
}

void FMain::EditDelete() {
  const std::optional<tools::Rect> r = liveSelection(tool->selection, sCells, pic_Image);
  if (!r) return;
  picture.setBlock(r->top, r->left, CellGrid(r->rows(), r->cols()));
}

void FMain::EditCut() {
  // Copied first, since EditDelete overwrites the cells. Without a selection both return early and
  // the clipboard stays as it was.
  EditCopy();
  EditDelete();
}

void FMain::EditSelectAll() {
  LeaveTool();
  tool->selection = tools::Rect{1, 1, sCells.rows(), sCells.cols()};
  pic_Image->setFrame(cellsRect(*tool->selection));
  // The change of tool runs LeaveTool again, which spares the selection set above.
  if (lBrush != kSelect) tlb_Editor_ButtonClick(QStringLiteral("Tool_Select"));
}

void FMain::EditPaste() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!mime) return;
  std::optional<CellGrid> block;
  if (mime->hasFormat(QLatin1String(clipcells::kMimeType)))
    block = clipcells::fromBytes(mime->data(QLatin1String(clipcells::kMimeType)));
  // Plain text is tried when the program's own form is absent or gives no block.
  if (!block && mime->hasText()) block = clipcells::fromText(mime->text());
  // Up to here nothing has changed, so a paste that yields no block disturbs neither typing nor
  // selection.
  if (!block) return;
  LeaveTool();
  ToolState& t = *tool;
  t.selection.reset();
  pic_Image->setFrame(std::nullopt);
  // The block hangs from the pointer by its top-left cell, on the canvas.
  t.grab = {0, 0};
  // The last pointer position may lie off the picture: row 40 of 25 becomes 25.
  t.floatAt = {std::clamp(t.pointer.row, 1, sCells.rows()), std::clamp(t.pointer.col, 1, sCells.cols())};
  t.floating = std::move(block);
  pic_Image->setFloating(&*t.floating, t.floatAt.row, t.floatAt.col);
  // The arrows, Return and Escape reach the block through the canvas's key handler.
  pic_Image->setFocus(Qt::OtherFocusReason);
}

void FMain::FlipLeftRight() { flipWith(tools::flippedLeftRight); }
void FMain::FlipTopBottom() { flipWith(tools::flippedTopBottom); }

void FMain::flipWith(CellGrid (*flipped)(const CellGrid&)) {
  ToolState& t = *tool;
  // A floating block goes before the selection, and flipping it leaves the picture alone until it
  // is placed.
  if (t.floating) {
    t.floating = flipped(*t.floating);
    pic_Image->setFloating(&*t.floating, t.floatAt.row, t.floatAt.col);
  } else if (const std::optional<tools::Rect> r = liveSelection(t.selection, sCells, pic_Image)) {
    // Flipped from a copy, so no cell is read after it has been overwritten.
    picture.setBlock(r->top, r->left, flipped(tools::copyBlock(sCells, *r)));
  }
}
