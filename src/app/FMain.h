#pragma once
// The main window. Its routines live beside the subsystem they belong to:
// app/ the window, its layout and workflow; canvas/ the grid, its view and
// its text form; paint/ the brushes, slots and palette; files/ the file
// commands; scroller/ the About roll.
#include "app/Prompts.h"
#include "canvas/PictureBox.h"
#include "model/Picture.h"

#include <QByteArray>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class CanvasView;
class CScroller;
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
class SourceBox;
class TabControl;

class FMain : public QWidget, public ScaleHost, public PictureObserver {
  Q_OBJECT
 public:
  // Client area 9090 by 6255 twips.
  static constexpr int kClientWidthTwips = 9090;
  static constexpr int kClientHeightTwips = 6255;

  explicit FMain(Prompts* prompts = nullptr);
  ~FMain() override;

  // The seam for questions, messages and the end of the program.
  Prompts& prompts() { return *prompts_; }
  void setPrompts(Prompts* p);

  // Load handler: runs once after the controls exist, before the first show.
  void Form_Load();
  void InitEditor();

  int ScaleMode() const override { return scaleMode_; }
  void SetScaleMode(int mode) override { scaleMode_ = mode; }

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
  PictureBox* pic_AboutTemp = nullptr;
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
  PictureBox* pic_AboutScroll = nullptr;
  QLabel* img_About = nullptr;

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
  // A count typed into a dimension box: a whole number up to 32767, with
  // surrounding spaces and a sign allowed; one below 1 gives 1.
  static std::optional<std::int16_t> ParseCount(const QString& text);

  // ---- app: undo and redo ----
  // Both wait for no stroke: while one is open they do nothing.
  void EditUndo();
  void EditRedo();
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
  void FileNew();
  // Refuses, before reading, anything but a plain file and a file longer
  // than the longest text a picture can come from.
  void FileOpen();
  void FileSave();
  FileDialogs* fileDialogs_ = nullptr;

  // ---- scroller: the About roll ----
  // Builds the credits roll and plays it; returns when the roll ends.
  void StartAboutScroller();
  // The roll started last, while its Render runs; empty otherwise.
  std::shared_ptr<CScroller> oScroller;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void cellChanged(int, int) override {}
  void areaChanged(int, int, int, int) override {}
  void pictureReset() override;
  void historyChanged() override;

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
  void connectView();
  // The canvas's size at the current zoom, and the bars' range and steps to cover it.
  void SizeCanvas();
  // The zoom readout, and the zoom keys and buttons enabled as the steps allow.
  void ShowZoom();
  int zoomWheelRest_ = 0;  // a wheel's turn toward the next zoom step, in eighths of a degree
  void scr_Image_H_Change(std::int32_t value);
  void scr_Image_V_Change(std::int32_t value);

  std::unique_ptr<Prompts> ownPrompts_;
  Prompts* prompts_ = nullptr;
  int scaleMode_ = 1;
};

QString VersionText();
