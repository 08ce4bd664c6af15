// The window's colours to paint with: the colour bar, the pen's keys, the
// Image menu (a picture coloured or plain, iCE colours) and colour-only mode.
#include "window/MainWindow.h"

#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "widgets/Anchors.h"
#include "widgets/ColourBar.h"
#include "widgets/PageTabs.h"
#include "widgets/Prompts.h"
#include "window/StartLayout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Whether any cell holds other colours than the default pair.
bool hasOtherColours(const CellGrid& grid) {
  // A plain grid has no colours to lose, so its cells are not looked through.
  if (!grid.coloured()) return false;
  for (std::size_t i = 0; i < grid.cellCount(); ++i)
    if (grid.attributeAtIndex(i) != colour::kDefaultAttribute) return true;
  return false;
}

}  // namespace

// The tool box, the slots and toolsMenu_ have to exist already. penActions gathers the pen's
// actions so that the same list serves editorKeys_ and the Image menu.
void MainWindow::connectPen() {
  colourBar_ = new ColourBar(pages_->page(Editor));
  colourBar_->setObjectName(QStringLiteral("colourBar"));
  colourBar_->setGeometry(start_layout::kColourBar);
  // Above the slots, it keeps to the right edge with them.
  anchors_->follow(colourBar_, Qt::TopEdge | Qt::RightEdge, start_layout::kPages.size());
  connect(colourBar_, &ColourBar::foregroundChosen, characters_.get(), &CharacterSlots::setForeground);
  connect(colourBar_, &ColourBar::backgroundChosen, characters_.get(), &CharacterSlots::setBackground);
  // A choice in the bar goes to the slots first; showColours runs when they report the new
  // attribute, whether the bar or a key changed it.
  connect(characters_.get(), &CharacterSlots::attributeChanged, this, &MainWindow::showColours);

  // Each row pairs a slots' method with a step of 1 or -1, so two methods serve four keys.
  struct Step {
    const char* name;
    const char* text;
    QKeySequence key;
    void (CharacterSlots::*step)(int);
    int by;
  };
  // As the peers' users have them: Ctrl and the arrows.
  const Step steps[] = {
      {"nextForegroundAction", "Next Foreground", QKeySequence(Qt::CTRL | Qt::Key_Down),
       &CharacterSlots::stepForeground, 1},
      {"previousForegroundAction", "Previous Foreground", QKeySequence(Qt::CTRL | Qt::Key_Up),
       &CharacterSlots::stepForeground, -1},
      {"nextBackgroundAction", "Next Background", QKeySequence(Qt::CTRL | Qt::Key_Right),
       &CharacterSlots::stepBackground, 1},
      {"previousBackgroundAction", "Previous Background", QKeySequence(Qt::CTRL | Qt::Key_Left),
       &CharacterSlots::stepBackground, -1},
  };
  QList<QAction*> penActions;
  for (const Step& s : steps) {
    QAction* a = makeAction(QLatin1String(s.name), QLatin1String(s.text), {s.key});
    // The method and the step are copied into the lambda, as the table is gone once this function
    // returns.
    connect(a, &QAction::triggered, this, [this, step = s.step, by = s.by] { (characters_.get()->*step)(by); });
    penActions << a;
  }
  // Plain X already swaps the two slots, see connectPaint, so the colours take Shift with it.
  QAction* swap = makeAction(QStringLiteral("swapColoursAction"), QStringLiteral("Swap Colours"),
                             {QKeySequence(Qt::SHIFT | Qt::Key_X)});
  connect(swap, &QAction::triggered, characters_.get(), &CharacterSlots::swapColours);
  penActions << swap;
  colourOnlyAction_ =
      makeAction(QStringLiteral("colourOnlyAction"), QStringLiteral("Colour Only"), {QKeySequence(Qt::Key_O)});
  colourOnlyAction_->setCheckable(true);
  colourOnlyAction_->setToolTip(QStringLiteral("The brushes and the fill paint the colours alone, keeping the "
                                               "characters (%1)")
                                    .arg(colourOnlyAction_->shortcut().toString(QKeySequence::NativeText)));
  // toggled also fires when code sets the check mark, so the context's flag follows the mark
  // however it changes.
  connect(colourOnlyAction_, &QAction::toggled, this, [this](bool on) { toolBox_->context().colourOnly = on; });
  penActions << colourOnlyAction_;
  editorKeys_ << penActions;
  colourBar_->setWhatsThis(QStringLiteral("Left click: the foreground; right click: the background"));

  coloursAction_ = makeAction(QStringLiteral("coloursAction"), QStringLiteral("Colours"), {});
  coloursAction_->setCheckable(true);
  coloursAction_->setToolTip(QStringLiteral("Each cell holds a foreground and a background colour"));
  // triggered does not fire when code sets the check mark, so showing a picture's state cannot
  // convert the picture.
  connect(coloursAction_, &QAction::triggered, this, [this](bool on) { setPictureColoured(on); });
  iceAction_ = makeAction(QStringLiteral("iceAction"), QStringLiteral("iCE Colours"), {});
  iceAction_->setCheckable(true);
  iceAction_->setToolTip(QStringLiteral("Backgrounds 8-15 are bright, not blinking"));
  connect(iceAction_, &QAction::triggered, this, [this] {
    Picture& picture = document_->picture();
    if (!picture.coloured()) return;
    // The look is changed in a copy and handed back whole. The new value comes from the picture's
    // own flag, not from the action's check mark.
    colour::Look look = picture.look();
    look.ice = !look.ice;
    picture.setStepName("iCE Colours");
    picture.setLook(std::move(look));
    showColours();
  });

  auto* image = new QMenu(QStringLiteral("&Image"), this);
  image->setObjectName(QStringLiteral("imageMenu"));
  image->addAction(coloursAction_);
  image->addAction(iceAction_);
  image->addSeparator();
  image->addActions(penActions);
  menuBar()->insertMenu(toolsMenu_->menuAction(), image);
}

void MainWindow::setPictureColoured(bool on) {
  Picture& picture = document_->picture();
  // Nothing is replaced when the picture is already as asked. The question comes only when colours
  // would be lost: a coloured picture whose cells all hold the default pair turns plain without
  // one.
  if (on != picture.coloured()) {
    if (!on && hasOtherColours(picture.grid()) &&
        prompts().ask(this,
                      QStringLiteral("The picture's colours will be lost: every cell keeps its character only. "
                                     "Make it plain?"),
                      Choice::YesNo, QString()) != Answer::Yes) {
      // The click has already moved the action's check mark while the picture kept its colours, so
      // the window's display is refreshed here too.
      showColours();
      return;
    }
    // The copy is altered and put in place by one replace call; a null look makes the grid plain.
    CellGrid grid = picture.grid();
    if (on) grid.setLook(colour::Look{});
    else grid.setLook(std::shared_ptr<const colour::Look>());
    picture.setStepName(on ? "Colours" : "Plain");
    picture.replace(std::move(grid));
  }
  showColours();
}
