/*
 * Builds the main window and takes it from construction to close. The constructor lays out the
 * controls at fixed places given in twips, registers the canvas view and the window itself as
 * observers of the one picture, and then has each subsystem connect its controls, which must exist
 * by then. Form_Load comes later as a separate step and fills in the starting state: palette,
 * blank canvas, brush and character slots. On closing, unsaved work is settled before the roll and
 * the recovery copy are ended.
 */
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/Keys.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "app/ToolbarIcons.h"
#include "app/Widgets.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/ScrollBar.h"
#include "canvas/Units.h"
#include "files/Recovery.h"
#include "paint/PaletteList.h"
#include "paint/ToolState.h"
#include "roll/RollDisplay.h"
#include "roll/RollStack.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using units::twipsRect;

QString VersionText() {
  return QStringLiteral("ver %1.%2.%3").arg(GLYPHMILL_VERSION_MAJOR).arg(GLYPHMILL_VERSION_MINOR).arg(GLYPHMILL_VERSION_PATCH);
}

namespace {

// Takes a widget already made with its parent, so the place is relative to that parent, and
// returns the same pointer to let creation and assignment share a line.
template <typename W>
W* place(W* w, int left, int top, int width, int height) {
  w->setGeometry(twipsRect(left, top, width, height));
  return w;
}

QLabel* label(QWidget* parent, const QString& caption, Qt::Alignment align, int l, int t, int w, int h) {
  auto* lbl = place(new QLabel(caption, parent), l, t, w, h);
  lbl->setAlignment(align | Qt::AlignVCenter);
  return lbl;
}

}  // namespace

FMain::FMain(Prompts* prompts) : QWidget(nullptr, Qt::Window) {
  setPrompts(prompts);
  setWindowTitle(kProgramTitle);
  setWindowIcon(toolbar_icons::WindowIcon());
  // CustomizeWindowHint turns off the default title bar hints, leaving those listed. Maximize is
  // left out, in keeping with the fixed size set below.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QFont ui = font();
  // At 96 dots per inch 8.25 points are 8.25 * 96 / 72 = 11 pixels; a size in pixels does not
  // follow the screen's resolution.
  ui.setPixelSize(11);  // the layout's 8.25 point interface font
  setFont(ui);
  setFixedSize(units::twipsToPixels(kClientWidthTwips), units::twipsToPixels(kClientHeightTwips));
  buildLayout();
  // buildLayout must have run, since it creates pic_Image.
  picture.addObserver(pic_Image);
  picture.addObserver(this);
  connectPaint();
  connectPages();
  connectFiles();
  connectAbout();
  connectHistory();
  connectTools();
  connectView();
  connectDocument();
  connectInterchange();
}

// The observers are taken off here while picture and view both exist. The picture is a member and
// goes after this body, but the view is a child widget, deleted later still by the QWidget base.
FMain::~FMain() {
  picture.removeObserver(this);
  picture.removeObserver(pic_Image);
}

// A caller's object is borrowed and must outlive its use here; with null the window makes and owns
// a QtPrompts, so prompts() has something to refer to either way.
void FMain::setPrompts(Prompts* p) {
  if (p) {
    prompts_ = p;
  } else {
    ownPrompts_ = std::make_unique<QtPrompts>();
    prompts_ = ownPrompts_.get();
  }
}

// The window owns the action. Only shortcuts are bound to it; named goes into the tooltip alone.
// Without addAction the shortcuts would not work, as Qt listens for them through the widgets an
// action is added to.
QAction* FMain::addWindowAction(const QString& name, const QList<QKeySequence>& shortcuts,
                                const QList<QKeySequence>& named) {
  auto* action = new QAction(name, this);
  action->setShortcuts(shortcuts);
  // On every page; a focused text box still takes the keys it handles itself.
  action->setShortcutContext(Qt::WindowShortcut);
  action->setToolTip(keys::tooltip(name, shortcuts, named));
  addAction(action);
  return action;
}

void FMain::buildLayout() {
  // A child of the window, not of a tab page, so it stays in view whichever page is shown.
  tlb_Source = place(new KeyedToolbar(this), 0, 120, 375, 6015);
  tlb_Source->AddButton(QStringLiteral("new"), QStringLiteral("new"), toolbar_icons::FileNew(), 0);
  tlb_Source->AddButton(QStringLiteral("open"), QStringLiteral("open"), toolbar_icons::FileOpen(), 0);
  tlb_Source->AddButton(QStringLiteral("save"), QStringLiteral("save"), toolbar_icons::FileSave(), 0);
  tlb_Source->AddButton(QStringLiteral("undo"), QString(), toolbar_icons::EditUndo(), 0);
  tlb_Source->AddButton(QStringLiteral("redo"), QString(), toolbar_icons::EditRedo(), 0);
  tlb_Source->AddButton(QStringLiteral("export"), QString(), toolbar_icons::FileExport(), 0);
  tlb_Source->AddButton(QStringLiteral("zoom_in"), QString(), toolbar_icons::ViewZoomIn(), 0);
  tlb_Source->AddButton(QStringLiteral("zoom_out"), QString(), toolbar_icons::ViewZoomOut(), 0);

  tab_Main = place(new TabControl(this, {QStringLiteral("Editor"), QStringLiteral("Source"), QStringLiteral("About")}),
                   480, 120, 8535, 6015);
  // The indexes follow the order of the captions above; reordering those would put controls on the
  // wrong page.
  QWidget* editor = tab_Main->page(0);
  QWidget* source = tab_Main->page(1);
  QWidget* about = tab_Main->page(2);

  lbl_Ver = label(editor, QStringLiteral("x.x.x"), Qt::AlignRight, 7320, 0, 1215, 255);

  tlb_Editor = place(new KeyedToolbar(editor), 120, 480, 495, 5295);
  Label1 = label(tlb_Editor, QStringLiteral("Brush"), Qt::AlignHCenter, 0, 120, 495, 255);
  // The label lies over the toolbar's top, so mouse events pass through it; the top margin, 120 +
  // 255 = 375 twips, is the label's lower edge.
  Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
  tlb_Editor->SetTopMargin(units::twipsToPixels(120 + 255));
  tlb_Editor->AddButton(QStringLiteral("ico-pick"), QStringLiteral("ico-pick"), QIcon(), 0, 20);
  tlb_Editor->AddButton(QStringLiteral("Brush_Point"), QStringLiteral("Point"), toolbar_icons::BrushPoint(), 1);
  tlb_Editor->AddButton(QStringLiteral("Brush_Square"), QStringLiteral("Square"), toolbar_icons::BrushSquare(), 1);
  tlb_Editor->AddButton(QStringLiteral("Brush_Circle"), QStringLiteral("Circle"), toolbar_icons::BrushCircle(), 1);
  tlb_Editor->AddButton(QStringLiteral("Brush_Picker"), QStringLiteral("Picker"), toolbar_icons::BrushPicker(), 1);

  fr_Image = place(new QFrame(editor), 720, 480, 4335, 4935);
  fr_Image->setFrameShape(QFrame::NoFrame);
  // Where the canvas does not cover the frame, a darker shade shows its edge.
  {
    QPalette pal = fr_Image->palette();
    pal.setColor(QPalette::Window, units::toQColor(units::kButtonFace).darker(135));
    fr_Image->setPalette(pal);
    fr_Image->setAutoFillBackground(true);
  }
  // As a child of the frame the canvas is clipped to it. Only its position is set here, since its
  // size depends on the dimensions and the zoom.
  pic_Image = new CanvasView(fr_Image, picture, GlyphFont::forPoints(6));
  pic_Image->move(0, 0);

  // The bars overlap the frame by 15 twips: it ends at 720 + 4335 = 5055 across and the vertical
  // bar starts at 5040; downwards it is 5415 against 5400.
  scr_Image_V = place(new FormsScrollBar(Qt::Vertical, editor), 5040, 480, 255, 4935);
  scr_Image_H = place(new FormsScrollBar(Qt::Horizontal, editor), 720, 5400, 4335, 255);
  connect(scr_Image_V, &FormsScrollBar::Change, this, &FMain::scr_Image_V_Change);
  connect(scr_Image_H, &FormsScrollBar::Change, this, &FMain::scr_Image_H_Change);

  lbl_Pos = label(editor, QStringLiteral("Pos:"), Qt::AlignLeft, 720, 5640, 2130, 255);
  // The readout changes with nearly every move. Drawn opaque in the button
  // face, as a label is by default, it repaints without the tab pane under it.
  setBackColor(lbl_Pos, units::kButtonFace);
  // The form of the picture's file, then the zoom, at the right of the readout's line.
  lbl_Form = label(editor, QString(), Qt::AlignRight, 2850, 5640, 1380, 255);
  lbl_Form->setContentsMargins(0, 0, 8, 0);  // apart from the zoom
  lbl_Zoom = label(editor, QStringLiteral("Zoom: 100%"), Qt::AlignRight, 4230, 5640, 1065, 255);

  const GlyphFont& slotFont = GlyphFont::forPoints(13.5);
  lbl_CharLabel[1] = label(editor, QStringLiteral("primary"), Qt::AlignHCenter, 5400, 480, 735, 255);
  lbl_CharLabel[2] = label(editor, QStringLiteral("secondary"), Qt::AlignHCenter, 6120, 480, 975, 255);
  // Index 0 is unused, so indexes match slot numbers 1 and 2. Each box is centred under its
  // caption: 5520 + 495 / 2 and 5400 + 735 / 2 are both 5767.5.
  const int charLeft[3] = {0, 5520, 6360};
  for (int i = 1; i <= 2; ++i) {
    pic_Char[i] = place(new ColorBox(editor), charLeft[i], 720, 495, 495);
    lbl_Char[i] = place(new GlyphLabel(pic_Char[i], slotFont), 0, 120, 495, 255);
    lbl_Char[i]->SetCaption(QByteArray::number(i));
    lbl_CharAsc[i] = label(editor, QStringLiteral("."), Qt::AlignHCenter, charLeft[i], 1200, 495, 255);
  }
  pic_Char[1]->SetBackColor(0x00FFFF00);
  pic_Char[2]->SetBackColor(units::kButtonFace);

  fr_Palette = place(new QGroupBox(QStringLiteral("Palette"), editor), 5400, 1440, 3015, 3495);
  cbo_Palette = place(new QComboBox(fr_Palette), 120, 240, 2775, 315);
  cbo_Palette->setEditable(false);
  setBackColor(cbo_Palette, units::kButtonFace);
  lst_Palette = place(new PaletteList(fr_Palette), 120, 600, 2775, 2760);
  lst_Palette->setFont(GlyphFont::widgetFont(9));
  setBackColor(lst_Palette, units::kButtonFace);

  fr_Dimensions = place(new QGroupBox(QStringLiteral("Dimensions"), editor), 5400, 4920, 3015, 975);
  lbl_Rows = label(fr_Dimensions, QStringLiteral("Rows:"), Qt::AlignLeft, 120, 240, 975, 255);
  txt_Rows = place(new QLineEdit(fr_Dimensions), 1200, 240, 855, 285);
  cmd_Dim_Cancel = place(new QPushButton(QStringLiteral("cancel"), fr_Dimensions), 2160, 240, 735, 255);
  lbl_Columns = label(fr_Dimensions, QStringLiteral("Columns:"), Qt::AlignLeft, 120, 600, 975, 255);
  txt_Cols = place(new QLineEdit(fr_Dimensions), 1200, 600, 855, 285);
  cmd_Dim_Set = place(new QPushButton(QStringLiteral("set"), fr_Dimensions), 2160, 600, 735, 255);

  txt_Source = place(new SourceBox(source), 120, 480, 8295, 5415);

  aboutDisplay = place(new RollDisplay(about), 480, 600, 7455, 5055);
  aboutDisplay->setBackground(Qt::black);
}

void FMain::Form_Load() { InitEditor(); }

void FMain::InitEditor() {
  for (const PaletteCategory& c : PaletteCategories()) cbo_Palette->addItem(c.name);
  // A selection made in code raises the click event as the user's would.
  cbo_Palette->setCurrentIndex(0);
  // Adding the first item to an empty combo box already makes index 0 current, so
  // setCurrentIndex(0) may signal no change; the direct call makes sure the handler runs.
  cbo_Palette_Click();
  SetDimensions(50, 80, false);
  SetBrush(0);
  SelectCharSlot(1);
  SetSlotChar(CellChar(219), 1);
  SetSlotChar(CellChar(' '), 2);
  lbl_Ver->setText(VersionText());
  // The blank canvas the editor starts with is no step to undo.
  picture.clearHistory();
}

// The question comes first because a refused close must leave the window working, with its roll
// and recovery still active. Both pointers below are used unchecked, so they must be set before
// the window can close.
void FMain::closeEvent(QCloseEvent* event) {
  if (!MayDiscardWork()) {
    event->ignore();
    return;
  }
  aboutRolls->cancelAll();
  recovery_->end();
  event->accept();
}
