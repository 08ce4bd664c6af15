// The window's painting: the tool bar, the character slots and the palette.
#include "window/MainWindow.h"

#include "canvas/CanvasView.h"
#include "core/Version.h"
#include "tools/BrushBar.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "tools/ToolIcons.h"
#include "tools/ToolTable.h"
#include "widgets/ActionStrip.h"
#include "widgets/Anchors.h"
#include "widgets/FileDialogs.h"
#include "widgets/PageTabs.h"
#include "widgets/PaletteList.h"
#include "widgets/SlotWidgets.h"
#include "window/StartLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <array>

namespace {

const QColor kActiveSlot(0, 255, 255);  // cyan

QString styleTooltip(drawing::Style s) {
  return QStringLiteral("Box and line style: %1 (B); hold Ctrl to draw without joining")
      .arg(QLatin1String(drawing::styleName(s)));
}

}  // namespace

// The tool box, its strip, the slots and the palette's widgets have to exist before this runs.
// Signals are connected first and the starting values set last, so that changes signalled by those
// last calls reach showSlot and showActiveSlot.
void MainWindow::connectPaint() {
  // The strip's first button stands for no tool: checked, it leaves the tool as it was.
  // Its picture is blank: a bare text would show in its place.
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  auto* noTool = new QAction(QIcon(blank), QStringLiteral("ico-pick"), this);
  noTool->setObjectName(QStringLiteral("noToolAction"));
  noTool->setCheckable(true);
  // The button shares the tools' group but stays out of editorKeys_, so updateEditorKeys leaves it
  // as it is on other pages.
  toolBox_->group()->addAction(noTool);
  toolStrip_->addButton(noTool, start_layout::kIcoPickLength);
  // Every tool the box gets, now or later, has its key and its button.
  connect(toolBox_.get(), &ToolBox::added, this, [this](Tool& tool) {
    // This is connected ahead of the first addTools call below: a tool announced earlier would be
    // missed and have neither key nor button.
    QAction* a = toolBox_->actionFor(tool);
    addAction(a);
    toolStrip_->addButton(a);
    // updateEditorKeys may not run again for a while, so a tool added later takes its state from
    // the page shown now.
    a->setEnabled(currentPage() == Editor);
    editorKeys_ << a;
  });
  // A tool's file, such as a font, comes through the window's dialogs.
  toolBox_->context().chooseFile = [this](const QString& title, const QStringList& filters) {
    return fileDialogs().choose(FileDialogs::Kind::Open, this, prompts(), filters, title, dialogFolder());
  };
  // Buttons are added as the tools arrive, so the order of the calls puts the style button between
  // the two groups.
  addTools(*toolBox_, ToolRow::Group::First);
  styleAction_ = new QAction(QStringLiteral("Box style"), this);
  styleAction_->setObjectName(QStringLiteral("styleAction"));
  styleAction_->setShortcut(QKeySequence(Qt::Key_B));
  addAction(styleAction_);
  toolStrip_->addButton(styleAction_);
  editorKeys_ << styleAction_;
  auto showStyle = [this](drawing::Style s) {
    styleAction_->setIcon(tool_icons::style(s));
    styleAction_->setToolTip(styleTooltip(s));
  };
  // styleChanged tells of changes only, so the first style is shown by hand.
  showStyle(toolBox_->style());
  connect(styleAction_, &QAction::triggered, toolBox_.get(), &ToolBox::cycleStyle);
  connect(toolBox_.get(), &ToolBox::styleChanged, this, showStyle);
  addTools(*toolBox_, ToolRow::Group::Later);
  connectBrushBar();

  QAction* swap = makeAction(QStringLiteral("swapSlotsAction"), QStringLiteral("Swap the slots"), {QKeySequence(Qt::Key_X)});
  connect(swap, &QAction::triggered, characters_.get(), &CharacterSlots::swap);
  editorKeys_ << swap;
  // The key in the tip is read from the action once, here; a shortcut changed later would not
  // alter the tip.
  for (ColorBox* box : slotBox_)
    box->setToolTip(QStringLiteral("A click makes this the slot the palette fills; %1 swaps the two slots")
                         .arg(swap->shortcut().toString(QKeySequence::NativeText)));

  for (const PaletteCategory& c : PaletteCategories()) paletteCategory_->addItem(c.name);
  connect(paletteCategory_, &QComboBox::activated, this, &MainWindow::showPaletteCategory);
  // Row -1 means the list has no current entry, and then the active slot keeps its code.
  connect(palette_, &PaletteList::codeChosen, this, [this] {
    if (palette_->currentRow() >= 0) characters_->fillActive(palette_->currentCode());
  });
  for (int i = 0; i < 2; ++i) {
    // Slots count from 1 and the widget arrays from 0: slotBox_[0] goes with slot 1, slotBox_[1]
    // with slot 2.
    const auto slot = CharacterSlots::Slot(i + 1);
    connect(slotBox_[i], &ColorBox::clicked, this, [this, slot] { characters_->setActive(slot); });
    connect(slotGlyph_[i], &GlyphLabel::clicked, this, [this, slot] { characters_->setActive(slot); });
  }
  connect(characters_.get(), &CharacterSlots::codeChanged, this, [this](CharacterSlots::Slot s) { showSlot(s); });
  connect(characters_.get(), &CharacterSlots::activeChanged, this, &MainWindow::showActiveSlot);

  // As the editor starts: every code of the palette, the point brush, the
  // primary slot active with the full block and a space in the secondary.
  paletteCategory_->setCurrentIndex(0);
  // activated is sent for a user's choice only, not for setCurrentIndex, so the list has to be
  // filled by a call.
  showPaletteCategory();
  characters_->setActive(CharacterSlots::Primary);
  characters_->setCode(CharacterSlots::Primary, CellChar(219));
  characters_->setCode(CharacterSlots::Secondary, CellChar(' '));
  versionLabel_->setText(QStringLiteral("ver ") + QString::fromLatin1(glyphmill::version()));
  updateEditorKeys();
}

void MainWindow::connectBrushBar() {
  auto* bar = brushBar_ = new BrushBar(*toolBox_, pages_->page(Editor));
  bar->setObjectName(QStringLiteral("brushBar"));
  bar->setGeometry(start_layout::kBrushBar);
  QAction* smaller =
      makeAction(QStringLiteral("brushSmallerAction"), QStringLiteral("Smaller brush"), {QKeySequence(Qt::Key_BracketLeft)});
  QAction* larger =
      makeAction(QStringLiteral("brushLargerAction"), QStringLiteral("Larger brush"), {QKeySequence(Qt::Key_BracketRight)});
  // The size is read at each press, so from 3 this asks for 2 and the larger key for 4.
  connect(smaller, &QAction::triggered, this, [this] { toolBox_->setBrushSize(toolBox_->brushSize() - 1); });
  connect(larger, &QAction::triggered, this, [this] { toolBox_->setBrushSize(toolBox_->brushSize() + 1); });
  bar->setSizeKeys(smaller->shortcut(), larger->shortcut());
  editorKeys_ << smaller << larger;
  // Beside the slots, it keeps to the right edge with them.
  anchors_->follow(bar, Qt::TopEdge | Qt::RightEdge, start_layout::kPages.size());
}

// Takes the slot's number from 1. An empty slot shows no glyph and the number 0; a space gives one
// byte and the number 32.
void MainWindow::showSlot(int slot) {
  const CellChar c = characters_->code(CharacterSlots::Slot(slot));
  slotGlyph_[slot - 1]->setCodes(c ? QByteArray(1, char(*c)) : QByteArray());
  slotCode_[slot - 1]->setText(QString::number(c ? int(*c) : 0));
}

// palette() is the window's own QPalette, not the character list palette_.
void MainWindow::showActiveSlot() {
  for (int i = 0; i < 2; ++i)
    slotBox_[i]->setColor(characters_->active() == i + 1 ? kActiveSlot : palette().color(QPalette::Button));
}

// The category is found by its name, not its index. The list is cleared first, so a name that
// matches none leaves it empty.
void MainWindow::showPaletteCategory() {
  const QString text = paletteCategory_->currentText();
  palette_->clear();
  for (const PaletteCategory& c : PaletteCategories()) {
    if (text != c.name) continue;
    palette_->setColumns(c.columns);
    palette_->showCodes(c.firstCode, c.lastCode);
  }
}

void MainWindow::updateEditorKeys() {
  const bool on = currentPage() == Editor;
  for (QAction* a : std::as_const(editorKeys_)) a->setEnabled(on);
}
