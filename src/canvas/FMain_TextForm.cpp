// The picture from and to its text form.
#include "app/FMain.h"
#include "model/TextForm.h"

#include <algorithm>

// Also clears bSourceChanged, so calling it is not a plain read.
QByteArray FMain::BuildSource() {
  bSourceChanged = false;
  return textform::gridToText(picture.grid());
}

std::optional<CellGrid> FMain::GridFromText(const QByteArray& text) {
  std::optional<CellGrid> grid = textform::textToGrid(text);
  if (!grid) {
    const textform::Size size = textform::measure(text);
    prompts().Tell(this, TooLargeMessage(std::max<qint64>(size.rows, 1), std::max<qint64>(size.cols, 1)));
  }
  return grid;
}

// When the text gives no grid, the user has been told and the picture stays as it was. On success
// ShowDimensions also scrolls the view back to the top left.
bool FMain::BuildImage(const QByteArray& sSource) {
  std::optional<CellGrid> grid = GridFromText(sSource);
  if (!grid) return false;
  picture.replace(std::move(*grid));
  ShowDimensions();
  return true;
}
