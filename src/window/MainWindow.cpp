// The window itself: its controls where it opens them, the actions of its
// keys, and closing.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "document/Document.h"
#include "roll/RollDisplay.h"
#include "roll/RollStack.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "widgets/ActionStrip.h"
#include "widgets/Anchors.h"
#include "widgets/CellReadout.h"
#include "widgets/FileDialogs.h"
#include "widgets/Icons.h"
#include "widgets/Keys.h"
#include "widgets/PageTabs.h"
#include "widgets/PaletteList.h"
#include "widgets/Prompts.h"
#include "widgets/SlotWidgets.h"
#include "widgets/SourceEdit.h"
#include "window/SessionSide.h"
#include "window/StartLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>

namespace {

namespace layout = start_layout;

// Hands back the widget it was given with its own type, so making, placing and naming a control
// fit in one expression. The rectangle counts from the corner of the widget's parent, which
// differs from control to control.
template <typename W>
W* placed(W* w, const QRect& r, const char* name) {
  w->setGeometry(r);
  w->setObjectName(QLatin1String(name));
  return w;
}

// The align argument gives only the horizontal side; every caption is centred vertically. The
// parent owns the label, so a caller that has no later use for it may drop the pointer.
QLabel* label(QWidget* parent, const QString& caption, Qt::Alignment align, const QRect& r, const char* name) {
  auto* l = placed(new QLabel(caption, parent), r, name);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

}  // namespace

MainWindow::MainWindow(Prompts* prompts)
    : QMainWindow(nullptr),
      document_(std::make_unique<Document>()),
      characters_(std::make_unique<CharacterSlots>()) {
  // Goes first, since prompts() dereferences the pointer and later steps may need to ask or tell
  // something.
  setPrompts(prompts);
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(kProgramTitle);
  setWindowIcon(icons::windowIcon());
  QFont ui = font();
  // A size in pixels keeps the text in step with the fixed rectangles, which are in pixels too,
  // whatever the font's size in points.
  ui.setPixelSize(11);
  setFont(ui);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("body"));
  body_->resize(layout::kWindow);
  setCentralWidget(body_);
  // A fixed height keeps every control where it stood below it, whatever the style.
  menuBar()->setFixedHeight(layout::kMenuBarHeight);
  anchors_ = new Anchors(this);
  buildLayout();
  // Has to follow buildLayout(): canvas() goes through canvasPane_, which is null until then.
  toolBox_ = std::make_unique<ToolBox>(document_->picture(), canvas(), *characters_);
  connectPaint();
  connectPages();
  connectFiles();
  connectDisk();
  connectEdit();
  connectView();
  connectAbout();
  connectFonts();
  connectSession();
  connectMenus();
  connectPen();
  connectLook();
  buildWorkspace();
  setAcceptDrops(true);

  // The blank canvas the editor starts with, which is no step to undo.
  setMinimumSize(layout::kWindow + QSize(0, layout::kMenuBarHeight));
  // The minimum is the start layout with the menu bar's height added, so the fixed rectangles keep
  // their full room below the bar.
  resize(minimumSize());
  document_->resize(50, 80, false);
  document_->picture().clearHistory();
  canvasPane_->showFromTop();
  showDimensions();
  updateTitle();
  setLayoutMode(Layout::Workspace);
}

MainWindow::~MainWindow() {
  // The tools refer to the canvas, and the canvas to the document's
  // picture: both go before the document does.
  toolBox_.reset();
  // Left to the base class, the pages would go only after the members, document_ among them, and
  // the canvas would still refer to its picture. Deleting a child takes it off its parent's list,
  // so it is not deleted twice.
  delete pages_;
}

// Prompts passed in stay the caller's and must last as long as the window uses them. With null the
// window makes message boxes of its own, so prompts_ is set either way.
void MainWindow::setPrompts(Prompts* prompts) {
  if (prompts) {
    prompts_ = prompts;
  } else {
    // The assignment destroys any earlier prompts of the window's own, so prompts_ must be pointed
    // at the new ones at once.
    ownPrompts_ = std::make_unique<MessageBoxPrompts>();
    prompts_ = ownPrompts_.get();
  }
}

// Keeps the bare pointer without owning it; null puts the standard dialogs back.
void MainWindow::setFileDialogs(FileDialogs* dialogs) { fileDialogs_ = dialogs; }

void MainWindow::setPropertiesEditor(PropertiesEditor* editor) { propertiesEditor_ = editor; }

// Chosen anew at each call, so dialogs set after the window was built are used from the next
// command on.
FileDialogs& MainWindow::fileDialogs() { return fileDialogs_ ? *fileDialogs_ : StandardFileDialogs::shared(); }

CanvasView& MainWindow::canvas() { return *canvasPane_->canvas(); }

// The window owns the action. keys are the shortcuts that work; namedKeys go to the tooltip alone
// and trigger nothing.
QAction* MainWindow::makeAction(const QString& objectName, const QString& text, const QList<QKeySequence>& keys,
                                const QList<QKeySequence>& namedKeys) {
  auto* action = new QAction(text, this);
  action->setObjectName(objectName);
  action->setShortcuts(keys);
  // On every page; a focused text box still takes the keys it handles itself.
  action->setShortcutContext(Qt::WindowShortcut);
  action->setToolTip(keys::tooltip(text, keys, namedKeys));
  // A shortcut works only while its action belongs to a widget, so this makes the key work even
  // for an action in no menu or bar.
  addAction(action);
  return action;
}

void MainWindow::buildLayout() {
  fileBar_ = placed(new ActionStrip(body_), layout::kFileBar, "fileBar");

  // The captions stand in the order of the Page enum, Editor 0, Source 1, About 2, because those
  // values pick the pages below.
  pages_ = placed(new PageTabs(body_, {QStringLiteral("Editor"), QStringLiteral("Source"), QStringLiteral("About")}),
                  layout::kPages, "pages");
  QWidget* editor = pages_->page(Editor);
  QWidget* source = pages_->page(Source);
  QWidget* about = pages_->page(About);

  versionLabel_ = label(editor, QString(), Qt::AlignRight, layout::kVersion, "versionLabel");

  toolStrip_ = placed(new ActionStrip(editor), layout::kToolStrip, "toolStrip");
  toolCaption_ = label(toolStrip_, QStringLiteral("Brush"), Qt::AlignHCenter, layout::kToolCaption, "toolCaption");
  // The caption lies on the strip as its child; without this it would take the clicks and moves
  // meant for the strip beneath it.
  toolCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  toolStrip_->setTopMargin(layout::kToolStripTop);

  canvasPane_ = placed(new CanvasPane(editor, document_->picture(), GlyphFont::forPoints(6)), layout::kCanvasPane,
                       "canvasPane");

  // Takes the canvas's frame clock, so the canvas pane has to be made before it.
  positionLabel_ = placed(new CellReadout(editor, GlyphFont::forPixels(12), canvas().frameClock()),
                          layout::kPosition, "positionLabel");
  // The readout changes with nearly every move. Drawn opaque, it repaints
  // without the page under it.
  setBackground(positionLabel_, palette().color(QPalette::Button));
  // The form of the picture's file, then the zoom, at the right of the readout's line.
  formLabel_ = label(editor, QString(), Qt::AlignRight, layout::kForm, "formLabel");
  formLabel_->setContentsMargins(0, 0, 8, 0);  // apart from the zoom
  zoomLabel_ = label(editor, QStringLiteral("Zoom: 100%"), Qt::AlignRight, layout::kZoom, "zoomLabel");

  const GlyphFont& slotFont = GlyphFont::forPoints(13.5);
  const char* const captions[2] = {"primary", "secondary"};
  const char* const names[2][4] = {{"primaryCaption", "primarySlot", "primaryGlyph", "primaryCode"},
                                   {"secondaryCaption", "secondarySlot", "secondaryGlyph", "secondaryCode"}};
  for (int i = 0; i < 2; ++i) {
    slotCaption_[i] = label(editor, QLatin1String(captions[i]), Qt::AlignHCenter, layout::kSlotCaption[i], names[i][0]);
    slotBox_[i] = placed(new ColorBox(editor), layout::kSlotBox[i], names[i][1]);
    // One rectangle serves both glyphs, as each is placed within its own slot box; the caption,
    // box and code lie on the page and need one for each slot.
    slotGlyph_[i] = placed(new GlyphLabel(slotBox_[i], slotFont), layout::kSlotGlyph, names[i][2]);
    slotCode_[i] = label(editor, QString(), Qt::AlignHCenter, layout::kSlotCode[i], names[i][3]);
  }

  paletteBox_ = placed(new QGroupBox(QStringLiteral("Palette"), editor), layout::kPalette, "paletteBox");
  paletteCategory_ = placed(new QComboBox(paletteBox_), layout::kPaletteCategory, "paletteCategory");
  paletteCategory_->setEditable(false);
  setBackground(paletteCategory_, palette().color(QPalette::Button));
  palette_ = placed(new PaletteList(paletteBox_), layout::kPaletteList, "palette");
  palette_->setFont(GlyphFont::widgetFont(9));
  setBackground(palette_, palette().color(QPalette::Button));

  dimensionsBox_ = placed(new QGroupBox(QStringLiteral("Dimensions"), editor), layout::kDimensions, "dimensionsBox");
  // No member keeps this label or the one for the columns; they are reached by object name only.
  label(dimensionsBox_, QStringLiteral("Rows:"), Qt::AlignLeft, layout::kRowsLabel, "rowsLabel");
  rowsEdit_ = placed(new QLineEdit(dimensionsBox_), layout::kRowsEdit, "rowsEdit");
  cancelDimensionsButton_ =
      placed(new QPushButton(QStringLiteral("cancel"), dimensionsBox_), layout::kCancelDimensions, "cancelDimensions");
  label(dimensionsBox_, QStringLiteral("Columns:"), Qt::AlignLeft, layout::kColumnsLabel, "columnsLabel");
  columnsEdit_ = placed(new QLineEdit(dimensionsBox_), layout::kColumnsEdit, "columnsEdit");
  setDimensionsButton_ =
      placed(new QPushButton(QStringLiteral("set"), dimensionsBox_), layout::kSetDimensions, "setDimensions");

  sourceEdit_ = placed(new SourceEdit(source), layout::kSourceEdit, "sourceEdit");

  rollView_ = placed(new RollDisplay(about), layout::kRoll, "rollView");
  rollView_->setBackground(Qt::black);

  // As the window grows the canvas takes the new room; the slots, the
  // palette and the dimensions keep to the right edge, the palette growing
  // downward; the Source text and the About roll grow with their pages.
  const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
  const Qt::Edges topRight = Qt::TopEdge | Qt::RightEdge;
  const Qt::Edges bottomLeft = Qt::LeftEdge | Qt::BottomEdge;
  const Qt::Edges bottomRight = Qt::RightEdge | Qt::BottomEdge;
  // Each control is anchored against the opening size of what holds it: the window for the pages,
  // the pages' size for what lies on them.
  const QSize window = layout::kWindow;
  const QSize page = layout::kPages.size();
  anchors_->follow(pages_, all, window);
  anchors_->follow(versionLabel_, topRight, page);
  anchors_->follow(toolStrip_, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge, page);
  anchors_->follow(canvasPane_, all, page);
  anchors_->follow(positionLabel_, bottomLeft, page);
  anchors_->follow(formLabel_, bottomRight, page);
  anchors_->follow(zoomLabel_, bottomRight, page);
  for (int i = 0; i < 2; ++i) {
    anchors_->follow(slotCaption_[i], topRight, page);
    // The glyph needs no anchor of its own, since it moves with the box it is a child of.
    anchors_->follow(slotBox_[i], topRight, page);
    anchors_->follow(slotCode_[i], topRight, page);
  }
  anchors_->follow(paletteBox_, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge, page);
  // Measured against the palette box, its parent, not the page. Without the right edge the list
  // keeps its width and grows only in height with the box.
  anchors_->follow(palette_, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge, layout::kPalette.size());
  anchors_->follow(dimensionsBox_, bottomRight, page);
  anchors_->follow(sourceEdit_, all, page);
  anchors_->follow(rollView_, all, page);
}

// Nothing is ended or saved until the user has agreed to close, so a cancelled close leaves the
// rolls, the recovery copy and the settings as they were.
void MainWindow::closeEvent(QCloseEvent* event) {
  // A second close while the question is up waits for its answer.
  if (askingToClose_) {
    event->ignore();
    return;
  }
  askingToClose_ = true;
  // A question runs its own event loop, in which another close can arrive; the flag set around
  // this call is what that second close meets.
  const bool go = mayDiscardWork();
  // Cleared before the answer is looked at, so after a refusal the window can still be closed
  // later.
  askingToClose_ = false;
  if (!go) {
    event->ignore();
    return;
  }
  aboutRolls_->cancelAll();
  // Comes only once the work is saved or given up; ended before the question, a cancelled close
  // would go on without recovery.
  document_->recovery().end();
  saveSettings();
  event->accept();
}
