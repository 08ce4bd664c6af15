// The window's menus: the same actions as the bars and keys, each showing
// its key; the recent files; full screen; and the list of every key.
#include "window/MainWindow.h"

#include "core/Drawing.h"
#include "tools/Tool.h"
#include "tools/ToolBox.h"
#include "widgets/KeysDialog.h"
#include "widgets/Keys.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {

// An action another part of the window made, found by its name.
void addNamed(QWidget* owner, QMenu* menu, const char* name) {
  // Only direct children of the owner are searched, and a name that matches nothing adds nothing
  // without a word. So the action must exist, under exactly this object name, before the menus are
  // built; a renamed action simply drops out of its menu.
  if (auto* a = owner->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly)) menu->addAction(a);
}

}  // namespace

// Runs once the shared actions, the tool box and the font group exist, since it takes them as they
// stand. It must come before connectLook, which places its rulers item in the View menu made here.
void MainWindow::connectMenus() {
  fullScreenAction_ = makeAction(QStringLiteral("fullScreenAction"), QStringLiteral("Full Screen"),
                                 keys::standard(QKeySequence::FullScreen, {QKeySequence(Qt::Key_F11)}),
                                 {QKeySequence(Qt::Key_F11)});
  fullScreenAction_->setCheckable(true);
  connect(fullScreenAction_, &QAction::toggled, this, [this](bool on) {
    // The action is also checked from changeEvent, after the window has already changed. Then both
    // sides agree and nothing more is done, which keeps the two from calling each other in a loop.
    if (on == isFullScreen()) return;
    if (on) {
      // Read before showFullScreen, which takes the maximized state off the window; read
      // afterwards it would be false, and leaving full screen would always end in a normal window.
      wasMaximized_ = isMaximized();
      geometryBeforeFullScreen_ = saveGeometry();
      showFullScreen();
      return;
    }
    geometryBeforeFullScreen_.clear();
    if (wasMaximized_) showMaximized();
    else showNormal();
  });
  keysAction_ = makeAction(QStringLiteral("keysAction"), QStringLiteral("Keys"), {});
  connect(keysAction_, &QAction::triggered, this, &MainWindow::showKeys);
  QAction* about = makeAction(QStringLiteral("aboutAction"), QStringLiteral("About Glyphmill"), {});
  connect(about, &QAction::triggered, this, [this] { showPage(About); });
  clearRecentAction_ = makeAction(QStringLiteral("clearRecentAction"), QStringLiteral("Clear"), {});
  connect(clearRecentAction_, &QAction::triggered, this, [this] { setRecentFiles({}); });

  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("menuBar"));

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  file->addAction(newAction_);
  file->addAction(openAction_);
  recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
  recentMenu_->setObjectName(QStringLiteral("recentMenu"));
  file->addSeparator();
  file->addAction(saveAction_);
  file->addAction(saveAsAction_);
  file->addAction(exportAction_);
  file->addAction(exportTerminalAction_);
  addNamed(this, file, "propertiesAction");
  file->addSeparator();
  file->addAction(joinAction_);
  file->addAction(reconnectAction_);
  file->addAction(leaveAction_);
  file->addSeparator();
  file->addAction(quitAction_);

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("editMenu"));
  edit->addAction(undoAction_);
  edit->addAction(redoAction_);
  edit->addSeparator();
  for (const char* name : {"cutAction", "copyAction", "copyTextAction", "pasteAction", "deleteAction"})
    addNamed(this, edit, name);
  edit->addSeparator();
  addNamed(this, edit, "selectAllAction");
  addNamed(this, edit, "flipLeftRightAction");
  addNamed(this, edit, "flipTopBottomAction");
  addNamed(this, edit, "gradientAction");

  viewMenu_ = bar->addMenu(QStringLiteral("&View"));
  viewMenu_->setObjectName(QStringLiteral("viewMenu"));
  viewMenu_->addAction(zoomInAction_);
  viewMenu_->addAction(zoomOutAction_);
  viewMenu_->addAction(zoomResetAction_);
  addNamed(this, viewMenu_, "fitAction");
  viewMenu_->addSeparator();
  QMenu* fonts = viewMenu_->addMenu(QStringLiteral("&Font"));
  fonts->setObjectName(QStringLiteral("fontMenu"));
  // These are the action objects connectFonts made, not copies, so the check mark it moves when
  // the face changes shows here too.
  fonts->addActions(fontActions_->actions());
  viewMenu_->addSeparator();
  addNamed(this, viewMenu_, "columnGuideAction");
  addNamed(this, viewMenu_, "guideColumnAction");
  addNamed(this, viewMenu_, "gridAction");
  addNamed(this, viewMenu_, "blinkAction");
  viewMenu_->addSeparator();
  viewMenu_->addAction(fullScreenAction_);

  toolsMenu_ = bar->addMenu(QStringLiteral("&Tools"));
  toolsMenu_->setObjectName(QStringLiteral("toolsMenu"));
  for (const auto& t : toolBox_->tools()) toolsMenu_->addAction(toolBox_->actionFor(*t));
  // Kept as the mark that later tools are inserted before, so they join the end of the tool list
  // rather than landing below the box styles and brush commands.
  toolsMenuEnd_ = toolsMenu_->addSeparator();
  // Tools the box gets later join the list.
  connect(toolBox_.get(), &ToolBox::added, this,
          [this](Tool& tool) { toolsMenu_->insertAction(toolsMenuEnd_, toolBox_->actionFor(tool)); });
  QMenu* styles = toolsMenu_->addMenu(QStringLiteral("Box Style"));
  styles->setObjectName(QStringLiteral("styleMenu"));
  // A QActionGroup is exclusive unless told otherwise, so checking one style unchecks the one
  // before it.
  auto* styleGroup = new QActionGroup(styles);
  for (int i = 0; i < drawing::kStyleCount; ++i) {
    // The cast relies on the styles being numbered from 0 to kStyleCount - 1 without gaps.
    const auto style = drawing::Style(i);
    QAction* a = styles->addAction(QLatin1String(drawing::styleName(style)));
    a->setObjectName(QStringLiteral("style%1Action").arg(i));
    a->setCheckable(true);
    a->setChecked(style == toolBox_->style());
    styleGroup->addAction(a);
    // The signal triggered comes from the user's choice and not from setChecked, so the check mark
    // that styleChanged sets below does not call setStyle again.
    connect(a, &QAction::triggered, this, [this, style] { toolBox_->setStyle(style); });
    connect(toolBox_.get(), &ToolBox::styleChanged, a, [a, style](drawing::Style s) { a->setChecked(s == style); });
  }
  toolsMenu_->addAction(styleAction_);
  addNamed(this, toolsMenu_, "brushSmallerAction");
  addNamed(this, toolsMenu_, "brushLargerAction");
  addNamed(this, toolsMenu_, "swapSlotsAction");

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("helpMenu"));
  help->addAction(keysAction_);
  help->addAction(about);

  // Fills the submenu for the first time, with whatever list was set before the menu existed.
  showRecentFiles();
}

// The window system can change full screen without the action, so the check mark is taken from the
// window itself. Such events can arrive before connectMenus has made the action, hence the null
// test.
void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && fullScreenAction_) fullScreenAction_->setChecked(isFullScreen());
}

void MainWindow::rememberFile(const QString& path) {
  // Made absolute so that a file opened by a relative path and by its full path is one entry.
  // Taking it out before putting it in front moves a known file up: with a, b, c listed,
  // remembering c gives c, a, b.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  lastFolder_ = QFileInfo(absolute).absolutePath();
  QStringList recent = recentFiles_;
  recent.removeAll(absolute);
  recent.prepend(absolute);
  setRecentFiles(recent);
}

void MainWindow::setRecentFiles(const QStringList& files) {
  // Newest files stand first, so cutting the list to kRecentFiles drops the oldest ones.
  recentFiles_ = files.mid(0, kRecentFiles);
  showRecentFiles();
  emit settingsChanged();
}

void MainWindow::showRecentFiles() {
  // The list may be set before connectMenus has made the menu; its last call then shows it.
  if (!recentMenu_) return;
  // This deletes the file items, which the menu itself made. The Clear action was made outside the
  // menu, so it survives and can be added again below.
  recentMenu_->clear();
  for (int i = 0; i < recentFiles_.size(); ++i) {
    const QString& path = recentFiles_[i];
    // "&1" to "&9", then "1&0": each item has its key.
    const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
    QAction* a = recentMenu_->addAction(QStringLiteral("%1  %2").arg(number, QDir::toNativeSeparators(path)));
    a->setObjectName(QStringLiteral("recentFile%1Action").arg(i + 1));
    // The path is captured as a copy, so the item does not depend on the list, which opening a
    // file may reorder.
    connect(a, &QAction::triggered, this, [this, path] {
      if (mayDiscardWork()) openFile(path);
    });
  }
  // With no files the menu holds just the Clear item, disabled.
  if (!recentFiles_.isEmpty()) recentMenu_->addSeparator();
  recentMenu_->addAction(clearRecentAction_);
  clearRecentAction_->setEnabled(!recentFiles_.isEmpty());
}

void MainWindow::showKeys() {
  // The dialog is made on first use and kept, but its rows are gathered afresh on each call, so
  // tools and shortcuts added since are listed.
  if (!keysDialog_) {
    keysDialog_ = new KeysDialog(this);
    keysDialog_->setObjectName(QStringLiteral("keysDialog"));
  }
  QList<KeysDialog::Row> rows;
  // Every menu's commands with their keys, then the keys no command names.
  for (QAction* menuAction : menuBar()->actions()) {
    QMenu* menu = menuAction->menu();
    if (!menu) continue;
    // Takes out the mark of the menu's access key: "&File" heads its rows as "File".
    const QString section = QString(menu->title()).remove(u'&');
    for (QAction* a : menu->actions()) {
      // Submenus are not entered, so the fonts, box styles and recent files get no rows; neither
      // does a command without a shortcut.
      if (a->isSeparator() || a->menu() || a->shortcuts().isEmpty()) continue;
      QStringList keysText;
      for (const QKeySequence& k : a->shortcuts()) keysText << k.toString(QKeySequence::NativeText);
      rows.append({section, a->text(), keysText.join(QStringLiteral(", "))});
    }
  }
  // These mouse gestures belong to no action, so the rows are written by hand: a change in how the
  // canvas or colour bar answers the mouse has to be repeated here.
  const QString canvas = QStringLiteral("Canvas");
  rows.append({canvas, QStringLiteral("Paint with the primary slot's character"), QStringLiteral("Left button")});
  rows.append({canvas, QStringLiteral("Paint with the secondary slot's character"), QStringLiteral("Right button")});
  rows.append({canvas, QStringLiteral("Keep a line straight"), QStringLiteral("Shift+drag")});
  rows.append({canvas, QStringLiteral("Pick a cell's colours alone (Picker)"), QStringLiteral("Shift+click")});
  rows.append({canvas, QStringLiteral("Half block: the foreground into the half under the pointer"),
               QStringLiteral("Left button")});
  rows.append({canvas, QStringLiteral("Half block: the background into the half under the pointer"),
               QStringLiteral("Right button")});
  rows.append({canvas, QStringLiteral("Choose the foreground, the background (colour bar)"),
               QStringLiteral("Left click, right click")});
  rows.append({canvas, QStringLiteral("Draw a line or box without joining"), QStringLiteral("Ctrl+drag")});
  rows.append({canvas, QStringLiteral("Scroll; sideways with Shift"), QStringLiteral("Wheel, Shift+Wheel")});
  rows.append({canvas, QStringLiteral("Zoom about the pointer"), QStringLiteral("Ctrl+Wheel")});
  rows.append({canvas, QStringLiteral("Drop what is under way, or the selection"), QStringLiteral("Esc")});
  keysDialog_->setRows(rows);
  keysDialog_->show();
  // The dialog may still be open behind the window, where show alone would change nothing; raising
  // and activating bring it to the front.
  keysDialog_->raise();
  keysDialog_->activateWindow();
}
