// The fonts the canvas can show, as actions for a menu to offer, and the
// face a coloured picture's record names, which it is drawn in while it is
// shown; every other picture is drawn in the face the user chose.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
#include "core/ArtFont.h"
#include "document/Document.h"
#include "glyphs/GlyphTables.h"

#include <QAction>
#include <QActionGroup>

void MainWindow::connectFonts() {
  fontActions_ = new QActionGroup(this);
  fontActions_->setExclusive(true);
  for (const glyph_tables::Face face : glyph_tables::kFaces) {
    const QString name = QString::fromLatin1(glyph_tables::faceName(face));
    QAction* action = makeAction(name + QStringLiteral("FontAction"),
                                 QString::fromLatin1(glyph_tables::faceCaption(face)), {});
    action->setCheckable(true);
    action->setChecked(face == canvasPane_->face());
    action->setData(int(face));
    fontActions_->addAction(action);
    connect(action, &QAction::triggered, this, [this, face] { canvasPane_->setFace(face); });
  }
  userFace_ = canvasPane_->face();
  // However the font changes, the checked action follows; a change not made
  // for a picture is the user's choice.
  connect(canvasPane_, &CanvasPane::faceChanged, this, [this](glyph_tables::Face face) {
    if (!showingPictureFace_) userFace_ = face;
    for (QAction* action : fontActions_->actions())
      if (action->data().toInt() == int(face)) action->setChecked(true);
  });
  // An open, a reload or a restore; an undo or a redo across one, heard
  // once the step is applied.
  connect(document_.get(), &Document::pictureReplaced, this, &MainWindow::showPictureFace);
  connect(document_.get(), &Document::undoStateChanged, this, &MainWindow::showPictureFace);
}

std::optional<glyph_tables::Face> MainWindow::faceOf(const colour::Look& look) {
  if (look.hasOwnFont() || artfont::match(look.fontName) != artfont::Match::Vga) return std::nullopt;
  return look.nineColumns ? glyph_tables::Face::Vga9 : glyph_tables::Face::Vga8;
}

void MainWindow::showPictureFace() {
  const Picture& picture = document_->picture();
  const std::shared_ptr<const colour::Look>& look = picture.grid().sharedLook();
  // Chosen once for each look: the user's choice of a font made since stays.
  if (look == faceLook_) return;
  faceLook_ = look;
  const glyph_tables::Face face = (look ? faceOf(*look) : std::nullopt).value_or(userFace_);
  if (face == canvasPane_->face()) return;
  showingPictureFace_ = true;
  canvasPane_->setFace(face);
  showingPictureFace_ = false;
}
