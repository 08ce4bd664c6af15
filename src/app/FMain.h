#pragma once
// The main window. Its routines live beside the subsystem they belong to:
// app/ the window, its layout and workflow; canvas/ the grid, its view and
// its text form; paint/ the brushes, slots and palette; files/ the file
// commands; roll/ the About roll.
#include "app/Prompts.h"
#include "model/FileForm.h"
#include "model/Picture.h"
#include "model/Utf8.h"

#include <QByteArray>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class CanvasView;
class ColorBox;
class FileDialogs;
class FormsScrollBar;
class GlyphLabel;
class KeyedToolbar;
class PaletteList;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Recovery;
class RollDisplay;
class RollStack;
class SourceBox;
class TabControl;

class FMain : public QWidget, public PictureObserver {
  Q_OBJECT
 public:
  // Client area 9090 by 6255 twips.
  static constexpr int kClientWidthTwips = 9090;
  static constexpr int kClientHeightTwips = 6255;

  explicit FMain(Prompts* prompts = nullptr);
  ~FMain() override;

  // The seam for questions and messages.
  Prompts& prompts() { return *prompts_; }
  void setPrompts(Prompts* p);

  // Load handler: runs once after the controls exist, before the first show.
  void Form_Load();
  void InitEditor();

  // ---- canvas: the picture, its view and its text form ----
  // Sizes the grid; a count below 1 becomes 1. Refuses (with a message, and
  // no change) a picture too large.
  bool SetDimensions(std::int16_t rows, std::int16_t cols, bool preserve);
  // Stores and shows one cell; outside the grid nothing happens.
  void SetCell(std::int16_t row, std::int16_t col, CellChar c);
  // The grid as text: rows joined by CR LF, empty cells as spaces.
  QByteArray BuildSource();
  // Replaces the grid with the picture a text describes. Refuses a text too
  // large for a canvas, with a message, leaving the canvas as it was.
  bool BuildImage(const QByteArray& sSource);
  // The grid a text describes; none, after the message, when too large.
  std::optional<CellGrid> GridFromText(const QByteArray& text);
  // The message a refused size gets.
  static QString TooLargeMessage(qint64 rows, qint64 cols);
  // Shows the picture's dimensions: the boxes, the canvas's size and the
  // scroll bars, scrolled back to the top left.
  void ShowDimensions();

  // The picture and its history; sCells is its grid.
  Picture picture;
  const CellGrid& sCells = picture.grid();
  // Editor state.
  std::int16_t iRows = 0;
  std::int16_t iCols = 0;
  std::int32_t iCellWidth = 0;   // twips
  std::int32_t iCellHeight = 0;  // twips
  bool bSourceChanged = false;

  // Controls, named as in the layout.
  KeyedToolbar* tlb_Source = nullptr;
  TabControl* tab_Main = nullptr;
  QLabel* lbl_Ver = nullptr;
  KeyedToolbar* tlb_Editor = nullptr;
  QLabel* Label1 = nullptr;
  QFrame* fr_Image = nullptr;
  CanvasView* pic_Image = nullptr;
  FormsScrollBar* scr_Image_V = nullptr;
  FormsScrollBar* scr_Image_H = nullptr;
  QLabel* lbl_Pos = nullptr;
  QLabel* lbl_CharLabel[3] = {};
  ColorBox* pic_Char[3] = {};
  GlyphLabel* lbl_Char[3] = {};
  QLabel* lbl_CharAsc[3] = {};
  QGroupBox* fr_Palette = nullptr;
  QComboBox* cbo_Palette = nullptr;
  PaletteList* lst_Palette = nullptr;
  QGroupBox* fr_Dimensions = nullptr;
  QLabel* lbl_Rows = nullptr;
  QLineEdit* txt_Rows = nullptr;
  QPushButton* cmd_Dim_Cancel = nullptr;
  QLabel* lbl_Columns = nullptr;
  QLineEdit* txt_Cols = nullptr;
  QPushButton* cmd_Dim_Set = nullptr;
  SourceBox* txt_Source = nullptr;
  RollDisplay* aboutDisplay = nullptr;

  // ---- paint: brushes, slots and palette ----
  // One canvas mouse event: kind 0 down, 1 move, 2 up; button 1 left,
  // 2 right (a move: the held buttons added); x, y in twips on the canvas.
  void HandleImageMouse(std::int32_t kind, std::int16_t button, float x, float y);
  // Slot 1 or 2 becomes the one palette choices fill.
  void SelectCharSlot(std::int16_t slot);
  // Slot 1, 2, or -1 for the active slot.
  void SetSlotChar(CellChar c, std::int16_t slot);
  void SetBrush(std::int32_t kind);
  void tlb_Editor_ButtonClick(const QString& key);
  void cbo_Palette_Click();
  void lst_Palette_Click();

  CellChar sSlotChar[3] = {};  // index 1 and 2
  std::int16_t iActiveSlot = 1;
  std::int32_t lBrush = 0;  // 0 point, 1 square, 2 circle, 3 picker
  QString sCheckedBrushKey;
  std::int16_t iStrokeButton = 0;
  std::int16_t iStrokeRow = 0;  // the stroke's last cell
  std::int16_t iStrokeCol = 0;

  // ---- paint: the drawing tools (paint/FMain_Tools.cpp) ----
  // lBrush 4 line, 5 box, 6 fill, 7 select, 8 text. A canvas mouse event
  // for the tools and a floating block; false leaves it to the brushes.
  bool HandleToolMouse(std::int32_t kind, std::int16_t button, std::int16_t row, std::int16_t col);
  // A key pressed on the canvas; true when a tool took it.
  bool HandleToolKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
  // Escape: drops a preview or a floating block, ends typing, or forgets the selection.
  void ToolEscape();
  // The selection and its frame go.
  void ForgetSelection();
  // Ends a run of typing (its one step).
  void EndTyping();
  // Another tool taken: a drag's preview goes, typing ends; the selection
  // and a floating block stay.
  void LeaveTool();
  void CycleBoxStyle();
  void EditCopy();
  void EditCut();
  void EditDelete();
  void EditSelectAll();
  void EditPaste();
  void FlipLeftRight();
  void FlipTopBottom();
  struct ToolState;
  std::unique_ptr<ToolState> tool;

  // ---- app: pages and the dimensions panel ----
  // Runs when the user picks a page; previousTab is the page shown before.
  void tab_Main_Click(int previousTab);
  void txt_Source_Change();
  void cmd_Dim_Cancel_Click();
  void cmd_Dim_Set_Click();
  // A count typed into a dimension box: a whole number from 1 to 32767,
  // with surrounding spaces and a sign allowed.
  static std::optional<std::int16_t> ParseCount(const QString& text);

  // ---- app: undo and redo ----
  // While a tool holds a mouse button both do nothing. On the Source page,
  // while the text holds edits not taken into the picture, they undo and
  // redo that typing; else the picture's steps, which the text then shows.
  void EditUndo();
  void EditRedo();
  // Whether a stroke, a line, a box or a selection is being dragged.
  bool ToolButtonHeld() const;
  // The undo and redo buttons enabled as the history allows.
  void UpdateHistoryButtons();
  QAction* act_Undo = nullptr;
  QAction* act_Redo = nullptr;

  // ---- canvas: the view's zoom and the wheel ----
  // The zoom steps in percent, smallest first.
  static constexpr std::int16_t kZoomSteps[] = {50, 100, 200, 300, 400};
  std::int16_t Zoom() const;
  // Zooms to one of the steps (any other percent is ignored), keeping the
  // canvas point under anchor, in frame pixels, where it is on screen as far
  // as the bars allow; without an anchor, the point at the frame's centre.
  void SetZoom(std::int16_t percent, std::optional<QPoint> anchor = std::nullopt);
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();
  // A wheel turned over the view, at a place in frame pixels: scrolls by the
  // bars' small change per notch (Shift: sideways); with Ctrl it zooms one
  // step per notch about that place.
  void WheelOnView(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint at);
  QAction* act_ZoomIn = nullptr;
  QAction* act_ZoomOut = nullptr;
  QAction* act_ZoomReset = nullptr;
  QLabel* lbl_Zoom = nullptr;

  // ---- files: new, open, save ----
  // The seam for the open and save dialogs; nullptr restores the real ones.
  FileDialogs& fileDialogs();
  void setFileDialogs(FileDialogs* d) { fileDialogs_ = d; }
  void tlb_Source_ButtonClick(const QString& key);
  // New and open first ask about unsaved work (see MayDiscardWork).
  void FileNew();
  void FileOpen();
  // Opens a file without the dialog, as open does once it has a name.
  // Refuses, before reading, anything but a plain file and a file longer
  // than the longest text a picture can come from.
  bool OpenPath(const QString& path);
  // Save as: always asks for a name, the current file's filled in.
  bool FileSave();
  // Saves to the current file at once; with none, asks as FileSave does.
  bool FileSaveCurrent();
  // Writes the picture to path; a success makes it the current file. On the
  // Source page, Source text edited and not yet taken is taken first.
  // Written in the form given, which becomes the picture's form.
  bool SaveTo(const QString& path, fileform::Form form);
  bool SaveTo(const QString& path) { return SaveTo(path, fileForm()); }
  FileDialogs* fileDialogs_ = nullptr;

  // ---- files: the current file and unsaved work ----
  // Empty when the picture has no file (at start, after new).
  QString currentFile() const { return picture.file(); }
  // Changes to the picture since the last open, save or new, or Source
  // text edited and not yet taken into the picture.
  bool HasUnsavedChanges() const;
  // The current file's name without folder, "Untitled" for none.
  QString DocumentName() const;
  // With unsaved work, asks "Save changes to NAME?": Save saves (false when
  // that fails or is cancelled), Discard goes on, Cancel gives false.
  bool MayDiscardWork();
  // "NAME - Glyphmill" with the changed mark, or "Glyphmill" for a picture
  // with no file and no change.
  void UpdateTitle();
  // Where the dialogs start: the current file's folder, else the program's
  // unless it cannot be written to (installed), else the home folder.
  QString DialogFolder() const;
  static QString DialogFolderFor(const QString& currentFile, const QString& programFolder);
  // At start: offers each copy of unsaved work left by a program that did
  // not end cleanly; a restored one is unsaved work with its old file name.
  void OfferRecovery();
  Recovery& recovery() { return *recovery_; }
  QAction* act_New = nullptr;
  QAction* act_Open = nullptr;
  QAction* act_Save = nullptr;
  QAction* act_SaveAs = nullptr;
  QAction* act_Close = nullptr;

  // ---- files: the form of the picture's file, PNG export, copy as text ----
  // The form open found and save writes; shown beside the position readout.
  fileform::Form fileForm() const { return picture.form(); }
  void ShowFileForm();
  // Asks, when the bytes look like text from another system, whether to read
  // them so; false when the question was dismissed (nothing is opened).
  bool AskFileForm(const QByteArray& bytes, fileform::Form& form);
  // The forms as save dialog filters, code page 437 with CR LF first.
  static QString FormFilter();
  static qsizetype FormIndex(fileform::Form form);
  static fileform::Form FormAt(qsizetype index);
  // The picture as a PNG, through a save dialog at scale 1 or 2.
  void FileExport();
  // Cells as UTF-8 text on the clipboard, rows ended the platform's
  // plain-text way; CopyPictureAsText copies all of them (Editor page only).
  void CopyCells(const utf8::CellRect& rect);
  void CopyPictureAsText();
  QLabel* lbl_Form = nullptr;
  QAction* act_Export = nullptr;
  QAction* act_CopyText = nullptr;

  // ---- roll: the About page ----
  // Builds the credits roll and starts it on the About page's display; a
  // roll playing there waits until the new one has ended. Returns at once.
  void StartAboutRoll();
  static constexpr int kAboutFrameLapse = 15;  // ms
  // The rolls on the About page's display, the newest playing.
  RollStack* aboutRolls = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void cellChanged(int, int) override;
  // A bulk write is heard once, not per cell.
  void areaChanged(int, int, int, int) override { cellChanged(0, 0); }
  void pictureReset() override;
  void historyChanged() override;
  void documentChanged() override;

 private:
  void buildLayout();
  // Each subsystem connects the controls it handles.
  void connectPaint();
  void connectPages();
  void connectFiles();
  void connectAbout();
  void connectHistory();
  void connectTools();
  void updateToolKeys();
  void undoOrRedo(bool undo);
  // Flips the floating block, or else the selection's cells, as one step.
  void flipWith(CellGrid (*flipped)(const CellGrid&));
  void connectView();
  // An action on a key of the whole window, with a tooltip naming it and
  // its main key (and the named extras); the caller connects it.
  QAction* addWindowAction(const QString& name, const QList<QKeySequence>& shortcuts,
                           const QList<QKeySequence>& named = {});
  // The canvas's size at the current zoom, and the bars' range and steps to cover it.
  void SizeCanvas();
  // The zoom readout, and the zoom keys and buttons enabled as the steps allow.
  void ShowZoom();
  int zoomWheelRest_ = 0;  // a wheel's turn toward the next zoom step, in eighths of a degree
  void connectDocument();
  // The picture or the Source text changed: the title and the recovery copy follow.
  void DocumentChanged();
  void connectInterchange();
  void scr_Image_H_Change(std::int32_t value);
  void scr_Image_V_Change(std::int32_t value);

  std::unique_ptr<Prompts> ownPrompts_;
  std::unique_ptr<Recovery> recovery_;
  Prompts* prompts_ = nullptr;
};

QString VersionText();
