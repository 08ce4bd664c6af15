#pragma once
// A picture and a session kept alike: every change the user makes to the
// picture (any tool, paste, flip, resize, undo and redo, look and record)
// goes to the session as the cells it changed; every change from the
// others is written into the picture from outside (see
// Picture::setCellOutside), not as a step of the user's history. Knows no
// widget.
//
// The link keeps what the session holds as it last knew it, so it sends
// only what differs from that, whatever told it of a change.
#include "core/CellGrid.h"
#include "core/Picture.h"
#include "session/Client.h"

#include <QObject>

namespace session {

class PictureLink : public QObject, private PictureObserver {
  Q_OBJECT
 public:
  // The picture must hold the session's document (toPicture of what the
  // join brought); the link ends before either goes, and before the
  // picture takes another document (an open, a new picture, a reload),
  // which would else go to the session as the user's change.
  PictureLink(::Picture& picture, Client& client, QObject* parent = nullptr);
  ~PictureLink() override;

  // Cells sent and cells applied since the link began.
  std::size_t cellsSent() const { return sent_; }
  std::size_t cellsApplied() const { return applied_; }

 signals:
  // The others' SAUCE, look or size came in and was applied.
  void documentChangedBySession();
  // A message from the others passed over (a cell outside the picture), in words.
  void problem(const QString& message);

 private:
  void cellChanged(int row, int col) override;
  void pictureReset() override;
  void areaChanged(int top, int left, int bottom, int right) override;
  void documentChanged() override;

  void sendArea(int top, int left, int bottom, int right);
  void sendLook();
  void onDrew(int id, int x, int y, Block block);
  void onIce(bool value);
  void onNineColumns(bool value);
  void onFont(const QString& fontName);
  void onSauce(const SauceFields& fields);
  void onCanvasResized(int columns, int rows);

  ::Picture& picture_;
  Client& client_;
  CellGrid shadow_;  // the session's cells and colours
  colour::Look look_;
  SauceFields sauce_;
  std::size_t sent_ = 0;
  std::size_t applied_ = 0;
};

}  // namespace session
