/*
 * Reads the bytes as fonts, then letters one fixed text with each font in single and double style
 * and checks the block's size and cells. Bytes that are refused pass as long as a reason comes
 * with them.
 */
#include "FontCheck.h"

#include "core/Limits.h"
#include "textart/TextArt.h"

std::string checkFont(std::string_view bytes) {
  std::string why;
  const std::optional<std::vector<textart::Font>> fonts = textart::readFonts(bytes, "fuzzed.flf", why);
  if (!fonts) return why.empty() ? "refused with no reason" : "";
  if (fonts->empty()) return "read as no font at all";
  for (const textart::Font& font : *fonts)
    for (drawing::Style style : {drawing::Style::Single, drawing::Style::Double}) {
      bool tooLarge = false;
      const std::optional<CellGrid> grid = textart::letter(font, U"Hi /\\_|[]{}()<>\u00C4 a\nz~!", style, &tooLarge);
      if (!grid) {
        // Only a refusal for size fails, as the text is so short; a font may decline it otherwise.
        if (tooLarge) return "two short lines are too large a lettering";
        continue;
      }
      if (!limits::fits(grid->rows(), grid->cols()) || grid->rows() < 1 || grid->cols() < 1)
        return "a block of " + std::to_string(grid->rows()) + " by " + std::to_string(grid->cols());
      // An empty cell is allowed; a cell holding code 0 is not.
      for (int r = 1; r <= grid->rows(); ++r)
        for (int c = 1; c <= grid->cols(); ++c)
          if (const CellChar cell = grid->at(r, c); cell && *cell == 0) return "a cell of code 0";
    }
  return "";
}
