#pragma once
#include "app/FMain.h"
#include "app/Prompts.h"
#include "files/MDialog.h"
#include "model/Picture.h"

#include <QObject>
#include <QRegion>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

// Answers questions from a script and records everything asked and told.
// A question with no scripted answer is recorded and answered None.
class ScriptedPrompts : public Prompts {
 public:
  Answer Ask(QWidget* owner, const QString& text, Choice choice, const QString& title) override;
  void Tell(QWidget* owner, const QString& text) override;

  std::deque<Answer> answers;
  QStringList asked;   // "title|text"
  std::vector<Choice> choices;  // the buttons each question offered
  QStringList told;
};

// A loaded main window with scripted prompts, shown on the offscreen screen.
struct Window {
  Window();
  ~Window();
  ScriptedPrompts prompts;
  std::unique_ptr<FMain> main;
  FMain* operator->() { return main.get(); }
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
  QString Choose(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters, const QString& title,
                 const QString& directory) override;
  std::deque<QString> paths;
  std::vector<Call> calls;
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

// Text helpers for tests: "A\r\nB" from a readable literal.
QByteArray bytes(const char* s);
