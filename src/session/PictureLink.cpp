/*
 * Keeps a picture and a session alike by comparing both with a shadow, the session's cells, look
 * and SAUCE as last known. Observer calls from the picture send what differs from the shadow and
 * update it; signals from the client update the shadow first and then write to the picture. That
 * order is what stops a change from the others being sent back as the user's own.
 */
#include "session/PictureLink.h"

#include "session/SessionDoc.h"

#include <algorithm>

namespace session {

PictureLink::PictureLink(::Picture& picture, Client& client, QObject* parent)
    : QObject(parent), picture_(picture), client_(client) {
  // The shadow starts equal to the picture, so nothing is sent until something changes.
  shadow_ = picture_.grid();
  look_ = picture_.look();
  // sendArea reads the shadow's colours without a test for null, so the shadow must be coloured
  // even when the picture is not.
  if (!shadow_.coloured()) shadow_.setLook(look_);
  sauce_ = sauceOf(picture_.record());
  picture_.expectOutsideWrites();
  picture_.addObserver(this);
  connect(&client_, &Client::drew, this, &PictureLink::onDrew);
  connect(&client_, &Client::iceChanged, this, &PictureLink::onIce);
  connect(&client_, &Client::nineColumnsChanged, this, &PictureLink::onNineColumns);
  connect(&client_, &Client::fontChanged, this, &PictureLink::onFont);
  connect(&client_, &Client::sauceChanged, this, &PictureLink::onSauce);
  connect(&client_, &Client::canvasResized, this, &PictureLink::onCanvasResized);
}

PictureLink::~PictureLink() { picture_.removeObserver(this); }

void PictureLink::cellChanged(int row, int col) { sendArea(row, col, row, col); }

void PictureLink::areaChanged(int top, int left, int bottom, int right) { sendArea(top, left, bottom, right); }

void PictureLink::pictureReset() {
  if (picture_.rows() != shadow_.rows() || picture_.cols() != shadow_.cols()) {
    // The server keeps the top-left part, as the shadow does; the cells
    // that then differ follow.
    client_.sendCanvasSize(picture_.cols(), picture_.rows());
    // The size goes ahead of the cells, so that cells in new rows or columns have a place on the
    // canvas when they are drawn.
    shadow_.resize(picture_.rows(), picture_.cols(), true);
  }
  sendLook();
  sendArea(1, 1, picture_.rows(), picture_.cols());
}

void PictureLink::documentChanged() {
  const SauceFields now = sauceOf(picture_.record());
  // Record changes outside the SAUCE fields the session shares end here.
  if (now == sauce_) return;
  sauce_ = now;
  client_.sendSauce(now);
}

void PictureLink::sendLook() {
  const colour::Look& look = picture_.look();
  if (look.ice != look_.ice) client_.sendIce(look.ice);
  if (look.nineColumns != look_.nineColumns) client_.sendNineColumns(look.nineColumns);
  if (look.fontName != look_.fontName) client_.sendFont(QString::fromStdString(look.fontName));
  // The palette has no message of its own: it stays the user's.
  look_ = look;
}

void PictureLink::sendArea(int top, int left, int bottom, int right) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  // Clamped to both grids, as the loop reads both and their sizes may differ for a moment during a
  // resize.
  bottom = std::min({bottom, picture_.rows(), shadow_.rows()});
  right = std::min({right, picture_.cols(), shadow_.cols()});
  const CellGrid& grid = picture_.grid();
  const bool sending = client_.isJoined() && !client_.watchOnly();
  for (int r = top; r <= bottom; ++r) {
    const CellChar* cells = grid.rowCells(r);
    const std::uint8_t* colours = grid.rowAttributes(r);
    const CellChar* was = shadow_.rowCells(r);
    const std::uint8_t* wasColours = shadow_.rowAttributes(r);
    for (int c = left - 1; c < right; ++c) {
      // A picture without colours has no attribute row; its cells count as the default attribute.
      const std::uint8_t a = colours ? colours[c] : colour::kDefaultAttribute;
      if (cells[c] == was[c] && a == wasColours[c]) continue;
      const std::size_t i = shadow_.index(r, c + 1);
      shadow_.setAtIndex(i, cells[c]);
      shadow_.setAttributeAtIndex(i, a);
      // The shadow is updated even when nothing can be sent, so edits made while watching or not
      // joined are not sent later.
      if (!sending) continue;
      // Rows and columns count from 1 here and from 0 on the server; c is already the index from
      // 0. The cell at row 3, column 5 goes out as x 4, y 2.
      client_.sendDraw(c, r - 1, blockOf(cells[c], a));
      ++sent_;
    }
  }
}

void PictureLink::onDrew(int, int x, int y, Block block) {
  // Only the upper bounds need a test, since read refuses negative coordinates.
  if (x >= shadow_.cols() || y >= shadow_.rows()) {
    emit problem(QStringLiteral("A cell drawn at column %1, row %2 was passed over: the picture is %3 by %4.")
                     .arg(x + 1)
                     .arg(y + 1)
                     .arg(shadow_.cols())
                     .arg(shadow_.rows()));
    return;
  }
  const std::uint8_t a = attributeOf(block);
  const std::size_t i = shadow_.index(y + 1, x + 1);
  // The shadow first, so that what the picture then tells is no change to send.
  shadow_.setAtIndex(i, block.code);
  shadow_.setAttributeAtIndex(i, a);
  picture_.setCellOutside(y + 1, x + 1, block.code, a);
  ++applied_;
}

void PictureLink::onIce(bool value) {
  // Set before the picture is touched, so that sendLook finds no difference to send. The rest of
  // the look is kept from the picture.
  look_.ice = value;
  colour::Look look = picture_.look();
  look.ice = value;
  picture_.setLookOutside(std::move(look));
  emit documentChangedBySession();
}

void PictureLink::onNineColumns(bool value) {
  look_.nineColumns = value;
  colour::Look look = picture_.look();
  look.nineColumns = value;
  picture_.setLookOutside(std::move(look));
  emit documentChangedBySession();
}

void PictureLink::onFont(const QString& fontName) {
  look_.fontName = fontName.toStdString();
  colour::Look look = picture_.look();
  look.fontName = look_.fontName;
  picture_.setLookOutside(std::move(look));
  emit documentChangedBySession();
}

void PictureLink::onSauce(const SauceFields& fields) {
  sauce::Record record = withSauce(picture_.record(), fields);
  // Taken from the finished record, not from the fields, because documentChanged will compare
  // against sauceOf of that record.
  sauce_ = sauceOf(&record);
  picture_.setRecordOutside(std::move(record));
  emit documentChangedBySession();
}

void PictureLink::onCanvasResized(int columns, int rows) {
  // The shadow takes the new size first, so a pictureReset that follows finds equal sizes and
  // sends none. The message gives columns first, the grids rows first.
  shadow_.resize(rows, columns, true);
  picture_.resizeOutside(rows, columns);
  emit documentChangedBySession();
}

}  // namespace session
