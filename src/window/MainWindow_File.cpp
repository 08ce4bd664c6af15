// The window's files: new, open and save through the document, which asks
// through the window's prompts, and the canvas as another picture takes
// it; PNG export, copying the picture as text, the title, the question
// before unsaved work is lost, drops and the recovery copy.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "canvas/PngExport.h"
#include "glyphs/GridPng.h"
#include "document/Document.h"
#include "core/SafeFile.h"
#include "core/ArtFile.h"
#include "core/ColourWrite.h"
#include "core/TerminalText.h"
#include "qtmodel/FileFormQt.h"
#include "qtmodel/Utf8.h"
#include "widgets/ActionStrip.h"
#include "widgets/FileDialogs.h"
#include "widgets/Icons.h"
#include "widgets/Keys.h"
#include "widgets/PageTabs.h"
#include "widgets/SourceEdit.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <algorithm>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <iterator>

namespace {

// The text forms a save writes.
const QString kPictures = QStringLiteral("Pictures|*.txt;*.asc;*.nfo;*.diz");
// What an open reads: text, and coloured art.
const QString kOpenPictures = QStringLiteral("Pictures|*.txt;*.asc;*.nfo;*.diz;*.ans;*.bin;*.xb");
const QString kAllFiles = QStringLiteral("All Files|*.*");

// The one local file a drag carries, or "".
QString droppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return QString();
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return QString();
  return urls.first().toLocalFile();
}

// The coloured forms, after the text forms in the save dialog's filters.
struct ArtFormText {
  colour::ArtForm form;
  QString shortName, description, ending;
};
const ArtFormText kArtForms[] = {
    {colour::ArtForm::Ansi, QStringLiteral("ANSI"), QStringLiteral("ANSI art"), QStringLiteral("ans")},
    {colour::ArtForm::Bin, QStringLiteral("BIN"), QStringLiteral("Binary text"), QStringLiteral("bin")},
    {colour::ArtForm::XBin, QStringLiteral("XBin"), QStringLiteral("XBin art"), QStringLiteral("xb")},
};
constexpr qsizetype kTextForms = qsizetype(std::size(fileform::kForms));

const ArtFormText& artText(colour::ArtForm form) {
  return *std::find_if(std::begin(kArtForms), std::end(kArtForms), [form](const ArtFormText& t) { return t.form == form; });
}

// The forms as save dialog filters, code page 437 with CR LF first.
QString formFilter() {
  QStringList parts;
  for (const fileform::Form& f : fileform::kForms) parts << fileform::description(f) << kPictures.section(u'|', 1);
  for (const ArtFormText& t : kArtForms) parts << t.description << QStringLiteral("*.") + t.ending;
  return parts.join(u'|');
}

// The coloured form a picture is kept in: its file's by the name; a
// coloured picture with no file yet (a session's) is ANSI art, so that its
// first save keeps its colours.
std::optional<colour::ArtForm> artFormOf(const QString& path, bool coloured) {
  if (path.isEmpty() && coloured) return colour::ArtForm::Ansi;
  return Document::artFormFor(path);
}

// The filter of the picture's file: its coloured form, else its text form.
qsizetype formIndex(const QString& path, bool coloured, fileform::Form form) {
  if (const std::optional<colour::ArtForm> art = artFormOf(path, coloured))
    return kTextForms + (&artText(*art) - std::begin(kArtForms));
  for (qsizetype i = 0; i < kTextForms; ++i)
    if (fileform::kForms[i] == form) return i;
  return 0;
}

fileform::Form formAt(qsizetype index) {
  return index >= 0 && index < kTextForms ? fileform::kForms[index] : fileform::Form();
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The name an export offers: the picture's, its last extension made .png.
QString exportName(const QString& pictureName) {
  const QString stem = QFileInfo(pictureName).completeBaseName();
  return (stem.isEmpty() ? pictureName : stem) + QStringLiteral(".png");
}

}  // namespace

void MainWindow::connectFiles() {
  const QKeySequence saveAsKey(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
  newAction_ = makeAction(QStringLiteral("newAction"), QStringLiteral("New"), keys::standard(QKeySequence::New));
  openAction_ = makeAction(QStringLiteral("openAction"), QStringLiteral("Open"), keys::standard(QKeySequence::Open));
  saveAction_ = makeAction(QStringLiteral("saveAction"), QStringLiteral("Save"), keys::standard(QKeySequence::Save));
  // Where the platform has its own keys the one users expect is added and named.
  saveAsAction_ = makeAction(QStringLiteral("saveAsAction"), QStringLiteral("Save As"),
                             keys::standard(QKeySequence::SaveAs, {saveAsKey}), {saveAsKey});
  quitAction_ = makeAction(QStringLiteral("quitAction"), QStringLiteral("Quit"),
                           keys::standard(QKeySequence::Quit, {quitKey}), {quitKey});
  exportAction_ = makeAction(QStringLiteral("exportAction"), QStringLiteral("Export as PNG"),
                             {QKeySequence(Qt::CTRL | Qt::Key_E)});
  exportTerminalAction_ =
      makeAction(QStringLiteral("exportTerminalAction"), QStringLiteral("Export for Terminal..."), {});
  exportTerminalAction_->setToolTip(
      QStringLiteral("Export for Terminal: the picture as UTF-8 text with its colours, for cat in a terminal"));
  copyTextAction_ = makeAction(QStringLiteral("copyTextAction"), QStringLiteral("Copy as Text"),
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  newAction_->setIcon(icons::fileNew());
  openAction_->setIcon(icons::fileOpen());
  saveAsAction_->setIcon(icons::fileSave());
  exportAction_->setIcon(icons::fileExport());
  connect(newAction_, &QAction::triggered, this, [this] { newPicture(); });
  connect(openAction_, &QAction::triggered, this, [this] { open(); });
  connect(saveAction_, &QAction::triggered, this, [this] { save(); });
  connect(saveAsAction_, &QAction::triggered, this, [this] { saveAs(); });
  connect(quitAction_, &QAction::triggered, this, &QWidget::close);
  connect(exportAction_, &QAction::triggered, this, [this] { exportPng(); });
  connect(exportTerminalAction_, &QAction::triggered, this, [this] { exportTerminal(); });
  connect(copyTextAction_, &QAction::triggered, this, &MainWindow::copyPictureAsText);
  // The bar's save button asks for a name, as save as does.
  fileBar_->addButton(newAction_);
  fileBar_->addButton(openAction_);
  fileBar_->addButton(saveAsAction_);

  connect(document_.get(), &Document::modifiedChanged, this, &MainWindow::updateTitle);
  connect(document_.get(), &Document::replacingPicture, this, &MainWindow::replacingPicture);
  connect(document_.get(), &Document::pictureReplaced, this, &MainWindow::pictureReplaced);
  connect(document_.get(), &Document::sourceRestored, this, &MainWindow::sourceRestored);
  // Not from inside a write: queued.
  connect(
      &document_->recovery(), &Recovery::copyFailed, this,
      [this] {
        recoveryFailureDue_ = true;
        tellRecoveryFailure();
      },
      Qt::QueuedConnection);
  connect(document_.get(), &Document::fileChanged, this, [this] {
    showForm();
    updateTitle();
  });
  showForm();
}

void MainWindow::updateTitle() {
  const bool modified = document_->isModified();
  const QString session = sessionTitle();
  if (document_->filePath().isEmpty() && !modified && session.isEmpty()) {
    setWindowTitle(kProgramTitle);
  } else {
    // "[*]" in a name is the name's own, not the mark.
    QString name = document_->filePath().isEmpty() && !session.isEmpty() ? session : document_->displayName();
    if (!document_->filePath().isEmpty() && !session.isEmpty()) name += QStringLiteral(" \u2014 ") + session;
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kProgramTitle));
  }
  setWindowModified(modified);
}

void MainWindow::showForm() {
  const fileform::Form form = document_->form();
  const bool missing = document_->fileGone();
  const bool changed = !missing && document_->changedOnDisk();
  const std::optional<colour::ArtForm> art = artFormOf(document_->filePath(), document_->picture().coloured());
  QString text = art ? artText(*art).shortName : fileform::shortName(form);
  QString whole = text;
  if (missing || changed) {
    // Beside the form where the readout has room for both; else alone,
    // shortened if need be, the whole still in the tooltip.
    const QString state = missing ? QStringLiteral("not on disk") : QStringLiteral("changed on disk");
    const QString candidates[] = {QStringLiteral("%1 \u00B7 %2").arg(text, state), state,
                                  missing ? state : QStringLiteral("changed")};
    whole = candidates[0];
    for (const QString& candidate : candidates) {
      text = candidate;
      if (formLabel_->fontMetrics().horizontalAdvance(text) <= formLabel_->contentsRect().width()) break;
    }
  }
  formLabel_->setText(text);
  // The status bar's form has the room for the whole.
  if (statusFormLabel_) statusFormLabel_->setText(whole);
  formLabel_->setToolTip(
      QStringLiteral("The picture's file: %1%2")
          .arg(art ? artText(*art).description : fileform::description(form),
               missing   ? QStringLiteral(", no longer on disk: a save writes it anew")
               : changed ? QStringLiteral(", changed on disk by another program since it was read or saved here")
                         : QString()));
  if (statusFormLabel_) statusFormLabel_->setToolTip(formLabel_->toolTip());
}

bool MainWindow::mayDiscardWork() {
  if (!document_->isModified()) return true;
  const Answer answer = prompts().ask(this, QStringLiteral("Save changes to %1?").arg(document_->displayName()),
                                      Choice::SaveDiscardCancel, kProgramTitle);
  if (answer == Answer::Save) return save();
  return answer == Answer::Discard;
}

bool MainWindow::newPicture() {
  if (!mayDiscardWork()) return false;
  document_->newPicture();
  return true;
}

bool MainWindow::open() {
  if (!mayDiscardWork()) return false;
  const QString path = fileDialogs().choose(FileDialogs::Kind::Open, this, prompts(),
                                            nameFiltersOf(kOpenPictures + u'|' + kAllFiles),
                                            QStringLiteral("Open File"), dialogFolder());
  return !path.isEmpty() && openFile(path);
}

bool MainWindow::openFile(const QString& path) {
  PromptedQuestions questions(prompts(), this);
  if (!document_->openFile(path, questions)) return false;
  rememberFile(path);
  return true;
}

void MainWindow::replacingPicture() {
  forgetToolHold();
  coloursLeftOutFor_.clear();
  leftOutAskedFor_.clear();
  sourceEdited_ = false;
}

void MainWindow::pictureReplaced() {
  showDimensions();
  refreshSource();
  updateTitle();
}

void MainWindow::sourceRestored(const QByteArray& codes) {
  showPage(Source);
  sourceEdit_->setCodes(codes);
  sourceEdited();
}

bool MainWindow::save() {
  if (document_->partial()) {
    prompts().tell(this, partialMessage());
    return saveAs();
  }
  return document_->filePath().isEmpty() ? saveAs() : saveTo(document_->filePath(), document_->form());
}

QString MainWindow::partialMessage() const {
  return QStringLiteral("%1 holds colours that Glyphmill leaves out, and saving over it would lose them: save the "
                        "picture under another name.")
      .arg(document_->displayName());
}

bool MainWindow::saveAs(bool coloursAnswered) {
  const QString offered = document_->filePath().isEmpty() ? dialogFolder() : document_->filePath();
  // The file type filters are the forms: the name's ending chooses a
  // coloured one, else the filter chosen is written, its ending given to a
  // name with none.
  const FileDialogs::Chosen chosen = fileDialogs().chooseFiltered(
      FileDialogs::Kind::Save, this, prompts(), nameFiltersOf(formFilter()),
      formIndex(document_->filePath(), document_->picture().coloured(), document_->form()), QString(), QStringLiteral("Save File"), offered);
  if (chosen.path.isEmpty()) return false;
  QString path = chosen.path;
  const qsizetype art = chosen.filter - kTextForms;
  if (art >= 0 && art < qsizetype(std::size(kArtForms)) && QFileInfo(path).suffix().isEmpty())
    path += u'.' + kArtForms[art].ending;
  return saveTo(path, formAt(chosen.filter), coloursAnswered);
}

bool MainWindow::saveTo(const QString& path, fileform::Form form, bool coloursAnswered) {
  const bool overOwnFile = QFileInfo(path) == QFileInfo(document_->filePath());
  if (document_->partial() && overOwnFile) {
    prompts().tell(this, partialMessage());
    return false;
  }
  const std::optional<colour::ArtForm> art = Document::artFormFor(path);
  if (art) return saveArtTo(path, *art);
  // Asked once for each file the characters go to.
  if (document_->picture().coloured() && !coloursAnswered && coloursLeftOutFor_ != path) {
    const Answer answer = prompts().ask(
        this,
        QStringLiteral("%1 holds characters only: the picture's colours are left out of it.\nSave the characters?")
            .arg(fileform::description(form)),
        Choice::SaveCharactersCancel, QStringLiteral("Save File"));
    if (answer != Answer::SaveCharacters) return false;
  }
  // The file then holds what the picture is: edits of its text are taken
  // into it first, as Yes on the way out of the Source page would.
  if (sourceEdited_ && !takeSourceEdits()) return false;
  // A form that would give back other cells is not written without a word.
  if (const std::optional<fileform::Unheld> unheld = fileform::firstUnheld(document_->picture().grid(), form)) {
    const fileform::Form utf8{fileform::Encoding::Utf8, form.lineEnd};
    const Answer answer =
        prompts().ask(this,
                      QStringLiteral("%1 cannot hold this picture: %2.\nSave it as %3 instead?")
                          .arg(fileform::description(form), fileform::unheldMessage(*unheld, form),
                               fileform::description(utf8)),
                      Choice::YesNo, QStringLiteral("Save File"));
    if (answer != Answer::Yes) return false;
    form = utf8;
  }
  if (!mayWriteOver(path)) return false;
  if (!writeFile(path, form)) return false;
  if (document_->picture().coloured()) coloursLeftOutFor_ = path;
  // Code 26 is the end-of-file mark only where it is that byte.
  if (document_->record() && form.encoding == fileform::Encoding::Cp437 && endMarkToldFor_ != path)
    if (const std::optional<int> row = artfile::firstEndMark(document_->picture().grid())) {
      endMarkToldFor_ = path;
      prompts().tell(this, QStringLiteral("%1 is saved with a SAUCE record, and %2.")
                               .arg(shown(path), QString::fromStdString(artfile::endMarkText(*row))));
    }
  return true;
}

bool MainWindow::saveArtTo(const QString& path, colour::ArtForm form) {
  if (sourceEdited_ && !takeSourceEdits()) return false;
  // A form that cannot hold the picture is said before anything is written;
  // what it has no place for is asked about once for each file.
  const ArtFormText& name = artText(form);
  const colour::Written written = document_->art(form);
  if (!written.bytes) {
    prompts().tell(this, QStringLiteral("Could not save %1 as %2:\n%3.")
                             .arg(shown(path), name.description, QString::fromStdString(written.message)));
    return false;
  }
  if (!written.leftOut.empty() && leftOutAskedFor_ != path) {
    const Answer answer = prompts().ask(
        this,
        QStringLiteral("%1 cannot keep all of this picture's look: the file is saved without %2.\nSave the "
                       "picture as %1?")
            .arg(name.description, QString::fromStdString(written.leftOut)),
        Choice::YesNo, QStringLiteral("Save File"));
    if (answer != Answer::Yes) return false;
    leftOutAskedFor_ = path;
  }
  return mayWriteOver(path) && writeFile(path, fileform::Form());
}

bool MainWindow::mayWriteOver(const QString& path) {
  // The disk as it is now, not as the follower last saw it: a write by
  // another program just before may not have settled yet.
  if (const std::optional<QByteArray> onDisk = document_->overwrites(path)) {
    const Answer answer =
        prompts().ask(this,
                      QStringLiteral("%1 was changed on disk by another program since it was opened or saved here.\n"
                                     "Overwrite it with this picture, reload it and lose the changes made here, or "
                                     "cancel the save?")
                          .arg(document_->displayName()),
                      Choice::OverwriteReloadCancel, QStringLiteral("Save File"));
    if (answer == Answer::Reload) {
      PromptedQuestions questions(prompts(), this);
      document_->reload(*onDisk, questions);
    }
    if (answer != Answer::Overwrite) return false;
  }
  return true;
}

bool MainWindow::writeFile(const QString& path, fileform::Form form) {
  QString why;
  const bool saved = document_->save(path, form, &why);
  if (!saved) prompts().tell(this, QStringLiteral("Could not save %1:\n%2").arg(shown(path), why));
  updateTitle();
  if (!saved) return false;
  rememberFile(path);
  return true;
}

bool MainWindow::exportPng() {
  if (document_->picture().coloured()) return exportColourPng();
  // In the font the canvas shows; each filter a cell size and a colour pair,
  // black on white first.
  const glyph_tables::Face face = canvasPane_->face();
  const glyph_tables::Strike& strike = glyph_tables::screenStrike(face);
  const glyph_png::Colours order[] = {glyph_png::Colours::BlackOnWhite, glyph_png::Colours::GreyOnBlack,
                                      glyph_png::Colours::Screen};
  QStringList filters;
  for (int scale = 1; scale <= 2; ++scale) {
    for (const glyph_png::Colours c : order) {
      const std::string_view caption = glyph_png::colourPair(c).caption;
      filters << QStringLiteral("PNG image, %1 by %2 pixels a cell, %3")
                     .arg(strike.cellWidth * scale)
                     .arg(strike.cellHeight * scale)
                     .arg(QString::fromUtf8(caption.data(), qsizetype(caption.size())))
              << QStringLiteral("*.png");
    }
  }
  const FileDialogs::Chosen chosen = fileDialogs().chooseFiltered(
      FileDialogs::Kind::Save, this, prompts(), nameFiltersOf(filters.join(u'|')), 0, QStringLiteral("png"),
      QStringLiteral("Export Picture"), QDir(dialogFolder()).filePath(exportName(document_->displayName())));
  if (chosen.path.isEmpty()) return false;
  lastFolder_ = QFileInfo(chosen.path).absolutePath();
  const qsizetype pick = chosen.filter >= 0 && chosen.filter < 6 ? chosen.filter : 0;
  const int scale = pick >= 3 ? 2 : 1;
  const glyph_png::Colours colours = order[pick % 3];
  const glyph_png::ColourPair pair = png_export::colourPair(colours);
  const grid_png::Written written =
      grid_png::writeFile(document_->picture().grid(), *glyph_tables::scaledStrike(face, scale), pair.paper, pair.ink,
                          QFile::encodeName(chosen.path).toStdString());
  if (written.whole) return true;
  QString text = QStringLiteral("Could not export %1:\n%2.").arg(shown(chosen.path), QString::fromLocal8Bit(written.why));
  if (!written.damage.empty()) text += u'\n' + QString::fromLocal8Bit(written.damage);
  prompts().tell(this, text);
  return false;
}

bool MainWindow::exportTerminal() {
  // Never the picture's own name: its text form differs from the export's.
  const QString stem = QFileInfo(document_->displayName()).completeBaseName();
  const QString name = (stem.isEmpty() ? document_->displayName() : stem) + QStringLiteral("-terminal.txt");
  const FileDialogs::Chosen chosen = fileDialogs().chooseFiltered(
      FileDialogs::Kind::Save, this, prompts(), {QStringLiteral("UTF-8 text with terminal colours (*.txt)")}, 0,
      QStringLiteral("txt"), QStringLiteral("Export for Terminal"), QDir(dialogFolder()).filePath(name));
  if (chosen.path.isEmpty()) return false;
  lastFolder_ = QFileInfo(chosen.path).absolutePath();
  const safefile::Result written =
      safefile::writeFile(QFile::encodeName(chosen.path).toStdString(), colour::terminalText(document_->picture().grid()));
  if (written.error == 0) return true;
  prompts().tell(this, QStringLiteral("Could not export %1:\n%2")
                           .arg(shown(chosen.path), QString::fromLocal8Bit(written.message())));
  return false;
}

void MainWindow::tellRecoveryFailure() {
  if (!recoveryFailureDue_) return;
  Recovery& recovery = document_->recovery();
  // A copy written meanwhile: nothing to say.
  if (recovery.failure().isEmpty()) {
    recoveryFailureDue_ = false;
    return;
  }
  // Said once the window has no other business: not during a held stroke
  // or over another question.
  if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget()) {
    QTimer::singleShot(250, this, &MainWindow::tellRecoveryFailure);
    return;
  }
  recoveryFailureDue_ = false;
  prompts().tell(this, QStringLiteral("Could not keep a copy of the unsaved work in %1:\n%2.\nIt is tried again at "
                                      "the next change; until one is written, only a save keeps the work if "
                                      "Glyphmill ends unexpectedly.")
                           .arg(shown(recovery.folder()), recovery.failure()));
}

void MainWindow::copyPictureAsText() {
  // The Source page copies its own text with its own keys.
  if (currentPage() != Editor) return;
  const CellGrid& grid = document_->picture().grid();
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(utf8::fromCells(grid, utf8::CellRect::whole(grid), "\n", false)));
}

QString MainWindow::dialogFolder() const { return dialogFolderFor(document_->filePath(), lastFolder_); }

QString MainWindow::dialogFolderFor(const QString& currentFile, const QString& lastFolder) {
  if (!currentFile.isEmpty()) return QFileInfo(currentFile).absolutePath();
  // Never the program's own folder: pictures are not kept beside it.
  if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()) return lastFolder;
  return QDir::homePath();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Out of the drop itself: the dragging program waits for its end, and the
  // open may ask questions first.
  QTimer::singleShot(0, this, [this, path] {
    if (mayDiscardWork()) openFile(path);
  });
}

void MainWindow::offerRecovery() {
  PromptedQuestions questions(prompts(), this);
  document_->offerRecovery(questions);
}
