// The picture from and to its text form.
#include "app/FMain.h"
#include "model/TextForm.h"

#include <algorithm>

QByteArray FMain::BuildSource() {
  bSourceChanged = false;
  return textform::gridToText(picture.grid());
}

bool FMain::BuildImage(const QByteArray& sSource) {
  std::optional<CellGrid> grid = textform::textToGrid(sSource);
  if (!grid) {
    const textform::Size size = textform::measure(sSource);
    prompts().Tell(this, TooLargeMessage(std::max<qint64>(size.rows, 1), std::max<qint64>(size.cols, 1)));
    return false;
  }
  picture.replace(std::move(*grid));
  ShowDimensions();
  return true;
}
