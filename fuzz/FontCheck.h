#pragma once
// What must hold of any bytes read as a font: they are a font or are
// refused with a reason, and a font letters text into a block no larger
// than a picture may be, as high as its lines of lettering.
#include <string>
#include <string_view>

// "" when it holds; else what failed.
std::string checkFont(std::string_view bytes);
