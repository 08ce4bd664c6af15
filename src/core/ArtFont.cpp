#include "core/ArtFont.h"

#include <cctype>
#include <string>

namespace artfont {

Match match(std::string_view fontName) {
  std::string name;
  for (const char c : fontName) name += char(std::toupper(static_cast<unsigned char>(c)));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  if (name.empty()) return Match::None;
  // "IBM VGA" or "IBM EGA", a mode's lines or glyph size joined to it
  // ("50", "25G", "43"), then a code page, if any, after a space.
  for (const std::string_view card : {std::string_view("IBM VGA"), std::string_view("IBM EGA")}) {
    if (name.compare(0, card.size(), card) != 0) continue;
    std::string_view rest = std::string_view(name).substr(card.size());
    while (!rest.empty() && std::isalnum(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    if (rest.empty() || rest == " 437") return Match::Vga;
    return Match::Unknown;
  }
  return Match::Unknown;
}

}  // namespace artfont
