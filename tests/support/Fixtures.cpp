/*
 * Drives a real main window from test code, with its questions, file dialogs and property edits
 * answered from queues. Window builds the MainWindow on its own scripted prompts, finds controls
 * by object name and turns cell positions into mouse events for the canvas. The scripted classes
 * record each call and then take the front of their queue, so answers have to be queued before the
 * action that asks; an empty queue gives no answer, path or edit. The remaining helpers handle
 * scratch files, collect repainted regions and run a check without root's rights.
 */
#include "support/Fixtures.h"

#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "tools/ToolBox.h"
#include "widgets/ActionStrip.h"
#include "widgets/PageTabs.h"
#include "widgets/PaletteList.h"
#include "widgets/SlotWidgets.h"
#include "widgets/SourceEdit.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

Answer ScriptedPrompts::ask(QWidget*, const QString& text, Choice choice, const QString& title) {
  asked << (title + QLatin1Char('|') + text);
  choices.push_back(choice);
  if (answers.empty()) return Answer::None;
  const Answer a = answers.front();
  answers.pop_front();
  return a;
}

void ScriptedPrompts::tell(QWidget*, const QString& text) { told << text; }

std::optional<int> ScriptedPrompts::askNumber(QWidget*, const QString& title, const QString& label, int, int min,
                                              int max) {
  asked << (title + QLatin1Char('|') + label);
  if (numbers.empty()) return std::nullopt;
  std::optional<int> n = numbers.front();
  // Taken off before the range check, so a number out of range is used up too. A queued nullopt
  // acts as a cancel at that place in the script, with later numbers still to come.
  numbers.pop_front();
  if (n && (*n < min || *n > max)) return std::nullopt;  // a real box allows no other
  return n;
}

// The window gets a pointer to prompts, which is declared before main and so is built first and
// destroyed last.
Window::Window(MainWindow::Layout layout) : main(std::make_unique<MainWindow>(&prompts)) {
  // The tests find controls at their classic places unless they ask for the workspace.
  if (layout == MainWindow::Layout::Classic) {
    main->setLayoutMode(layout);
    main->resize(main->minimumSize());
  }
  // Repaints counted write by write; the pacing has its own tests.
  main->canvas().setFramePacing(false);
  main->show();
  (void)QTest::qWaitForWindowExposed(main.get());
}

Window::~Window() = default;

Picture& Window::picture() { return main->document().picture(); }

void Window::setCell(int row, int col, CellChar code) { picture().set(row, col, code); }

QAction* Window::action(const char* name) const {
  // The tools' actions belong to the tool box, the others to the window.
  QAction* a = find<QAction>(name);
  if (!a) a = main->toolBox().findChild<QAction*>(QLatin1String(name));
  // Records the failure but does not stop the test, since a fatal check needs a function returning
  // void; the caller still gets the null.
  EXPECT_NE(a, nullptr) << name;
  return a;
}

QToolButton* Window::button(const char* actionName) const {
  // The button's object name is the action's with "Button" added, so "open" looks for
  // "openButton". Unlike action(), a name not found gives null without a failure.
  return find<QToolButton>((QByteArray(actionName) + "Button").constData());
}

CanvasView* Window::canvas() const { return find<CanvasView>("canvas"); }
QFrame* Window::canvasFrame() const { return find<QFrame>("canvasFrame"); }
QScrollBar* Window::horizontalBar() const { return find<QScrollBar>("horizontalBar"); }
QScrollBar* Window::verticalBar() const { return find<QScrollBar>("verticalBar"); }
PageTabs* Window::pages() const { return find<PageTabs>("pages"); }
SourceEdit* Window::sourceEdit() const { return find<SourceEdit>("sourceEdit"); }
QLineEdit* Window::rowsEdit() const { return find<QLineEdit>("rowsEdit"); }
QLineEdit* Window::columnsEdit() const { return find<QLineEdit>("columnsEdit"); }
QPushButton* Window::setDimensionsButton() const { return find<QPushButton>("setDimensions"); }
QPushButton* Window::cancelDimensionsButton() const { return find<QPushButton>("cancelDimensions"); }
CellReadout* Window::positionLabel() const { return find<CellReadout>("positionLabel"); }
QLabel* Window::formLabel() const { return find<QLabel>("formLabel"); }
QLabel* Window::zoomLabel() const { return find<QLabel>("zoomLabel"); }
QLabel* Window::versionLabel() const { return find<QLabel>("versionLabel"); }
PaletteList* Window::palette() const { return find<PaletteList>("palette"); }
QComboBox* Window::paletteCategory() const { return find<QComboBox>("paletteCategory"); }
ColorBox* Window::slotBox(int slot) const { return find<ColorBox>(slot == 1 ? "primarySlot" : "secondarySlot"); }
GlyphLabel* Window::slotGlyph(int slot) const {
  return find<GlyphLabel>(slot == 1 ? "primaryGlyph" : "secondaryGlyph");
}
QLabel* Window::slotCode(int slot) const { return find<QLabel>(slot == 1 ? "primaryCode" : "secondaryCode"); }
ActionStrip* Window::fileBar() const { return find<ActionStrip>("fileBar"); }
ActionStrip* Window::toolStrip() const { return find<ActionStrip>("toolStrip"); }
QString Window::currentTool() const { return main->toolBox().rowOf(main->toolBox().current()).name; }

void Window::mouseAt(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                     Qt::KeyboardModifiers modifiers) {
  CanvasView* c = canvas();
  QMouseEvent e(type, at, c->mapToGlobal(at), button, held, modifiers);
  // Sent straight to the canvas and handled before this returns, so a test can check the effect on
  // its next line. The point is in the canvas's own coordinates.
  QApplication::sendEvent(c, &e);
}

void Window::press(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // On a press Qt counts the button among those held; on a release it no longer does, hence
  // NoButton there. A move has no button of its own, just the held ones.
  mouseAt(QEvent::MouseButtonPress, canvas()->cellRect(row, col).center(), button, button, modifiers);
}

void Window::moveTo(int row, int col, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
  mouseAt(QEvent::MouseMove, canvas()->cellRect(row, col).center(), Qt::NoButton, held, modifiers);
}

void Window::release(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  mouseAt(QEvent::MouseButtonRelease, canvas()->cellRect(row, col).center(), button, Qt::NoButton, modifiers);
}

void Window::drag(std::initializer_list<std::pair<int, int>> cells, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers) {
  if (cells.size() == 0) return;
  press(cells.begin()->first, cells.begin()->second, button, modifiers);
  // The cells between two points are not visited: {1,1}, {1,5} gives a press at column 1, then a
  // move and a release at column 5. A single cell gives a press and a release without a move.
  for (auto it = cells.begin() + 1; it != cells.end(); ++it) moveTo(it->first, it->second, button, modifiers);
  release((cells.end() - 1)->first, (cells.end() - 1)->second, button, modifiers);
}

QString ScriptedDialogs::choose(Kind kind, QWidget*, Prompts&, const QStringList& nameFilters, const QString& title,
                                const QString& directory) {
  calls.push_back({kind, nameFilters, title, directory});
  if (paths.empty()) return QString();
  const QString p = paths.front();
  paths.pop_front();
  return p;
}

FileDialogs::Chosen ScriptedDialogs::chooseFiltered(Kind kind, QWidget* owner, Prompts& prompts,
                                                   const QStringList& nameFilters, qsizetype selected,
                                                   const QString&, const QString& title, const QString& directory) {
  // The parameter hides the member of the same name, hence this->.
  this->selected.push_back(selected);
  Chosen chosen{choose(kind, owner, prompts, nameFilters, title, directory), selected};
  // A filter is used up even when the path is empty, as in a cancelled dialog, so the two queues
  // must be filled with that in mind.
  if (!filters.empty()) {
    chosen.filter = filters.front();
    filters.pop_front();
  }
  return chosen;
}

std::optional<sauce::Fields> ScriptedPropertiesEditor::edit(QWidget*, const sauce::Fields& current) {
  shown.push_back(current);
  if (edits.empty()) return std::nullopt;
  // The edit works on a copy, so shown keeps the fields as they were before it.
  sauce::Fields f = current;
  edits.front()(f);
  edits.pop_front();
  return f;
}

QString ScratchFolder::write(const QString& name, const QByteArray& content) const {
  QFile f(path(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
  // The file is closed as f goes out of scope, so its content is written out by the time the
  // caller has the path.
  return f.fileName();
}

QByteArray ScratchFolder::read(const QString& p) {
  QFile f(p);
  // The marker tells a file that cannot be opened from an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool PaintProbe::eventFilter(QObject*, QEvent* e) {
  // Regions add up over all paint events until the test clears region. Returning false lets the
  // widget paint as usual.
  if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
  return false;
}

int asNobody(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check() ? 0 : 1;
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    // The group goes first: once setuid has given up root, setgid would no longer be allowed. The
    // child then leaves by _exit, which skips the exit handlers and buffered output copied from
    // the parent. What check changes in memory stays in the child.
    const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(!dropped ? 2 : check() ? 0 : 1);
  }
  int status = 0;
  // A child ended by a signal has no exit status and counts as 2, not as a check that failed.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
  return WEXITSTATUS(status);
}

QByteArray bytes(const char* s) { return QByteArray(s); }
