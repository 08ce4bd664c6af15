// The fonts the canvas can show, as actions for a menu to offer.
#include "window/MainWindow.h"

#include "canvas/CanvasPane.h"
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
  // However the font changes, the checked action follows.
  connect(canvasPane_, &CanvasPane::faceChanged, this, [this](glyph_tables::Face face) {
    for (QAction* action : fontActions_->actions())
      if (action->data().toInt() == int(face)) action->setChecked(true);
  });
}
