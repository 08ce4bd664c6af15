#pragma once
// The open and save dialogs, behind a seam so tests answer them.
#include <QFileDialog>
#include <QString>
#include <QStringList>

class Prompts;

class FileDialogs {
 public:
  enum class Kind { Open, Save };
  virtual ~FileDialogs() = default;
  // The chosen path, or "" when the user gave none. nameFilters are in
  // QFileDialog's form ("All Files (*)"); prompts asks the dialog's own
  // questions (replace, not found). directory may end in a file name, which
  // the dialog then offers.
  virtual QString choose(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters,
                         const QString& title, const QString& directory) = 0;

  // The chosen path and which of nameFilters it was chosen under.
  struct Chosen {
    QString path;
    qsizetype filter = 0;
  };
  // As choose, with the dialog opening on filter `selected` and a typed name
  // with no extension given defaultSuffix (none when empty).
  virtual Chosen chooseFiltered(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters,
                                qsizetype selected, const QString& defaultSuffix, const QString& title,
                                const QString& directory) {
    (void)defaultSuffix;
    return {choose(kind, owner, prompts, nameFilters, title, directory), selected};
  }
};

// Qt's own dialog, never the platform's, so it behaves alike everywhere.
class StandardFileDialogs : public FileDialogs {
 public:
  QString choose(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters, const QString& title,
                 const QString& directory) override;
  Chosen chooseFiltered(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters,
                        qsizetype selected, const QString& defaultSuffix, const QString& title,
                        const QString& directory) override;
  static StandardFileDialogs& shared();
};

// A modal file dialog whose accept asks before replacing a file (save) and
// refuses a file that is not there (open); a "no" keeps it open.
class FileDialog : public QFileDialog {
  Q_OBJECT
 public:
  FileDialog(QWidget* owner, Prompts& prompts, FileDialogs::Kind kind, const QStringList& nameFilters,
             const QString& title, const QString& directory);

  void accept() override;

 private:
  Prompts& prompts_;
  FileDialogs::Kind kind_;
};

// "desc|pattern|desc|pattern[|]" as QFileDialog name filters. A pattern may
// list several globs split by ";"; "*.*" means every file, as it did where
// the format comes from, and so becomes "*".
QStringList nameFiltersOf(const QString& filter);
