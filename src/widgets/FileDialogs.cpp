/*
 * Turns "desc|pattern" text into Qt name filters and runs modal open and save dialogs that return
 * one path. choose and chooseFiltered each build a FileDialog on the stack and run it with exec.
 * Pressing the accept button lands in FileDialog::accept, which either puts a question or message
 * through prompts or hands over to QFileDialog::accept, and that ends exec. The path is read from
 * the dialog after exec has returned Accepted.
 */
#include "widgets/FileDialogs.h"

#include "widgets/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// "Text|*.txt; *.*" gains a closing "|", splits into "Text", "*.txt; *.*" and "", and gives "Text
// (*.txt *)". Empty text gives an empty list.
QStringList nameFiltersOf(const QString& filter) {
  QString f = filter;
  if (!f.endsWith(u'|')) f += u'|';
  const QStringList parts = f.split(u'|');
  QStringList out;
  // The last part is the empty text after the closing "|"; a description
  // left without a pattern is dropped.
  for (qsizetype i = 0; i + 2 < parts.size(); i += 2) {
    QStringList globs;
    for (const QString& g : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString glob = g.trimmed();
      if (!glob.isEmpty()) globs << (glob == QLatin1String("*.*") ? QStringLiteral("*") : glob);
    }
    // A pair whose pattern holds nothing but blanks and ";" is left out, so positions in the
    // result can differ from the pairs' positions in filter.
    if (globs.isEmpty()) continue;
    out << QStringLiteral("%1 (%2)").arg(parts[i], globs.join(u' '));
  }
  return out;
}

StandardFileDialogs& StandardFileDialogs::shared() {
  static StandardFileDialogs dialogs;
  return dialogs;
}

QString StandardFileDialogs::choose(Kind kind, QWidget* owner, Prompts& prompts, const QStringList& nameFilters,
                              const QString& title, const QString& directory) {
  FileDialog dialog(owner, prompts, kind, nameFilters, title, directory);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

FileDialogs::Chosen StandardFileDialogs::chooseFiltered(Kind kind, QWidget* owner, Prompts& prompts,
                                                  const QStringList& nameFilters, qsizetype selected,
                                                  const QString& defaultSuffix, const QString& title,
                                                  const QString& directory) {
  FileDialog dialog(owner, prompts, kind, nameFilters, title, directory);
  // An index out of range leaves the dialog on its own starting filter.
  if (selected >= 0 && selected < nameFilters.size()) dialog.selectNameFilter(nameFilters[selected]);
  dialog.setDefaultSuffix(defaultSuffix);
  if (dialog.exec() != QDialog::Accepted) return {QString(), selected};
  // indexOf gives -1 when the dialog's filter is not in the list, as with an empty nameFilters;
  // that is returned as 0. A cancelled dialog gives back selected unchanged.
  return {dialog.selectedFiles().value(0), std::max<qsizetype>(0, nameFilters.indexOf(dialog.selectedNameFilter()))};
}

FileDialog::FileDialog(QWidget* owner, Prompts& prompts, FileDialogs::Kind kind,
                                 const QStringList& nameFilters, const QString& title, const QString& directory)
    : QFileDialog(owner, title, directory), prompts_(prompts), kind_(kind) {
  // Set ahead of the modes and filters below, since Qt wants this option settled before other
  // properties change.
  setOption(QFileDialog::DontUseNativeDialog);
  // The replace question is ours, asked through the seam tests answer.
  setOption(QFileDialog::DontConfirmOverwrite);
  setWindowModality(Qt::ApplicationModal);
  if (kind == FileDialogs::Kind::Save) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
  } else {
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
  }
  if (!nameFilters.isEmpty()) setNameFilters(nameFilters);
}

void FileDialog::accept() {
  const QString path = selectedFiles().value(0);
  const QFileInfo info(path);
  // A folder (or nothing typed) is the dialog's own business: it opens the folder.
  if (path.isEmpty() || info.isDir()) {
    QFileDialog::accept();
    return;
  }
  const QString name = QDir::toNativeSeparators(path);
  if (kind_ == FileDialogs::Kind::Open) {
    if (!info.exists()) {
      prompts_.tell(this, QStringLiteral("%1\nThe file is not there. Check the name and try again.").arg(name));
      // Returning without the base accept leaves exec running, so the user can correct the name.
      return;
    }
  } else if (info.exists()) {
    // A new name is what a save dialog is for: only a replace is asked.
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name);
    // A question dismissed without an answer counts as a no here: nothing but Yes goes on to the
    // base accept.
    if (prompts_.ask(this, question, Choice::YesNo, windowTitle()) != Answer::Yes) return;
  }
  QFileDialog::accept();
}
