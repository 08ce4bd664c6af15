/*
 * Changes the picture's cells, colours, look, record and file state, and records the changes as
 * steps that undo and redo play back. Writes between beginStep and endStep gather in open lists
 * and become one step; larger edits keep a more compact form: runs, a flip, or the whole earlier
 * grid. push numbers and stores each step, and applyStep tells its kind by which fields are
 * filled. Writes from outside make no step but take numbers from the same counter, so undo can
 * leave alone what was written after a step. Observers are told of changes to cells, document and
 * history.
 */
#include "core/Picture.h"

#include "core/Limits.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

// Counts vectors by capacity, the memory they really hold, which is why the lists are shrunk
// before they go into a step. A record shared by two steps is counted in both.
std::size_t Picture::Step::bytes() const {
  return sizeof(Step) + cells.capacity() * sizeof(CellChange) + colours.capacity() * sizeof(ColourChange) +
         runs.capacity() * sizeof(CellRun) + codedAfter.capacity() * sizeof(CodedRun) +
         codedBefore.capacity() * sizeof(PaintedRun) +
         (other ? other->cellCount() * sizeof(CellChar) + other->attributeBytes() : 0) +
         (recordBefore ? recordBefore->bytes().size() : 0) + (recordAfter ? recordAfter->bytes().size() : 0);
}

namespace {

// A step's changes in index order, a cell written more than once with its
// first before and last after, a cell that came back to what it held left
// out. Bulk writes arrive in index order and need no sorting.
template <typename Change>
std::vector<Change> merged(std::vector<Change> changes) {
  // Compares the index alone, so the stable sort leaves several writes to one cell in the order
  // they were made; the first before and last after depend on that.
  const auto byIndex = [](const Change& a, const Change& b) { return a.index < b.index; };
  if (!std::is_sorted(changes.begin(), changes.end(), byIndex))
    std::stable_sort(changes.begin(), changes.end(), byIndex);
  std::vector<Change> out;
  out.reserve(changes.size());
  for (std::size_t i = 0; i < changes.size();) {
    std::size_t j = i;
    while (j + 1 < changes.size() && changes[j + 1].index == changes[i].index) ++j;
    // Cell 5 written A to B and then B to C comes out as one change from A to C; written A to B
    // and back to A, it comes out as nothing.
    if (changes[i].before != changes[j].after) out.push_back({changes[i].index, changes[i].before, changes[j].after});
    i = j + 1;
  }
  return out;
}

}  // namespace

// Adding an observer twice has no effect, so it gets one call per event. The list holds plain
// pointers and owns none: an observer has to be removed before it is destroyed.
void Picture::addObserver(PictureObserver* o) {
  if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Picture::removeObserver(PictureObserver* o) { std::erase(observers_, o); }

// The notify loops run over observers_ itself, so an observer must not add or remove one from
// inside a call.
void Picture::notifyCell(int row, int col) {
  for (PictureObserver* o : observers_) o->cellChanged(row, col);
}

void Picture::notifyArea(int top, int left, int bottom, int right) {
  for (PictureObserver* o : observers_) o->areaChanged(top, left, bottom, right);
}

void Picture::notifyReset() {
  for (PictureObserver* o : observers_) o->pictureReset();
}

void Picture::notifyHistory() {
  for (PictureObserver* o : observers_) o->historyChanged();
}

void Picture::notifyDocument() {
  for (PictureObserver* o : observers_) o->documentChanged();
}

// Steps nest: only the outermost call starts fresh lists and tells the observers, and inner ones
// just raise the count. Each call needs its endStep.
void Picture::beginStep() {
  if (depth_++ == 0) {
    open_.clear();
    openColours_.clear();
  }
  if (depth_ == 1) notifyHistory();  // undo waits while a step is open
}

// Closes one level; the changes become a step when the outermost level closes. A call with no step
// open is ignored.
void Picture::endStep() {
  if (depth_ == 0 || --depth_ > 0) return;
  std::vector<CellChange> cells = merged(std::exchange(open_, {}));
  std::vector<ColourChange> colours = merged(std::exchange(openColours_, {}));
  // Writes that cancelled each other out leave no step to undo, but the observers still hear that
  // no step is open any more.
  if (cells.empty() && colours.empty()) {
    notifyHistory();
    return;
  }
  Step step;
  // The grid already holds the new values, so the earlier picture is rebuilt by putting each
  // before value into a copy. merged left one change per cell, so the order of these writes does
  // not matter.
  if (wholeIsCheaper(cells.size(), colours.size())) {
    CellGrid before = grid_;
    for (const CellChange& c : cells) before.setAtIndex(c.index, c.before);
    for (const ColourChange& c : colours) before.setAttributeAtIndex(c.index, c.before);
    step.other = std::move(before);
  } else {
    cells.shrink_to_fit();
    colours.shrink_to_fit();
    step.cells = std::move(cells);
    step.colours = std::move(colours);
  }
  push(std::move(step));
}

// Positions outside the picture are ignored. With a step open the change joins it; otherwise it
// becomes a step of its own at once.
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
  // Told even when the cell already held the code, though no change is recorded then.
  notifyCell(row, col);
}

void Picture::setCell(int row, int col, CellChar c, std::uint8_t attribute) {
  // A picture without colours has nowhere to put the attribute, so just the code is written.
  if (!grid_.coloured()) {
    set(row, col, c);
    return;
  }
  if (!grid_.contains(row, col)) return;
  const std::size_t i = grid_.index(row, col);
  // Code and colour are two writes, and this pair makes one undo of them. Inside an open step it
  // merely nests.
  beginStep();
  write(i, c);
  writeColour(i, attribute);
  endStep();
  notifyCell(row, col);
}

// Needs an open step, since the change goes into open_, and an index within the grid. It notifies
// no one; the caller reports the cell or area when done.
void Picture::write(std::size_t i, CellChar c) {
  const CellChar before = grid_.atIndex(i);
  if (before == c) return;
  grid_.setAtIndex(i, c);
  open_.push_back({std::uint32_t(i), before, c});
}

// The colour twin of write, with the same needs. On a picture without colours nothing is written
// or recorded.
void Picture::writeColour(std::size_t i, std::uint8_t a) {
  const std::uint8_t before = grid_.attributeAtIndex(i);
  if (before == a || !grid_.coloured()) return;
  grid_.setAttributeAtIndex(i, a);
  openColours_.push_back({std::uint32_t(i), before, a});
}

// Runs writes with two functions, one to put a code and one to put an attribute, and chooses how
// they record. In an open step or for a small edit each change is listed; otherwise the old grid
// is kept whole and the cells are written directly. The caller must notify.
template <typename Writes>
void Picture::bulk(std::size_t cells, Writes writes) {
  if (depth_ > 0 || !wholeIsCheaper(cells)) {
    beginStep();
    writes([this](std::size_t i, CellChar c) { write(i, c); },
           [this](std::size_t i, std::uint8_t a) { writeColour(i, a); });
    endStep();
    return;
  }
  Step step;
  // Copied before the first write, as this is the picture undo brings back.
  step.other = grid_;
  bool changed = false;
  writes(
      [this, &changed](std::size_t i, CellChar c) {
        if (grid_.atIndex(i) == c) return;
        grid_.setAtIndex(i, c);
        changed = true;
      },
      [this, &changed](std::size_t i, std::uint8_t a) {
        if (grid_.attributeAtIndex(i) == a) return;
        grid_.setAttributeAtIndex(i, a);
        changed = true;
      });
  // If every cell already held what was asked, the copy is dropped and no step is made.
  if (changed) push(std::move(step));
}

// Fills runs with one code and, if given, one attribute. Runs are clipped to the picture first and
// those wholly outside dropped. The way of recording then depends on the size of the fill, on
// whether colours change and on what the cells held.
void Picture::setRuns(const std::vector<CellRun>& runs, CellChar c, std::optional<std::uint8_t> attribute) {
  std::vector<CellRun> inside;
  inside.reserve(runs.size());
  // Starts inside out, so the first run kept sets all four sides.
  int top = rows() + 1, left = cols() + 1, bottom = 0, right = 0;
  std::size_t count = 0;
  for (CellRun r : runs) {
    r.first = std::max(r.first, 1);
    r.last = std::min(r.last, cols());
    if (r.row < 1 || r.row > rows() || r.first > r.last) continue;
    inside.push_back(r);
    // Overlapping runs count their shared cells twice, so this can be more than the cells touched;
    // it serves to choose how the step is kept.
    count += std::size_t(r.last - r.first + 1);
    top = std::min(top, r.row);
    bottom = std::max(bottom, r.row);
    left = std::min(left, r.first);
    right = std::max(right, r.last);
  }
  if (inside.empty()) return;
  // Colours that are already the ones asked need no writing, so the large
  // fill keeps its runs.
  const std::uint8_t paint = attribute.value_or(colour::kDefaultAttribute);
  const bool colours = attribute && grid_.coloured() && !std::all_of(inside.begin(), inside.end(), [&](const CellRun& r) {
    const std::uint8_t* a = grid_.rowAttributes(r.row);
    return std::all_of(a + r.first - 1, a + r.last, [paint](std::uint8_t x) { return x == paint; });
  });
  if (depth_ > 0 || !wholeIsCheaper(count, colours ? count : 0)) {
    beginStep();
    for (const CellRun& r : inside) {
      const std::size_t from = grid_.index(r.row, r.first);
      for (int k = 0; k <= r.last - r.first; ++k) {
        write(from + std::size_t(k), c);
        if (colours) writeColour(from + std::size_t(k), paint);
      }
    }
    endStep();
  } else if (colours) {
    // No check for a change is needed here: colours is true only if at least one attribute differs
    // from paint.
    Step step;
    step.other = grid_;
    for (const CellRun& r : inside) {
      grid_.fillRun(r, c);
      const std::size_t from = grid_.index(r.row, r.first);
      for (int k = 0; k <= r.last - r.first; ++k) grid_.setAttributeAtIndex(from + std::size_t(k), paint);
    }
    push(std::move(step));
  } else if (const CellChar held = grid_.atIndex(grid_.index(inside.front().row, inside.front().first));
             std::all_of(inside.begin(), inside.end(), [&](const CellRun& r) { return grid_.runHolds(r, held); })) {
    // The usual large fill, of a region that held one code: its runs undo
    // it exactly, and spare the copy of the whole picture.
    if (held != c) {
      // Overlapping runs do no harm in this form: every cell held the same code before and holds
      // the same one after, in whatever order the runs are filled.
      for (const CellRun& r : inside) grid_.fillRun(r, c);
      Step step;
      step.runs = std::move(inside);
      step.runsBefore = held;
      step.runsAfter = c;
      push(std::move(step));
    }
  } else {
    // Whole runs at once, not a cell at a time.
    Step step;
    step.other = grid_;
    bool changed = false;
    // The |= does not short-circuit, so every run is filled even after one has reported a change.
    for (const CellRun& r : inside) changed |= grid_.fillRun(r, c);
    if (changed) push(std::move(step));
  }
  notifyArea(top, left, bottom, right);
}

// Like setRuns, but each run has its own code, while one attribute, if given, goes for all. Tries
// first to keep what the cells held as runs, then as the whole picture, and falls back to a list
// of cells.
void Picture::setCodedRuns(const std::vector<CodedRun>& runs, std::optional<std::uint8_t> attribute) {
  std::vector<CodedRun> inside;
  inside.reserve(runs.size());
  int top = rows() + 1, left = cols() + 1, bottom = 0, right = 0;
  std::size_t count = 0;
  bool ordered = true;
  for (CodedRun r : runs) {
    r.run.first = std::max(r.run.first, 1);
    r.run.last = std::min(r.run.last, cols());
    if (r.run.row < 1 || r.run.row > rows() || r.run.first > r.run.last) continue;
    if (!inside.empty()) {
      const CellRun& b = inside.back().run;
      // True while runs go down the rows and left to right without overlap. After columns 1 to 5
      // of a row, a run from 5 to 8 in it breaks the order, as 5 is not past 5. applyStep relies
      // on this to take the top and bottom rows from the first and last run.
      ordered = ordered && (r.run.row > b.row || (r.run.row == b.row && r.run.first > b.last));
    }
    inside.push_back(r);
    count += std::size_t(r.run.last - r.run.first + 1);
    top = std::min(top, r.run.row);
    bottom = std::max(bottom, r.run.row);
    left = std::min(left, r.run.first);
    right = std::max(right, r.run.last);
  }
  if (inside.empty()) return;
  const std::optional<std::uint8_t> paint = grid_.coloured() ? attribute : std::nullopt;
  // The fallback, cell by cell through the open lists. Since it begins and ends a step, it also
  // joins one that is already open.
  const auto writeCells = [&] {
    beginStep();
    for (const CodedRun& r : inside) {
      const std::size_t from = grid_.index(r.run.row, r.run.first);
      for (int k = 0; k <= r.run.last - r.run.first; ++k) {
        write(from + std::size_t(k), r.code);
        if (paint) writeColour(from + std::size_t(k), *paint);
      }
    }
    endStep();
  };
  if (depth_ > 0 || !ordered) {
    writeCells();
    notifyArea(top, left, bottom, right);
    return;
  }
  // What the cells held, as runs of one code (and attribute, when one is
  // painted), while they and the runs written take less than a list of the
  // cells would, or a quarter of the whole picture: past that, what was
  // looked at is wasted, and the whole picture is kept as before.
  const std::size_t limit = std::min(count * sizeof(CellChange) + (paint ? count * sizeof(ColourChange) : 0),
                                     (grid_.cellCount() * sizeof(CellChar) + grid_.attributeBytes()) / 4);
  const std::size_t written = inside.size() * sizeof(CodedRun);
  // With a limit of 1000 bytes and 400 taken by the runs to write, 600 are left for the runs
  // found. If nothing is left, the budget is 0 and the scan is skipped.
  const std::size_t budget = written < limit ? (limit - written) / sizeof(PaintedRun) : 0;
  std::vector<PaintedRun> before;
  for (const CodedRun& r : inside) {
    if (budget == 0) break;
    std::size_t i = grid_.index(r.run.row, r.run.first);
    std::size_t n = std::size_t(r.run.last - r.run.first + 1);
    int col = r.run.first;
    // Lets the list grow one past the budget and then stops; that one extra run is how the test
    // after the scan knows it did not fit.
    while (n > 0 && before.size() <= budget) {
      std::size_t same = grid_.sameFrom(i, n);
      // When an attribute is painted too, a stretch ends where either the code or the attribute
      // changes, as undo has to restore both.
      if (paint) same = std::min(same, grid_.sameAttributesFrom(i, same));
      const CellChar code = grid_.atIndex(i);
      const std::uint8_t a = grid_.attributeAtIndex(i);
      PaintedRun* back = before.empty() ? nullptr : &before.back();
      // Stretches that touch in a row are joined even across two written runs: if columns 1 to 3
      // and 4 to 6 are written over cells all alike, one run from 1 to 6 is kept.
      if (back && back->run.row == r.run.row && back->run.last == col - 1 && back->code == code &&
          (!paint || back->attribute == a))
        back->run.last = col + int(same) - 1;
      else before.push_back({{r.run.row, col, col + int(same) - 1}, code, a});
      i += same;
      n -= same;
      col += int(same);
    }
  }
  Step step;
  if (budget > 0 && before.size() <= budget) {
    step.codedBefore = std::move(before);
    step.codedBefore.shrink_to_fit();
    step.codedAttribute = paint;
  } else if (wholeIsCheaper(count, paint ? count : 0)) {
    // Frees the unfinished scan before the whole grid is copied.
    before = {};
    step.other = grid_;
  } else {
    writeCells();
    notifyArea(top, left, bottom, right);
    return;
  }
  bool changed = false;
  for (const CodedRun& r : inside) {
    changed |= grid_.fillRun(r.run, r.code);
    if (paint) changed |= grid_.fillAttributes(r.run, *paint);
  }
  if (changed) {
    // A whole grid serves undo and redo alike by being swapped, so the written runs are needed
    // only without it.
    if (!step.other) step.codedAfter = std::move(inside);
    push(std::move(step));
  }
  notifyArea(top, left, bottom, right);
}

// Copies block with its first cell at top and left, counted from 1; these may lie outside the
// picture, and just the part that overlaps is written.
void Picture::setBlock(int top, int left, const CellGrid& block) {
  const int firstRow = std::max(top, 1), lastRow = std::min(top + block.rows() - 1, rows());
  const int firstCol = std::max(left, 1), lastCol = std::min(left + block.cols() - 1, cols());
  if (firstRow > lastRow || firstCol > lastCol) return;
  // Attributes are copied if both grids have them; otherwise the picture's own stay as they are.
  const bool colours = block.coloured() && grid_.coloured();
  bulk(std::size_t(lastRow - firstRow + 1) * std::size_t(lastCol - firstCol + 1), [&](auto&& put, auto&& putColour) {
    for (int r = firstRow; r <= lastRow; ++r) {
      const std::size_t row = grid_.index(r, 1);
      // With top at -1, the picture's row 1 takes the block's row 1 + 1 + 1 = 3, the first that
      // lies inside.
      const std::size_t from = block.index(r - top + 1, 1);
      for (int k = firstCol; k <= lastCol; ++k) {
        put(row + std::size_t(k - 1), block.atIndex(from + std::size_t(k - left)));
        if (colours) putColour(row + std::size_t(k - 1), block.attributeAtIndex(from + std::size_t(k - left)));
      }
    }
  });
  notifyArea(firstRow, firstCol, lastRow, lastCol);
}

// Sizes below 1 are raised to 1, and one over the limits returns false with the picture untouched.
// True does not promise a step: replace makes none when the grids are equal.
bool Picture::resize(int rows, int cols, bool preserve) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  if (!limits::fits(rows, cols)) return false;
  CellGrid next = grid_;
  next.resize(rows, cols, preserve);
  // replace gives its step no name, so push takes stepName_; it is set for that call and put back
  // after.
  std::string name = std::exchange(stepName_, step_name::kResize);
  replace(std::move(next));
  stepName_ = std::move(name);
  return true;
}

// Keeps the old picture whole in the step, so undo goes back to it across the change of document.
// An empty name lets openStep choose one.
void Picture::open(CellGrid grid, std::string file, fileform::Form form, std::optional<sauce::Record> record,
                   bool partial, bool ragged, std::string print, std::string name) {
  openStep(std::move(grid), std::move(file), form, std::move(record), partial, ragged, std::move(print),
           std::move(name), false);
}

// Unlike open, lets the step hold just the cells that differ when they are few, so reloading a
// file with little changed costs little history.
void Picture::reload(CellGrid grid, std::string file, fileform::Form form, std::optional<sauce::Record> record,
                     bool partial, bool ragged, std::string print, std::string name) {
  openStep(std::move(grid), std::move(file), form, std::move(record), partial, ragged, std::move(print),
           name.empty() ? std::string(step_name::kReload) : std::move(name), true);
}

// Lists what must change to turn the grid into the other. False means the step has to keep the
// whole picture: the size, the presence of colours or the look differs, which the lists cannot
// express, or the lists would cost more. Going row by row leaves both in index order, as applyStep
// needs.
bool Picture::differences(const CellGrid& to, std::vector<CellChange>& cells,
                          std::vector<ColourChange>& colours) const {
  if (to.rows() != grid_.rows() || to.cols() != grid_.cols() || to.coloured() != grid_.coloured() ||
      (grid_.coloured() && to.look() != grid_.look()))
    return false;
  const std::size_t cols = std::size_t(grid_.cols());
  const auto fail = [&] {
    cells = {};
    colours = {};
    return false;
  };
  for (int r = 1; r <= grid_.rows(); ++r) {
    const CellChar* was = grid_.rowCells(r);
    const CellChar* now = to.rowCells(r);
    const std::size_t from = grid_.index(r, 1);
    // As the runs' scans: equal bytes are equal cells, so a row that did not
    // change is passed over at the speed of a memory compare.
    if (std::memcmp(was, now, cols * sizeof(CellChar)) != 0)
      for (std::size_t k = 0; k < cols; ++k)
        if (was[k] != now[k]) cells.push_back({std::uint32_t(from + k), was[k], now[k]});
    if (const std::uint8_t* a = grid_.rowAttributes(r)) {
      const std::uint8_t* b = to.rowAttributes(r);
      if (std::memcmp(a, b, cols) != 0)
        for (std::size_t k = 0; k < cols; ++k)
          if (a[k] != b[k]) colours.push_back({std::uint32_t(from + k), a[k], b[k]});
    }
    // Tested after each row, so a very different picture ends the scan early and its lists are
    // freed.
    if (wholeIsCheaper(cells.size(), colours.size())) return fail();
  }
  cells.shrink_to_fit();
  colours.shrink_to_fit();
  return true;
}

void Picture::openStep(CellGrid grid, std::string file, fileform::Form form, std::optional<sauce::Record> record,
                       bool partial, bool ragged, std::string print, std::string name, bool keepDifferences) {
  if (depth_ > 0) {
    // Closes the open step fully whatever its depth, then restores the count. At depth 3, endStep
    // sees 1 and records the changes; 3 is put back so that the three callers still waiting can
    // each make their endStep.
    const int depth = std::exchange(depth_, 1);
    endStep();
    depth_ = depth;
  }
  auto doc = std::make_shared<FileState>(FileState{std::move(file), form, 0, partial, std::move(print), ragged});
  Step step;
  // Must come before the swap, as it compares the new grid with the one still in place.
  const bool differs = keepDifferences && differences(grid, step.cells, step.colours);
  std::swap(grid, grid_);
  if (grid.rows() != grid_.rows() || grid.cols() != grid_.cols()) restamp(grid.rows(), grid.cols());
  if (!differs) step.other = std::move(grid);
  step.docBefore = std::move(doc_);
  step.docAfter = doc;
  step.name = !name.empty() ? std::move(name) : doc->file.empty() ? step_name::kNew : step_name::kOpen;
  doc_ = std::move(doc);
  step.carriesRecord = true;
  // Moving from the pointer leaves record_ null, so a file that brings no record ends with none.
  step.recordBefore = std::move(record_);
  if (record) record_ = std::make_shared<const sauce::Record>(std::move(*record));
  step.recordAfter = record_;
  notifyReset();
  push(std::move(step));
  // The file holds the picture just opened.
  doc_->savedId = currentId();
  notifyDocument();
  notifyHistory();
}

// Makes no step. The state is changed in place and shared with the steps that opened it, so
// undoing past an open and redoing it finds the new name.
void Picture::setFile(std::string file, fileform::Form form) {
  // Has to read the old name before it is replaced: the partial mark stays only while the file is
  // the same one.
  doc_->partial = doc_->partial && doc_->file == file;
  doc_->file = std::move(file);
  doc_->form = form;
  notifyDocument();
}

void Picture::setRecord(std::optional<sauce::Record> record) {
  // Nothing to do if both are absent or both are equal; otherwise an empty step would drop what
  // could be redone.
  if (record ? record_ && *record_ == *record : !record_) return;
  if (depth_ > 0) {
    const int depth = std::exchange(depth_, 1);
    endStep();
    depth_ = depth;
  }
  Step step;
  step.name = step_name::kProperties;
  step.carriesRecord = true;
  step.recordBefore = std::move(record_);
  if (record) record_ = std::make_shared<const sauce::Record>(std::move(*record));
  step.recordAfter = record_;
  push(std::move(step));
  notifyDocument();
}

// Turns the part of the rectangle that lies in the picture. An open step is closed first, as its
// changes come before the turn. Normally the step holds just the rectangle and the way, and undo
// turns it again.
void Picture::flip(drawing::Rect r, drawing::Flip way) {
  const std::optional<drawing::Rect> in = drawing::clipped(r, grid_);
  if (!in) return;
  if (depth_ > 0) {
    const int depth = std::exchange(depth_, 1);
    endStep();
    depth_ = depth;
  }
  if (!stamps_.empty()) {
    // Where others write, a turn is kept as its cells: turning again could
    // not give back a cell whose mirror someone else has written since.
    const drawing::Rect& t = *in;
    std::vector<std::pair<CellChar, std::uint8_t>> was;
    was.reserve(std::size_t(t.bottom - t.top + 1) * std::size_t(t.right - t.left + 1));
    for (int row = t.top; row <= t.bottom; ++row)
      for (int c = t.left; c <= t.right; ++c) was.emplace_back(grid_.at(row, c), grid_.attributeAt(row, c));
    if (drawing::flipInPlace(grid_, t, way)) {
      beginStep();
      std::size_t k = 0;
      for (int row = t.top; row <= t.bottom; ++row)
        for (int c = t.left; c <= t.right; ++c, ++k) {
          const std::size_t i = grid_.index(row, c);
          // The turn has already written the grid, so write would see no change; the differences
          // from the saved cells go into the open lists directly.
          if (grid_.atIndex(i) != was[k].first) open_.push_back({std::uint32_t(i), was[k].first, grid_.atIndex(i)});
          if (grid_.coloured() && grid_.attributeAtIndex(i) != was[k].second)
            openColours_.push_back({std::uint32_t(i), was[k].second, grid_.attributeAtIndex(i)});
        }
      endStep();
    }
  } else if (drawing::flipInPlace(grid_, *in, way)) {
    Step step;
    step.flipped = in;
    step.flipWay = way;
    push(std::move(step));
  }
  notifyArea(in->top, in->left, in->bottom, in->right);
}

// Ignored on a picture without colours or when the look is the same. The step keeps both looks,
// and applyStep knows it by lookBefore.
void Picture::setLook(colour::Look look) {
  if (!grid_.coloured() || look == grid_.look()) return;
  if (depth_ > 0) {
    const int depth = std::exchange(depth_, 1);
    endStep();
    depth_ = depth;
  }
  Step step;
  step.lookBefore = grid_.sharedLook();
  grid_.setLook(std::move(look));
  step.lookAfter = grid_.sharedLook();
  push(std::move(step));
  notifyReset();
}

void Picture::replace(CellGrid grid) {
  if (grid == grid_) return;
  if (depth_ > 0) {
    // The open step's cell positions hold only for the grid they were made on.
    const int depth = std::exchange(depth_, 1);
    endStep();
    depth_ = depth;
  }
  Step step;
  // After the swap, grid holds the old picture, which moves into the step without a copy.
  std::swap(grid, grid_);
  if (grid.rows() != grid_.rows() || grid.cols() != grid_.cols()) restamp(grid.rows(), grid.cols());
  step.other = std::move(grid);
  notifyReset();
  push(std::move(step));
}

void Picture::outsideChanged() {
  // An outside write makes no step, so the current id does not move; the saved id has to move
  // instead.
  if (doc_->savedId == currentId() && !(depth_ > 0 && (!open_.empty() || !openColours_.empty()))) {
    // An id no step has or will have: the picture is no longer its file's.
    doc_->savedId = nextId_++;
    notifyHistory();
  }
}

// An empty stamps_ means no one else writes, and lets flips and undo take their shorter ways.
// Later calls leave the stamps already there.
void Picture::expectOutsideWrites() {
  if (stamps_.empty()) stamps_.assign(grid_.cellCount(), 0);
}

void Picture::setCellOutside(int row, int col, CellChar c, std::uint8_t attribute) {
  if (!grid_.contains(row, col)) return;
  const std::size_t i = grid_.index(row, col);
  expectOutsideWrites();
  // Stamps and step ids come from one counter, so their order is the order in time. A stamp of 8
  // makes undoing step 7 leave the cell alone, while step 9, made over it later, can still be
  // undone.
  stamps_[i] = nextId_++;
  if (depth_ > 0) {
    // The open step no longer owns the cell: what the user writes over it
    // later is recorded over the outside write.
    if (!open_.empty()) std::erase_if(open_, [i](const CellChange& x) { return x.index == i; });
    if (!openColours_.empty()) std::erase_if(openColours_, [i](const ColourChange& x) { return x.index == i; });
  }
  const bool changed = grid_.atIndex(i) != c || grid_.attributeAtIndex(i) != attribute;
  grid_.setAtIndex(i, c);
  grid_.setAttributeAtIndex(i, attribute);
  if (changed) outsideChanged();
  notifyCell(row, col);
}

void Picture::setLookOutside(colour::Look look) {
  if (!grid_.coloured() || look == grid_.look()) return;
  // applyStep sets a look only when this stamp is below the step's id, so earlier look steps no
  // longer override this one.
  lookStamp_ = nextId_++;
  grid_.setLook(std::move(look));
  outsideChanged();
  notifyReset();
}

void Picture::setRecordOutside(std::optional<sauce::Record> record) {
  if (record ? record_ && *record_ == *record : !record_) return;
  // Works as lookStamp_ does: undo and redo of earlier steps leave this record in place.
  recordStamp_ = nextId_++;
  record_ = record ? std::make_shared<const sauce::Record>(std::move(*record)) : nullptr;
  outsideChanged();
  notifyDocument();
}

// Sizes are raised and refused as in resize, and the present size returns true with nothing done.
// A real change empties the history, because the steps' indexes are counted with the old width.
bool Picture::resizeOutside(int rows, int cols) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  if (!limits::fits(rows, cols)) return false;
  if (rows == grid_.rows() && cols == grid_.cols()) return true;
  if (depth_ > 0) {
    const int depth = std::exchange(depth_, 1);
    endStep();
    depth_ = depth;
    open_.clear();
    openColours_.clear();
  }
  grid_.resize(rows, cols, true);
  stamps_.clear();
  const bool wasSaved = doc_->savedId == currentId();
  steps_.clear();
  applied_ = 0;
  bytes_ = 0;
  baseId_ = nextId_++;
  // If the next id is 20, baseId_ becomes 20 and a saved picture gets 21 as its saved id, so the
  // two differ and it counts as changed.
  doc_->savedId = wasSaved ? nextId_++ : doc_->savedId;
  notifyReset();
  notifyHistory();
  return true;
}

// Moves the stamps to the new shape, so it must run after grid_ has its new size. From 80 to 100
// columns, the stamp of row 2, column 1 moves from 80 to 100. New cells get 0.
void Picture::restamp(int oldRows, int oldCols) {
  if (stamps_.empty()) return;
  std::vector<std::uint64_t> fresh(grid_.cellCount(), 0);
  const int keepRows = std::min(oldRows, grid_.rows()), keepCols = std::min(oldCols, grid_.cols());
  for (int r = 0; r < keepRows; ++r)
    std::copy_n(stamps_.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(oldCols)), keepCols,
                fresh.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(grid_.cols())));
  stamps_ = std::move(fresh);
}

// steps_[applied_ - 1] is the last step done and steps_[applied_] the next to redo. With neither,
// a static empty string is returned so the reference stays valid.
const std::string& Picture::undoName() const {
  static const std::string none;
  return canUndo() ? steps_[applied_ - 1].name : none;
}

const std::string& Picture::redoName() const {
  static const std::string none;
  return canRedo() ? steps_[applied_].name : none;
}

// Every new step enters the history here, where it gets its id and, if it has none, the current
// name.
void Picture::push(Step step) {
  // A new step drops the steps that could have been redone.
  while (steps_.size() > applied_) {
    bytes_ -= steps_.back().bytes();
    steps_.pop_back();
  }
  step.id = nextId_++;
  if (step.name.empty()) step.name = stepName_;
  bytes_ += step.bytes();
  steps_.push_back(std::move(step));
  applied_ = steps_.size();
  trim();
  notifyHistory();
}

// Drops steps until both limits hold. A single step above maxBytes_ is dropped too, right after it
// was made, and then cannot be undone.
void Picture::trim() {
  while (!steps_.empty() && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) {
    if (applied_ == 0) {
      // Everything is undone: the steps furthest from here go first.
      bytes_ -= steps_.back().bytes();
      steps_.pop_back();
      continue;
    }
    // The dropped step stays part of the picture, so its id becomes the id of the state before the
    // first step left; a saved id equal to it still matches.
    baseId_ = steps_.front().id;
    bytes_ -= steps_.front().bytes();
    steps_.pop_front();
    --applied_;
  }
}

// Exchanges the grid with the one in the step, so the same step serves undo and then redo without
// a copy.
void Picture::swapWhole(Step& step) {
  CellGrid& other = *step.other;
  // Another document (an open, a new picture) is not the one others wrote.
  if (!stamps_.empty() && !step.docBefore) {
    // Cells written from outside since the step stay as they are: they go
    // into the grid to come, where it has them.
    for (int r = 1; r <= std::min(grid_.rows(), other.rows()); ++r)
      for (int c = 1; c <= std::min(grid_.cols(), other.cols()); ++c) {
        const std::size_t i = grid_.index(r, c);
        if (!outsideAt(i, step.id)) continue;
        const std::size_t k = other.index(r, c);
        other.setAtIndex(k, grid_.atIndex(i));
        other.setAttributeAtIndex(k, grid_.attributeAtIndex(i));
      }
  }
  const int oldRows = grid_.rows(), oldCols = grid_.cols();
  std::swap(other, grid_);
  if (oldRows != grid_.rows() || oldCols != grid_.cols()) restamp(oldRows, oldCols);
  notifyReset();
}

// Plays a step in one direction. side both selects the value to write and tells undo (before) from
// redo (after). A document or record can come with any kind of step, so those are handled first;
// then the first field found filled decides how the cells are restored.
void Picture::applyStep(Step& step, CellChar CellChange::*side) {
  if (const std::shared_ptr<FileState>& doc = side == &CellChange::before ? step.docBefore : step.docAfter) {
    doc_ = doc;
    notifyDocument();
  }
  // A record set from outside after this step is newer and stays.
  if (step.carriesRecord && recordStamp_ < step.id) {
    record_ = side == &CellChange::before ? step.recordBefore : step.recordAfter;
    notifyDocument();
  }
  if (step.other) {
    swapWhole(step);
  } else if (step.lookBefore) {
    if (lookStamp_ < step.id) {
      grid_.setLook(side == &CellChange::before ? step.lookBefore : step.lookAfter);
      notifyReset();
    }
  } else if (step.flipped) {
    const drawing::Rect& turned = *step.flipped;
    // Turning would move cells written from outside since the step, so they are saved first and
    // put back at their own places after it.
    const Kept kept = keepOutside(step.id, [&](auto&& each) {
      for (int r = turned.top; r <= turned.bottom; ++r) each(CellRun{r, turned.left, turned.right});
    });
    drawing::flipInPlace(grid_, turned, step.flipWay);
    putBack(kept);
    notifyArea(turned.top, turned.left, turned.bottom, turned.right);
  } else if (!step.codedAfter.empty()) {
    const bool undoing = side == &CellChange::before;
    const Kept kept = keepOutside(step.id, [&](auto&& each) {
      for (const CodedRun& r : step.codedAfter) each(r.run);
    });
    if (undoing) {
      for (const PaintedRun& r : step.codedBefore) {
        grid_.fillRun(r.run, r.code);
        if (step.codedAttribute) grid_.fillAttributes(r.run, r.attribute);
      }
    } else {
      for (const CodedRun& r : step.codedAfter) {
        grid_.fillRun(r.run, r.code);
        if (step.codedAttribute) grid_.fillAttributes(r.run, *step.codedAttribute);
      }
    }
    int top = grid_.rows(), left = grid_.cols(), bottom = 1, right = 1;
    for (const CodedRun& r : step.codedAfter) {
      left = std::min(left, r.run.first);
      right = std::max(right, r.run.last);
    }
    putBack(kept);
    // The coded runs are in row order, so the first and last give the outer rows without a search.
    top = step.codedAfter.front().run.row;
    bottom = step.codedAfter.back().run.row;
    notifyArea(top, left, bottom, right);
  } else if (!step.runs.empty()) {
    const CellChar c = side == &CellChange::before ? step.runsBefore : step.runsAfter;
    int top = grid_.rows(), left = grid_.cols(), bottom = 1, right = 1;
    const Kept kept = keepOutside(step.id, [&](auto&& each) {
      for (const CellRun& r : step.runs) each(r);
    });
    for (const CellRun& r : step.runs) {
      grid_.fillRun(r, c);
      top = std::min(top, r.row);
      bottom = std::max(bottom, r.row);
      left = std::min(left, r.first);
      right = std::max(right, r.last);
    }
    putBack(kept);
    notifyArea(top, left, bottom, right);
  } else {
    const bool before = side == &CellChange::before;
    // Without outside writes there are no stamps to ask, and the lists are written straight
    // through.
    if (stamps_.empty()) {
      for (const CellChange& c : step.cells) grid_.setAtIndex(c.index, c.*side);
      for (const ColourChange& c : step.colours) grid_.setAttributeAtIndex(c.index, before ? c.before : c.after);
    } else {
      for (const CellChange& c : step.cells)
        if (!outsideAt(c.index, step.id)) grid_.setAtIndex(c.index, c.*side);
      for (const ColourChange& c : step.colours)
        if (!outsideAt(c.index, step.id)) grid_.setAttributeAtIndex(c.index, before ? c.before : c.after);
    }
    if (step.docBefore) {
      // A reload kept as its differences: they may be many and anywhere, so
      // the rows they span are told once.
      std::size_t first = std::numeric_limits<std::size_t>::max(), last = 0;
      if (!step.cells.empty()) {
        first = step.cells.front().index;
        last = step.cells.back().index;
      }
      if (!step.colours.empty()) {
        first = std::min<std::size_t>(first, step.colours.front().index);
        last = std::max<std::size_t>(last, step.colours.back().index);
      }
      const std::size_t cols = std::size_t(grid_.cols());
      // With 80 columns, changes from index 85 to 250 are told as rows 2 to 4. If both lists are
      // empty, first is still the largest value and nothing is told.
      if (first <= last) notifyArea(int(first / cols) + 1, 1, int(last / cols) + 1, grid_.cols());
      notifyHistory();
      return;
    }
    const auto notifyIndex = [this](std::size_t i) {
      // Indexes count from 0 and rows and columns from 1: with 80 columns, index 85 is row 2,
      // column 6.
      notifyCell(int(i / std::size_t(grid_.cols())) + 1, int(i % std::size_t(grid_.cols())) + 1);
    };
    for (const CellChange& c : step.cells) notifyIndex(c.index);
    for (const ColourChange& c : step.colours) notifyIndex(c.index);
  }
  notifyHistory();
}

// Collects the cells of these runs that were written from outside after the step. Must be called
// before the runs are overwritten, since it reads the values from the grid.
Picture::Kept Picture::keepOutsideRuns(std::uint64_t stepId, const std::vector<CellRun>& runs) const {
  Kept kept;
  for (const CellRun& r : runs) {
    const std::size_t from = grid_.index(r.row, r.first);
    for (int k = 0; k <= r.last - r.first; ++k) {
      const std::size_t i = from + std::size_t(k);
      if (outsideAt(i, stepId)) kept.push_back({i, grid_.atIndex(i), grid_.attributeAtIndex(i)});
    }
  }
  return kept;
}

void Picture::putBack(const Kept& kept) {
  for (const KeptCell& k : kept) {
    grid_.setAtIndex(k.index, k.code);
    grid_.setAttributeAtIndex(k.index, k.attribute);
  }
}

bool Picture::undo() {
  if (!canUndo()) return false;
  // applied_ is lowered before applyStep begins, so observers called from it already see the
  // history as it is after the undo. redo raises it first in the same way.
  applyStep(steps_[--applied_], &CellChange::before);
  return true;
}

bool Picture::redo() {
  if (!canRedo()) return false;
  applyStep(steps_[applied_++], &CellChange::after);
  return true;
}

// Records what the open step has so far and leaves it open at the same depth; later writes become
// another step. Without changes it does nothing.
void Picture::splitOpenStep() {
  if (depth_ == 0 || (open_.empty() && openColours_.empty())) return;
  const int depth = std::exchange(depth_, 1);
  endStep();
  depth_ = depth;
  open_.clear();
  openColours_.clear();
}

// Splitting first gives the state being saved an id of its own, so writes made later in the same
// open step count as unsaved.
void Picture::markSaved() {
  splitOpenStep();
  doc_->savedId = currentId();
  notifyHistory();
}

void Picture::markUnsaved() {
  // An id no step has or will have.
  doc_->savedId = nextId_++;
  notifyHistory();
}

void Picture::clearHistory() {
  steps_.clear();
  applied_ = 0;
  bytes_ = 0;
  // One new id for both makes the present picture count as saved, and no earlier id can match it.
  baseId_ = doc_->savedId = nextId_++;
  notifyHistory();
}

// Applies at once to the steps already held, so lowering a limit can drop some of them.
void Picture::setHistoryLimits(std::size_t maxSteps, std::size_t maxBytes) {
  maxSteps_ = maxSteps;
  maxBytes_ = maxBytes;
  trim();
  notifyHistory();
}
