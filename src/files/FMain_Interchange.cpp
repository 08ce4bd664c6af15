// The form of the picture's file, PNG export and copying cells as text.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/TabControl.h"
#include "canvas/PngExport.h"
#include "files/MDialog.h"
#include "files/SafeFile.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QFile>
#include <QToolButton>
#include <iterator>

namespace {

// What a guess found, as the question names it: only what differs from
// code page 437 with CR LF.
QString found(fileform::Form form) {
  // The line end alone is not tested at the bottom: AskFileForm returns before asking when the
  // guess equals the default form, so a guess that is not UTF-8 gets here only because its line
  // ends differ.
  const bool utf8 = form.encoding == fileform::Encoding::Utf8;
  const bool lf = form.lineEnd == fileform::LineEnd::Lf;
  if (utf8 && lf) return QStringLiteral("UTF-8 text with LF line ends");
  if (utf8) return QStringLiteral("UTF-8 text");
  return QStringLiteral("text with LF line ends");
}

}  // namespace

void FMain::connectInterchange() {
  auto addKey = [this](const QString& name, const QKeySequence& key, void (FMain::*slot)()) {
    QAction* action = addWindowAction(name, {key});
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  act_Export = addKey(QStringLiteral("Export as PNG"), QKeySequence(Qt::CTRL | Qt::Key_E), &FMain::FileExport);
  // The button gets no slot here, as its click reaches FileExport through tlb_Source_ButtonClick.
  // Its tool tip is the action's, so the action has to be made first.
  tlb_Source->ButtonByKey(QStringLiteral("export"))->Widget()->setToolTip(act_Export->toolTip());
  act_CopyText = addKey(QStringLiteral("Copy picture as text"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                        &FMain::CopyPictureAsText);
  ShowFileForm();
}

void FMain::ShowFileForm() {
  const fileform::Form form = fileForm();
  lbl_Form->setText(fileform::shortName(form));
  lbl_Form->setToolTip(QStringLiteral("The picture's file: %1").arg(fileform::description(form)));
}

// Returns whether the open goes on, not whether the guess was right. Yes puts the guess in form,
// No leaves the default there, and any other answer returns false, on which OpenPath stops with
// the current picture untouched.
bool FMain::AskFileForm(fileform::Form guess, fileform::Form& form) {
  form = fileform::Form();
  if (guess == fileform::Form()) return true;
  const Answer answer =
      prompts().Ask(this, QStringLiteral("This file looks like %1. Read it as such?").arg(found(guess)),
                    Choice::YesNo, QStringLiteral("Open File"));
  if (answer == Answer::Yes) form = guess;
  return answer == Answer::Yes || answer == Answer::No;
}

// One filter for each entry of kForms, in its order, so the filter's index is also the form's
// index; FormIndex and FormAt rely on that. The pattern is the same for each, so choosing a filter
// changes the form written and hides no files.
QString FMain::FormFilter() {
  QStringList parts;
  for (const fileform::Form& f : fileform::kForms) parts << fileform::description(f) << QStringLiteral("*.*");
  return parts.join(u'|');
}

qsizetype FMain::FormIndex(fileform::Form form) {
  for (qsizetype i = 0; i < qsizetype(std::size(fileform::kForms)); ++i)
    if (fileform::kForms[i] == form) return i;
  // A form that is not in the table selects the first filter.
  return 0;
}

fileform::Form FMain::FormAt(qsizetype index) {
  // An index outside the table, such as -1, gives the default form.
  return index >= 0 && index < qsizetype(std::size(fileform::kForms)) ? fileform::kForms[index] : fileform::Form();
}

void FMain::FileExport() {
  const FileDialogs::Chosen chosen = MDialog::ShowSaveFiltered(
      *this, QStringLiteral("PNG image, 6 by 12 pixels a cell|*.png|PNG image, 12 by 24 pixels a cell|*.png"), 0,
      QStringLiteral("png"), QStringLiteral("Export Picture"), QCoreApplication::applicationDirPath());
  if (chosen.path.isEmpty()) return;
  // The second filter has index 1 and cells of 12 by 24 pixels, twice the 6 by 12 of the first, so
  // it gives scale 2.
  const int scale = chosen.filter == 1 ? 2 : 1;
  safefile::Writer file(QFile::encodeName(chosen.path).toStdString());
  QString why;
  // The order matters: commit runs only after the whole picture went through write. If a step
  // fails, the Writer cancels and takes its temporary file away, at the latest in its destructor.
  const bool whole = file.open() &&
                     png_export::write(picture.grid(), scale, [&file](std::string_view b) { return file.write(b); },
                                       &why) &&
                     file.commit();
  if (whole) return;
  // A failed system call is kept in the Writer and is the better reason. When its error is 0 the
  // export itself failed, and why keeps what png_export::write put there.
  if (file.error() != 0) why = QString::fromLocal8Bit(safefile::reason(file.error()));
  QString text = QStringLiteral("Could not export %1:\n%2.").arg(QDir::toNativeSeparators(chosen.path), why);
  if (file.way() == safefile::Way::InPlace)
    text += QStringLiteral("\nIts folder takes no new files, so it was written in place and may now be incomplete.");
  prompts().Tell(this, text);
}

void FMain::CopyCells(const utf8::CellRect& rect) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8::fromCells(picture.grid(), rect, "\n", false)));
}

// The page is told by the caption of the current tab, so giving that tab another caption would
// turn this command off without a message.
void FMain::CopyPictureAsText() {
  // The Source page copies its own text with its own keys.
  if (tab_Main->TabCaption(tab_Main->Tab()) != QLatin1String("Editor")) return;
  CopyCells(utf8::CellRect::whole(picture.grid()));
}
