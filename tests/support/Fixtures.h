#pragma once
#include "core/Picture.h"
#include "widgets/CellReadout.h"
#include "widgets/FileDialogs.h"
#include "widgets/PropertiesDialog.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QRegion>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ActionStrip;
class CanvasView;
class ColorBox;
class GlyphLabel;
class PageTabs;
class PaletteList;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class SourceEdit;

// Answers questions from a script and records everything asked and told.
// A question with no scripted answer is recorded and answered None.
class ScriptedPrompts : public Prompts {
 public:
  Answer ask(QWidget* owner, const QString& text, Choice choice, const QString& title) override;
  void tell(QWidget* owner, const QString& text) override;
  // Answered from numbers (none when it runs out); asked records "title|label".
  std::optional<int> askNumber(QWidget* owner, const QString& title, const QString& label, int value, int min,
                               int max) override;

  std::deque<std::optional<int>> numbers;
  std::deque<Answer> answers;
  QStringList asked;            // "title|text"
  std::vector<Choice> choices;  // the buttons each question offered
  QStringList told;
};

// A main window with scripted prompts, shown on the offscreen screen, and
// its controls found by their object names as a user would find them.
struct Window {
  explicit Window(MainWindow::Layout layout = MainWindow::Layout::Classic);
  ~Window();
  ScriptedPrompts prompts;
  std::unique_ptr<MainWindow> main;
  MainWindow* operator->() { return main.get(); }

  Picture& picture();
  // A cell written as a stroke would write it, one step of its own.
  void setCell(int row, int col, CellChar code);

  template <typename W>
  W* find(const char* name) const {
    return main->findChild<W*>(QLatin1String(name));
  }
  QAction* action(const char* name) const;
  // The button on a bar that shows the action.
  QToolButton* button(const char* actionName) const;
  CanvasView* canvas() const;
  QFrame* canvasFrame() const;
  QScrollBar* horizontalBar() const;
  QScrollBar* verticalBar() const;
  PageTabs* pages() const;
  SourceEdit* sourceEdit() const;
  QLineEdit* rowsEdit() const;
  QLineEdit* columnsEdit() const;
  QPushButton* setDimensionsButton() const;
  QPushButton* cancelDimensionsButton() const;
  CellReadout* positionLabel() const;
  QLabel* formLabel() const;
  QLabel* zoomLabel() const;
  QLabel* versionLabel() const;
  PaletteList* palette() const;
  QComboBox* paletteCategory() const;
  // Slot 1 (primary) or 2 (secondary).
  ColorBox* slotBox(int slot) const;
  GlyphLabel* slotGlyph(int slot) const;
  QLabel* slotCode(int slot) const;
  ActionStrip* fileBar() const;
  ActionStrip* toolStrip() const;
  // The name of the current tool ("Point", "Line").
  QString currentTool() const;

  // Mouse events on the canvas at the centre of a cell (or at a point of
  // the canvas), as the user makes them.
  void press(int row, int col, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void moveTo(int row, int col, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void release(int row, int col, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void mouseAt(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = {});
  // A press on the first cell, a move through each of the others and a
  // release on the last.
  void drag(std::initializer_list<std::pair<int, int>> cells, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = {});
};

// Answers the open and save dialogs from a queue of paths ("" when it runs
// out, as a cancelled dialog) and records each call.
class ScriptedDialogs : public FileDialogs {
 public:
  struct Call {
    Kind kind;
    QStringList filters;
    QString title;
    QString directory;
  };
  QString choose(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters, const QString& title,
                 const QString& directory) override;
  // The filter each filtered choice is made under, the one it opens on
  // when none is left; selected: the ones it opened on.
  Chosen chooseFiltered(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters,
                        qsizetype selected, const QString& defaultSuffix, const QString& title,
                        const QString& directory) override;
  std::deque<QString> paths;
  std::deque<qsizetype> filters;
  std::vector<qsizetype> selected;
  std::vector<Call> calls;
};

// Answers the Properties dialog: each call gets the next edit of the
// fields it is shown (none, as a cancel, when they run out) and records
// what it was shown.
class ScriptedPropertiesEditor : public PropertiesEditor {
 public:
  std::optional<sauce::Fields> edit(QWidget* owner, const sauce::Fields& current) override;
  std::deque<std::function<void(sauce::Fields&)>> edits;
  std::vector<sauce::Fields> shown;
};

// A scratch folder of the test's own, and its files.
struct ScratchFolder {
  QString path(const QString& name) const { return dir.filePath(name); }
  // Writes the file and returns its path.
  QString write(const QString& name, const QByteArray& content) const;
  // The file's bytes, or "<unreadable>".
  static QByteArray read(const QString& path);
  QTemporaryDir dir;
};

// Notes the cells written, in order.
class WriteLog : public PictureObserver {
 public:
  void cellChanged(int row, int col) override { cells.emplace_back(row, col); }
  void pictureReset() override {}
  std::vector<std::pair<int, int>> cells;
};

// Collects the regions a widget it filters is asked to repaint.
class PaintProbe : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override;
  QRegion region;
};

// Runs check as the user runs it: as root, in a child made nobody, to whom
// folders closed to others are closed (root may write anywhere). The exit
// status: 0 when check held, 1 when it did not, 2 when the child could not
// become nobody; as any other user, check's outcome as 0 or 1.
int asNobody(const std::function<bool()>& check);

// Text helpers for tests: "A\r\nB" from a readable literal.
QByteArray bytes(const char* s);
