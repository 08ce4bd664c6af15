#pragma once
// The FIGlet fonts the program carries, compiled in from fonts/figlet.
#include <string_view>
#include <vector>

namespace textart {

struct BundledFont {
  std::string_view name;  // the file's name without .flf
  std::string_view bytes;
};

// In the order of their names.
const std::vector<BundledFont>& bundledFonts();

}  // namespace textart
