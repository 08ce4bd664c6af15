#pragma once
// The picture being edited: its grid and the history of its changes. Knows
// no widget; whoever shows the picture listens as a PictureObserver.
//
// Every change is a step of the history. A cell step gathers the writes
// between beginStep() and endStep() (a stroke, a tool's operation); a write
// outside one is a step of its own. resize() and replace() are whole-picture
// steps. A step that changes nothing is not recorded.
#include "core/CellGrid.h"
#include "core/Drawing.h"
#include "core/FileForm.h"
#include "core/Sauce.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The names of the steps the picture and its document make themselves, as
// the undo and redo commands show them; tools and commands name theirs
// with setStepName.
namespace step_name {
inline constexpr char kNew[] = "New";
inline constexpr char kOpen[] = "Open";
inline constexpr char kReload[] = "Reload";
inline constexpr char kProperties[] = "Properties";
inline constexpr char kResize[] = "Resize";
inline constexpr char kSourceText[] = "Source text";
}  // namespace step_name

class PictureObserver {
 public:
  virtual ~PictureObserver() = default;
  // A cell was written (perhaps with the code it already held).
  virtual void cellChanged(int row, int col) = 0;
  // The dimensions changed or every cell may have been replaced.
  virtual void pictureReset() = 0;
  // Any cell of rows top..bottom, columns left..right may have been written;
  // by default each one's cellChanged.
  virtual void areaChanged(int top, int left, int bottom, int right) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) cellChanged(r, c);
  }
  // What can be undone or redone, or whether the picture is modified, may
  // have changed.
  virtual void historyChanged() {}
  // The file the picture belongs to, or its form, may have changed.
  virtual void documentChanged() {}
};

class Picture {
 public:
  // The history keeps the last kMaxSteps steps in at most kMaxHistoryBytes;
  // past either, the oldest go first. 1000 steps of a whole 4096 by 4096
  // picture would need 32 GB, so for large pictures the bytes decide.
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxHistoryBytes = std::size_t(256) << 20;

  const CellGrid& grid() const { return grid_; }
  int rows() const { return grid_.rows(); }
  int cols() const { return grid_.cols(); }
  bool contains(int row, int col) const { return grid_.contains(row, col); }
  CellChar at(int row, int col) const { return grid_.at(row, col); }
  // Whether each cell holds colours as well as its character (see CellGrid).
  bool coloured() const { return grid_.coloured(); }
  // A cell's attribute; the default pair in a plain picture.
  std::uint8_t attributeAt(int row, int col) const { return grid_.attributeAt(row, col); }
  const colour::Look& look() const { return grid_.look(); }

  void addObserver(PictureObserver* o);
  void removeObserver(PictureObserver* o);

  // Writes between these two are one step. Nested pairs join the outer one.
  void beginStep();
  void endStep();
  bool inStep() const { return depth_ > 0; }
  // Writes one cell's character, keeping its colours; outside the grid
  // nothing happens.
  void set(int row, int col, CellChar c);
  // Writes one cell's character and attribute; in a plain picture, the
  // character alone.
  void setCell(int row, int col, CellChar c, std::uint8_t attribute);
  // Many writes at once, each a part of the open step or one step of its
  // own; observers hear of the area the runs span once. c goes to every
  // cell of the runs, each clipped to the grid; runs that do not overlap
  // and come in index order are recorded fastest. A large write is kept as
  // its runs when its cells all held one code, else as the whole picture.
  // Given an attribute, a coloured picture's cells of the runs take it too;
  // else they keep their colours.
  void setRuns(const std::vector<CellRun>& runs, CellChar c, std::optional<std::uint8_t> attribute = {});
  // The same with a code a run (a gradient's ramp). Runs that do not
  // overlap and come in index order are kept as their runs with the cells'
  // runs before (so a step over cells of few codes costs its runs); when
  // those are many, as the whole picture. Given an attribute, a coloured
  // picture's cells of the runs take it too; else they keep their colours.
  void setCodedRuns(const std::vector<CodedRun>& runs, std::optional<std::uint8_t> attribute = {});
  // A block's cells with its top-left cell at (top, left); the part outside
  // the grid is left out. A coloured block's colours come with its cells
  // into a coloured picture; a plain block's cells keep the colours there.
  void setBlock(int top, int left, const CellGrid& block);
  // A rectangle of cells turned over in place, every glyph mirrored, each
  // cell's colours with it (see drawing::flipInPlace): a step of its own
  // that undoes by turning them again, so it keeps no cells. Nothing when
  // the turn changes no cell.
  void flip(drawing::Rect r, drawing::Flip way);
  // Another look for a coloured picture (iCE colours, palette, font): a step
  // of its own; nothing in a plain picture.
  void setLook(colour::Look look);

  // Writes that come from outside the user's hands (another person's, in a
  // shared session): none is a step, and undo and redo never take one back.
  // A step made before a cell's outside write leaves that cell as it is, in
  // both directions; an open step forgets the cell, so what the user writes
  // over it afterwards undoes to the outside write. Observers hear of the
  // cells written alone. Outside the grid nothing happens.
  void setCellOutside(int row, int col, CellChar c, std::uint8_t attribute);
  // Outside writes are to come (a session joined): steps made from now on
  // are kept so that every one of them can leave such cells (a flip as its
  // cells, not as a turn to make again). The first outside write calls it.
  void expectOutsideWrites();
  // Another look from outside; undoing an earlier look step keeps it.
  void setLookOutside(colour::Look look);
  // Another record from outside; undoing an earlier record step keeps it.
  void setRecordOutside(std::optional<sauce::Record> record);
  // A new size from outside, the cells that still fit kept (new ones empty
  // in the default colours). The steps' cells are places in the old size,
  // so the history is forgotten. Refuses, with no change, a size too large.
  bool resizeOutside(int rows, int cols);

  // A fresh grid of rows by columns (each at least 1), keeping the cells
  // that still fit if asked. Refuses, with no change, a size too large.
  bool resize(int rows, int cols, bool preserve);
  // Every cell replaced by another grid's.
  void replace(CellGrid grid);
  // Every cell replaced, as the picture of another file (empty for none):
  // a step that carries the document, so undoing it brings back the
  // earlier picture with its own file, form, record and saved state. The
  // new picture counts as saved (its file holds it). A file read only in
  // part (the colours of ANSI art left out) is not to be saved over. One
  // read from ragged rows (fileform::Read::ragged) is written ragged.
  // print: what tells the bytes read from the file (opaque; empty for
  // none), kept with the step so an undo that brings the file back can
  // tell whether the file still holds them. name: the step's, else
  // step_name::kOpen or kNew.
  void open(CellGrid grid, std::string file, fileform::Form form, std::optional<sauce::Record> record = {},
            bool partial = false, bool ragged = false, std::string print = {}, std::string name = {});

  // The same for a picture read again from its file after another program
  // changed it: when the grid has the picture's dimensions and colours
  // (plain, or coloured with the same look) and differs from it in few
  // cells, the step keeps only the cells and colours that differ, so that
  // reloads of a large picture cost the history their changes alone; else
  // it keeps the picture on its other side as open does. name: the step's,
  // else step_name::kReload.
  void reload(CellGrid grid, std::string file, fileform::Form form, std::optional<sauce::Record> record = {},
              bool partial = false, bool ragged = false, std::string print = {}, std::string name = {});

  // The file the picture belongs to (absolute; empty for none) and its form.
  const std::string& file() const { return doc_->file; }
  fileform::Form form() const { return doc_->form; }
  // The picture now belongs to another file or form (a save as); every step
  // of this document follows.
  void setFile(std::string file, fileform::Form form);
  // Whether the file holds more than was read of it, so a save over it loses that.
  bool partial() const { return doc_->partial; }
  // What tells the bytes the file held when the picture last read or wrote
  // it; empty when unknown.
  const std::string& filePrint() const { return doc_->print; }
  void setFilePrint(std::string print) { doc_->print = std::move(print); }
  // Whether the picture came from ragged rows, so a save, in any form, ends
  // each row at its last cell that is not empty; a new picture's are whole.
  bool ragged() const { return doc_->ragged; }

  // The SAUCE record kept with the picture, written after it; none for none.
  const sauce::Record* record() const { return record_.get(); }
  // Another record, or none: a step of the history, step_name::kProperties.
  void setRecord(std::optional<sauce::Record> record);

  bool canUndo() const { return depth_ == 0 && applied_ > 0; }
  bool canRedo() const { return depth_ == 0 && applied_ < steps_.size(); }
  // Each puts back exactly the cells and dimensions on the other side of a
  // step; false (and nothing done) when there is none or a step is open.
  bool undo();
  bool redo();
  // What the steps recorded from now on are called ("Line", "Paste"), for
  // the undo and redo commands to name; an open or a new picture, and a
  // resize, name their own step.
  void setStepName(std::string name) { stepName_ = std::move(name); }
  const std::string& stepName() const { return stepName_; }
  // The name of the step undo or redo would take; empty for none.
  const std::string& undoName() const;
  const std::string& redoName() const;
  std::size_t undoCount() const { return applied_; }
  std::size_t redoCount() const { return steps_.size() - applied_; }

  // Whether the picture differs from the one last marked saved (at the
  // start, the empty one). Undoing back to that point counts as unchanged;
  // the writes of a step still open count as changes.
  bool isModified() const {
    return currentId() != doc_->savedId || (depth_ > 0 && (!open_.empty() || !openColours_.empty()));
  }
  // The picture as it is is what its file holds. An open step is closed
  // first and a new one opened in its place, so the writes saved are a step
  // of their own and whatever follows is another.
  void markSaved();
  // No state, this one included, counts as saved any more: the picture
  // differs from its file in every state the history can reach.
  void markUnsaved();

  // Forgets every step; the picture as it is counts as saved.
  void clearHistory();

  // What the kept steps take in memory.
  std::size_t historyBytes() const { return bytes_; }
  void setHistoryLimits(std::size_t maxSteps, std::size_t maxBytes);

 private:
  struct CellChange {
    std::uint32_t index;
    CellChar before;
    CellChar after;
  };
  // A coloured cell's attribute, kept apart from its character so that a
  // plain picture's steps cost what they did.
  struct ColourChange {
    std::uint32_t index;
    std::uint8_t before;
    std::uint8_t after;
  };
  // Cells of one code and one attribute, as a coded step held them.
  struct PaintedRun {
    CellRun run;
    CellChar code;
    std::uint8_t attribute;
  };
  // What the picture is the picture of. Shared by the steps that open
  // or make a picture, so a save seen by one is seen by all.
  struct FileState {
    std::string file;  // the system's bytes of its name
    fileform::Form form;
    std::uint64_t savedId = 0;  // the state its file holds
    bool partial = false;
    std::string print;  // of the bytes its file held when last read or written
    bool ragged = false;
  };
  struct Step {
    std::uint64_t id = 0;
    std::vector<CellChange> cells;
    std::vector<ColourChange> colours;
    // A whole-picture step keeps the picture on its other side: the one
    // before it while it is applied, the one after it once undone.
    std::optional<CellGrid> other;
    // A step that wrote one code over runs of cells that all held one other
    // code: the runs and the code on each side.
    std::vector<CellRun> runs;
    CellChar runsBefore, runsAfter;
    // A step that wrote runs of a code each: those, and the runs of what
    // their cells held, with their attributes when the step painted one
    // over them all (codedAttribute).
    std::vector<CodedRun> codedAfter;
    std::vector<PaintedRun> codedBefore;
    std::optional<std::uint8_t> codedAttribute;
    // A step that opens or makes a picture: the document on each side.
    std::shared_ptr<FileState> docBefore, docAfter;
    std::string name;
    // A step that opens a picture or edits its record: the record on each side.
    bool carriesRecord = false;
    std::shared_ptr<const sauce::Record> recordBefore, recordAfter;
    // A step that turned a rectangle over.
    std::optional<drawing::Rect> flipped;
    drawing::Flip flipWay = drawing::Flip::LeftRight;
    // A step that changes a coloured picture's look alone.
    std::shared_ptr<const colour::Look> lookBefore, lookAfter;
    std::size_t bytes() const;
  };

  // The cells and colours in which grid_ and to differ (before from grid_,
  // after from to), when both are of one size and colouredness and keeping
  // the differences takes less than the whole picture; false, and the lists
  // left empty, when not.
  bool differences(const CellGrid& to, std::vector<CellChange>& cells, std::vector<ColourChange>& colours) const;
  void openStep(CellGrid grid, std::string file, fileform::Form form, std::optional<sauce::Record> record, bool partial,
                bool ragged, std::string print, std::string name, bool keepDifferences);
  std::uint64_t currentId() const { return applied_ > 0 ? steps_[applied_ - 1].id : baseId_; }
  void push(Step step);
  void trim();
  void swapWhole(Step& step);
  // Puts back the cells before the step (undo) or after it (redo).
  void applyStep(Step& step, CellChar CellChange::*side);
  void notifyCell(int row, int col);
  void notifyArea(int top, int left, int bottom, int right);
  void write(std::size_t index, CellChar c);
  void writeColour(std::size_t index, std::uint8_t a);
  // Whether a step of this many changed cells (and colours) is smaller kept
  // as the whole picture on its other side.
  bool wholeIsCheaper(std::size_t cells, std::size_t colours = 0) const {
    return cells * sizeof(CellChange) + colours * sizeof(ColourChange) >
           grid_.cellCount() * sizeof(CellChar) + grid_.attributeBytes();
  }
  // Runs writes of about `cells` cells: in the open step, or when they are
  // many and no step is open, as a whole-picture step without a list of cells.
  template <typename Writes>
  void bulk(std::size_t cells, Writes writes);
  void notifyReset();
  void notifyHistory();
  void notifyDocument();
  // The open step's writes recorded as a step, the step kept open.
  void splitOpenStep();

  CellGrid grid_;
  std::vector<PictureObserver*> observers_;
  // The id counter's value at each cell's last outside write, 0 for none;
  // empty until the first one, so a picture no one else writes costs
  // nothing more. A step whose id is below a cell's stamp leaves the cell.
  std::vector<std::uint64_t> stamps_;
  std::uint64_t lookStamp_ = 0;
  std::uint64_t recordStamp_ = 0;
  bool outsideAt(std::size_t i, std::uint64_t stepId) const { return !stamps_.empty() && stamps_[i] > stepId; }
  // The stamps moved to the grid's new size, keeping each cell's place.
  void restamp(int oldRows, int oldCols);
  // A write from outside makes the picture differ from its file.
  void outsideChanged();
  // The cells of some runs written from outside after a step, kept while
  // the step is applied and put back after; nothing in a picture no one
  // else writes.
  struct KeptCell {
    std::size_t index;
    CellChar code;
    std::uint8_t attribute;
  };
  using Kept = std::vector<KeptCell>;
  Kept keepOutsideRuns(std::uint64_t stepId, const std::vector<CellRun>& runs) const;
  template <typename Runs>
  Kept keepOutside(std::uint64_t stepId, Runs runs) const {
    if (stamps_.empty()) return {};
    std::vector<CellRun> all;
    runs([&all](const CellRun& r) { all.push_back(r); });
    return keepOutsideRuns(stepId, all);
  }
  void putBack(const Kept& kept);

  int depth_ = 0;
  std::vector<CellChange> open_;
  std::vector<ColourChange> openColours_;

  std::deque<Step> steps_;
  std::size_t applied_ = 0;
  std::size_t bytes_ = 0;
  std::size_t maxSteps_ = kMaxSteps;
  std::size_t maxBytes_ = kMaxHistoryBytes;
  std::uint64_t nextId_ = 1;
  std::uint64_t baseId_ = 0;  // the state before the oldest kept step
  std::shared_ptr<FileState> doc_ = std::make_shared<FileState>();
  std::string stepName_;
  std::shared_ptr<const sauce::Record> record_;
};
