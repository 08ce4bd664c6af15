// A coloured picture's image: its own colours and font, at one pixel a font pixel.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "canvas/PngExport.h"
#include "document/Document.h"
#include "glyphs/ColourPng.h"
#include "widgets/FileDialogs.h"
#include "widgets/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Exports a coloured picture as a PNG, the branch exportPng takes when the picture is coloured.
// The strike's cell size goes into the save dialog's one filter, and the chosen path goes to the
// writer. True means a whole file was written; false is either a cancel, which is silent, or a
// failed write, which is told in a prompt.
bool MainWindow::exportColourPng() {
  const CellGrid& art = document_->picture().grid();
  const glyph_tables::Face face = png_export::colourFace(art, canvasPane_->face());
  const grid_png::ArtStrike strike(art.look(), face);
  const QString filter = QStringLiteral("PNG image in the picture's colours, %1 by %2 pixels a cell (*.png)")
                             .arg(strike.strike().cellWidth)
                             .arg(strike.strike().cellHeight);
  // Only the last extension goes: "a.b.ans" offers "a.b.png". A name like ".ans" has an empty
  // stem, so the full name is kept, giving ".ans.png".
  const QString stem = QFileInfo(document_->displayName()).completeBaseName();
  const QString name = (stem.isEmpty() ? document_->displayName() : stem) + QStringLiteral(".png");
  const FileDialogs::Chosen chosen =
      fileDialogs().chooseFiltered(FileDialogs::Kind::Save, this, prompts(), {filter}, 0, QStringLiteral("png"),
                                   QStringLiteral("Export Picture"), QDir(dialogFolder()).filePath(name));
  if (chosen.path.isEmpty()) return false;
  // Set before the write, so a failed export still moves the folder dialogFolder falls back on
  // when the picture has no file.
  lastFolder_ = QFileInfo(chosen.path).absolutePath();
  const grid_png::Written written =
      png_export::writeColour(art, canvasPane_->face(), QFile::encodeName(chosen.path).toStdString());
  if (written.whole) return true;
  QString text = QStringLiteral("Could not export %1:\n%2.")
                     .arg(QDir::toNativeSeparators(chosen.path), QString::fromLocal8Bit(written.why));
  if (!written.damage.empty()) text += u'\n' + QString::fromLocal8Bit(written.damage);
  prompts().tell(this, text);
  return false;
}
