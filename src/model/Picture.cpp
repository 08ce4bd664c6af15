/*
 * Applies edits to a grid, records them as steps for undo and redo, and tells observers. A step
 * holds either a list of cell changes or a whole grid to swap with the current one. The first
 * applied_ entries of steps_ are in effect and the rest can be redone; push drops that rest before
 * adding a step. Steps carry ids, so that a saved state can be known by its id while positions in
 * steps_ shift.
 */
#include "model/Picture.h"

#include "model/Limits.h"

#include <algorithm>
#include <utility>

std::size_t Picture::Step::bytes() const {
  return sizeof(Step) + cells.capacity() * sizeof(CellChange) + (other ? other->cellCount() * sizeof(CellChar) : 0);
}

void Picture::addObserver(PictureObserver* o) {
  if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Picture::removeObserver(PictureObserver* o) { std::erase(observers_, o); }

void Picture::notifyCell(int row, int col) {
  for (PictureObserver* o : observers_) o->cellChanged(row, col);
}

void Picture::notifyReset() {
  for (PictureObserver* o : observers_) o->pictureReset();
}

void Picture::notifyHistory() {
  for (PictureObserver* o : observers_) o->historyChanged();
}

void Picture::beginStep() {
  if (depth_++ == 0) open_.clear();
  if (depth_ == 1) notifyHistory();  // undo waits while a step is open
}

// Only the outermost call closes the step; a call with no step open does nothing.
void Picture::endStep() {
  if (depth_ == 0 || --depth_ > 0) return;
  std::vector<CellChange> changes = std::move(open_);
  open_ = {};
  // A cell written more than once keeps its first before and last after.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const CellChange& a, const CellChange& b) { return a.index < b.index; });
  std::vector<CellChange> merged;
  merged.reserve(changes.size());
  for (std::size_t i = 0; i < changes.size();) {
    std::size_t j = i;
    while (j + 1 < changes.size() && changes[j + 1].index == changes[i].index) ++j;
    // A cell that went A, B, C is kept as A to C; one that went A, B, A is left out.
    if (changes[i].before != changes[j].after) merged.push_back({changes[i].index, changes[i].before, changes[j].after});
    i = j + 1;
  }
  // No step is pushed, so steps that can be redone survive. Observers are still told, since the
  // open step has ended.
  if (merged.empty()) {
    notifyHistory();
    return;
  }
  Step step;
  if (merged.size() * sizeof(CellChange) > grid_.cellCount() * sizeof(CellChar)) {
    // Cheaper kept as the whole picture before it.
    CellGrid before = grid_;
    for (const CellChange& c : merged) before.setAtIndex(c.index, c.before);
    step.other = std::move(before);
  } else {
    merged.shrink_to_fit();
    step.cells = std::move(merged);
  }
  push(std::move(step));
}

void Picture::set(int row, int col, CellChar c) {
  if (!grid_.contains(row, col)) return;
  const std::size_t i = grid_.index(row, col);
  const CellChar before = grid_.atIndex(i);
  grid_.setAtIndex(i, c);
  if (before != c) {
    if (depth_ > 0) {
      open_.push_back({std::uint32_t(i), before, c});
    } else {
      Step step;
      step.cells.push_back({std::uint32_t(i), before, c});
      push(std::move(step));
    }
  }
  // Sent even when the cell already held this value, though no step is made then.
  notifyCell(row, col);
}

bool Picture::resize(int rows, int cols, bool preserve) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  if (!limits::fits(rows, cols)) return false;
  CellGrid next = grid_;
  next.resize(rows, cols, preserve);
  replace(std::move(next));
  return true;
}

void Picture::replace(CellGrid grid) {
  // An equal grid makes no step, so a resize to the present size succeeds without touching the
  // history.
  if (grid == grid_) return;
  if (depth_ > 0) {
    // The open step's cell positions hold only for the grid they were made on.
    const int depth = std::exchange(depth_, 1);
    // With the depth set to 1 this closes the step however deep the nesting; the depth is then put
    // back so that the caller's own endStep calls still match. Edits before and after the
    // replacement become separate steps.
    endStep();
    depth_ = depth;
  }
  Step step;
  std::swap(grid, grid_);
  step.other = std::move(grid);
  notifyReset();
  push(std::move(step));
}

void Picture::push(Step step) {
  // A new step drops the steps that could have been redone.
  while (steps_.size() > applied_) {
    bytes_ -= steps_.back().bytes();
    steps_.pop_back();
  }
  step.id = nextId_++;
  bytes_ += step.bytes();
  steps_.push_back(std::move(step));
  applied_ = steps_.size();
  // May drop even the step just added, when it alone is over the byte limit; the edit stays but
  // cannot be undone.
  trim();
  notifyHistory();
}

void Picture::trim() {
  while (!steps_.empty() && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) {
    if (applied_ == 0) {
      // Everything is undone: the steps furthest from here go first.
      bytes_ -= steps_.back().bytes();
      steps_.pop_back();
      continue;
    }
    // The dropped step's id now stands for the state the oldest remaining step starts from.
    baseId_ = steps_.front().id;
    bytes_ -= steps_.front().bytes();
    steps_.pop_front();
    --applied_;
  }
}

// Swapping serves both directions: after an undo the step holds the newer grid, ready for redo.
void Picture::swapWhole(Step& step) {
  std::swap(*step.other, grid_);
  notifyReset();
}

bool Picture::undo() {
  if (!canUndo()) return false;
  Step& step = steps_[--applied_];
  if (step.other) {
    swapWhole(step);
  } else {
    // All cells are put back before the first notice, so an observer never sees a half-undone
    // picture.
    for (const CellChange& c : step.cells) grid_.setAtIndex(c.index, c.before);
    for (const CellChange& c : step.cells)
      notifyCell(int(c.index / std::size_t(grid_.cols())) + 1, int(c.index % std::size_t(grid_.cols())) + 1);
  }
  notifyHistory();
  return true;
}

bool Picture::redo() {
  if (!canRedo()) return false;
  Step& step = steps_[applied_++];
  if (step.other) {
    swapWhole(step);
  } else {
    // At 80 columns, index 165 is reported below as row 165 / 80 + 1 = 3, column 165 % 80 + 1 = 6.
    for (const CellChange& c : step.cells) grid_.setAtIndex(c.index, c.after);
    for (const CellChange& c : step.cells)
      notifyCell(int(c.index / std::size_t(grid_.cols())) + 1, int(c.index % std::size_t(grid_.cols())) + 1);
  }
  notifyHistory();
  return true;
}

void Picture::markSaved() {
  savedId_ = currentId();
  notifyHistory();
}

void Picture::markUnsaved() {
  // An id no step has or will have.
  savedId_ = nextId_++;
  notifyHistory();
}

void Picture::clearHistory() {
  steps_.clear();
  applied_ = 0;
  bytes_ = 0;
  // One new id for both makes the present picture count as saved, with nothing left to undo.
  baseId_ = savedId_ = nextId_++;
  notifyHistory();
}

void Picture::setHistoryLimits(std::size_t maxSteps, std::size_t maxBytes) {
  maxSteps_ = maxSteps;
  maxBytes_ = maxBytes;
  trim();
  notifyHistory();
}
